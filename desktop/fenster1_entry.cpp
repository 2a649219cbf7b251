// Spacing and angle by slider or typed value, and the polar pattern slider.
//
// A text change never updates the model by itself: a typed value is taken on Return or keypad Enter,
// or when the field loses focus after its text changed. That keeps slider and field from driving
// each other in a loop: the slider handlers write the field's text, which only sets the change flag.
#include "desktop/fenster1.h"

#include "model/fieldtext.h"
#include "desktop/uilanguage.h"
#include "planning/wording.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

QString canonical(const planning::FieldWords& field, int value)
{
    return QString::fromStdString(planning::fieldText(field, value));
}

const planning::FieldWords& spacingWords()
{
    return planning::spacingField(ui::language());
}

const planning::FieldWords& angleWords()
{
    return planning::angleField(ui::language());
}

bool takesValue(const QString& key)
{
    return key == QChar(13) || key == QChar(3); // Return, keypad Enter
}

} // namespace

void Fenster1::readSpacingField()
{
    micab = planning::readField(spacingWords(), editField1_->text().toStdString());
}

void Fenster1::readAngleField()
{
    micalpha = planning::readField(angleWords(), editField2_->text().toStdString());
}

void Fenster1::Updateab()
{
    Position();
    slider1_->setValue(micab);
    editField1_->setText(canonical(spacingWords(), micab));
}

void Fenster1::UpdateWinkel()
{
    slider2_->setValue(micalpha);
    editField2_->setText(canonical(angleWords(), micalpha));
}

void Fenster1::Slider1_ValueChanged()
{
    micab = slider1_->value();
    Position();
    Updatepic(!inDrag);
    editField1_->setText(canonical(spacingWords(), micab));
}

void Fenster1::Slider2_ValueChanged()
{
    micalpha = slider2_->value();
    UpdateWinkel();
    Updatepic(!inDrag);
}

void Fenster1::Slider3_ValueChanged()
{
    micA = mchar[static_cast<size_t>(slider3_->value())];
    Updatepic(!inDrag);
    canvas2_->update();
    staticText1_->setText(coefficientText(micA));
}

QString Fenster1::coefficientText(float a)
{
    //: The pattern's coefficient under the pattern slider, "Char." short for the polar pattern
    return tr("Char. %1").arg(QString::fromStdString(model::shortestDecimal(a)));
}

bool Fenster1::EditField1_KeyDown(const QString& key)
{
    if (takesValue(key)) {
        readSpacingField();
        Updateab();
        Updatepic(true);
    }
    return false;
}

bool Fenster1::EditField2_KeyDown(const QString& key)
{
    if (takesValue(key)) {
        readAngleField();
        UpdateWinkel();
        Updatepic(true);
    }
    return false;
}

void Fenster1::EditField1_LostFocus()
{
    if (!abchange) {
        return;
    }
    readSpacingField();
    Updateab();
    Updatepic(true);
    abchange = false;
}

void Fenster1::EditField2_LostFocus()
{
    if (!alphachange) {
        return;
    }
    readAngleField();
    UpdateWinkel();
    Updatepic(true);
    alphachange = false;
}

void Fenster1::EditField1_TextChange()
{
    abchange = true;
}

void Fenster1::EditField2_TextChange()
{
    alphachange = true;
}
