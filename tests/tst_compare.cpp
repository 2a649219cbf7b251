// A comparison in the window: the pair kept as A while the controls set B. The scene's description
// and the one announcement of each change name both pairs, B first; swapping puts A into the
// controls and keeps B; ending gives back the window of B alone, its scene pixel for pixel. The
// shortcuts reach the menu from inside a field, with the control characters X11 sends along.
#include "windowtest.h"

#include "desktop/menubar1.h"
#include "desktop/menuhandlers.h"
#include "desktop/widgets/spokennotice.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

namespace {

QString said(SpokenNotice* notice)
{
    return QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name);
}

// A Ctrl combination as X11 delivers it into a focused field: with its control character as text.
void ctrlKeyInto(QWidget* field, Qt::Key key)
{
    const QChar control(ushort(key - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, field, key, QString(control), Qt::ControlModifier);
}

bool enabled(const char* item)
{
    return MenuBar1::shared()->item(QString::fromLatin1(item))->isEnabled();
}

} // namespace

class TstCompare : public WindowTest
{
    Q_OBJECT

    struct Shown {
        int spacing, angle, pattern;
        QString spacingField, angleField, preset;
    };

    void expectPair(const Shown& b)
    {
        QCOMPARE(window->Slider1()->value(), b.spacing);
        QCOMPARE(window->Slider2()->value(), b.angle);
        QCOMPARE(window->Slider3()->value(), b.pattern);
        QCOMPARE(window->micab, b.spacing);
        QCOMPARE(window->micalpha, b.angle);
        QCOMPARE(window->EditField1()->text(), b.spacingField);
        QCOMPARE(window->EditField2()->text(), b.angleField);
        QCOMPARE(window->StaticText2()->text(), b.preset);
    }

private slots:
    void withoutAComparisonSwapAndEndDoNothing()
    {
        QVERIFY(enabled("VergleichMerken"));
        QVERIFY(!enabled("VergleichTauschen"));
        QVERIFY(!enabled("VergleichBeenden"));
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        QCoreApplication::processEvents();
        const QString description = window->Canvas1()->accessibleDescription();
        QVERIFY(!routeMenuCommand(QStringLiteral("VergleichTauschen")));
        QVERIFY(!routeMenuCommand(QStringLiteral("VergleichBeenden")));
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QCoreApplication::processEvents();
        expectPair({17, 110, 2, "Abstand: 17 cm", "Winkel: 110 °", "ORTF"});
        QCOMPARE(window->Canvas1()->accessibleDescription(), description);
        QVERIFY(!window->kept);
    }

    void keepSwapEnd()
    {
        auto* notice = window->findChild<SpokenNotice*>();
        QStringList announced;
        connect(notice, &SpokenNotice::announced, this, [&] { announced << said(notice); });

        // ab 65 cm kept from inside the spacing field (Ctrl+M carries a carriage return on X11).
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenAB65")));
        QCoreApplication::processEvents();
        window->EditField1()->setFocus(Qt::TabFocusReason);
        announced.clear();
        ctrlKeyInto(window->EditField1(), Qt::Key_M);
        QCoreApplication::processEvents();
        QVERIFY(window->kept.has_value());
        QCOMPARE(*window->kept, (planning::PairSetting{65, 0, 0}));
        QVERIFY(enabled("VergleichTauschen"));
        QVERIFY(enabled("VergleichBeenden"));
        QCOMPARE(announced, QStringList{"ab 65 cm. B: 100 %: 106 Grad, 75 %: 52 Grad. A: ab 65 cm, 100 %: 106 Grad, "
                                        "75 %: 52 Grad."});
        QCOMPARE(window->EditField1()->text(), QStringLiteral("Abstand: 65 cm"));

        // ORTF as B: one announcement, B first, then A by its name.
        announced.clear();
        QTest::keyClick(window.get(), Qt::Key_5, Qt::ControlModifier);
        QTest::qWait(50); // a second announcement of the same change would come now
        const QString both = "B: 100 %: 94 Grad, 75 %: 68 Grad. A: ab 65 cm, 100 %: 106 Grad, 75 %: 52 Grad.";
        QCOMPARE(announced, QStringList{"ORTF. " + both});
        QCOMPARE(window->Canvas1()->accessibleDescription(),
                 "Aufnahmewinkel " + both + " B: Abstand 17 cm, Achsenwinkel 110 Grad.");

        // Swapped from inside the angle field: A's values in the controls, ORTF kept.
        window->EditField2()->setFocus(Qt::TabFocusReason);
        announced.clear();
        ctrlKeyInto(window->EditField2(), Qt::Key_T);
        QTest::qWait(50);
        expectPair({65, 0, 0, "Abstand: 65 cm", "Winkel: 0 °", "ab 65 cm"});
        QCOMPARE(*window->kept, (planning::PairSetting{17, 110, 2}));
        const QString swapped = "B: 100 %: 106 Grad, 75 %: 52 Grad. A: ORTF, 100 %: 94 Grad, 75 %: 68 Grad.";
        QCOMPARE(announced, QStringList{"ab 65 cm. " + swapped});
        QCOMPARE(window->Canvas1()->accessibleDescription(),
                 "Aufnahmewinkel " + swapped + " B: Abstand 65 cm, Achsenwinkel 0 Grad.");

        // And back.
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QCoreApplication::processEvents();
        expectPair({17, 110, 2, "Abstand: 17 cm", "Winkel: 110 °", "ORTF"});
        QCOMPARE(*window->kept, (planning::PairSetting{65, 0, 0}));

        // A pair of no preset is named by its pattern and values.
        window->Slider1()->setValue(40);
        QCoreApplication::processEvents();
        QTest::keyClick(window.get(), Qt::Key_T, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(*window->kept, (planning::PairSetting{40, 110, 2}));
        QVERIFY2(window->Canvas1()->accessibleDescription().contains(" A: Niere 40 cm 110°, 100 %: "),
                 qPrintable(window->Canvas1()->accessibleDescription()));

        // Ended: the one pair as before, and nothing to swap.
        announced.clear();
        QVERIFY(routeMenuCommand(QStringLiteral("VergleichBeenden")));
        QTest::qWait(50);
        QVERIFY(!window->kept);
        QCOMPARE(window->Canvas1()->accessibleDescription(),
                 QStringLiteral("Aufnahmewinkel 100 %: 106 Grad, 75 %: 52 Grad. Abstand 65 cm, Achsenwinkel 0 Grad."));
        QCOMPARE(announced, QStringList{"ab 65 cm. 100 %: 106 Grad, 75 %: 52 Grad"});
        QVERIFY(!enabled("VergleichTauschen"));
        QVERIFY(!enabled("VergleichBeenden"));
    }

    // Kept or not, B's scene is B's: ending a comparison leaves every pixel as the pair alone drew it,
    // and a kept pair adds to the scene only while it is kept.
    void endedSceneIsTheSceneAlone()
    {
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        QCoreApplication::processEvents();
        const QImage alone = window->pic.copy();
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenNOS")));
        QVERIFY(routeMenuCommand(QStringLiteral("VergleichMerken")));
        QVERIFY(routeMenuCommand(QStringLiteral("BearbeitenORTF")));
        QCoreApplication::processEvents();
        QVERIFY(window->pic != alone);
        QVERIFY(routeMenuCommand(QStringLiteral("VergleichBeenden")));
        QCoreApplication::processEvents();
        QVERIFY(window->pic == alone);
    }
};

QTEST_MAIN(TstCompare)
#include "tst_compare.moc"
