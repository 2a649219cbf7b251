// The value fields' text field against the platform's line edit: the same keys, clicks and pixels
// give the same result, and a long text is laid out only around the cursor.
#include "guitest.h"

#include "controls/controlstyle.h"
#include "controls/textfield.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QTest>

#include <memory>

namespace {

// One step of a key script: a key sequence such as "Ctrl+Shift+Left", or "=text" to type text.
void press(QWidget* target, const QString& step)
{
    if (step.startsWith('=')) {
        QTest::keyClicks(target, step.mid(1));
        return;
    }
    // Only the first combination of the parsed sequence is used, so "Ctrl+Shift+Left" becomes the
    // Left key with Ctrl and Shift held, and a step naming several combinations would lose all but
    // the first.
    const QKeyCombination key = QKeySequence::fromString(step)[0];
    QTest::keyClick(target, key.key(), key.keyboardModifiers());
}

// Where the line edit shows its cursor.
int cursorX(const QLineEdit* edit)
{
    // Reads the cursor's left edge through the input-method query, because QLineEdit keeps its own
    // cursorRect protected; the field is compared against this value within one pixel.
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
}

// Collects the regions a widget is asked to paint.
class PaintRecorder : public QObject
{
public:
    // The union of every paint region seen since the filter was installed; it only grows, so a
    // test must install the filter after the paints it wants to ignore.
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        // Returning false lets every paint go on to the widget, so recording never changes what is
        // drawn.
        return false;
    }
};

} // namespace

// Each test gets a fresh host window from init, with the field on top and a line edit below at the
// same size and font, so a difference in results comes from the widgets and not from their setup.
class TestTextField : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> host;
    // Both edits are children of host and are deleted with it in cleanup; these pointers dangle
    // until the next init sets them again.
    TextField* field = nullptr;
    QLineEdit* reference = nullptr;

    // Puts either kind of edit into the same known state (text, cursor, clipboard, focus), since
    // both offer the same setText, setCursorPosition and setFocus calls.
    template <typename Edit>
    void start(Edit* edit, const QString& text, int cursor, const QString& clipboard)
    {
        edit->setText(text);
        edit->setCursorPosition(cursor);
        // The clipboard is set on each start, so a paste in the second edit sees the same content
        // as in the first, even after the first edit cut or copied.
        QApplication::clipboard()->setText(clipboard);
        edit->setFocus(Qt::OtherFocusReason);
        // Focus arrives through the event loop; without this wait the first key of a script could
        // go to the host instead of the edit.
        QTRY_VERIFY(edit->hasFocus());
    }

