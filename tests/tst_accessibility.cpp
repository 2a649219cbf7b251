// Names and descriptions for screen readers, and the whole window by keyboard.
#include "windowtest.h"

#include "desktop/fenster1.h"
#include "desktop/infofenster.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/widgets/spokennotice.h"
#include "desktop/windowregistry.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

namespace {
// Asks Qt for the widget's accessible interface and returns the requested text, or an empty string
// when there is none, so a missing interface fails a comparison instead of crashing.
QString accessibleText(QWidget* w, QAccessible::Text what)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face != nullptr ? face->text(what) : QString();
}

// Counts the announcements of the notice for screen readers and keeps what each said: the name
// the notice carries at that moment, as a screen reader reads it. (The offscreen platform delivers
// no accessibility events; the AT-SPI test hears the real ones.)
class NoticeWatch : public QObject
{
public:
    // The lambda reads the notice's name at the moment of each signal, so each entry holds what
    // was announced then, not the name after later changes.
    explicit NoticeWatch(SpokenNotice* notice)
    {
        connect(notice, &SpokenNotice::announced, this,
                [this, notice] { said << accessibleText(notice, QAccessible::Name); });
    }
    // One entry per announcement, in order; tests compare the whole list, so a repeated
    // announcement of one change shows up as a second entry.
    QStringList said;
};
} // namespace

class TestAccessibility : public WindowTest
{
    Q_OBJECT

private slots:
    // Compares each control's accessible name with its German wording, then requires a non-empty
    // description on the controls that carry values.
    void everyControlHasAGermanName()
    {
        InfoFenster* info = windows::instance<InfoFenster>();
        // The info window is fetched through the registry, so its own controls are checked
        // alongside the main window's.
        const std::pair<QWidget*, QString> names[] = {
            {window->Canvas1(), QStringLiteral("Szene mit Aufnahmewinkeln")},
            {window->Slider1(), QStringLiteral("Abstand")},
            {window->Slider2(), QStringLiteral("Achsenwinkel")},
            {window->Slider3(), QStringLiteral("Richtcharakteristik: Niere")},
            {window->Canvas2(), QStringLiteral("Symbol der Richtcharakteristik")},
            {window->EditField1(), QStringLiteral("Abstand in cm")},
            {window->EditField2(), QStringLiteral("Achsenwinkel in Grad")},
            {window->PushButton2(), QStringLiteral("Info")},
            {window->StaticText1(), QStringLiteral("Char. 0.5")}, // the label's own text
            {info, QStringLiteral("Info zu Tondora")},
            {info->EditField1(), QStringLiteral("Info-Text")},
            {info->OKButton(), QStringLiteral("OK")},
            {info->CheckBox1(), QStringLiteral("live drag")},
        };
        for (const auto& [control, name] : names) {
            QCOMPARE(accessibleText(control, QAccessible::Name), name);
        }
        // The casts give the braced list one element type; pointers to different widget classes
        // would not deduce a single initializer_list type.
        for (QWidget* control :
             {static_cast<QWidget*>(window->Slider1()), static_cast<QWidget*>(window->Slider2()),
              static_cast<QWidget*>(window->Slider3()), static_cast<QWidget*>(window->EditField1()),
              static_cast<QWidget*>(window->EditField2()), static_cast<QWidget*>(info->CheckBox1())}) {
            // The failure message is the control's accessible name, which tells which control
            // lacks a description.
            QVERIFY2(!accessibleText(control, QAccessible::Description).isEmpty(),
                     qPrintable(control->accessibleName()));
        }
    }

