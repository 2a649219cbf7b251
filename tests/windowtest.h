// The fixture of every test on a real main window: the pictures of the source tree, a fresh
// Fenster1 for each test function, shown and in front, and no window of it left afterwards.
#pragma once

#include "desktop/fenster1.h"

#include <QObject>

#include <memory>

class WindowTest : public QObject
{
    Q_OBJECT

public:
    // Brings a window to the front and waits until it is the active one.
    static bool activate(QWidget* w);
    // Info windows that exist, shown or hidden: there must never be more than one.
    static int infoWindowCount();

protected:
    std::unique_ptr<Fenster1> window;

protected slots:
    void initTestCase();
    void init();
    void cleanup();
};