private slots:
    void init()
    {
        host = std::make_unique<QWidget>();
        host->setFocusPolicy(Qt::StrongFocus);
        host->resize(300, 100);
        field = new TextField(host.get());
        field->setGeometry(20, 10, 125, 22);
        field->setFont(textSize12());
        reference = new QLineEdit(host.get());
        reference->setGeometry(20, 50, 125, 22);
        reference->setFont(textSize12());
        // Lifting the line edit's default maximum length keeps the long drawing rows from being
        // cut short in the reference when the field holds them whole.
        reference->setMaxLength(std::numeric_limits<int>::max());
        host->show();
        // Grabs and synthesized clicks need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Neither edit has the focus to begin with, so that neither shows a cursor.
        host->setFocus();
        QTRY_VERIFY(host->hasFocus());
    }

    // Deleting the host deletes both edits with it, so no state carries from one test to the next.
    void cleanup() { host.reset(); }

    void keysActAsInTheLineEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QStringList>("keys");
        // Positions count UTF-16 units of this 14-unit string: 14 is the end, 9 the start of "65"
        // and 11 its end.
        const QString spacing = QStringLiteral("Abstand: 65 cm");
        // Here index 11 is just after "110", so the three backspaces in its row remove "110"
        // before "90" is typed.
        const QString angle = QString::fromUtf8("Winkel: 110 °");
        QTest::newRow("type at the end") << spacing << 14 << QStringList{"=0"};
        QTest::newRow("select all and type") << spacing << 3 << QStringList{"Ctrl+A", "=80"};
        QTest::newRow("home, right, select word") << spacing << 14 << QStringList{"Home", "Right", "Ctrl+Shift+Right"};
        QTest::newRow("words back over a colon")
            << spacing << 14 << QStringList{"Ctrl+Left", "Ctrl+Left", "Ctrl+Left", "Ctrl+Shift+Left"};
        QTest::newRow("shift+end then delete") << spacing << 9 << QStringList{"Shift+End", "Delete"};
        QTest::newRow("backspaces") << angle << 11 << QStringList{"Backspace", "Backspace", "Backspace", "=90"};
        QTest::newRow("ctrl+backspace") << spacing << 11 << QStringList{"Ctrl+Backspace"};
        QTest::newRow("ctrl+delete") << spacing << 0 << QStringList{"Ctrl+Delete", "Ctrl+Delete"};
        QTest::newRow("left collapses a selection") << spacing << 14 << QStringList{"Shift+Home", "Left", "=x"};
        QTest::newRow("right collapses a selection") << spacing << 0 << QStringList{"Shift+Right", "Right"};
        // The middle character takes two UTF-16 units, so the string is 4 units long and 3 is
        // before "b"; the cursor must never stop between the two units.
        QTest::newRow("surrogate pair as one character")
            << QString::fromUtf8("a\U0001D11Eb") << 3 << QStringList{"Left", "Shift+Left", "Backspace"};
        // The u and the combining diaeresis after it count as one character for cursor steps, so
        // starting at 1 a step never lands between them.
        QTest::newRow("combining mark stays with its letter")
            << QString::fromUtf8("Wu\u0308rfel") << 1 << QStringList{"Right", "Right", "Shift+Left"};
        // The copy replaces the "4 2" that run puts on the clipboard, so the paste shows whether
        // copying worked.
        QTest::newRow("copy and paste") << spacing << 9 << QStringList{"Shift+Right", "Ctrl+C", "End", "Ctrl+V"};
        QTest::newRow("cut and paste") << spacing << 0 << QStringList{"Ctrl+Shift+Right", "Ctrl+X", "End", "Ctrl+V"};
        QTest::newRow("paste over a selection") << spacing << 0 << QStringList{"Ctrl+A", "Ctrl+V"};
        QTest::newRow("undo typing") << spacing << 14 << QStringList{"=12", "Ctrl+Z"};
        QTest::newRow("undo typing over a selection") << spacing << 0 << QStringList{"Ctrl+A", "=80", "Ctrl+Z"};
        QTest::newRow("undo backspaces, then typing")
            << spacing << 14 << QStringList{"=ab", "Backspace", "Backspace", "Backspace", "Ctrl+Z"};
        QTest::newRow("undo a paste, redo it") << spacing << 14 << QStringList{"Ctrl+V", "Ctrl+Z", "Ctrl+Shift+Z"};
        QTest::newRow("undo, then typing drops the redo")
            << spacing << 14 << QStringList{"=1", "Ctrl+Z", "=2", "Ctrl+Shift+Z"};
        // Whatever else the line edit does with these combinations, the field must give the same
        // text, cursor, selection and history.
        QTest::newRow("ctrl combinations type nothing") << spacing << 14 << QStringList{"Ctrl+B", "Ctrl+M", "Ctrl+Q"};
        QTest::newRow("return and enter type nothing") << spacing << 5 << QStringList{"Return", "Enter"};
        QTest::newRow("up, down, page keys, escape")
            << spacing << 5 << QStringList{"Up", "Down", "PgUp", "PgDown", "Esc", "=1"};
        QTest::newRow("document start and end") << spacing << 5 << QStringList{"Ctrl+End", "Ctrl+Shift+Home"};
        QTest::newRow("line kill keys") << spacing << 9 << QStringList{"Ctrl+K", "=1", "Ctrl+U"};
        // Ctrl+Insert, Shift+Delete and Shift+Insert are the older clipboard bindings; whatever
        // the platform maps them to, the field has to agree.
        QTest::newRow("insert-key clipboard")
            << spacing << 0 << QStringList{"Shift+End", "Ctrl+Insert", "Shift+Delete", "Shift+Insert", "Shift+Insert"};
    }
    void keysActAsInTheLineEdit()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QStringList, keys);
        // Each edit in turn, read before the other takes the focus (and with it the selection).
        const auto run = [&](auto* edit) {
            start(edit, text, cursor, QStringLiteral("4 2"));
            for (const QString& key : keys) {
                press(edit, key);
            }
            // The undo and redo flags are part of the result, so a step that changes the text
            // alike but records its history differently still fails.
            return QStringList{edit->text(), QString::number(edit->cursorPosition()), edit->selectedText(),
                               QStringLiteral("undo %1").arg(edit->isUndoAvailable()),
                               QStringLiteral("redo %1").arg(edit->isRedoAvailable())};
        };
        // The line edit runs first and its outcome is the expectation; the field then starts from
        // the same text, cursor and clipboard.
        const QStringList expected = run(reference);
        QCOMPARE(run(field), expected);
    }

    void clicksActAsInTheLineEdit()
    {
        // Every column of the field: a click, a shift-click back to the start, and a double click.
        const QString text = QStringLiteral("Abstand: 65 cm, mit Abstand");
        const auto run = [&](auto* edit) {
            edit->setText(text);
            QStringList seen;
            // x runs from 0 to 124, every pixel column of the 125-pixel-wide edits.
            for (int x = 0; x < 125; ++x) {
                // Resetting the cursor before each click gives every column the same starting
                // state, whatever the previous shift-click selected.
                edit->setCursorPosition(3);
                QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, 11));
                seen << QString::number(edit->cursorPosition());
                // A shift-click near the left edge extends from the clicked position, so the
                // selected text shows where both clicks resolved.
                QTest::mouseClick(edit, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 11));
                seen << edit->selectedText();
            }
            // Far apart from one to the next, so that none makes a triple click.
            for (int i = 0; i < 125; ++i) {
                // Even i give x = i/2 and odd i give 62 + i/2, so the clicks alternate halves: 0,
                // 62, 1, 63, 2, 64, about 62 pixels apart each time.
                const int x = i % 2 == 0 ? i / 2 : 62 + i / 2;
                QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(x, 11));
                seen << QStringLiteral("double click at %1: %2").arg(x).arg(edit->selectedText());
            }
            return seen;
        };
        const QStringList expected = run(reference);
        QCOMPARE(run(field), expected);
    }

    void drawsAsTheLineEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::newRow("spacing") << QStringLiteral("Abstand: 65 cm") << 14;
        QTest::newRow("angle") << QString::fromUtf8("Winkel: 180 °") << 0;
        QTest::newRow("empty") << QString() << 0;
        // 9 + 10 + 1 + 10 + 1 + 2 = 33 units, so cursor 33 is the end and the text must scroll
        // within the 125-pixel field.
        QTest::newRow("wider than the field, at the end") << QStringLiteral("Abstand: 1234567890 1234567890 cm") << 33;
        QTest::newRow("wider than the field, at the start") << QStringLiteral("Abstand: 1234567890 1234567890 cm") << 0;
        // The field lays out only the text near the cursor, the line edit all of it. A glyph may sit a
        // fraction of a pixel apart then, so these rows compare where the cursor and the characters are.
        QTest::newRow("long, at the end") << QStringLiteral("Abstand: ") + QString(20000, '0') + "42" << 20011;
        QTest::newRow("long, in the middle") << QStringLiteral("Abstand: ") + QString(20000, '7') + "42" << 9000;
        QTest::newRow("long, near the start") << QStringLiteral("Abstand: ") + QString(20000, '1') + "42" << 5;
    }
    void drawsAsTheLineEdit()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        // The same path to the cursor for both: from the end of the text, a paint at each step.
        reference->setText(text);
        reference->repaint();
        reference->setCursorPosition(cursor);
        reference->repaint();
        field->setText(text);
        field->repaint();
        field->setCursorPosition(cursor);
        field->repaint();
        // A laid-out length shorter than the text means the field drew only part of it; then the
        // cursor x must match within one pixel and the character under each probe within one
        // position.
        if (field->laidOutLength() < text.size()) {
            QVERIFY2(qAbs(field->cursorRect().x() - cursorX(reference)) <= 1,
                     qPrintable(QStringLiteral("cursor at x %1, in the line edit %2")
                                    .arg(field->cursorRect().x())
                                    .arg(cursorX(reference))));
            // Probes at x = 3, 13, ..., 123, thirteen columns across the field.
            for (int x = 3; x < 125; x += 10) {
                const int shown = field->positionAt(QPoint(x, 11));
                const int expected = reference->cursorPositionAt(QPoint(x, 11));
                QVERIFY2(
                    qAbs(shown - expected) <= 1,
                    qPrintable(
                        QStringLiteral("at x %1: character %2, in the line edit %3").arg(x).arg(shown).arg(expected)));
            }
            // Rows with a partial layout end here; every other row must match pixel for pixel.
            return;
        }
        const QImage expected = reference->grab().toImage();
        const QImage shown = field->grab().toImage();
        if (shown != expected) {
            // On a mismatch both images are written to the working directory so the difference can
            // be looked at.
            shown.save(QStringLiteral("textfield-shown.png"));
            expected.save(QStringLiteral("textfield-expected.png"));
            QFAIL("the field's pixels differ from the line edit's: see textfield-*.png");
        }
    }

    // Neither edit has the focus here, so this compares a selection as drawn in an unfocused
    // widget.
    void selectionIsDrawnAsTheLineEdit()
    {
        const QString text = QStringLiteral("Abstand: 65 cm");
        reference->setText(text);
        // Selects 6 units from index 3, "tand: " in both edits.
        reference->setSelection(3, 6);
        field->setText(text);
        field->setSelection(3, 6);
        QCOMPARE(field->grab().toImage(), reference->grab().toImage());
    }

    void longPasteIsLaidOutOnlyAroundTheCursor()
    {
        // 9 + 1048576 + 2 = 1048587 units, far beyond the 8192-character layout bound checked
        // below.
        const QString pasted = QStringLiteral("Abstand: ") + QString(1 << 20, '0') + QStringLiteral("42");
        start(field, QStringLiteral("Abstand: 65 cm"), 14, pasted);
        press(field, "Ctrl+A");
        press(field, "Ctrl+V");
        QCOMPARE(field->text(), pasted);
        field->repaint();
        // After the paste the cursor is at the end, so the laid-out part must end exactly at the
        // text's end and be at most 8192 characters long.
        QVERIFY2(field->laidOutLength() <= 8192, qPrintable(QString::number(field->laidOutLength())));
        QCOMPARE(field->laidOutStart() + field->laidOutLength(), pasted.size());
        press(field, "Home");
        field->repaint();
        // Home moves the cursor to 0, and the laid-out part has to follow it there.
        QCOMPARE(field->laidOutStart(), 0);
        QVERIFY2(field->laidOutLength() <= 8192, qPrintable(QString::number(field->laidOutLength())));
        // A paste is one step back, however long.
        press(field, "Ctrl+Z");
        QCOMPARE(field->text(), QStringLiteral("Abstand: 65 cm"));
        // No further undo means the one Ctrl+Z took back the select-all paste as a single step.
        QVERIFY(!field->isUndoAvailable());
    }

    void zeroWidthTextStillFillsTheField()
    {
        // Text that takes no room must not leave the field empty where the rest of the text would show.
        const QString text = QString(10000, QChar(0x200B)) + QStringLiteral("Abstand: 42 cm");
        start(field, text, 0, QString());
        press(field, "End");
        field->repaint();
        QCOMPARE(field->laidOutStart(), 0);
    }

    void blinkRepaintsOnlyTheCursor()
    {
        start(field, QStringLiteral("Abstand: 65 cm"), 5, QString());
        // Flushes the paints left over from taking the focus, so the recorder sees only later
        // ones.
        QApplication::processEvents();
        PaintRecorder recorder;
        field->installEventFilter(&recorder);
        // Wait for the next blink, which hides or shows the cursor.
        QTRY_VERIFY_WITH_TIMEOUT(!recorder.painted.isEmpty(), 2000);
        const QRect cursor = field->cursorRect();
        // The painted area must lie inside the cursor rectangle, and that rectangle may be at most
        // 12 pixels wide, so a blink never redraws the whole text.
        QVERIFY2(cursor.contains(recorder.painted.boundingRect()) && cursor.width() <= 12,
                 qPrintable(QStringLiteral("painted %1, cursor %2")
                                .arg(QString::number(recorder.painted.boundingRect().width()),
                                     QString::number(cursor.width()))));
    }

    void contextMenuOffersTheLineEditsEntries()
    {
        const auto entries = [](QMenu* menu) {
            QStringList list;
            for (QAction* action : menu->actions()) {
                // Each entry becomes its text plus "|on" or "|off", so a separator shows as an
                // empty text with its state.
                list << action->text() + '|' + (action->isEnabled() ? "on" : "off");
            }
            return list;
        };
        // Typed, then one character selected: everything but redo is on offer.
        const auto run = [&](auto* edit) {
            // The clipboard holds "x" so Paste is enabled in both menus.
            start(edit, QStringLiteral("Abstand: 65 cm"), 14, QStringLiteral("x"));
            press(edit, "=1");
            press(edit, "Shift+Left");
            // The caller owns the menu createStandardContextMenu returns; the unique_ptr deletes
            // it.
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            return entries(menu.get());
        };
        const QStringList expected = run(reference);
        QCOMPARE(run(field), expected);

        // The entries act on the field.
        std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
        // The actions are looked up by object name; the field still holds "Abstand: 65 cm1" with
        // the "1" selected from its run, so delete removes that "1".
        menu->findChild<QAction*>(QStringLiteral("edit-delete"))->trigger();
        QCOMPARE(field->text(), QStringLiteral("Abstand: 65 cm"));
        menu->findChild<QAction*>(QStringLiteral("edit-undo"))->trigger();
        QCOMPARE(field->text(), QStringLiteral("Abstand: 65 cm1"));
    }

    void dropInsertsWhereItFalls()
    {
        start(field, QStringLiteral("Abstand: 65 cm"), 14, QString());
        QMimeData data;
        data.setText(QStringLiteral("1"));
        const QPoint at(4, 11); // before the first letter
        // The events are sent by hand with no drag in progress; the enter event has to be accepted
        // before a drop is meaningful.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
        QVERIFY(drop.isAccepted());
        // The "1" lands at position 0, where the drop fell, and not at the cursor, which was at
        // 14.
        QCOMPARE(field->text(), QStringLiteral("1Abstand: 65 cm"));
    }

    void inputMethodsComposeAsInTheLineEdit()
    {
        // A dead key shows its accent until the letter comes, then the letter is committed.
        const auto run = [&](auto* edit) {
            start(edit, QStringLiteral("Abstand: 65 cm"), 11, QString());
            // A preedit string with no attributes: the accent is shown but not yet in the
            // committed text.
            QInputMethodEvent accent(QString::fromUtf8("´"), {});
            QApplication::sendEvent(edit, &accent);
            QInputMethodEvent letter;
            // Committing "é" replaces the preedit, so with the cursor at 11 the text becomes
            // "Abstand: 65é cm" with the cursor at 12.
            letter.setCommitString(QString::fromUtf8("é"));
            QApplication::sendEvent(edit, &letter);
            QInputMethodEvent replaced;
            // The replacement starts 2 before the cursor and spans 1 unit: from cursor 12 that is
            // index 10, the "5", so the text becomes "Abstand: 67é cm".
            replaced.setCommitString(QStringLiteral("7"), -2, 1);
            QApplication::sendEvent(edit, &replaced);
            const QStringList seen{edit->text(), QString::number(edit->cursorPosition())};
            // The text after undo is the third value compared, so composed input must land in the
            // undo history as in the line edit.
            press(edit, "Ctrl+Z");
            return seen + QStringList{edit->text()};
        };
        const QStringList expected = run(reference);
        QCOMPARE(run(field), expected);
    }

    void inputMethodsSeeTheTextAroundTheCursor()
    {
        // As the line edit tells it for a short text; for a long one, a part around the cursor in
        // which the cursor and the selection's end stand where they are in the text.
        const auto told = [&](auto* edit) {
            start(edit, QStringLiteral("Abstand: 65 cm"), 9, QString());
            // Anchor 9 and cursor 11, with "65" selected.
            edit->setSelection(9, 2);
            QVariantList values;
            for (Qt::InputMethodQuery query :
                 {Qt::ImSurroundingText, Qt::ImCursorPosition, Qt::ImAnchorPosition, Qt::ImAbsolutePosition,
                  Qt::ImTextBeforeCursor, Qt::ImTextAfterCursor, Qt::ImCurrentSelection}) {
                values << edit->inputMethodQuery(query);
            }
            return values;
        };
        const QVariantList expected = told(reference);
        QCOMPARE(told(field), expected);

        QString text;
        // Letters cycle a to z, so any slice of the text shows where it came from.
        for (int i = 0; i < 100000; ++i) {
            text += QChar(u'a' + i % 26);
        }
        start(field, text, 0, QString());
        // Anchor at 50000, cursor at 50007, 7 characters selected.
        field->setSelection(50000, 7);
        const QString around = field->inputMethodQuery(Qt::ImSurroundingText).toString();
        const int cursor = field->inputMethodQuery(Qt::ImCursorPosition).toInt();
        const int anchor = field->inputMethodQuery(Qt::ImAnchorPosition).toInt();
        QVERIFY2(around.size() <= 1024, qPrintable(QString::number(around.size())));
        // Cursor and anchor are positions within the surrounding part, so the slice between them
        // must equal the selected text.
        QCOMPARE(around.mid(anchor, cursor - anchor), text.mid(50000, 7));
        // The absolute position is still counted in the whole text, 50000 + 7.
        QCOMPARE(field->inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 50007);
        QVERIFY(text.mid(0, 50007).endsWith(field->inputMethodQuery(Qt::ImTextBeforeCursor).toString()));
        QVERIFY(text.mid(50007).startsWith(field->inputMethodQuery(Qt::ImTextAfterCursor).toString()));
        // The text before the cursor must not be empty, so a trivial empty answer cannot pass the
        // two checks above it.
        QVERIFY(!field->inputMethodQuery(Qt::ImTextBeforeCursor).toString().isEmpty());
    }

    void screenReadersSeeAnEditableText()
    {
        start(field, QStringLiteral("Abstand: 65 cm"), 14, QString());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().editable);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("Abstand: 65 cm"));
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text != nullptr);
        // "Abstand: 65 cm" has 14 characters.
        QCOMPARE(text->characterCount(), 14);
        // Offsets are start and end with the end excluded, so 9 to 11 is "65".
        QCOMPARE(text->text(9, 11), QStringLiteral("65"));
        QCOMPARE(text->cursorPosition(), 14);
        field->setSelection(9, 2);
        int from = -1;
        int to = -1;
        // Selection 0 must report 9 to 11 for setSelection(9, 2), start and end rather than start
        // and length.
        text->selection(0, &from, &to);
        QCOMPARE(QPair(from, to), QPair(9, 11));
        int wordStart = -1;
        int wordEnd = -1;
        // Offset 10 lies inside "65", so the word around it is "65".
        QCOMPARE(text->textAtOffset(10, QAccessible::WordBoundary, &wordStart, &wordEnd), QStringLiteral("65"));
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        QVERIFY(editable != nullptr);
        // Replacing 9 to 11 goes through the field itself, so its text changes.
        editable->replaceText(9, 11, QStringLiteral("80"));
        QCOMPARE(field->text(), QStringLiteral("Abstand: 80 cm"));
    }
};

// Builds the application object and runs every private slot as a test, with init before each and
// cleanup after.
QTEST_MAIN(TestTextField)
#include "tst_textfield.moc"
