// Windows that exist once are reached through an accessor named like their class: it returns the
// open window of that class, or builds a new one. A window that has been closed is gone from the
// lookup at once, so the next call builds it afresh with its initial values.
#pragma once

#include <QWidget>

namespace windows {

QWidget* find(const char* className);
// Each window class that exists once registers itself while it is built and forgets itself when it ends.
void add(QWidget* window);
void forget(QWidget* window);
// Deletes every window still registered; the application calls this at shutdown.
void releaseAll();

template <typename W>
W* instance()
{
    if (QWidget* existing = find(W::staticMetaObject.className())) {
        return static_cast<W*>(existing);
    }
    return new W;
}

} // namespace windows
