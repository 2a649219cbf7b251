// Dragging the microphones with real mouse events, and the info window with its "live drag" switch.
#include "scenecheck.h"
#include "windowtest.h"

#include "desktop/fenster1.h"
#include "desktop/infofenster.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextCursor>

#include <memory>

// Each slot drives the main window through real mouse events on its canvas, then checks the
// window's fields micab, inDrag, leftHalf and searchRuns, its slider and text field, and the
// painted picture held in pic.
class TestDragInfo : public WindowTest
{
    Q_OBJECT

    void setSpacing(int cm)
    {
        // The spacing is written straight into the field, then the two update calls are made.
        // After setSpacing(30) the right microphone stands at x 283 (micposre), which the presses
        // in dragSteps' table are placed against.
        window->micab = cm;
        window->Updateab();
        window->Updatepic(true);
    }

    // All three helpers send left-button events to Canvas1 in canvas coordinates. y defaults to
    // 200, so a call with x alone moves horizontally only.
    void press(int x, int y = 200) { QTest::mousePress(window->Canvas1(), Qt::LeftButton, {}, QPoint(x, y)); }
    void move(int x, int y = 200) { QTest::mouseMove(window->Canvas1(), QPoint(x, y)); }
    void release(int x, int y = 200) { QTest::mouseRelease(window->Canvas1(), Qt::LeftButton, {}, QPoint(x, y)); }

    // Only looks the window up in the registry and returns nullptr when none is registered, unlike
    // windows::instance, which builds one. That is why the tests use it to prove the info window
    // does not exist yet.
    InfoFenster* existingInfo() const { return static_cast<InfoFenster*>(windows::find("InfoFenster")); }

private slots:
    // Starting at spacing 30 with the right microphone at 283, a press at 283 and a move to 303
    // gives 35. A left-half press at 263 moved 20 px to the left also gives 35, because the left
    // half mirrors the direction. Far moves clamp to 0 and 300. A move that changes only y leaves
    // 30.
    void dragSteps_data()
    {
        QTest::addColumn<int>("pressX");
        QTest::addColumn<int>("moveX");
        QTest::addColumn<int>("moveY");
        QTest::addColumn<int>("spacing");
        QTest::newRow("right half towards the right") << 283 << 303 << 200 << 35;
        QTest::newRow("left half, mirrored") << 263 << 243 << 200 << 35;
        QTest::newRow("the centre line is the right half") << 273 << 303 << 200 << 35;
        QTest::newRow("vertical movement only") << 283 << 283 << 20 << 30;
        QTest::newRow("far left ends at 0") << 290 << -3000 << 200 << 0;
        QTest::newRow("far right ends at 300") << 290 << 5000 << 200 << 300;
        QTest::newRow("left half far right ends at 0") << 100 << 3000 << 200 << 0;
    }
    // A press alone changes no value; the first move sets micab, the slider and the text together.
    // The release clears both drag flags, and the picture must then show the angles searched for
    // the final spacing with angle 0.
    void dragSteps()
    {
        QFETCH(int, pressX);
        QFETCH(int, moveX);
        QFETCH(int, moveY);
        QFETCH(int, spacing);
        setSpacing(30);
        QCOMPARE(window->micposre, 283);
        press(pressX);
        // The half is decided by x < 273, so a press exactly at 273 counts as the right half
        // (third row).
        QCOMPARE(window->leftHalf, pressX < 273);
        QCOMPARE(window->micab, 30); // a press alone changes nothing
        move(moveX, moveY);
        QCOMPARE(window->micab, spacing);
        QCOMPARE(window->Slider1()->value(), spacing);
        QCOMPARE(window->EditField1()->text(), QString("Abstand: %1 cm").arg(spacing));
        QVERIFY(window->inDrag);
        release(moveX, moveY);
        QVERIFY(!window->inDrag);
        // After any release leftHalf is false, even when the press was in the left half.
        QVERIFY(!window->leftHalf);
        QString why;
        QVERIFY2(scene::showsAngles(window->pic, 362, model::searchRecordingAngles(spacing, 0, 0.5f), &why),
                 qPrintable(why));
    }

    // Without setSpacing the window keeps its spacing of 65. A press with no move runs no search,
    // and the release alone runs exactly one, so searchRuns rises by 1.
    void clickWithoutMovementRedrawsWithSearch()
    {
        const int runs = window->searchRuns;
        press(400);
        QCOMPARE(window->searchRuns, runs);
        release(400);
        QCOMPARE(window->searchRuns, runs + 1);
        QCOMPARE(window->micab, 65);
    }

