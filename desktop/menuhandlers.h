// Menu commands are bound to handlers by item name, window by window. A command goes to the
// frontmost window; when that window has bound no handler for the item, the main window behind it
// takes the command, so its presets and quit stay reachable while the info window is in front.
#pragma once

#include <QHash>
#include <QString>

#include <functional>

class MenuHandlerHost
{
public:
    virtual ~MenuHandlerHost() = default;

    void bindMenuHandler(const QString& itemName, std::function<bool()> handler);
    bool hasMenuHandler(const QString& itemName) const;
    // The handler's answer: true when it handled the command; false when it did not or none is bound.
    bool handleMenuCommand(const QString& itemName);

private:
    QHash<QString, std::function<bool()>> handlers_;
};

// Offers a chosen command to the frontmost window's handler (see above). Returns the handler's answer.
bool routeMenuCommand(const QString& itemName);
