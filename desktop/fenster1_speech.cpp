// What a screen reader hears about the pair. The value controls carry the recording angles in their
// descriptions, so they are read whenever a control gets the focus, and after each change, once all
// of its nested redraws are done, the angles are spoken as a notification: a screen reader hears
// them while the user stays on the slider or field they are working with.
#include "desktop/fenster1.h"
#include "desktop/hoerprobe.h"
#include "desktop/uilanguage.h"
#include "desktop/widgets/spokennotice.h"
#include "model/recordingangle.h"
#include "planning/wording.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

QString Fenster1::spokenComparison() const
{
    return QString::fromStdString(planning::spokenComparison(currentPair(), *kept, ui::language()));
}

QString Fenster1::patternName() const
{
    return ui::text(planning::patternName(slider3_->value(), ui::language()));
}

void Fenster1::rememberAngles(const model::SearchResult& result)
{
    spokenAngles = QString::fromStdString(planning::spokenAngles(planning::anglesOf(result), ui::language()));
    if (kept) {
        //: The scene's description with a kept pair: both pairs' angles, B first, then B's spacing and axis angle
        canvas1_->setAccessibleDescription(
            tr("Aufnahmewinkel %1 B: Abstand %2 cm, Achsenwinkel %3 Grad.")
                .arg(spokenComparison(), QString::number(micab), QString::number(micalpha)));
    } else {
        //: The scene's description: the spoken angles, then the spacing and the axis angle
        canvas1_->setAccessibleDescription(
            tr("Aufnahmewinkel %1. Abstand %2 cm, Achsenwinkel %3 Grad.")
                .arg(spokenAngles, QString::number(micab), QString::number(micalpha))); // one pass: the angles hold "%"
    }

    // A drag step is not spoken: the angles are spoken once, when the microphone is let go.
    if (!inDrag && !speechPending) {
        speechPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (speechPending) {
                    speakAngles(true);
                    // The row that is playing follows the pair, once its change is complete.
                    hoerprobe_->follow({micab, micalpha, slider3_->value()});
                }
            },
            Qt::QueuedConnection);
    }
}

void Fenster1::speakAngles(bool aloud)
{
    speechPending = false;
    const std::pair<QWidget*, QString> hints[] = {
        {slider1_, ui::text(planning::spacingField(ui::language()).hint)},
        {slider2_, ui::text(planning::angleField(ui::language()).hint)},
        {slider3_, QString::fromStdString(planning::patternChoices(ui::language()))},
        {editField1_, tr("Abstand eingeben und mit der Eingabetaste übernehmen")},
        {editField2_, tr("Achsenwinkel eingeben und mit der Eingabetaste übernehmen")},
    };
    for (const auto& [control, hint] : hints) {
        control->setAccessibleDescription(spokenAngles + QStringLiteral(". ") + hint);
    }
    slider3_->setAccessibleName(tr("Richtcharakteristik: %1").arg(patternName()));
    if (!aloud) {
        return;
    }
    // A preset says which arrangement it loaded; the pattern slider says which pattern it is on.
    QString said = kept ? spokenComparison() : spokenAngles;
    if (!staticText2_->text().isEmpty()) {
        said = staticText2_->text() + QStringLiteral(". ") + said;
    } else if (QApplication::focusWidget() == slider3_) {
        said = patternName() + QStringLiteral(". ") + said;
    }
    spokenNotice_->announce(said);
}
