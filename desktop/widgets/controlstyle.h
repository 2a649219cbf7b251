// Settings that the controls of both windows share.
#pragma once

#include <QFont>
#include <QWidget>

// Text size 12 of the layout: 12 pixels, so that texts fit the boxes the layout gives in pixels.
inline QFont textSize12()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}

// The name and description a screen reader gives for a control, in the program's language.
inline void describe(QWidget* control, const QString& name, const QString& description)
{
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}