    void sceneDescriptionSaysTheAngles()
    {
        // The default pair: spacing 65 cm and axis 0 degrees, with both angles reached.
        QCOMPARE(accessibleText(window->Canvas1(), QAccessible::Description),
                 QStringLiteral("Aufnahmewinkel 100 %: 106 Grad, 75 %: 52 Grad. Abstand 65 cm, Achsenwinkel 0 Grad."));
        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier); // ab 35 cm: 100 % never reached
        QCOMPARE(accessibleText(window->Canvas1(), QAccessible::Description),
                 QStringLiteral(
                     "Aufnahmewinkel 100 %: mindestens 180 Grad, 75 %: 106 Grad. Abstand 35 cm, Achsenwinkel 0 Grad."));
        // Sets the spacing directly and recomputes, bypassing the controls, to reach spacing 0,
        // where the 75 % angle is not reached either.
        window->micab = 0;
        window->Updateab();
        QCOMPARE(accessibleText(window->Canvas1(), QAccessible::Description),
                 QStringLiteral("Aufnahmewinkel 100 %: mindestens 180 Grad, 75 % wird nicht erreicht. "
                                "Abstand 0 cm, Achsenwinkel 0 Grad."));
    }

    // After each change from the keyboard every value control carries the new angles, and the
    // angles are announced once, when the change is complete.
    void keyboardChangesCarryAndAnnounceTheAngles_data()
    {
        // An index into the controls array of the test. "keys" is either a key sequence or "digits
        // Return" for typing into a field. "angles" is the start every description must have, and
        // "said" is the one announcement expected.
        QTest::addColumn<int>("control"); // 0..2 the sliders, 3..4 the fields
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("angles");
        QTest::addColumn<QString>("said");
        // Spacing 66 (65 + one step): full angle 104, 75 % at 50.
        QTest::newRow("spacing slider step") << 0 << "Right"
                                             << "100 %: 104 Grad, 75 %: 50 Grad"
                                             << "100 %: 104 Grad, 75 %: 50 Grad";
        // A page step up of the axis angle changes both angles; nothing but the angles is
        // announced.
        QTest::newRow("angle slider page") << 1 << "PgUp"
                                           << "100 %: 86 Grad, 75 %: 48 Grad"
                                           << "100 %: 86 Grad, 75 %: 48 Grad";
        // A pattern step leaves the angles as they were but is announced with the pattern's name
        // in front.
        QTest::newRow("pattern slider step") << 2 << "Left"
                                             << "100 %: 106 Grad, 75 %: 52 Grad"
                                             << "breite Niere. 100 %: 106 Grad, 75 %: 52 Grad";
        // A preset is announced with its name before the angles, while the descriptions still
        // start with the angles alone.
        QTest::newRow("ORTF preset") << 0 << "Ctrl+5"
                                     << "100 %: 94 Grad, 75 %: 68 Grad"
                                     << "ORTF. 100 %: 94 Grad, 75 %: 68 Grad";
        QTest::newRow("ab 35 cm preset, full angle not reached")
            << 3 << "Ctrl+1"
            << "100 %: mindestens 180 Grad, 75 %: 106 Grad"
            << "ab 35 cm. 100 %: mindestens 180 Grad, 75 %: 106 Grad";
        // Typing 0 into the spacing field gives the case with neither angle reached.
        QTest::newRow("typed spacing 0, 75 % not reached") << 3 << "0 Return"
                                                           << "100 %: mindestens 180 Grad, 75 % wird nicht erreicht"
                                                           << "100 %: mindestens 180 Grad, 75 % wird nicht erreicht";
        QTest::newRow("typed angle 110") << 4 << "110 Return"
                                         << "100 %: 46 Grad, 75 %: 32 Grad"
                                         << "100 %: 46 Grad, 75 %: 32 Grad";
    }

    void keyboardChangesCarryAndAnnounceTheAngles()
    {
        QFETCH(int, control);
        QFETCH(QString, keys);
        QFETCH(QString, angles);
        QFETCH(QString, said);
        QWidget* const controls[] = {window->Slider1(), window->Slider2(), window->Slider3(), window->EditField1(),
                                     window->EditField2()};
        auto* notice = window->findChild<SpokenNotice*>();
        QVERIFY(notice != nullptr);
        // The watch is made before any key, so only announcements caused by this row's keys are
        // counted.
        NoticeWatch watch(notice);
        QWidget* focus = controls[control];
        focus->setFocus(Qt::TabFocusReason);
        // Waits until the control really holds focus, so the keys act on it and the check after
        // the change that focus stayed is meaningful.
        QTRY_COMPARE(QApplication::focusWidget(), focus);

        // selectAll makes the typed digits the field's whole text, replacing its prefixed display
        // such as "Abstand: 64 cm".
        if (keys.endsWith(QStringLiteral(" Return"))) {
            auto* field = static_cast<QLineEdit*>(focus);
            field->selectAll();
            // Takes the text before the first space, for example "110" from "110 Return".
            QTest::keyClicks(field, keys.section(QLatin1Char(' '), 0, 0));
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            // QKeySequence parses names such as "Ctrl+5" or "PgUp" into the key presses sent to
            // the focused control.
            QTest::keySequence(focus, QKeySequence(keys));
        }
        // Waits until the list is exactly the one expected announcement, neither missing nor
        // different.
        QTRY_COMPARE(watch.said, QStringList{said});
        QTest::qWait(50); // a second announcement of the same change would come now
        QCOMPARE(watch.said, QStringList{said});
        QCOMPARE(QApplication::focusWidget(), focus);
        // Every value control, not only the one changed, must start its description with the new
        // angles followed by ". ".
        for (QWidget* each : controls) {
            const QString description = accessibleText(each, QAccessible::Description);
            QVERIFY2(description.startsWith(angles + QStringLiteral(". ")), qPrintable(description));
        }
    }

    // Ctrl+4 selects Blumlein; the preset label, the pattern label and the slider's name must
    // follow it, and the slider's name is waited for with QTRY_COMPARE.
    void presetAndPatternAreReadable()
    {
        QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier); // Blumlein
        QCOMPARE(accessibleText(window->StaticText2(), QAccessible::Name), QStringLiteral("Blumlein"));
        QCOMPARE(accessibleText(window->StaticText1(), QAccessible::Name), QStringLiteral("Char. 0"));
        QTRY_COMPARE(accessibleText(window->Slider3(), QAccessible::Name), QStringLiteral("Richtcharakteristik: Acht"));
        // The notice must carry the notification role so screen readers treat its name as an
        // announcement.
        QCOMPARE(QAccessible::queryAccessibleInterface(window->findChild<SpokenNotice*>())->role(),
                 QAccessible::Notification);
    }

    void dragIsAnnouncedOnceAtRelease()
    {
        NoticeWatch watch(window->findChild<SpokenNotice*>());
        // Presses on the scene and moves right in 10-pixel steps to 360, letting events run after
        // each move so each one is handled before the next.
        QTest::mousePress(window->Canvas1(), Qt::LeftButton, {}, QPoint(300, 200));
        for (int x = 310; x <= 360; x += 10) {
            QTest::mouseMove(window->Canvas1(), QPoint(x, 200));
            QCoreApplication::processEvents();
        }
        QVERIFY(window->searchRuns > 1); // live drag recomputed the angles on the way
        // Nothing is announced while the button is still down.
        QCOMPARE(watch.said, QStringList{});
        QTest::mouseRelease(window->Canvas1(), Qt::LeftButton, {}, QPoint(360, 200));
        // Exactly one announcement follows the release, and it must equal the window's own spoken
        // angles.
        QTRY_COMPARE(watch.said.size(), 1);
        QVERIFY2(watch.said.front() == window->spokenAngles, qPrintable(watch.said.front()));
    }

    void tabOrderAndSliderKeys()
    {
        window->Slider1()->setFocus(Qt::TabFocusReason);
        const QList<QWidget*> order = {window->PushButton2(), window->Slider2(), window->Slider3(),
                                       window->EditField1(), window->EditField2()};
        for (QWidget* next : order) {
            // Each Tab goes to whichever widget has focus at that moment, so the loop follows the
            // real focus chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }

        // Spacing by arrows and page keys, from the keyboard alone.
        window->Slider1()->setFocus(Qt::TabFocusReason);
        // From 65, a page up and one step right give 65 + 20 + 1 = 86; a page down and two steps
        // left then give 86 - 20 - 2 = 64.
        QTest::keyClick(window->Slider1(), Qt::Key_PageUp);
        QTest::keyClick(window->Slider1(), Qt::Key_Right);
        QCOMPARE(window->micab, 86);
        QTest::keyClick(window->Slider1(), Qt::Key_PageDown);
        QTest::keyClick(window->Slider1(), Qt::Key_Left);
        QTest::keyClick(window->Slider1(), Qt::Key_Left);
        QCOMPARE(window->micab, 64);
        QCOMPARE(window->EditField1()->text(), QStringLiteral("Abstand: 64 cm"));
        // Angle and pattern likewise.
        QTest::keyClick(window->Slider1(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window->Slider2());
        QTest::keyClick(window->Slider2(), Qt::Key_PageUp);
        QCOMPARE(window->micalpha, 10);
        QTest::keyClick(window->Slider2(), Qt::Key_Tab);
        // One step left moves the pattern from "Char. 0.5" to "Char. 0.667".
        QTest::keyClick(window->Slider3(), Qt::Key_Left);
        QCOMPARE(window->StaticText1()->text(), QStringLiteral("Char. 0.667"));
        // The info button by Space shows the info window.
        window->PushButton2()->setFocus(Qt::TabFocusReason);
        // Space activates the focused button, which must show the info window.
        QTest::keyClick(window->PushButton2(), Qt::Key_Space);
        QVERIFY(windows::instance<InfoFenster>()->isVisible());
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
