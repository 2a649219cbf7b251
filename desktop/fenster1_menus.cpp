// The main window's menu commands and the Info button.
#include "desktop/fenster1.h"

#include "desktop/infofenster.h"
#include "desktop/windowregistry.h"

#include <QCoreApplication>

// Binds each menu item's name to its handler and answers the file commands, the about item and the
// Info button. Close and quit both end the application with code 0. The about item and the Info
// button both open the info window through showInfoWindow, which uses the window that
// windows::instance returns and places it only while its placed flag is unset.
void Fenster1::AddMenuHandlers()
{
    // The name strings must match the menu items exactly, including the ß in AblageSchließen; each
    // lambda passes on its handler's bool.
    bindMenuHandler(QStringLiteral("AblageSchließen"), [this] { return _AblageSchließen_Action(); });
    bindMenuHandler(QStringLiteral("AblageBeenden"), [this] { return _AblageBeenden_Action(); });
    bindMenuHandler(QStringLiteral("AblageUeber"), [this] { return _AblageUeber_Action(); });
    bindMenuHandler(QStringLiteral("BearbeitenAB35"), [this] { return _BearbeitenAB35_Action(); });
    bindMenuHandler(QStringLiteral("BearbeitenAB65"), [this] { return _BearbeitenAB65_Action(); });
    bindMenuHandler(QStringLiteral("BearbeitenXY110"), [this] { return _BearbeitenXY110_Action(); });
    bindMenuHandler(QStringLiteral("BearbeitenBlumlein"), [this] { return _BearbeitenBlumlein_Action(); });
    bindMenuHandler(QStringLiteral("BearbeitenORTF"), [this] { return _BearbeitenORTF_Action(); });
    bindMenuHandler(QStringLiteral("BearbeitenNOS"), [this] { return _BearbeitenNOS_Action(); });
    bindMenuHandler(QStringLiteral("HoerprobeLautsprecher"), [this] { return _HoerprobeLautsprecher_Action(); });
    bindMenuHandler(QStringLiteral("HoerprobeKopfhoerer"), [this] { return _HoerprobeKopfhoerer_Action(); });
    bindMenuHandler(QStringLiteral("HoerprobeAnhalten"), [this] { return _HoerprobeAnhalten_Action(); });
    bindMenuHandler(QStringLiteral("HoerprobeSpeichern"), [this] { return _HoerprobeSpeichern_Action(); });
    bindMenuHandler(QStringLiteral("HoerprobeUeber"), [this] { return _HoerprobeUeber_Action(); });
    bindMenuHandler(QStringLiteral("VergleichMerken"), [this] { return _VergleichMerken_Action(); });
    bindMenuHandler(QStringLiteral("VergleichTauschen"), [this] { return _VergleichTauschen_Action(); });
    bindMenuHandler(QStringLiteral("VergleichBeenden"), [this] { return _VergleichBeenden_Action(); });
    bindMenuHandler(QStringLiteral("HoerprobeEigeneAufnahmen"), [this] { return _HoerprobeEigeneAufnahmen_Action(); });
}

bool Fenster1::_AblageSchließen_Action()
{
    // exit only tells the event loop to return, so the handler still returns true before the
    // application ends.
    QCoreApplication::exit(0);
    return true;
}

bool Fenster1::_AblageBeenden_Action()
{
    QCoreApplication::exit(0);
    return true;
}

bool Fenster1::_AblageUeber_Action()
{
    showInfoWindow();
    return true;
}

void Fenster1::PushButton2_Action()
{
    showInfoWindow();
}

void Fenster1::showInfoWindow()
{
    InfoFenster* info = windows::instance<InfoFenster>();
    if (!info->placed) {
        // First shown centred over the main window, later where the user left it.
        info->move(geometry().center() - info->rect().center());
        info->placed = true;
    }
    // Raising and activating after show also bring an info window that is already open back to the
    // front.
    info->show();
    info->raise();
    info->activateWindow();
}
