// A line for screen readers that is never drawn: each announce() shows it anew, and a screen reader
// speaks a notification as it appears, whichever control has the focus.
#pragma once

#include <QWidget>

class SpokenNotice : public QWidget
{
    Q_OBJECT

public:
    explicit SpokenNotice(QWidget* parent);

    void announce(const QString& text);

signals:
    // After each announcement, with what was said.
    void announced(const QString& text);
};
