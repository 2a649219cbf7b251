// "Eigene Aufnahmen …": the user's takes through the pair the window shows. The dialog stays with the
// window once opened, so that its takes are there again when it is opened again.
#include "desktop/fenster1.h"

#include "desktop/takesdialog.h"

#include <QSlider>

bool Fenster1::_HoerprobeEigeneAufnahmen_Action()
{
    auto* dialog = findChild<TakesDialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (dialog == nullptr) {
        dialog = new TakesDialog(
            hoerprobe_,
            [this]() -> Hoerprobe::Pair {
                return {micab, micalpha, slider3_->value()};
            },
            this);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return true;
}
