// The application object: an error that escapes an event handler is reported on standard error and
// the application goes on with the next event.
#include "desktop/app.h"

#include <QSlider>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// Runs f with standard error going to a file, and returns what was written.
template <typename F>
QByteArray standardErrorOf(F f)
{
    // If the file cannot be opened, the returned text holds none of the strings the tests look
    // for, so their checks fail and print it.
    QTemporaryFile capture;
    if (!capture.open()) {
        return "cannot capture";
    }
    // Flushing here and again after f keeps buffered output on the right side of the switch:
    // earlier output goes to the real standard error, and f's output goes into the file.
    std::fflush(stderr);
    // The saved copy lets the later dup2 restore standard error; close then releases it.
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    f();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // Writes through descriptor 2 moved the shared file offset to the end, so it is rewound before
    // reading.
    capture.seek(0);
    return capture.readAll();
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void errorInASliderHandlerIsReportedAndTheAppGoesOn()
    {
        QSlider slider(Qt::Horizontal);
        slider.setRange(0, 10);
        int calls = 0;
        // From 0, the first Right press sets the value to 1 and the handler throws after the value
        // is set, so the next press gives 2 and two calls.
        connect(&slider, &QSlider::valueChanged, &slider, [&](int value) {
            ++calls;
            if (value == 1) {
                throw std::runtime_error("handler made to throw");
            }
        });
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        const QByteArray report = standardErrorOf([&] { QTest::keyClick(&slider, Qt::Key_Right); });
        QVERIFY2(report.contains("handler made to throw"), report.constData());
        QVERIFY(report.contains("uncaught error"));
        // The next event is handled as usual.
        QTest::keyClick(&slider, Qt::Key_Right);
        QCOMPARE(slider.value(), 2);
        QCOMPARE(calls, 2);
    }

    void errorInAQueuedHandlerKeepsTheEventLoopRunning()
    {
        bool later = false;
        const QByteArray report = standardErrorOf([&] {
            // QTRY_VERIFY runs the event loop until the 10 ms timer sets later, which needs the
            // loop to survive the earlier throw from the zero-delay timer.
            QTimer::singleShot(0, qApp, [] { throw std::logic_error("queued handler made to throw"); });
            QTimer::singleShot(10, qApp, [&] { later = true; });
            QTRY_VERIFY(later);
        });
        QVERIFY2(report.contains("queued handler made to throw"), report.constData());
        QVERIFY(later);
    }

    void errorOfUnknownTypeIsReportedToo()
    {
        QObject target;
        class Throwing : public QObject
        {
        public:
            // An int has no what() text, so the report is checked for "unknown type".
            bool event(QEvent*) override { throw 42; }
        } thrower;
        const QByteArray report = standardErrorOf([&] {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
        });
        QVERIFY2(report.contains("unknown type"), report.constData());
    }
};

int main(int argc, char** argv)
{
    App app(argc, argv);
    TestApp test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app.moc"
