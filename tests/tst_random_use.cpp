// A few thousand random user actions on a real main window from a fixed seed, with the invariants
// checked after every one: values in range, the pattern coefficient at the slider's position,
// sliders and fields in step with the model, the scene showing the model's angles after a full
// redraw, and never a second info window. A failure prints the actions that lead to it.
//
// SAW_RANDOM_SEED and SAW_RANDOM_ACTIONS override the seed and the number of actions.
#include "guitest.h"
#include "scenecheck.h"
#include "windowtest.h"

#include "desktop/fenster1.h"
#include "desktop/infofenster.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/windowregistry.h"
#include "model/fieldtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>
#include <random>

namespace {

const QStringList kTexts = {"80",
                            "0",
                            "300",
                            "301",
                            "Abstand: 120 cm",
                            "Winkel: 45 °",
                            "Abstand:80",
                            "Winkel:",
                            "-20",
                            "+7.5",
                            "65,5",
                            "12.5",
                            ".",
                            "-",
                            "",
                            "abc",
                            "1e3",
                            "99999999999999999999",
                            "  42 ",
                            "°",
                            "ß€",
                            QString::fromUtf8("٣٤"),
                            "Abstand: Abstand: 5",
                            "0000000000000000000000000000017",
                            "Winkel: -0 °",
                            "3.9999",
                            "NaN",
                            "inf"};

} // namespace

class TestRandomUse : public WindowTest
{
    Q_OBJECT

    std::mt19937 rng;
    QStringList actions;
    bool overlayShown = true;           // the last redraw was a full one
    bool typedInto[2] = {false, false}; // a field holds typed text not yet taken

    // Returns a value from 0 to n - 1 inclusive, so pick(3) gives 0, 1 or 2. n must be at least 1.
    // Every random choice goes through rng, so a given seed replays the same run.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    QLineEdit* field(int i) const { return i == 0 ? window->EditField1() : window->EditField2(); }

