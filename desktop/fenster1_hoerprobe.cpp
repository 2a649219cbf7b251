// The "Hörprobe" menu: the row of sources as the pair picks them up, over loudspeakers or headphones,
// played or saved. Nothing here changes the pair; a change of the pair while the row plays starts
// it again (speakAngles, once the change is complete).
#include "desktop/fenster1.h"

#include "desktop/hoerprobe.h"
#include "desktop/uilanguage.h"
#include "planning/listening.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QSlider>

namespace {

Hoerprobe::Pair pairOf(const Fenster1& w)
{
    return {w.micab, w.micalpha, w.Slider3()->value()};
}

} // namespace

bool Fenster1::listen(planning::listening::Mode mode)
{
    if (!hoerprobe_->play(pairOf(*this), mode)) {
        tellHoerprobeFailed();
    }
    return true;
}

bool Fenster1::_HoerprobeLautsprecher_Action()
{
    return listen(planning::listening::Mode::Loudspeakers);
}

bool Fenster1::_HoerprobeKopfhoerer_Action()
{
    return listen(planning::listening::Mode::Headphones);
}

bool Fenster1::_HoerprobeAnhalten_Action()
{
    hoerprobe_->stop();
    return true;
}

bool Fenster1::_HoerprobeSpeichern_Action()
{
    const bool headphones = hoerprobe_->mode() == planning::listening::Mode::Headphones;
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Hörprobe speichern"), headphones ? tr("Hörprobe Kopfhörer.wav") : tr("Hörprobe Lautsprecher.wav"),
        tr("Audiodateien (*.wav *.flac)"));
    if (!path.isEmpty()) {
        saveHoerprobe(path);
    }
    return true;
}

// What the row is, and whose measurements the headphone render hears through: their authors are named
// wherever it is used, here where the listening is, in full view.
QString Fenster1::hoerprobeAbout()
{
    return tr("Die Hörprobe spielt eine Reihe von Quellen von links nach rechts, je ein kurzes Rauschen, so wie "
              "das Paar sie nach dem Modell aufnimmt: über Lautsprecher bei ±30° oder über Kopfhörer.") +
           QStringLiteral("\n\n") + QString::fromUtf8(planning::listening::headResponsesCredit(ui::language()));
}

bool Fenster1::_HoerprobeUeber_Action()
{
    // One such window at a time; the menu brings it to the front again.
    for (auto* open : findChildren<QMessageBox*>(QStringLiteral("HoerprobeInfo"))) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return true;
        }
    }
    auto* box =
        new QMessageBox(QMessageBox::Information, tr("Über die Hörprobe"), hoerprobeAbout(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("HoerprobeInfo"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return true;
}

bool Fenster1::saveHoerprobe(const QString& path)
{
    if (!hoerprobe_->save(pairOf(*this), hoerprobe_->mode(), path)) {
        tellHoerprobeFailed();
        return false;
    }
    return true;
}

void Fenster1::tellHoerprobeFailed()
{
    // A message of its own window: the scene and the controls go on answering meanwhile.
    auto* box =
        new QMessageBox(QMessageBox::Warning, tr("Hörprobe"), hoerprobe_->message(), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("HoerprobeMeldung"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
