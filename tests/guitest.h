// Helpers for driving a real main window the way a user does.
#pragma once

#include "desktop/scene/bundlepictures.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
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

// A Ctrl combination as X11 delivers it: the key with its control character as text (Ctrl+C carries
// U+0003, Ctrl+M U+000D). QTest::keyClick sends no such text.
inline void controlKeyClick(QWidget* target, Qt::Key key)
{
    const QString text(QChar(key - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Press, target, key, text, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::ControlModifier);
}

// What the 32 x 32 symbol canvas must show for a symbol: the window background with the symbol at
// its logical size, at the canvas's pixel ratio (above 1, the symbol as drawn with twice the pixels).
inline QImage expectedSymbolCanvas(const QWidget* canvas, const QImage& plain, int dpr)
{
    const QImage& symbol = *pictures::forPixelRatio(&plain, dpr);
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

// Whether the last character of a text is in view without scrolling: the end of a plain text edit's
// document inside its viewport, or a word-wrapped label's text, laid out in the label's contents, not
// running below them, with the label itself inside its window.
inline bool lastCharacterShown(QPlainTextEdit* edit)
{
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    return edit->viewport()->rect().contains(edit->cursorRect(end));
}

inline bool lastCharacterShown(const QLabel* label)
{
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QRect used =
        label->fontMetrics().boundingRect(room, int(label->alignment()) | Qt::TextWordWrap, label->text());
    const QRect inWindow(label->mapTo(label->window(), QPoint(0, 0)), label->size());
    return used.bottom() <= room.bottom() && label->window()->rect().contains(inWindow) && label->isVisible();
}
