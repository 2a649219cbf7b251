// Dragging the microphones in the scene: a press in the left half grabs the left microphone, one in
// the right half the right one; moving sideways moves both symmetrically apart or together.
#include "desktop/fenster1.h"

#include "desktop/infofenster.h"
#include "desktop/windowregistry.h"
#include "model/recordingangle.h"

#include <QCheckBox>
#include <QSlider>

bool Fenster1::Canvas1_MouseDown(int x, int)
{
    // Decided by this press alone, so that a press whose release was lost cannot leave it set.
    leftHalf = x < canvas1_->width() / 2.0;
    return true;
}

void Fenster1::Canvas1_MouseDrag(int x, int)
{
    const double half = canvas1_->width() / 2.0;
    // A left-half drag is mirrored onto the right microphone.
    const int pointer = leftHalf ? model::whole(half + (half - x)) : x;
    // Each step closes a quarter of the distance in cm, about a twelfth of it in pixels.
    const int n = model::whole(micab + (pointer - micposre) / 4.0);
    if (n < 1) {
        micab = 0;
    } else if (n > slider1_->maximum()) {
        micab = slider1_->maximum();
    } else {
        micab = n;
    }
    inDrag = true;
    Updateab();
    const bool liveDrag = windows::instance<InfoFenster>()->CheckBox1()->isChecked();
    Updatepic(liveDrag);
}

void Fenster1::Canvas1_MouseUp(int, int)
{
    leftHalf = false;
    inDrag = false;
    Updatepic(true);
}
