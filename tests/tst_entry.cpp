// Spacing, angle and pattern entry with real key and mouse events on a real main window.
#include "guitest.h"
#include "scenecheck.h"
#include "windowtest.h"

#include "desktop/fenster1.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/windowregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QTest>

#include <memory>

// Each slot drives the main window from the WindowTest fixture with real key and mouse events and
// checks the model fields (micab, micalpha, micA), the sliders, the field texts and the drawn
// scene. The slots rely on the fixture's starting spacing of 65 and angle of 0, which the
// control-key slot checks directly.
class TestEntry : public WindowTest
{
    Q_OBJECT

    void typeInto(QLineEdit* field, const QString& text)
    {
        // Focus is set and awaited first, then Ctrl+A and Backspace empty the field, so the typed
        // text replaces the canonical text instead of joining it; an empty text just leaves the
        // field cleared.
        field->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
    }

    bool sceneMatchesModel(QString* why) const
    {
        // Recomputes the recording angles from spacing, axis angle and pattern coefficient, then
        // asks the scene check whether the picture at ypos shows them; on a mismatch the reason
        // lands in why for QVERIFY2.
        return scene::showsAngles(window->pic, window->ypos,
                                  model::searchRecordingAngles(window->micab, window->micalpha, window->micA), why);
    }

private slots:
    void typedValues_data()
    {
        // Field 1 is the spacing, clamped to 0..300, and field 2 the axis angle, clamped to
        // 0..180. For example, "1e9" takes 1 because the exponent ends the number, "65,5" takes 65
        // because the comma ends it, and "Abstand:80" takes 0 because the prefix lacks its blank.
        QTest::addColumn<int>("field"); // 1 spacing, 2 angle
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("shown");
        // A blank and the degree sign, the suffix of every canonical angle text.
        const QString n = QString::fromUtf8(" °");
        QTest::newRow("80") << 1 << "80" << 80 << "Abstand: 80 cm";
        QTest::newRow("canonical 500 clamped") << 1 << "Abstand: 500 cm" << 300 << "Abstand: 300 cm";
        QTest::newRow("minus 20") << 1 << "-20" << 0 << "Abstand: 0 cm";
        QTest::newRow("letters") << 1 << "abc" << 0 << "Abstand: 0 cm";
        QTest::newRow("empty") << 1 << "" << 0 << "Abstand: 0 cm";
        QTest::newRow("prefix without blank") << 1 << "Abstand:80" << 0 << "Abstand: 0 cm";
        QTest::newRow("decimal comma") << 1 << "65,5" << 65 << "Abstand: 65 cm";
        QTest::newRow("fraction") << 1 << "12.4 cm" << 12 << "Abstand: 12 cm";
        QTest::newRow("long digits") << 1 << QString(300, '7') << 300 << "Abstand: 300 cm";
        QTest::newRow("beyond int") << 1 << "4294967296" << 300 << "Abstand: 300 cm";
        QTest::newRow("exponent") << 1 << "1e9" << 1 << "Abstand: 1 cm";
        QTest::newRow("lone sign") << 1 << "-" << 0 << "Abstand: 0 cm";
        QTest::newRow("lone point") << 1 << "." << 0 << "Abstand: 0 cm";
        QTest::newRow("arabic-indic digits") << 1 << QString::fromUtf8("٦٥") << 0 << "Abstand: 0 cm";
        QTest::newRow("umlauts") << 1 << QString::fromUtf8("äöü") << 0 << "Abstand: 0 cm";
        QTest::newRow("angle 110") << 2 << "Winkel: 110" + n << 110 << "Winkel: 110" + n;
        QTest::newRow("angle 200 clamped") << 2 << "Winkel: 200" + n << 180 << "Winkel: 180" + n;
        QTest::newRow("angle bare") << 2 << "45" << 45 << "Winkel: 45" + n;
        QTest::newRow("angle garbage") << 2 << QString::fromUtf8("°°°") << 0 << "Winkel: 0" + n;
    }
    void typedValues()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(int, taken);
        QFETCH(QString, shown);
        // Start from a value other than the expected one, so that every row changes something.
        window->micab = 150;
        window->micalpha = 150;
        // The model values alone do not reach the window; these calls bring the fields and sliders
        // up to 150 before anything is typed.
        window->Updateab();
        window->UpdateWinkel();
        QLineEdit* edit = field == 1 ? window->EditField1() : window->EditField2();
        QSlider* slider = field == 1 ? window->Slider1() : window->Slider2();
        typeInto(edit, typed);
        QCOMPARE(edit->text(), typed); // nothing taken while typing
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(field == 1 ? window->micab : window->micalpha, taken);
        QCOMPARE(slider->value(), taken);
        QCOMPARE(edit->text(), shown);
        QString why;
        QVERIFY2(sceneMatchesModel(&why), qPrintable(why));
    }

    // abchange is set by typing and survives Return, and only leaving the field clears it.
    // searchRuns counts the redraws, so each step compares it with a snapshot taken just before.
    void returnRedrawsAsTheSequenceSays()
    {
        typeInto(window->EditField1(), "80");
        QVERIFY(window->abchange);
        int runs = window->searchRuns;
        QTest::keyClick(window->EditField1(), Qt::Key_Return);
        // The slider's own redraw inside Updateab, then the key handler's.
        QCOMPARE(window->searchRuns, runs + 2);
        QCOMPARE(window->micab, 80);
        QVERIFY(window->abchange);

        // Leaving the field reads it once more, then the flag is cleared.
        runs = window->searchRuns;
        QTest::keyClick(window->EditField1(), Qt::Key_Tab);
        QVERIFY(!window->EditField1()->hasFocus());
        QCOMPARE(window->searchRuns, runs + 1);
        QVERIFY(!window->abchange);
        QCOMPARE(window->micab, 80);

        // Leaving it again without any change does nothing.
        window->EditField1()->setFocus(Qt::MouseFocusReason);
        runs = window->searchRuns;
        QTest::keyClick(window->EditField1(), Qt::Key_Tab);
        QCOMPARE(window->searchRuns, runs);

        // Return on a canonical text: one redraw, nothing changes.
        window->EditField1()->setFocus(Qt::MouseFocusReason);
        runs = window->searchRuns;
        QTest::keyClick(window->EditField1(), Qt::Key_Return);
        // Only the key handler's run counts here, against two above, because the value stays at
        // 80.
        QCOMPARE(window->searchRuns, runs + 1);
        QCOMPARE(window->micab, 80);
        QCOMPARE(window->EditField1()->text(), QStringLiteral("Abstand: 80 cm"));
    }

    // Keypad Enter arrives as Key_Enter with the keypad modifier, and the angle field must take it
    // as it takes Return.
    void keypadEnterTakesTheValue()
    {
        typeInto(window->EditField2(), "33");
        QTest::keyClick(window->EditField2(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(window->micalpha, 33);
        QCOMPARE(window->EditField2()->text(), QString::fromUtf8("Winkel: 33 °"));
    }

    // The clipboard is preset to "12" before the key, so a clipboard still holding "12" shows that
    // the key copied nothing. A selected "80" pasted over gives "12". Only the Ctrl+A row starts
    // without a selection and ends with all of "80" selected. As a control character Ctrl+M is a
    // carriage return, so two rows check that it does not take the value in either field.
    void controlKeysEditWithoutTakingTheValue_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("selectedBefore");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("Ctrl+C copies") << 1 << int(Qt::Key_C) << true << "80"
                                       << "80"
                                       << "80";
        QTest::newRow("Ctrl+C copies the angle") << 2 << int(Qt::Key_C) << true << "80"
                                                 << "80"
                                                 << "80";
        QTest::newRow("Ctrl+X cuts") << 1 << int(Qt::Key_X) << true << ""
                                     << ""
                                     << "80";
        QTest::newRow("Ctrl+V pastes") << 2 << int(Qt::Key_V) << true << "12"
                                       << ""
                                       << "12";
        QTest::newRow("Ctrl+A selects all") << 1 << int(Qt::Key_A) << false << "80"
                                            << "80"
                                            << "12";
        QTest::newRow("Ctrl+M is no Return") << 1 << int(Qt::Key_M) << true << "80"
                                             << "80"
                                             << "12";
        QTest::newRow("Ctrl+M is no Return in the angle") << 2 << int(Qt::Key_M) << true << "80"
                                                          << "80"
                                                          << "12";
    }
    void controlKeysEditWithoutTakingTheValue()
    {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(bool, selectedBefore);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QString, clipboard);
        QLineEdit* edit = field == 1 ? window->EditField1() : window->EditField2();
        typeInto(edit, "80");
        if (selectedBefore) {
            edit->selectAll();
        }
        // A known clipboard text makes copying and cutting visible and gives pasting known
        // content.
        QApplication::clipboard()->setText("12");
        const int runs = window->searchRuns;
        controlKeyClick(edit, Qt::Key(key));
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->selectedText(), selected);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
        // Only Return and keypad Enter take a typed value.
        QCOMPARE(window->searchRuns, runs);
        // These are the starting values, still unchanged because neither field has taken a value
        // yet.
        QCOMPARE(window->micab, 65);
        QCOMPARE(window->micalpha, 0);
        QTest::keyClick(edit, Qt::Key_Return);
        // Return then takes whatever the key left, and an empty text reads as 0. For example, the
        // cut row leaves "" and gives 0, and the paste row leaves "12" and gives 12.
        QCOMPARE(field == 1 ? window->micab : window->micalpha, text.isEmpty() ? 0 : text.toInt());
    }

    // No length limit in the fields: the number after a long run of zeros is still read.
    void longPastedTextKeepsItsNumber_data()
    {
        // A number stays readable after up to 70,000 leading zeros or blanks, for example 40,000
        // zeros then "42" takes 42.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("taken");
        QTest::newRow("spacing after 40,000 zeros") << 1 << "Abstand: " + QString(40000, '0') + "42" << 42;
        QTest::newRow("angle after 40,000 zeros") << 2 << "Winkel: " + QString(40000, '0') + "42 °" << 42;
        QTest::newRow("spacing after 70,000 blanks") << 1 << QString(70000, ' ') + "17" << 17;
    }
    void longPastedTextKeepsItsNumber()
    {
        QFETCH(int, field);
        QFETCH(QString, pasted);
        QFETCH(int, taken);
        QLineEdit* edit = field == 1 ? window->EditField1() : window->EditField2();
        typeInto(edit, "");
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // QLineEdit's default maximum length of 32767 would cut these texts short, so equal sizes
        // show the whole paste is in the field.
        QCOMPARE(edit->text().size(), pasted.size());
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(field == 1 ? window->micab : window->micalpha, taken);
    }

    // Text dragged onto a field, here from the info window, gives the field the focus, so that
    // leaving the field takes the value as after typing.
    void droppedTextIsTakenWhenTheFieldIsLeft_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<int>("taken");
        QTest::newRow("spacing") << 1 << "Abstand: 80 cm" << 80;
        QTest::newRow("angle") << 2 << "Winkel: 120 °" << 120;
    }
    void droppedTextIsTakenWhenTheFieldIsLeft()
    {
        QFETCH(int, field);
        QFETCH(QString, dropped);
        QFETCH(int, taken);
        QLineEdit* edit = field == 1 ? window->EditField1() : window->EditField2();
        // Focus goes to the pattern slider first, so neither field has focus before the drop.
        window->Slider3()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.get(), Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(QApplication::activeWindow() != nullptr && QApplication::activeWindow() != window.get());

        QMimeData text;
        text.setText(dropped);
        const QPoint at(3, edit->height() / 2); // before the field's own text
        // Drag-enter and then drop are sent straight to the field, as a drag delivers them,
        // without a real drag session.
        QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        // The drop point lies before the field's text, so the field holds the dropped text
        // followed by what it held before.
        QVERIFY(edit->text().startsWith(dropped));
        QTRY_VERIFY(edit->hasFocus());

        // Moving focus elsewhere makes the field lose it, which takes the value. The text is then
        // rewritten to the canonical form, and it equals dropped exactly because dropped is
        // already canonical.
        window->Slider2()->setFocus(Qt::TabFocusReason);
        QCOMPARE(field == 1 ? window->micab : window->micalpha, taken);
        QCOMPARE(field == 1 ? window->Slider1()->value() : window->Slider2()->value(), taken);
        QCOMPARE(edit->text(), dropped); // the canonical text of the value taken
        QString why;
        QVERIFY2(sceneMatchesModel(&why), qPrintable(why));
    }

    // From "Winkel: 110 °", End and two Lefts place the cursor just after "110", before " °".
    // Three Backspaces remove "110", and "90" typed there leaves the prefix and suffix intact, so
    // Return reads 90.
    void editingTheNumberInsideTheCanonicalText()
    {
        typeInto(window->EditField2(), "110");
        QTest::keyClick(window->EditField2(), Qt::Key_Return);
        QCOMPARE(window->EditField2()->text(), QString::fromUtf8("Winkel: 110 °"));
        QTest::keyClick(window->EditField2(), Qt::Key_End);
        QTest::keyClick(window->EditField2(), Qt::Key_Left);
        QTest::keyClick(window->EditField2(), Qt::Key_Left);
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(window->EditField2(), Qt::Key_Backspace);
        }
        typeText(window->EditField2(), "90");
        QCOMPARE(window->EditField2()->text(), QString::fromUtf8("Winkel: 90 °"));
        QTest::keyClick(window->EditField2(), Qt::Key_Return);
        QCOMPARE(window->micalpha, 90);
        QCOMPARE(window->Slider2()->value(), 90);
    }

    // textChanged is recorded for each change. Three single steps give 1, 2 and 3, and PageUp adds
    // 10 to reach 13. The list shows the field is rewritten once per value, with no intermediate
    // texts.
    void angleSliderRewritesTheFieldAtEachValue()
    {
        window->Slider2()->setFocus(Qt::TabFocusReason);
        QStringList texts;
        connect(window->EditField2(), &QLineEdit::textChanged, this, [&](const QString& t) { texts << t; });
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(window->Slider2(), Qt::Key_Right);
        }
        QTest::keyClick(window->Slider2(), Qt::Key_PageUp);
        QCOMPARE(window->micalpha, 13);
        QCOMPARE(texts, (QStringList{"Winkel: 1 °", "Winkel: 2 °", "Winkel: 3 °", "Winkel: 13 °"}));
        QVERIFY(window->alphachange); // program writes count as changes too
        QString why;
        QVERIFY2(sceneMatchesModel(&why), qPrintable(why));
    }

    void spacingSliderMovesTheMicrophones()
    {
        QSlider* slider = window->Slider1();
        // A click on the groove beyond the thumb pages the slider up by 20.
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
        QCOMPARE(window->micab, 85);
        QCOMPARE(window->EditField1()->text(), QStringLiteral("Abstand: 85 cm"));
        // At 85 cm the two microphone marks sit 28 px to either side of x 273.
        QCOMPARE(window->micposli, 273 - 28);
        QCOMPARE(window->micposre, 273 + 28);
        QVERIFY(scene::hasColourNear(window->pic, {245 - 8, 370}, scene::kYellowMic));
        QVERIFY(scene::hasColourNear(window->pic, {301 + 8, 370}, scene::kRedMic));
        QVERIFY(!scene::hasColourNear(window->pic, {251 - 8, 370}, scene::kYellowMic, 0));
        QString why;
        QVERIFY2(sceneMatchesModel(&why), qPrintable(why));
    }

    // Positions 0 to 4 of the pattern slider. The labels carry the same coefficient strings that
    // tst_fieldtext expects from shortestDecimal.
    void patternSlider_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label");
        QTest::newRow("omni") << 0 << "Char. 1";
        QTest::newRow("wide cardioid") << 1 << "Char. 0.667";
        QTest::newRow("cardioid") << 2 << "Char. 0.5";
        QTest::newRow("hypercardioid") << 3 << "Char. 0.334";
        QTest::newRow("figure-of-eight") << 4 << "Char. 0";
    }
    void patternSlider()
    {
        QFETCH(int, position);
        QFETCH(QString, label);
        // An angle between the axes, so that the pattern changes the recording angles.
        window->micalpha = 90;
        window->UpdateWinkel();
        window->Slider3()->setFocus(Qt::TabFocusReason);
        // Home returns the slider to position 0, so the number of Right presses equals the wanted
        // position.
        QTest::keyClick(window->Slider3(), Qt::Key_Home);
        for (int i = 0; i < position; ++i) {
            QTest::keyClick(window->Slider3(), Qt::Key_Right);
        }
        QCOMPARE(window->Slider3()->value(), position);
        QCOMPARE(window->micA, model::kPatternCoefficients[size_t(position)]);
        QCOMPARE(window->StaticText1()->text(), label);
        QString why;
        QVERIFY2(sceneMatchesModel(&why), qPrintable(why));

        // Canvas2 must show the pattern symbol from the same position in kPatternSymbols.
        QVERIFY(canvasShowsSymbol(window->Canvas2(), *pictures::kPatternSymbols[size_t(position)]()));
    }
};

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
