// Helpers for driving a real main window the way a user does.
#pragma once

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

// Key presses carrying each character, also those without a key of their own on the keyboard.
inline void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

// What the 32 x 32 symbol canvas must show for a symbol: the window background with the symbol at
// its logical size, at the canvas's pixel ratio.
inline QImage expectedSymbolCanvas(const QWidget* canvas, const QImage& symbol, int dpr)
{
    QImage expected(32 * dpr, 32 * dpr, QImage::Format_RGB32);
    expected.setDevicePixelRatio(dpr);
    expected.fill(canvas->palette().color(QPalette::Window));
    QPainter painter(&expected);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, 32, 32), symbol);
    return expected;
}

inline bool canvasShowsSymbol(QWidget* canvas, const QImage& symbol)
{
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shown == expectedSymbolCanvas(canvas, symbol, qRound(shown.devicePixelRatio()));
}
