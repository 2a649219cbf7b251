#include "desktop/widgets/spokennotice.h"

#include <QAccessibleWidget>

namespace {
QAccessibleInterface* noticeAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("SpokenNotice") && object != nullptr && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}
} // namespace

SpokenNotice::SpokenNotice(QWidget* parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(noticeAccessible);
        return true;
    }();
    (void)installed;
    setGeometry(0, 0, 0, 0);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SpokenNotice::announce(const QString& text)
{
    // Qt 6.4 hands a screen reader the changed object rather than its new name or description, so
    // Orca cannot speak such a change; a notification that appears it reads out by itself.
    if (!isVisible()) {
        setAccessibleName(text);
        show();
    } else {
        // Once it is on screen it stays there and only tells that it disappeared and appeared
        // again: hiding and showing the widget itself would ask the display server where the
        // pointer is (for enter and leave events) and wait for the answer, on every change of a value.
        QAccessibleEvent hidden(this, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hidden);
        setAccessibleName(text);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    emit announced(text);
}
