// The menu bar, its shortcuts across windows, and the six technique presets.
#include "guitest.h"
#include "scenecheck.h"
#include "windowtest.h"

#include "desktop/fenster1.h"
#include "desktop/infofenster.h"
#include "desktop/menubar1.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/windowregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

// Each slot starts from the window that WindowTest provides. It drives that window through
// shortcuts, shared menu actions, buttons or direct action calls, and then checks the window's
// fields, sliders, labels and pictures.
class TestMenusPresets : public WindowTest
{
    Q_OBJECT

private slots:
    // Checks that the window's menu bar is the shared one and has four titles in a fixed order. It
    // then compares every entry of each menu, including separators, against the tables below.
    void menuBarStructure()
    {
        QMenuBar* bar = window->menuBar();
        // Later slots trigger entries through MenuBar1::shared() and expect this window to react,
        // so the bar it shows must be that same object.
        QCOMPARE(bar, MenuBar1::shared());
        const QList<QAction*> titles = bar->actions();
        QCOMPARE(titles.size(), 4);
        QCOMPARE(titles[0]->objectName(), QStringLiteral("AblageMenu"));
        QCOMPARE(titles[0]->text(), QStringLiteral("Ablage"));
        QCOMPARE(titles[1]->objectName(), QStringLiteral("EditMenu"));
        QCOMPARE(titles[1]->text(), QStringLiteral("&Bearbeiten"));
        // The listening menu after the program's first two.
        QCOMPARE(titles[2]->objectName(), QStringLiteral("HoerprobeMenu"));
        QCOMPARE(titles[2]->text(), QString::fromUtf8("&Hörprobe"));
        // The comparison after all of them.
        QCOMPARE(titles[3]->objectName(), QStringLiteral("VergleichMenu"));
        QCOMPARE(titles[3]->text(), QStringLiteral("&Vergleich"));

        // One expected menu entry. Separators use a name beginning with "UntitledSeparator" and
        // have an empty caption and shortcut.
        struct Row {
            const char* name;
            const char* caption;
            const char* shortcut;
            QAction::MenuRole role;
            bool enabled = true; // with no pair kept
        };
        const QList<Row> ablage = {
            {"AblageSchließen", "Schließen", "Ctrl+W", QAction::NoRole},
            {"UntitledSeparator", "", "", QAction::NoRole},
            {"AblageBeenden", "Beenden", "Ctrl+Q", QAction::QuitRole},
            {"UntitledSeparator0", "", "", QAction::NoRole},
            {"AblageUeber", "Über Tondora", "Ctrl+I", QAction::AboutRole},
        };
        const QList<Row> bearbeiten = {
            {"EditCut", "&Ausschneiden", "Ctrl+X", QAction::NoRole},
            {"EditCopy", "&Kopieren", "Ctrl+C", QAction::NoRole},
            {"EditPaste", "&Einfügen", "Ctrl+V", QAction::NoRole},
            {"EditSelectAll", "&Alles auswählen", "Ctrl+A", QAction::NoRole},
            {"UntitledSeparator1", "", "", QAction::NoRole},
            {"BearbeitenAB35", "ab 35 cm", "Ctrl+1", QAction::NoRole},
            {"BearbeitenAB65", "ab 65 cm", "Ctrl+2", QAction::NoRole},
            {"BearbeitenXY110", "XY 110°", "Ctrl+3", QAction::NoRole},
            {"BearbeitenBlumlein", "Blumlein", "Ctrl+4", QAction::NoRole},
            {"BearbeitenORTF", "ORTF", "Ctrl+5", QAction::NoRole},
            {"BearbeitenNOS", "NOS", "Ctrl+6", QAction::NoRole},
        };
        const QList<Row> hoerprobe = {
            {"HoerprobeLautsprecher", "Über &Lautsprecher anhören", "", QAction::NoRole},
            {"HoerprobeKopfhoerer", "Über &Kopfhörer anhören", "", QAction::NoRole},
            {"HoerprobeAnhalten", "&Anhalten", "", QAction::NoRole},
            {"UntitledSeparator2", "", "", QAction::NoRole},
            {"HoerprobeSpeichern", "Als Audiodatei &speichern …", "", QAction::NoRole},
            {"HoerprobeEigeneAufnahmen", "&Eigene Aufnahmen …", "", QAction::NoRole},
            {"UntitledSeparator3", "", "", QAction::NoRole},
            {"HoerprobeUeber", "&Über die Hörprobe …", "", QAction::NoRole},
        };
        // At the start only the first Vergleich entry is enabled; swapping and ending have nothing
        // to act on yet.
        const QList<Row> vergleich = {
            {"VergleichMerken", "Als Vergleich &merken", "Ctrl+M", QAction::NoRole},
            {"VergleichTauschen", "A und B &tauschen", "Ctrl+T", QAction::NoRole, false},
            {"VergleichBeenden", "Vergleich &beenden", "", QAction::NoRole, false},
        };
        // The index m pairs each table with titles[m], so this list must stay in the same order as
        // the title checks above.
        const QList<QList<Row>> menus = {ablage, bearbeiten, hoerprobe, vergleich};
        for (int m = 0; m < menus.size(); ++m) {
            const QList<QAction*> items = titles[m]->menu()->actions();
            QCOMPARE(items.size(), menus[m].size());
            for (int i = 0; i < items.size(); ++i) {
                const Row& row = menus[m][i];
                QCOMPARE(items[i]->objectName(), QString::fromUtf8(row.name));
                // Whether an entry is a separator is derived from its name prefix, so the numbered
                // names (UntitledSeparator0 to UntitledSeparator3) count as well.
                QCOMPARE(items[i]->isSeparator(), QByteArray(row.name).startsWith("UntitledSeparator"));
                QCOMPARE(items[i]->text(), QString::fromUtf8(row.caption));
                // An empty shortcut string gives an empty QKeySequence, so entries listed with ""
                // must carry no shortcut at all.
                QCOMPARE(items[i]->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut)));
                QCOMPARE(items[i]->menuRole(), row.role);
                QCOMPARE(items[i]->isEnabled(), row.enabled);
            }
        }
    }

    // One row per preset: the Ctrl digit, the expected spacing in cm, the angle in degrees, the
    // pattern slider position, both labels, and the labelled half angles of the first two search
    // calls. For example, Ctrl+5 (ORTF) should give 17 cm, 110°, pattern 2 shown as "Char. 0.5",
    // and then 68 and 94.
    void presetsByShortcut_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("patternLabel");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("angle75");
        QTest::addColumn<int>("angle100");
        QTest::newRow("ab 35 cm") << int(Qt::Key_1) << 35 << 0 << 0 << "Char. 1"
                                  << "ab 35 cm" << 106 << 180;
        QTest::newRow("ab 65 cm") << int(Qt::Key_2) << 65 << 0 << 0 << "Char. 1"
                                  << "ab 65 cm" << 52 << 106;
        QTest::newRow("XY 110") << int(Qt::Key_3) << 0 << 110 << 2 << "Char. 0.5"
                                << "XY 110°" << 118 << 170;
        QTest::newRow("Blumlein") << int(Qt::Key_4) << 0 << 90 << 4 << "Char. 0"
                                  << "Blumlein" << 66 << 92;
        QTest::newRow("ORTF") << int(Qt::Key_5) << 17 << 110 << 2 << "Char. 0.5"
                              << "ORTF" << 68 << 94;
        QTest::newRow("NOS") << int(Qt::Key_6) << 30 << 90 << 2 << "Char. 0.5"
                             << "NOS" << 56 << 78;
    }
    void presetsByShortcut()
    {
        QFETCH(int, key);
        QFETCH(int, spacing);
        QFETCH(int, angle);
        QFETCH(int, pattern);
        QFETCH(QString, patternLabel);
        QFETCH(QString, label);
        QFETCH(int, angle75);
        QFETCH(int, angle100);
        // The same shortcut is pressed twice, so applying a preset while that preset is already
        // active must leave every value as the first press set it.
        for (int twice = 0; twice < 2; ++twice) {
            QTest::keyClick(window.get(), Qt::Key(key), Qt::ControlModifier);
            QCOMPARE(window->micab, spacing);
            QCOMPARE(window->micalpha, angle);
            QCOMPARE(window->Slider1()->value(), spacing);
            QCOMPARE(window->Slider2()->value(), angle);
            QCOMPARE(window->Slider3()->value(), pattern);
            // The active characteristic is the mchar entry indexed by the pattern slider value,
            // e.g. Blumlein's 4 selects mchar[4].
            QCOMPARE(window->micA, window->mchar[size_t(pattern)]);
            QCOMPARE(window->EditField1()->text(), QString("Abstand: %1 cm").arg(spacing));
            QCOMPARE(window->EditField2()->text(), QString::fromUtf8("Winkel: %1 °").arg(angle));
            QCOMPARE(window->StaticText1()->text(), patternLabel);
            QCOMPARE(window->StaticText2()->text(), label);
            QVERIFY(window->preset);
            // The search is run again here with the preset's inputs, which checks the model's
            // result independently of the window. The picture check that follows reports its
            // reason through why, and QVERIFY2 prints it on failure.
            const model::SearchResult r = model::searchRecordingAngles(spacing, angle, window->micA);
            QCOMPARE(model::labelValue(r.calls[0].halfAngle), angle75);
            QCOMPARE(model::labelValue(r.calls[1].halfAngle), angle100);
            QString why;
            QVERIFY2(scene::showsAngles(window->pic, 362, r, &why), qPrintable(why));
        }
    }

    // Applying the Blumlein preset must also switch Canvas2 to the symbol that matches its
    // pattern.
    void presetSymbolFollowsThePatternSlider()
    {
        QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier); // Blumlein: figure-of-eight
        QVERIFY(canvasShowsSymbol(window->Canvas2(), *pictures::SymboleAcht()));
    }

    void ortfFromTheDefaultsRecomputesAsOften()
    {
        // Pattern unchanged, spacing and angle sliders move: two inner redraws and the preset's own.
        const int runs = window->searchRuns;
        QVERIFY(window->_BearbeitenORTF_Action());
        QCOMPARE(window->searchRuns, runs + 3);
        // ab 65 cm from the defaults moves only the pattern slider.
        window.reset();
        window = std::make_unique<Fenster1>();
        const int fresh = window->searchRuns;
        QVERIFY(window->_BearbeitenAB65_Action());
        // Two runs here: one redraw from the pattern slider moving and one from the preset itself,
        // against three for ORTF, which moves two sliders.
        QCOMPARE(window->searchRuns, fresh + 2);
    }

    // The preset label survives ordinary redraws until a preset has been applied; after that, the
    // next slider change empties it.
    void labelClearedByTheNextRedrawOnlyAfterAPreset()
    {
        // Before any preset a redraw leaves the label alone.
        window->StaticText2()->setText("unberührt");
        // This moves the spacing slider and triggers a redraw while no preset is active.
        QTest::keyClick(window->Slider1(), Qt::Key_Right);
        QCOMPARE(window->StaticText2()->text(), QStringLiteral("unberührt"));

        QTest::keyClick(window.get(), Qt::Key_5, Qt::ControlModifier);
        QCOMPARE(window->StaticText2()->text(), QStringLiteral("ORTF"));
        window->Slider2()->setFocus();
        QTest::keyClick(window->Slider2(), Qt::Key_Right);
        // 110 from ORTF plus one step confirms that the key moved the slider exactly once.
        QCOMPARE(window->micalpha, 111);
        // The redraw after the preset clears the label, which leaves an empty string rather than
        // the old text.
        QCOMPARE(window->StaticText2()->text(), QString());
    }

    // Ctrl+I (Über Tondora) and PushButton2 must both reach the one registered InfoFenster,
    // however often they are used.
    void infoWindowByCommandAndButtonIsOne()
    {
        QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
        InfoFenster* info = windows::instance<InfoFenster>();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(activate(window.get()));
            QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
            QTest::mouseClick(window->PushButton2(), Qt::LeftButton);
        }
        QCOMPARE(windows::instance<InfoFenster>(), info);
        QVERIFY(info->isVisible());
        // A second window from repeated opening would raise this count even if instance() kept
        // returning the first one.
        QCOMPARE(infoWindowCount(), 1);
    }

    void commandsWithTheInfoWindowInFront()
    {
        // The action is called directly rather than clicked, so the info window exists before it
        // is activated.
        window->PushButton2_Action();
        InfoFenster* info = windows::instance<InfoFenster>();
        QVERIFY(activate(info));
        // The checkbox is changed here so that the test can later show that hiding the window
        // keeps this state.
        info->CheckBox1()->setChecked(false);

        // The main window's presets stay reachable.
        QTest::keyClick(info, Qt::Key_5, Qt::ControlModifier);
        // 17 cm is ORTF's spacing, so Ctrl+5 pressed in the info window still changed the main
        // window.
        QCOMPARE(window->micab, 17);
        QCOMPARE(window->StaticText2()->text(), QStringLiteral("ORTF"));

        // Schließen only hides the info window, which keeps its switch.
        QVERIFY(activate(info));
        QTest::keyClick(info, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!info->isVisible());
        QVERIFY(window->isVisible());
        // The registry still returns the same object, so Ctrl+W hid the window without destroying
        // it.
        QCOMPARE(windows::instance<InfoFenster>(), info);
        QVERIFY(!info->CheckBox1()->isChecked());
    }

    // The shared Bearbeiten entries must act on whichever line edit has focus, with the system
    // clipboard used for the copy and paste steps.
    void editCommandsActOnTheFocusedField()
    {
        QLineEdit* field = window->EditField1();
        field->setFocus();
        // Focus can arrive only after the window system processes the request, so the test retries
        // until the field reports it.
        QTRY_VERIFY(field->hasFocus());
        // Without deselecting first, an existing selection could make the select-all check pass on
        // its own.
        field->deselect();
        MenuBar1::shared()->item("EditSelectAll")->trigger();
        // The field's starting text shows a spacing of 65 cm.
        QCOMPARE(field->selectedText(), QStringLiteral("Abstand: 65 cm"));
        MenuBar1::shared()->item("EditCopy")->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Abstand: 65 cm"));
        QApplication::clipboard()->setText("Abstand: 120 cm");
        MenuBar1::shared()->item("EditSelectAll")->trigger();
        MenuBar1::shared()->item("EditPaste")->trigger();
        QCOMPARE(field->text(), QStringLiteral("Abstand: 120 cm"));
        // Return commits the pasted text, which the window parses into micab as 120.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(window->micab, 120);
        MenuBar1::shared()->item("EditSelectAll")->trigger();
        MenuBar1::shared()->item("EditCut")->trigger();
        // Cutting after select-all removes the whole text, leaving an empty field.
        QCOMPARE(field->text(), QString());
    }
};

// QTEST_MAIN creates the application object and runs the slots in order. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMenusPresets)
#include "tst_menus_presets.moc"
