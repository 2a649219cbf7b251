/*
 * Stores handlers in a per-window hash by item name; routing asks the active window, then the
 * window registered as "Fenster1".
 */
#include "menuhandlers.h"

#include "windowregistry.h"

#include <QApplication>

void MenuHandlerHost::bindMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    // Binding a name again replaces the earlier handler.
    handlers_.insert(itemName, std::move(handler));
}

bool MenuHandlerHost::hasMenuHandler(const QString& itemName) const
{
    return handlers_.contains(itemName);
}

bool MenuHandlerHost::handleMenuCommand(const QString& itemName)
{
    const auto it = handlers_.constFind(itemName);
    // An unbound name gives false without calling anything.
    return it != handlers_.constEnd() && (*it)();
}

bool routeMenuCommand(const QString& itemName)
{
    if (auto* front = dynamic_cast<MenuHandlerHost*>(QApplication::activeWindow());
        front && front->hasMenuHandler(itemName)) {
        return front->handleMenuCommand(itemName);
    }
    // Also reached when no window is active or the active one is not a host; a main window without
    // the handler gives false.
    if (auto* main = dynamic_cast<MenuHandlerHost*>(windows::find("Fenster1"))) {
        return main->handleMenuCommand(itemName);
    }
    return false;
}
