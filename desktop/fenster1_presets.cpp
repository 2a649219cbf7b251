// The six classic arrangements, each loaded in one step with its name shown over the scene.
#include "desktop/fenster1.h"
#include "desktop/uilanguage.h"
#include "planning/presets.h"
#include "planning/wording.h"

#include <QLabel>
#include <QSlider>

bool Fenster1::applyPreset(int index)
{
    const planning::Preset& p = planning::kPresets[static_cast<size_t>(index)];
    micab = p.spacingCm;
    micalpha = p.axisAngleDeg;
    micA = mchar[static_cast<size_t>(p.pattern)];
    // The pattern slider's own handler brings symbol and pattern label in line when it moves.
    slider3_->setValue(p.pattern);
    Updateab();
    UpdateWinkel();
    Updatepic(true);
    staticText2_->setText(ui::text(planning::presetCaption(index, ui::language()))); // after the last redraw, so the name stays until the next one
    preset = true;
    return true;
}

bool Fenster1::_BearbeitenAB35_Action()
{
    return applyPreset(0);
}

bool Fenster1::_BearbeitenAB65_Action()
{
    return applyPreset(1);
}

bool Fenster1::_BearbeitenXY110_Action()
{
    return applyPreset(2);
}

bool Fenster1::_BearbeitenBlumlein_Action()
{
    return applyPreset(3);
}

bool Fenster1::_BearbeitenORTF_Action()
{
    return applyPreset(4);
}

bool Fenster1::_BearbeitenNOS_Action()
{
    return applyPreset(5);
}