    // Three ways in which the canvas gets a press but never its release.
    void lostReleaseEndsTheDrag_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a menu opens during the press") << "menu";
        QTest::newRow("another window comes to the front") << "window";
        QTest::newRow("the next press arrives first") << "press";
    }
    // The drag starts on the left microphone at x 200 with spacing 83 and angle 10. However the
    // release is lost, the drag must end as a real release would: inDrag false, one more search,
    // the same spacing, and the angles for spacing 83 and angle 10 in the picture.
    void lostReleaseEndsTheDrag()
    {
        QFETCH(QString, how);
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        setSpacing(83);
        window->micalpha = 10;
        window->UpdateWinkel();
        press(200); // the left microphone
        move(190);
        QVERIFY(window->inDrag);
        QVERIFY(window->leftHalf);
        const int spacing = window->micab;
        const int runs = window->searchRuns;
        if (how == "menu") {
            // The open menu takes the mouse, so the canvas never sees the release. Escape closes
            // the menu again before the checks.
            QTest::keyClick(window.get(), Qt::Key_B, Qt::AltModifier); // "&Bearbeiten"
            QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
        } else if (how == "window") {
            QWidget other;
            other.show();
            other.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &other);
        } else {
            // A second press arrives with no release in between. It ends the old drag and decides
            // its own half, here the right one at x 400.
            press(400, 100);
            QVERIFY(!window->leftHalf);
        }
        // Ended as a release ends it: with the full redraw.
        QVERIFY(!window->inDrag);
        QCOMPARE(window->searchRuns, runs + 1);
        QCOMPARE(window->micab, spacing);
        QString why;
        QVERIFY2(scene::showsAngles(window->pic, 362, model::searchRecordingAngles(spacing, 10, 0.5f), &why),
                 qPrintable(why));
        // In the press case the second press has already begun the next drag, so only the other
        // two cases start one here.
        if (how != "press") {
            QVERIFY(!window->leftHalf);
            // A slider that moves now recomputes the angles.
            window->Slider2()->setValue(20);
            QVERIFY2(scene::showsAngles(window->pic, 362, model::searchRecordingAngles(spacing, 20, 0.5f), &why),
                     qPrintable(why));
            window->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), window.get());
            press(400, 100);
        }
        // The next drag on the right half moves the right microphone.
        move(420, 100);
        // On the right half a move to the right must widen the spacing. A leftHalf still left over
        // from the lost drag would narrow it.
        QVERIFY2(window->micab > spacing, qPrintable(QString::number(window->micab)));
        release(420, 100);
    }

    // Ctrl+Q with the button still down: the window goes while its scene still holds the press.
    void windowEndsDuringAPress()
    {
        QVERIFY(activate(window.get()));
        press(300);
        move(320);
        QVERIFY(window->inDrag);
        // The QPointer turns null when the canvas is deleted together with its window. This shows
        // that resetting the window in the middle of a drag tears the scene down and leaves no
        // active window.
        QPointer<Canvas> canvas = window->Canvas1();
        window.reset();
        QVERIFY(canvas.isNull());
        QCOMPARE(QApplication::activeWindow(), nullptr);
    }

    void pressDecidesItsHalfByItself()
    {
        // A leftHalf left set from an earlier press must not steer this one: the press at 300
        // clears it, and the move right widens the spacing beyond 65. A press at 272, one pixel
        // left of the dividing line, sets it again.
        window->leftHalf = true; // as a press whose release never came would have left it
        press(300);
        QVERIFY(!window->leftHalf);
        move(330);
        QVERIFY(window->micab > 65);
        release(330);
        press(272);
        QVERIFY(window->leftHalf);
        release(272);
    }

    // The first move of a drag builds the info window in the registry without showing it, with the
    // live-drag box checked. Because the box is checked, that single move already raises
    // searchRuns by 1 before any release.
    void firstDragCreatesTheInfoWindowHiddenWithLiveDragOn()
    {
        QCOMPARE(existingInfo(), nullptr);
        const int runs = window->searchRuns;
        press(300);
        move(320);
        InfoFenster* info = existingInfo();
        QVERIFY(info != nullptr);
        QVERIFY(!info->isVisible());
        QVERIFY(info->CheckBox1()->isChecked());
        QCOMPARE(window->searchRuns, runs + 1); // recomputed during the drag
        release(320);
    }

    // With live drag on, each move runs exactly one search, and the picture follows the current
    // micab at every step.
    void liveDragOn_everyStepRecomputes()
    {
        press(300);
        for (int x : {310, 330, 360}) {
            const int runs = window->searchRuns;
            move(x);
            QCOMPARE(window->searchRuns, runs + 1);
            QString why;
            QVERIFY2(scene::showsAngles(window->pic, 362, model::searchRecordingAngles(window->micab, 0, 0.5f), &why),
                     qPrintable(why));
        }
        release(360);
    }

    // windows::instance builds the info window if needed, so the switch can be turned off before
    // the first drag. After that, moves run no search and leave out the overlay: no grey edge hits
    // and an empty label strip. The single search then comes at the release.
    void liveDragOff_recomputesOnlyAtRelease()
    {
        windows::instance<InfoFenster>()->CheckBox1()->setChecked(false);
        const int runs = window->searchRuns;
        press(300);
        move(340);
        move(380);
        QCOMPARE(window->searchRuns, runs);
        QVERIFY(window->micab > 65);
        // The picture holds the scene without the overlay of the last full redraw.
        QCOMPARE(scene::edgeHits(window->pic, model::halfAngleOfStep(53), 362, scene::kGrey), 0);
        QCOMPARE(scene::region(window->pic, scene::labelStrip(0, 362)), scene::expectedLabelStrip(QString(), 0, 362));
        release(380);
        QCOMPARE(window->searchRuns, runs + 1);
        QString why;
        QVERIFY2(scene::showsAngles(window->pic, 362, model::searchRecordingAngles(window->micab, 0, 0.5f), &why),
                 qPrintable(why));
    }

    // However many times PushButton2 is clicked, the registry hands out the same window, and only
    // one exists.
    void infoWindowIsOneWindow()
    {
        InfoFenster* info = windows::instance<InfoFenster>();
        QVERIFY(!info->isVisible());
        QCOMPARE(windows::instance<InfoFenster>(), info);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
        }
        QCOMPARE(windows::instance<InfoFenster>(), info);
        QVERIFY(info->isVisible());
        QCOMPARE(infoWindowCount(), 1);
    }

    // OK only hides the window, so reopening it gives the same object with the box still
    // unchecked. A drag afterwards therefore runs no search while moving.
    void okKeepsTheSwitch()
    {
        InfoFenster* info = windows::instance<InfoFenster>();
        window->PushButton2_Action();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        QTest::mouseClick(info->CheckBox1(), Qt::LeftButton);
        QVERIFY(!info->CheckBox1()->isChecked());
        QTest::mouseClick(info->OKButton(), Qt::LeftButton);
        QVERIFY(!info->isVisible());
        window->PushButton2_Action();
        QCOMPARE(windows::instance<InfoFenster>(), info);
        QVERIFY(!info->CheckBox1()->isChecked());
        // A drag now only redraws until the release.
        const int runs = window->searchRuns;
        press(300);
        move(330);
        QCOMPARE(window->searchRuns, runs);
        release(330);
    }

    void escapeKeepsTheWindowAndTheSwitch()
    {
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
        QPointer<InfoFenster> info = existingInfo();
        QVERIFY(info != nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), info.data());
        QTest::mouseClick(info->CheckBox1(), Qt::LeftButton);
        QVERIFY(!info->CheckBox1()->isChecked());
        // The three pointers are cast to QWidget* so that the braced list has a single element
        // type.
        for (QWidget* focus : {static_cast<QWidget*>(info->EditField1()), static_cast<QWidget*>(info->OKButton()),
                               static_cast<QWidget*>(info->CheckBox1())}) {
            focus->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focus, Qt::Key_Escape);
            // Lets any close or deletion queued by the Escape run before the window is checked.
            QCoreApplication::processEvents();
            QVERIFY(!info.isNull());
            QVERIFY(info->isVisible());
            QCOMPARE(windows::find("InfoFenster"), info.data());
        }
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window.get());
        QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(existingInfo(), info.data());
        QVERIFY(info->isVisible());
        QVERIFY(!info->CheckBox1()->isChecked());
    }

    // Closing through the close box removes the window from the registry at once. The next
    // instance call builds a fresh window whose switch is on again, so a drag searches during the
    // move once more.
    void closeBoxEndsTheWindow()
    {
        QPointer<InfoFenster> info = windows::instance<InfoFenster>();
        window->PushButton2_Action();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        info->CheckBox1()->setChecked(false);
        QVERIFY(info->close());
        QVERIFY(!info->isVisible());
        // Gone from the lookup at once: the next use builds a new window with the switch on again.
        InfoFenster* fresh = windows::instance<InfoFenster>();
        QVERIFY(fresh != info.data());
        QVERIFY(fresh->CheckBox1()->isChecked());
        QVERIFY(!fresh->isVisible());
        // The old window is deleted later, so its pointer is polled until it turns null.
        QTRY_VERIFY(info.isNull()); // and the old one is deleted
        const int runs = window->searchRuns;
        press(300);
        move(330);
        QCOMPARE(window->searchRuns, runs + 1);
        release(330);
    }

    // The text area draws no text cursor at any position. A selection is drawn only while the area
    // has focus. It stays selected but is not drawn after Tab moves the focus away, and it shows
    // again when the focus returns.
    void infoTextShowsNoCursorAndNoSelectionWithoutFocus()
    {
        window->PushButton2_Action();
        InfoFenster* info = existingInfo();
        QTRY_COMPARE(QApplication::activeWindow(), info);
        QPlainTextEdit* text = info->EditField1();
        // Grabs the viewport's pixels so that two states can be compared as images.
        const auto shown = [text] { return text->viewport()->grab().toImage(); };
        const auto placeCursor = [text](int anchor, int position) {
            QTextCursor cursor = text->textCursor();
            cursor.setPosition(anchor);
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            text->setTextCursor(cursor);
        };
        text->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(text->hasFocus());
        // No text cursor, wherever it stands.
        placeCursor(40, 40);
        const QImage plain = shown();
        placeCursor(70, 70);
        QCOMPARE(shown(), plain);
        // A selection shows while the area has the focus ...
        placeCursor(0, 15);
        QVERIFY(shown() != plain);
        // ... and is hidden, though kept, when Tab moves on.
        info->OKButton()->setFocus(Qt::TabFocusReason);
        QVERIFY(!text->hasFocus());
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("Info zu Tondora"));
        QCOMPARE(shown(), plain);
        text->setFocus(Qt::TabFocusReason);
        QVERIFY(shown() != plain);
    }

    void infoWindowContents()
    {
        InfoFenster* info = windows::instance<InfoFenster>();
        QCOMPARE(info->size(), QSize(405, 370));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(info->minimumSize(), info->maximumSize());
        QCOMPARE(info->windowTitle(), QString());
        QVERIFY(info->windowFlags() & Qt::WindowCloseButtonHint);
        QCOMPARE(info->Canvas1()->geometry(), QRect(77, 267, 210, 99));
        QCOMPARE(info->StaticText2()->geometry(), QRect(20, 323, 191, 41));
        QCOMPARE(info->EditField1()->geometry(), QRect(2, 2, 401, 260));
        QCOMPARE(info->OKButton()->geometry(), QRect(309, 323, 80, 20));
        QCOMPARE(info->CheckBox1()->geometry(), QRect(309, 274, 89, 25));
        QCOMPARE(info->OKButton()->text(), QStringLiteral("OK"));
        QVERIFY(info->OKButton()->isDefault());
        QCOMPARE(info->CheckBox1()->text(), QStringLiteral("live drag"));
        QVERIFY(!info->StaticText2()->text().isEmpty());

        // Paragraphs are separated by one blank line; the text must split into exactly three.
        const QStringList paragraphs = info->EditField1()->toPlainText().split("\n\n");
        QCOMPARE(paragraphs.size(), 3);
        QCOMPARE(paragraphs[0], QStringLiteral("Info zu Tondora"));
        QVERIFY(paragraphs[1].startsWith("Diese Programm hilft bei der Visualisierung des SRA - stereo recording "
                                         "angle (Aufnahmewinkels) einer Stereokonfiguration."));
        // The one mend of the German text: the red angle is the 75 % one, not an angle of 75 degrees.
        QVERIFY(paragraphs[1].endsWith("Zusätzlich wird der RA75 (recording angle 75 %) in Rot gezeigt."));
        QVERIFY(paragraphs[2].startsWith("Die Berechnungen basieren auf Näherungen nach Sengpiel (die einfache "
                                         "Berechnung). Sie sind nur bis 180° ausgelegt und sind nicht so genau wie "
                                         "auf https://"));
        QVERIFY(paragraphs[2].endsWith(". Die Werte werden in einer Näherungsschleife berechnet, und erscheinen "
                                       "deshalb ggf. zeitverzögert. Wenn das zu hakelig ist, kann hier das "
                                       "live-update auch ausgeschaltet werden."));
        // The listening words and the credit live with the listening menu, not here.
        QVERIFY(!info->EditField1()->toPlainText().contains(QStringLiteral("Hörprobe")));

        // Selectable, but typing changes nothing.
        info->show();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        const QString before = info->EditField1()->toPlainText();
        info->EditField1()->setFocus();
        // The text is read-only: typed letters and Backspace leave the text as it was.
        QTest::keyClicks(info->EditField1(), "xyz");
        QTest::keyClick(info->EditField1(), Qt::Key_Backspace);
        QCOMPARE(info->EditField1()->toPlainText(), before);
        info->EditField1()->selectAll();
        // Only the lengths are compared, because QTextCursor::selectedText returns line breaks as
        // U+2029 paragraph separators. The strings would differ, but each break is still one
        // character.
        QCOMPARE(info->EditField1()->textCursor().selectedText().size(), before.size());
    }
};

// Builds the application object and runs each private slot; each _data slot feeds the slot of the
// same name once per row.
QTEST_MAIN(TestDragInfo)
#include "tst_drag_info.moc"
