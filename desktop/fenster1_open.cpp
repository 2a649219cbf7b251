// The main window's opening and closing.
#include "desktop/fenster1.h"

#include "model/recordingangle.h"

#include <QCoreApplication>
#include <QSlider>

void Fenster1::Event_Open()
{
    micab = slider1_->value();
    micalpha = slider2_->value();
    micA = 0.5f; // cardioid, the initial position of the pattern slider
    // The pair stands near the bottom of the scene, facing the orchestra.
    ypos = model::whole(canvas1_->height() * 0.82);
    std::copy(model::kPatternCoefficients.begin(), model::kPatternCoefficients.end(), mchar.begin());
    Position();
    Updatepic(true);
}

void Fenster1::Event_Close()
{
    // The application never runs without its main window.
    QCoreApplication::exit(0);
}
