// Names and descriptions for screen readers, and the whole window by keyboard.
#include "windowtest.h"

#include "controls/fenster1.h"
#include "scene/bundlepictures.h"
#include "shell/infofenster.h"
#include "shell/windowregistry.h"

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
QString accessibleText(QWidget* w, QAccessible::Text what)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face != nullptr ? face->text(what) : QString();
}
} // namespace

class TestAccessibility : public WindowTest
{
    Q_OBJECT

private slots:
    void everyControlHasAGermanName()
    {
        InfoFenster* info = windows::instance<InfoFenster>();
        const std::pair<QWidget*, QString> names[] = {
            {window->Canvas1(), QStringLiteral("Szene mit Aufnahmewinkeln")},
            {window->Slider1(), QStringLiteral("Abstand")},
            {window->Slider2(), QStringLiteral("Winkel")},
            {window->Slider3(), QStringLiteral("Richtcharakteristik")},
            {window->Canvas2(), QStringLiteral("Symbol der Richtcharakteristik")},
            {window->EditField1(), QStringLiteral("Abstand in cm")},
            {window->EditField2(), QStringLiteral("Winkel in Grad")},
            {window->PushButton2(), QStringLiteral("Info")},
            {window->StaticText1(), QStringLiteral("Koeffizient der Richtcharakteristik")},
            {window->StaticText2(), QStringLiteral("Gewählte Technik")},
            {info->EditField1(), QStringLiteral("Info-Text")},
            {info->OKButton(), QStringLiteral("OK")},
            {info->CheckBox1(), QStringLiteral("live drag")},
        };
        for (const auto& [control, name] : names) {
            QCOMPARE(accessibleText(control, QAccessible::Name), name);
        }
        for (QWidget* control :
             {static_cast<QWidget*>(window->Slider1()), static_cast<QWidget*>(window->Slider2()),
              static_cast<QWidget*>(window->Slider3()), static_cast<QWidget*>(window->EditField1()),
              static_cast<QWidget*>(window->EditField2()), static_cast<QWidget*>(info->CheckBox1())}) {
            QVERIFY2(!accessibleText(control, QAccessible::Description).isEmpty(),
                     qPrintable(control->accessibleName()));
        }
    }

    void sceneDescriptionSaysTheAngles()
    {
        QCOMPARE(accessibleText(window->Canvas1(), QAccessible::Description),
                 QStringLiteral("Aufnahmewinkel 100 %: 106 Grad, Aufnahmewinkel 75 %: 52 Grad. Abstand 65 cm, "
                                "Winkel 0 Grad."));
        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier); // ab 35 cm: 100 % never reached
        QCOMPARE(accessibleText(window->Canvas1(), QAccessible::Description),
                 QStringLiteral("Aufnahmewinkel 100 %: mindestens 180 Grad, Aufnahmewinkel 75 %: 106 Grad. "
                                "Abstand 35 cm, Winkel 0 Grad."));
        window->micab = 0;
        window->Updateab();
        QCOMPARE(accessibleText(window->Canvas1(), QAccessible::Description),
                 QStringLiteral("Aufnahmewinkel 100 %: mindestens 180 Grad, 75 % wird nicht erreicht. "
                                "Abstand 0 cm, Winkel 0 Grad."));
    }

    void tabOrderAndSliderKeys()
    {
        window->Slider1()->setFocus(Qt::TabFocusReason);
        const QList<QWidget*> order = {window->PushButton2(), window->Slider2(), window->Slider3(),
                                       window->EditField1(), window->EditField2()};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }

        // Spacing by arrows and page keys, from the keyboard alone.
        window->Slider1()->setFocus(Qt::TabFocusReason);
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
        QTest::keyClick(window->Slider3(), Qt::Key_Left);
        QCOMPARE(window->StaticText1()->text(), QStringLiteral("Char. 0.667"));
        // The info button by Space shows the info window.
        window->PushButton2()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window->PushButton2(), Qt::Key_Space);
        QVERIFY(windows::instance<InfoFenster>()->isVisible());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
