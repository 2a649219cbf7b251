// The six classic arrangements, each loaded in one step with its name shown over the scene.
#include "controls/fenster1.h"

#include <QLabel>
#include <QSlider>

bool Fenster1::applyPreset(int spacing, int angle, int pattern, const QString& label)
{
    micab = spacing;
    micalpha = angle;
    micA = mchar[static_cast<size_t>(pattern)];
    // The pattern slider's own handler brings symbol and pattern label in line when it moves.
    slider3_->setValue(pattern);
    Updateab();
    UpdateWinkel();
    Updatepic(true);
    staticText2_->setText(label); // after the last redraw, so the name stays until the next one
    preset = true;
    return true;
}

bool Fenster1::_BearbeitenAB35_Action()
{
    return applyPreset(35, 0, 0, QStringLiteral("ab 35 cm"));
}

bool Fenster1::_BearbeitenAB65_Action()
{
    return applyPreset(65, 0, 0, QStringLiteral("ab 65 cm"));
}

bool Fenster1::_BearbeitenXY110_Action()
{
    return applyPreset(0, 110, 2, QStringLiteral("XY 110°"));
}

bool Fenster1::_BearbeitenBlumlein_Action()
{
    return applyPreset(0, 90, 4, QStringLiteral("Blumlein"));
}

bool Fenster1::_BearbeitenORTF_Action()
{
    return applyPreset(17, 110, 2, QStringLiteral("ORTF"));
}

bool Fenster1::_BearbeitenNOS_Action()
{
    return applyPreset(30, 90, 2, QStringLiteral("NOS"));
}
