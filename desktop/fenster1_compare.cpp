// The "Vergleich" menu: a pair kept as A while the controls go on setting B. Swapping puts A into the
// controls and keeps B, so the engineer can go back and forth between two candidates; while the
// Hörprobe plays, the sound follows at the same moment of the row.
#include "desktop/fenster1.h"

#include "desktop/hoerprobe.h"
#include "desktop/menubar1.h"
#include "desktop/uilanguage.h"
#include "planning/presets.h"
#include "planning/wording.h"

#include <QAction>
#include <QLabel>
#include <QSlider>

namespace {

Hoerprobe::Pair forListening(const planning::PairSetting& pair)
{
    return {pair.spacingCm, pair.axisAngleDeg, pair.pattern};
}

} // namespace

planning::PairSetting Fenster1::currentPair() const
{
    return {micab, micalpha, slider3_->value()};
}

void Fenster1::keep(std::optional<planning::PairSetting> pair)
{
    kept = pair;
    if (kept) {
        keptAngles_ = model::searchRecordingAngles(kept->spacingCm, kept->axisAngleDeg,
                                                   mchar[static_cast<size_t>(kept->pattern)]);
    }
    // Swapping and ending mean something only with a kept pair.
    for (const char* item : {"VergleichTauschen", "VergleichBeenden"}) {
        if (QAction* action = MenuBar1::shared()->item(QString::fromLatin1(item))) {
            action->setEnabled(kept.has_value());
        }
    }
}

void Fenster1::redrawKeepingPair()
{
    // B stays as it was: its angles are drawn from its last search rather than searched again, and
    // the name of a preset it came from stays over the scene.
    const QString shown = staticText2_->text();
    Updatepic(false);
    for (int i = 0; i < lastSearch_.count; ++i) {
        const model::AngleCall call = lastSearch_.calls[static_cast<size_t>(i)];
        WinkelZeichnen(call.halfAngle, call.kind);
    }
    rememberAngles(lastSearch_);
    canvas1_->update();
    staticText2_->setText(shown);
}

bool Fenster1::_VergleichMerken_Action()
{
    keep(currentPair());
    hoerprobe_->keep(forListening(*kept));
    redrawKeepingPair();
    return true;
}

bool Fenster1::_VergleichTauschen_Action()
{
    if (!kept) {
        return false;
    }
    const planning::PairSetting b = currentPair();
    const planning::PairSetting a = *kept;
    // The sound first: the row then already plays A when the controls report the change, so it goes
    // on rather than starting again.
    hoerprobe_->switchTo(forListening(a), forListening(b));
    keep(b);
    micab = a.spacingCm;
    micalpha = a.axisAngleDeg;
    micA = mchar[static_cast<size_t>(a.pattern)];
    slider3_->setValue(a.pattern);
    Updateab();
    UpdateWinkel();
    Updatepic(true);
    // A preset taken over from A goes on showing its name.
    const int presetIndex = planning::presetOf(a.spacingCm, a.axisAngleDeg, a.pattern);
    if (presetIndex >= 0) {
        staticText2_->setText(ui::text(planning::presetCaption(presetIndex, ui::language())));
        preset = true;
    } else {
        staticText2_->setText(QString());
    }
    return true;
}

bool Fenster1::_VergleichBeenden_Action()
{
    if (!kept) {
        return false;
    }
    keep(std::nullopt);
    hoerprobe_->keep(std::nullopt);
    redrawKeepingPair();
    return true;
}
