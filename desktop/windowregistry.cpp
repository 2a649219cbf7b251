/*
 * Keeps one window per class name in a map of guarded pointers, so that find returns null for a
 * window already deleted.
 */
#include "windowregistry.h"

#include <QHash>
#include <QPointer>

namespace windows {

namespace {
QHash<QByteArray, QPointer<QWidget>>& registry()
{
    static QHash<QByteArray, QPointer<QWidget>> map;
    return map;
}
} // namespace

QWidget* find(const char* className)
{
    const auto it = registry().constFind(QByteArray(className));
    return it == registry().constEnd() ? nullptr : it->data();
}

void add(QWidget* window)
{
    registry().insert(QByteArray(window->metaObject()->className()), window);
}

void forget(QWidget* window)
{
    const QByteArray key(window->metaObject()->className());
    // Removes the entry only while it still holds this window, so an older window of the same
    // class leaves a newer one registered.
    if (registry().value(key) == window) {
        registry().remove(key);
    }
}

void releaseAll()
{
    const auto all = registry().values();
    registry().clear();
    for (const QPointer<QWidget>& window : all) {
        delete window.data();
    }
}

} // namespace windows