    // Waits up to 2000 ms for the main window to become the active one. It returns false on
    // timeout, and the caller's QVERIFY then fails.
    bool activateMain()
    {
        window->activateWindow();
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 2000);
    }

    // Moving the focus takes the typed text of the field it leaves.
    void focusMovesTo(QWidget* target)
    {
        // Only the flags change here; the focus itself does not move. Callers must call this
        // before they move the focus, because it reads hasFocus() to find the field being left.
        for (int i = 0; i < 2; ++i) {
            if (field(i)->hasFocus() && target != field(i)) {
                typedInto[i] = false;
            }
        }
    }

    void sliderByKey()
    {
        const int which = pick(3);
        // Slider 3 sets the pattern and has no field, which is why only which < 2 touches
        // typedInto below.
        QSlider* slider = which == 0 ? window->Slider1() : which == 1 ? window->Slider2() : window->Slider3();
        const Qt::Key keys[] = {Qt::Key_Right,    Qt::Key_Left, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const Qt::Key key = keys[pick(6)];
        actions << QString("slider %1 key %2").arg(which + 1).arg(QKeySequence(key).toString());
        focusMovesTo(slider);
        slider->setFocus(Qt::TabFocusReason);
        const int before = slider->value();
        QTest::keyClick(slider, key);
        // A slider that moves rewrites its field from the model and drops any typed text. A key
        // that leaves the value unchanged, such as Home at 0, leaves the field as it was.
        if (slider->value() != before && which < 2) {
            typedInto[which] = false;
        }
        // This only ever raises the flag. A move means a full redraw, and no move keeps the state
        // of the last redraw.
        overlayShown = overlayShown || slider->value() != before;
    }

    void sliderByMouse()
    {
        const int which = pick(3);
        QSlider* slider = which == 0 ? window->Slider1() : which == 1 ? window->Slider2() : window->Slider3();
        // Clicks at mid height anywhere from 0 to width - 1 along the slider. Where the click
        // lands decides how far the value moves, or whether it moves at all.
        const int x = pick(slider->width());
        actions << QString("slider %1 click at x %2").arg(which + 1).arg(x);
        const int before = slider->value();
        focusMovesTo(slider); // a click gives the slider the focus
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, slider->height() / 2));
        if (slider->value() != before && which < 2) {
            typedInto[which] = false;
        }
        overlayShown = overlayShown || slider->value() != before;
    }

    void typeIntoField()
    {
        const int which = pick(2);
        const QString text = kTexts[pick(int(kTexts.size()))];
        actions << QString("type '%1' into field %2").arg(text).arg(which + 1);
        focusMovesTo(field(which));
        field(which)->setFocus(Qt::MouseFocusReason);
        // Ctrl+A then Backspace empties the field, so the typed text replaces it entirely. An
        // empty entry from kTexts leaves the field empty.
        QTest::keyClick(field(which), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field(which), Qt::Key_Backspace);
        typeText(field(which), text);
        // Typed text is not taken until Return, Enter or a change of focus. Until then the field
        // may differ from the model.
        typedInto[which] = true;
    }

    void takeValue()
    {
        const int which = pick(2);
        // Both Return and keypad Enter are exercised. Keypad Enter needs KeypadModifier to arrive
        // as the keypad key.
        const bool enter = pick(2) == 1;
        actions << QString("%1 in field %2").arg(enter ? "keypad Enter" : "Return").arg(which + 1);
        focusMovesTo(field(which));
        field(which)->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field(which), enter ? Qt::Key_Enter : Qt::Key_Return,
                        enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Once the value is taken, the check requires the field to show the model's formatted
        // text, whatever was typed, for example "abc" or "301".
        typedInto[which] = false;
        overlayShown = true;
    }

    void tabAway()
    {
        actions << "Tab";
        QWidget* before = QApplication::focusWidget();
        // If no widget has focus, the Tab goes to the main window itself.
        QTest::keyClick(before ? before : window.get(), Qt::Key_Tab);
        for (int i = 0; i < 2; ++i) {
            // The field is taken only if the Tab really moved the focus out of it. Taking the
            // field redraws the scene fully.
            if (before == field(i) && !field(i)->hasFocus()) {
                typedInto[i] = false;
                overlayShown = true;
            }
        }
    }

    void drag()
    {
        // One press in five lands at x 272 to 274, next to column 273 where the pair stands when
        // coincident. The other presses land anywhere across the 546 px width.
        const int pressX = pick(5) == 0 ? 272 + pick(3) : pick(546);
        actions << QString("press scene at x %1").arg(pressX);
        Canvas* canvas = window->Canvas1();
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(pressX, pick(442)));
        // The live setting is read once, at the press, and holds for the whole drag.
        const bool live = windows::instance<InfoFenster>()->CheckBox1()->isChecked();
        for (int moves = pick(5); moves > 0; --moves) {
            // Move targets range over x -300 to 899 and y -100 to 599, which goes past the canvas
            // on every side.
            const QPoint to(pick(1200) - 300, pick(700) - 100);
            actions << QString("  drag to %1, %2 (live %3)").arg(to.x()).arg(to.y()).arg(live);
            QTest::mouseMove(canvas, to);
            // After each move the spacing field must again show the model's value. With live drag
            // off, a move leaves no full redraw, so the scene is not checked until the release.
            typedInto[0] = false;
            overlayShown = live;
            // The invariants are checked after every move, not only at the end of the action. On
            // failure the drag is left unreleased, and the main loop stops because
            // currentTestFailed() is true.
            if (!checkInvariants()) {
                return;
            }
        }
        const QPoint at(pick(546), pick(442));
        // Happens in about one drag in twenty.
        if (pick(20) == 0) {
            // A menu opened with the button still down takes the release: the drag ends all the same.
            actions << "  Alt+B opens a menu, Escape closes it; the release goes to the menu";
            QTest::keyClick(window.get(), Qt::Key_B, Qt::AltModifier);
            // Alt+B opens a menu of the main window; the wait below fails the run if no popup
            // appears within 2000 ms.
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) {
                fail("the menu did not open");
                return;
            }
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000)) {
                fail("the menu did not close");
                return;
            }
            overlayShown = true;
            if (!checkInvariants()) {
                return;
            }
        } else {
            actions << QString("  release at %1, %2").arg(at.x()).arg(at.y());
        }
        // The release is sent in both branches, so the button never stays down after a drag that
        // got this far.
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at);
        overlayShown = true;
    }

    // Text dragged onto a field from elsewhere, dropped at a random place in it.
    void dropIntoField()
    {
        const int which = pick(2);
        const QString text = kTexts[pick(int(kTexts.size()))];
        // The drop point is at mid height, anywhere from 0 to width - 1 along the field.
        const QPoint at(pick(field(which)->width()), field(which)->height() / 2);
        actions << QString("drop '%1' into field %2 at x %3").arg(text).arg(which + 1).arg(at.x());
        focusMovesTo(field(which)); // a drop gives the field the focus
        // The mime data lives on the stack. sendEvent delivers synchronously, so the data outlives
        // both events.
        QMimeData data;
        data.setText(text);
        // The enter event comes before the drop, in the order a real drag delivers them.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field(which), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field(which), &drop);
        // The dropped text lands in the field but is not taken yet.
        typedInto[which] = true;
    }

    // Clipboard text pasted over a field's text or at its cursor.
    void pasteIntoField()
    {
        const int which = pick(2);
        const QString text = kTexts[pick(int(kTexts.size()))];
        // Half the pastes replace everything. The other half insert at the cursor, which gives
        // mixed text such as "80" inside "Abstand: 65 cm".
        const bool whole = pick(2) == 0;
        actions << QString("paste '%1' into field %2%3").arg(text).arg(which + 1).arg(whole ? ", all selected" : "");
        // The clipboard is set first, so Ctrl+V pastes exactly this entry. This also overwrites
        // whatever the clipboard held.
        QApplication::clipboard()->setText(text);
        focusMovesTo(field(which));
        field(which)->setFocus(Qt::MouseFocusReason);
        if (whole) {
            QTest::keyClick(field(which), Qt::Key_A, Qt::ControlModifier);
        }
        QTest::keyClick(field(which), Qt::Key_V, Qt::ControlModifier);
        typedInto[which] = true;
    }

    void preset()
    {
        const int n = pick(6);
        actions << QString("Ctrl+%1").arg(n + 1);
        // Ctrl+1 to Ctrl+6. Qt::Key_1 + n relies on the digit keys having consecutive codes.
        QTest::keyClick(window.get(), Qt::Key(Qt::Key_1 + n), Qt::ControlModifier);
        // A preset rewrites both fields from the model and redraws fully.
        typedInto[0] = typedInto[1] = false;
        overlayShown = true;
    }

    void infoWindow()
    {
        // Each of the five cases is equally likely. OK, the close box and the check box act on the
        // info window held in the registry.
        switch (pick(5)) {
        case 0:
            actions << "Ctrl+I";
            QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
            break;
        case 1:
            actions << "Info button";
            focusMovesTo(window->PushButton2());
            QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
            break;
        case 2:
            actions << "OK in the info window";
            QTest::mouseClick(windows::instance<InfoFenster>()->OKButton(), Qt::LeftButton);
            break;
        case 3:
            actions << "close box of the info window";
            windows::instance<InfoFenster>()->close();
            break;
        default:
            actions << "toggle live drag";
            QTest::mouseClick(windows::instance<InfoFenster>()->CheckBox1(), Qt::LeftButton);
            break;
        }
        // Runs pending deleteLater deletions now, so a closed info window that is only waiting to
        // be deleted is not counted by infoWindowCount().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool fail(const QString& what)
    {
        // The action number is actions.size(). It counts drag sub-steps and reactivations, not
        // loop iterations.
        QString text = QString("after action %1: %2\nactions:\n").arg(actions.size()).arg(what);
        // Only the last 60 lines are printed. For example, with 3200 lines, from is 3140 and 3140
        // earlier lines are reported as left out.
        const qsizetype from = qMax<qsizetype>(0, actions.size() - 60);
        if (from > 0) {
            text += QString("  (%1 earlier actions left out; rerun with SAW_RANDOM_ACTIONS to shorten)\n").arg(from);
        }
        for (qsizetype i = from; i < actions.size(); ++i) {
            text += "  " + actions[i] + "\n";
        }
        // Records the failure in QTest. The false return lets each caller stop at once.
        QTest::qFail(qPrintable(text), __FILE__, __LINE__);
        return false;
    }

    bool checkInvariants()
    {
        const Fenster1& w = *window;
        // The model must stay within 0 to 300 cm of spacing and 0 to 180 degrees of angle,
        // whatever text was entered.
        if (w.micab < 0 || w.micab > 300 || w.micalpha < 0 || w.micalpha > 180) {
            return fail(QString("out of range: %1 cm, %2 degrees").arg(w.micab).arg(w.micalpha));
        }
        // micA must equal exactly the mchar entry at Slider3's position, which runs from 0 to 4.
        if (w.micA != w.mchar[size_t(w.Slider3()->value())]) {
            return fail("the pattern coefficient is not the slider's");
        }
        if (w.Slider1()->value() != w.micab || w.Slider2()->value() != w.micalpha) {
            return fail(QString("sliders %1, %2 against the model %3, %4")
                            .arg(w.Slider1()->value())
                            .arg(w.Slider2()->value())
                            .arg(w.micab)
                            .arg(w.micalpha));
        }
        // The expected field texts come from the same formatting function the program uses, for
        // example "Abstand: 65 cm" for 65.
        const QString spacing = QString::fromStdString(planning::fieldText(planning::kSpacingField, w.micab));
        const QString angle = QString::fromStdString(planning::fieldText(planning::kAngleField, w.micalpha));
        if (!typedInto[0] && w.EditField1()->text() != spacing) {
            return fail("spacing field shows '" + w.EditField1()->text() + "', not '" + spacing + "'");
        }
        if (!typedInto[1] && w.EditField2()->text() != angle) {
            return fail("angle field shows '" + w.EditField2()->text() + "', not '" + angle + "'");
        }
        QString why;
        // The scene is compared with a fresh search on the model's values, and only after a full
        // redraw.
        if (overlayShown &&
            !scene::showsAngles(w.pic, w.ypos, model::searchRecordingAngles(w.micab, w.micalpha, w.micA), &why)) {
            return fail("scene: " + why);
        }
        if (infoWindowCount() > 1) {
            return fail("a second info window exists");
        }
        return true;
    }

private slots:
    void randomActions()
    {
        // A seed that is not a number parses as 0. An unparsable action count also gives 0, and
        // then no action runs.
        const unsigned seed =
            qEnvironmentVariableIsSet("SAW_RANDOM_SEED") ? qEnvironmentVariable("SAW_RANDOM_SEED").toUInt() : 20261213u;
        const int count =
            qEnvironmentVariableIsSet("SAW_RANDOM_ACTIONS") ? qEnvironmentVariableIntValue("SAW_RANDOM_ACTIONS") : 3000;
        rng.seed(seed);
        qInfo("seed %u, %d actions", seed, count);
        for (int i = 0; i < count; ++i) {
            // The weights are out of 18: slider by key 3, by mouse 1, typing 3, taking 2, Tab 1,
            // drag 3, preset 1, drop 1, paste 1 and info window 2.
            switch (pick(18)) {
            case 0:
            case 1:
            case 2:
                sliderByKey();
                break;
            case 3:
                sliderByMouse();
                break;
            case 4:
            case 5:
            case 6:
                typeIntoField();
                break;
            case 7:
            case 8:
                takeValue();
                break;
            case 9:
                tabAway();
                break;
            case 10:
            case 11:
            case 12:
                drag();
                break;
            case 13:
                preset();
                break;
            case 14:
                dropIntoField();
                break;
            case 15:
                pasteIntoField();
                break;
            default:
                infoWindow();
                break;
            }
            // currentTestFailed() catches failures raised inside an action, such as a menu that
            // did not open, before the invariants are checked.
            if (QTest::currentTestFailed() || !checkInvariants()) {
                return;
            }
            // The info window or a menu can take the activation. Reactivating is logged, so the
            // printed actions replay the same run.
            if (QApplication::activeWindow() != window.get()) {
                // Keys and focus go to the main window again, as after a click into it.
                actions << "click into the main window";
                QVERIFY(activateMain());
            }
        }
        // Every action appends at least one line, so this holds only if the loop ran to the end.
        QCOMPARE(int(actions.size()) >= count, true);
    }
};

QTEST_MAIN(TestRandomUse)
#include "tst_random_use.moc"
