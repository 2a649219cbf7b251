/*
 * Gives each test function a fresh Fenster1, shown and made active, and afterwards destroys it and
 * releases the registry's windows.
 */
#include "windowtest.h"

#include "desktop/infofenster.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/windowregistry.h"

#include <QApplication>
#include <QTest>

#include <algorithm>

bool WindowTest::activate(QWidget* w)
{
    w->activateWindow();
    w->raise();
    // Waits at most 3000 ms, so a window that never becomes active returns false instead of
    // hanging the test.
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 3000);
}

int WindowTest::infoWindowCount()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    // Counts hidden info windows too, since topLevelWidgets lists them whether shown or not.
    return static_cast<int>(
        std::count_if(all.begin(), all.end(), [](QWidget* w) { return qobject_cast<InfoFenster*>(w); }));
}

void WindowTest::initTestCase()
{
    pictures::setResourcesFolder(SAW_TEST_RESOURCES);
}

void WindowTest::init()
{
    window = std::make_unique<Fenster1>();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(activate(window.get()));
}

void WindowTest::cleanup()
{
    window.reset();
    windows::releaseAll();
}
