// What a screen reader hears about the pair. The value controls carry the recording angles in their
// descriptions, so they are read whenever a control gets the focus, and after each change, once all
// of its nested redraws are done, the angles are spoken as a notification: a screen reader hears
// them while the user stays on the slider or field they are working with.
#include "controls/fenster1.h"
#include "controls/spokennotice.h"
#include "model/recordingangle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

namespace {

// The patterns as the user knows them, by position of the pattern slider.
const char* const kPatternNames[] = {"Kugel", "breite Niere", "Niere", "Hyperniere", "Acht"};

QString angleText(int percent, int degrees)
{
    return degrees >= 180 ? QStringLiteral("%1 %: mindestens 180 Grad").arg(percent)
                          : QStringLiteral("%1 %: %2 Grad").arg(percent).arg(degrees);
}

} // namespace

QString Fenster1::patternName() const
{
    const int position = slider3_->value();
    return position >= 0 && position < static_cast<int>(std::size(kPatternNames))
               ? QString::fromUtf8(kPatternNames[position])
               : QString();
}

void Fenster1::rememberAngles(const model::SearchResult& result)
{
    // The full angle first: it is the one the ensemble has to fill.
    const int full = model::labelValue(result.calls[static_cast<size_t>(result.count - 1)].halfAngle);
    QString spoken = angleText(100, full) + QStringLiteral(", ");
    spoken += result.count == 2 ? angleText(75, model::labelValue(result.calls[0].halfAngle))
                                : QStringLiteral("75 % wird nicht erreicht");
    spokenAngles = spoken;
    canvas1_->setAccessibleDescription(QStringLiteral("Aufnahmewinkel ") + spoken +
                                       QStringLiteral(". Abstand %1 cm, Winkel %2 Grad.").arg(micab).arg(micalpha));

    // A drag step is not spoken: the angles are spoken once, when the microphone is let go.
    if (!inDrag && !speechPending) {
        speechPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (speechPending) {
                    speakAngles(true);
                }
            },
            Qt::QueuedConnection);
    }
}

void Fenster1::speakAngles(bool aloud)
{
    speechPending = false;
    const std::pair<QWidget*, const char*> hints[] = {
        {slider1_, "Abstand der beiden Mikrofone in Zentimetern, 0 bis 300"},
        {slider2_, "Winkel zwischen den Achsen der Mikrofone in Grad, 0 bis 180"},
        {slider3_, "Kugel, breite Niere, Niere, Hyperniere oder Acht"},
        {editField1_, "Abstand eingeben und mit der Eingabetaste übernehmen"},
        {editField2_, "Winkel eingeben und mit der Eingabetaste übernehmen"},
    };
    for (const auto& [control, hint] : hints) {
        control->setAccessibleDescription(spokenAngles + QStringLiteral(". ") + QString::fromUtf8(hint));
    }
    slider3_->setAccessibleName(QStringLiteral("Richtcharakteristik: ") + patternName());
    if (!aloud) {
        return;
    }
    // A preset says which arrangement it loaded; the pattern slider says which pattern it is on.
    QString said = spokenAngles;
    if (!staticText2_->text().isEmpty()) {
        said = staticText2_->text() + QStringLiteral(". ") + said;
    } else if (QApplication::focusWidget() == slider3_) {
        said = patternName() + QStringLiteral(". ") + said;
    }
    spokenNotice_->announce(said);
}
