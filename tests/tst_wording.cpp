// Every word shown or spoken around the numbers, in one table: the scene's labels, the page's large
// numbers, the spoken angles and the charts' angles for the configurations where the rules differ
// (an angle reached, "at least 180", 75 % never reached, both at 180), each preset and each pattern.
// The window's, the chart's and the page's tests hold what they show to these functions.
#include "localecheck.h"
#include "model/recordingangle.h"
#include "planning/compare.h"
#include "planning/glossary.h"
#include "planning/language.h"
#include "planning/listening.h"
#include "planning/presets.h"
#include "planning/wording.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace planning;

// Registers PairSetting with Qt's meta-type system so that comparison_data and pairTriples_data
// can add it as a column and QFETCH can read it back in the test functions.
Q_DECLARE_METATYPE(planning::PairSetting)

namespace {

// Runs the model's search for one pair and reduces the result to the two angles the wording
// functions take. pattern indexes model::kPatternCoefficients directly, so each caller here passes
// a pattern from 0 to 4.
Angles anglesAt(int spacing, int axis, int pattern)
{
    return anglesOf(
        model::searchRecordingAngles(spacing, axis, model::kPatternCoefficients[static_cast<size_t>(pattern)]));
}

// Every wording function returns a std::string. QString::fromStdString reads its bytes as UTF-8,
// so the degree sign, "≥", "…" and the umlauts compare equal to the QString literals in the
// tables.
QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Each data function adds its columns under the same names and types that its test function
// fetches. A row whose column is missing or of another type fails in QFETCH before any wording is
// checked.
class TstWording : public QObject
{
    Q_OBJECT

private slots:
    // The tests run again in a German and an English locale: a number read by the user's locale would
    // pass unseen in the C locale.
    void initTestCase() { requireLocaleFromEnvironment(); }

    // One row for each case where the rules differ: both angles reached, the full angle at least
    // 180, both at least 180, only the 75 % angle reached, and the 75 % angle never reached. Each
    // row gives the same angles in all five forms: scene label, shown, spoken and the two chart
    // forms.
    void wordsOfAPair_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("scene100");
        QTest::addColumn<QString>("scene75"); // empty: no 75 % label is drawn
        QTest::addColumn<QString>("shown100");
        QTest::addColumn<QString>("shown75");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("chart100");
        QTest::addColumn<QString>("chart75");
        // clang-format off
        QTest::newRow("65/0/2 both reached") << 65 << 0 << 2
            << "SRA 100% = 106 °" << "SRA   75% = 52 °" << "106°" << "52°"
            << "100 %: 106 Grad, 75 %: 52 Grad" << "106°" << "52°";
        // The scene label writes "≥ 180 °" with a blank before the degree sign, while the shown
        // and chart forms write "≥ 180°" without one. The 75 % angle of 106 keeps its plain "="
        // form.
        QTest::newRow("35/0/0 full angle at least 180") << 35 << 0 << 0
            << "SRA 100% ≥ 180 °" << "SRA   75% = 106 °" << "≥ 180°" << "106°"
            << "100 %: mindestens 180 Grad, 75 %: 106 Grad" << "≥ 180°" << "106°";
        // Both angles are at least 180, so the spoken sentence repeats "mindestens" for each angle
        // rather than joining them.
        QTest::newRow("0/63/2 both at least 180") << 0 << 63 << 2
            << "SRA 100% ≥ 180 °" << "SRA   75% ≥ 180 °" << "≥ 180°" << "≥ 180°"
            << "100 %: mindestens 180 Grad, 75 %: mindestens 180 Grad" << "≥ 180°" << "≥ 180°";
        // The full angle and the 75 % angle are worded independently: "≥ 180" beside a plain 128.
        QTest::newRow("0/100/2 75 % reached, full not") << 0 << 100 << 2
            << "SRA 100% ≥ 180 °" << "SRA   75% = 128 °" << "≥ 180°" << "128°"
            << "100 %: mindestens 180 Grad, 75 %: 128 Grad" << "≥ 180°" << "128°";
        // When the 75 % angle is never reached, no scene label is drawn, so the column is empty.
        // The shown and chart forms say "nicht erreicht". The spoken form switches from "75 %: …"
        // to the sentence "75 % wird nicht erreicht".
        QTest::newRow("0/0/1 75 % never reached") << 0 << 0 << 1
            << "SRA 100% ≥ 180 °" << "" << "≥ 180°" << "nicht erreicht"
            << "100 %: mindestens 180 Grad, 75 % wird nicht erreicht" << "≥ 180°" << "nicht erreicht";
        // A figure-of-eight pair at 0 cm and 0° gives exactly the same words as pattern 1. This
        // shows the never-reached wording depends only on the angles, not on the pattern.
        QTest::newRow("0/0/4 figure-of-eight, 75 % never reached") << 0 << 0 << 4
            << "SRA 100% ≥ 180 °" << "" << "≥ 180°" << "nicht erreicht"
            << "100 %: mindestens 180 Grad, 75 % wird nicht erreicht" << "≥ 180°" << "nicht erreicht";
        // At an axis angle of 180 a figure-of-eight pair gives real angles below 180 (46 and 32).
        // Here the plain "=" form holds for both.
        QTest::newRow("0/180/4 figure-of-eight, rear lobes") << 0 << 180 << 4
            << "SRA 100% = 46 °" << "SRA   75% = 32 °" << "46°" << "32°"
            << "100 %: 46 Grad, 75 %: 32 Grad" << "46°" << "32°";
        // clang-format on
    }

    // Each of the six wording functions is checked against its column for the same Angles value. A
    // change to one form cannot silently drift from the others.
    void wordsOfAPair()
    {
        QFETCH(int, spacing);
        QFETCH(int, axis);
        QFETCH(int, pattern);
        QFETCH(QString, scene100);
        QFETCH(QString, scene75);
        QFETCH(QString, shown100);
        QFETCH(QString, shown75);
        QFETCH(QString, spoken);
        QFETCH(QString, chart100);
        QFETCH(QString, chart75);
        // The angles are computed once and shared by every check below, so all forms describe the
        // very same search result.
        const Angles a = anglesAt(spacing, axis, pattern);
        QCOMPARE(q(sceneLabel(100, a.angle100)), scene100);
        // sceneLabel is asked for the 75 % label only when the angle was reached. This mirrors the
        // scene, which draws no 75 % label for kNeverReached. The empty column stands for that
        // absent label.
        QCOMPARE(a.angle75 == kNeverReached ? QString() : q(sceneLabel(75, a.angle75)), scene75);
        // shownAngle takes a single angle and handles both the "≥ 180°" case and kNeverReached on
        // its own. This is why it can be called on angle75 without a check.
        QCOMPARE(q(shownAngle(a.angle100)), shown100);
        QCOMPARE(q(shownAngle(a.angle75)), shown75);
        // spokenAngles takes the whole Angles because the 75 % part changes sentence form when
        // that angle is never reached.
        QCOMPARE(q(spokenAngles(a)), spoken);
        QCOMPARE(q(chartAngle(a.angle100)), chart100);
        QCOMPARE(q(chartAngle(a.angle75)), chart75);
        // chartAngles must equal the two chartAngle results joined by fixed German text. For row
        // 65/0/2 that gives "Aufnahmewinkel 106°, 75 %: 52°".
        QCOMPARE(q(chartAngles(a)), QString("Aufnahmewinkel ") + chart100 + ", 75 %: " + chart75);
    }

    // The same words in English: the numbers and signs are the German ones, the words the field's.
    void englishWordsOfAPair_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("shown75");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("charted");
        // clang-format off
        QTest::newRow("65/0/2 both reached") << 65 << 0 << 2 << "52°"
            << "100 %: 106 degrees, 75 %: 52 degrees" << "Recording angle 106°, 75 %: 52°";
        // The English words keep "≥ 180°" and the numbers unchanged; only "at least" and "degrees"
        // replace the German words.
        QTest::newRow("35/0/0 full angle at least 180") << 35 << 0 << 0 << "106°"
            << "100 %: at least 180 degrees, 75 %: 106 degrees" << "Recording angle ≥ 180°, 75 %: 106°";
        // English for the never-reached case: "not reached" in the shown and chart forms, and "75
        // % is not reached" in the spoken sentence.
        QTest::newRow("0/0/1 75 % never reached") << 0 << 0 << 1 << "not reached"
            << "100 %: at least 180 degrees, 75 % is not reached" << "Recording angle ≥ 180°, 75 %: not reached";
        // clang-format on
    }

    // Checks the English form of each function, plus the properties that must not change with
    // language: the scene labels and the shown full angle.
    void englishWordsOfAPair()
    {
        QFETCH(int, spacing);
        QFETCH(int, axis);
        QFETCH(int, pattern);
        QFETCH(QString, shown75);
        QFETCH(QString, spoken);
        QFETCH(QString, charted);
        const Language en = Language::English;
        const Angles a = anglesAt(spacing, axis, pattern);
        // With Language::English, shownAngle gives "not reached" for kNeverReached, while a
        // reached angle such as 52 keeps the form "52°".
        QCOMPARE(q(shownAngle(a.angle75, en)), shown75);
        QCOMPARE(q(spokenAngles(a, en)), spoken);
        QCOMPARE(q(chartAngles(a, en)), charted);
        // A leading name is joined to the sentence by ". " in English as in German. For row 65/0/2
        // the result is "ORTF. 100 %: 106 degrees, 75 %: 52 degrees".
        QCOMPARE(q(spokenAngles("ORTF", a, en)), "ORTF. " + spoken);
        // The scene's labels and the numbers are the same in both languages.
        QCOMPARE(q(sceneLabel(100, a.angle100, en)), q(sceneLabel(100, a.angle100)));
        // The shown full angle has no words, only the number and sign, so English and German give
        // the same text, e.g. "106°" or "≥ 180°".
        QCOMPARE(q(shownAngle(a.angle100, en)), q(shownAngle(a.angle100)));
    }

    // Checks the English pattern names, the pattern list, the preset captions and the credit text,
    // each against a fixed table.
    void englishNames()
    {
        const Language en = Language::English;
        const char* const names[] = {"Omni", "Wide cardioid", "Cardioid", "Hypercardioid", "Figure-of-eight"};
        for (int p = 0; p < model::kPatternCount; ++p) {
            // patternName's result is read with its size, while presetCaption's below is read up
            // to a terminating null.
            QCOMPARE(QString::fromUtf8(patternName(p, en).data(), qsizetype(patternName(p, en).size())),
                     QString::fromUtf8(names[p]));
        }
        // An index one past the last pattern gives an empty name rather than failing. The German
        // check below also covers -1.
        QVERIFY(patternName(model::kPatternCount, en).empty());
        // The list capitalises only its first name and puts "or" before the last. So "Wide
        // cardioid" becomes "wide cardioid" inside the list.
        QCOMPARE(q(patternChoices(en)), QString("Omni, wide cardioid, cardioid, hypercardioid or figure-of-eight"));
        // The English captions differ from the German ones only where the wording does, e.g. "AB
        // 35 cm" against the German "ab 35 cm".
        const char* const captions[] = {"AB 35 cm", "AB 65 cm", "XY 110°", "Blumlein", "ORTF", "NOS"};
        // The table holds six captions, so this loop also checks that kPresets has no more entries
        // than the table. Index 6 must give an empty caption.
        for (int p = 0; p < int(kPresets.size()); ++p) {
            QCOMPARE(QString::fromUtf8(presetCaption(p, en).data()), QString::fromUtf8(captions[p]));
            // Without a language argument presetCaption gives German, which is the caption stored
            // in kPresets itself.
            QCOMPARE(QString::fromUtf8(presetCaption(p).data()), QString::fromUtf8(kPresets[size_t(p)].caption));
        }
        // Indexes just past either end of kPresets give an empty caption in both languages.
        QVERIFY(presetCaption(6, en).empty() && presetCaption(-1).empty());
        // The English credit is checked only for containing the names, not word for word.
        QVERIFY(QString::fromUtf8(listening::headResponsesCredit(en)).contains("Gardner and Keith Martin"));
        // The German credit is the library's constant itself, so the German text has a single
        // source.
        QCOMPARE(listening::headResponsesCredit(Language::German), listening::kHeadResponsesCredit);
    }

    // A value typed into the English field is read by the same rule, with the English prefix.
    void englishFields()
    {
        // spacingField and angleField hand out references to fixed field descriptions; they build
        // no new ones per call.
        const FieldWords& spacing = spacingField(Language::English);
        const FieldWords& angle = angleField(Language::English);
        // The English spacing field writes "Spacing: 65 cm". The angle field writes "Angle: 110°"
        // without the blank that the German "Winkel: 0 °" has.
        QCOMPARE(q(fieldText(spacing, 65)), QString("Spacing: 65 cm"));
        QCOMPARE(q(fieldText(angle, 110)), QString::fromUtf8("Angle: 110°"));
        // A value past the field's maximum is clamped, not rejected: 500 cm reads as 300, the
        // largest spacing.
        QCOMPARE(readField(spacing, "Spacing: 500 cm"), 300);
        // The unit may be left out, and a fraction is rounded: 17.5 reads as 18.
        QCOMPARE(readField(spacing, "Spacing: 17.5"), 18);
        QCOMPARE(readField(angle, "Angle: 95"), 95);
        // readField accepts only the prefix of its own language. "Winkel: 95" in the English field
        // yields 0, the value for no number.
        QCOMPARE(readField(angle, "Winkel: 95"), 0); // the German prefix is no number in English
        QCOMPARE(QString::fromUtf8(spacing.name.data(), qsizetype(spacing.name.size())), QString("Spacing in cm"));
        QCOMPARE(QString::fromUtf8(angle.name.data(), qsizetype(angle.name.size())), QString("Axis angle in degrees"));
        // In German the functions return the addresses of kSpacingField and kAngleField
        // themselves. Code comparing field descriptions by address sees the same object either
        // way.
        QCOMPARE(&spacingField(Language::German), &kSpacingField);
        QCOMPARE(&angleField(Language::German), &kAngleField);
    }

    // Which language a user's list of languages gives: English only where it comes before German.
    void languageRule_data()
    {
        // preferred holds the user's language list in order, in either the locale form
        // ("de_DE.UTF-8") or the browser form ("en-US").
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<bool>("english");
        QTest::newRow("de_DE") << QStringList{"de_DE.UTF-8"} << false;
        QTest::newRow("en_GB") << QStringList{"en_GB.UTF-8"} << true;
        QTest::newRow("en_US") << QStringList{"en-US", "en"} << true;
        QTest::newRow("fr_FR") << QStringList{"fr-FR", "fr"} << false;
        QTest::newRow("C") << QStringList{"C"} << false;
        QTest::newRow("nothing") << QStringList{} << false;
        // Only the order of "en" and "de" decides; the first of the two that appears wins.
        QTest::newRow("en before de") << QStringList{"en", "de"} << true;
        QTest::newRow("de before en") << QStringList{"de", "en"} << false;
        // A language that is neither English nor German is passed over. With "fr" then "en",
        // English is chosen.
        QTest::newRow("browser fr, en") << QStringList{"fr", "en"} << true;
        // A regional German code such as "de-AT" counts as German. Because it comes before "en",
        // German wins.
        QTest::newRow("browser de-AT, en") << QStringList{"de-AT", "en"} << false;
        // Case is ignored: "EN-gb" is English.
        QTest::newRow("capitals") << QStringList{"EN-gb"} << true;
        // Only the language part "en" counts. "eng" is not English, so the later "de" gives
        // German.
        QTest::newRow("English-like code") << QStringList{"eng", "de"} << false;
        // An empty entry is skipped, so the "en" after it still decides.
        QTest::newRow("empty entry") << QStringList{"", "en"} << true;
    }

    // The QStringList is copied into a std::vector<std::string>, because languageOf takes the
    // plain C++ list.
    void languageRule()
    {
        QFETCH(QStringList, preferred);
        QFETCH(bool, english);
        std::vector<std::string> list;
        for (const QString& entry : preferred) {
            list.push_back(entry.toStdString());
        }
        QCOMPARE(languageOf(list) == Language::English, english);
        // languageCode gives exactly "en" for English and "de" for everything else.
        QCOMPARE(QString::fromUtf8(languageCode(languageOf(list)).data()), english ? "en" : "de");
    }

    // A preset or pattern is named before the angles; the presets are found by their values.
    void namesFirst_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("said");
        // Presets are spoken by their German captions, lower-case "ab" included, followed by ". "
        // and the angles.
        QTest::newRow("ab 35 cm") << 0 << "ab 35 cm. 100 %: mindestens 180 Grad, 75 %: 106 Grad";
        QTest::newRow("ab 65 cm") << 1 << "ab 65 cm. 100 %: 106 Grad, 75 %: 52 Grad";
        // The caption itself may contain the degree sign: "XY 110°. …".
        QTest::newRow("XY 110") << 2 << "XY 110°. 100 %: 170 Grad, 75 %: 118 Grad";
        QTest::newRow("Blumlein") << 3 << "Blumlein. 100 %: 92 Grad, 75 %: 66 Grad";
        QTest::newRow("ORTF") << 4 << "ORTF. 100 %: 94 Grad, 75 %: 68 Grad";
        QTest::newRow("NOS") << 5 << "NOS. 100 %: 78 Grad, 75 %: 56 Grad";
    }

    // Each preset is found again from its three values, then spoken with its caption in front.
    void namesFirst()
    {
        QFETCH(int, preset);
        QFETCH(QString, said);
        const Preset& p = kPresets[static_cast<size_t>(preset)];
        // presetOf maps a preset's spacing, axis angle and pattern back to its index in kPresets.
        // A round trip must give the same index.
        QCOMPARE(presetOf(p.spacingCm, p.axisAngleDeg, p.pattern), preset);
        QCOMPARE(q(spokenAngles(p.caption, anglesAt(p.spacingCm, p.axisAngleDeg, p.pattern))), said);
    }

    // Checks the German pattern names, the pattern list, the name-first sentence for a pattern,
    // and that presetOf matches only exact values.
    void patternsAndPresetsByName()
    {
        const char* const names[] = {"Kugel", "breite Niere", "Niere", "Hyperniere", "Acht"};
        for (int p = 0; p < model::kPatternCount; ++p) {
            QCOMPARE(QString::fromUtf8(patternName(p).data(), qsizetype(patternName(p).size())),
                     QString::fromUtf8(names[p]));
        }
        // Both -1 and kPatternCount give an empty name.
        QVERIFY(patternName(-1).empty() && patternName(model::kPatternCount).empty());
        // The German list uses "oder" before the last name and keeps the nouns capitalised, e.g.
        // "breite Niere" and "Hyperniere".
        QCOMPARE(q(patternChoices()), QString("Kugel, breite Niere, Niere, Hyperniere oder Acht"));
        // A pattern name is put in front exactly like a preset caption, with ". " between.
        QCOMPARE(q(spokenAngles("Hyperniere", anglesAt(17, 110, 3))),
                 QString("Hyperniere. ") + q(spokenAngles(anglesAt(17, 110, 3))));
        // An empty name adds nothing, not even the ". " separator.
        QCOMPARE(q(spokenAngles("", anglesAt(17, 110, 3))), q(spokenAngles(anglesAt(17, 110, 3))));
        // Next to a preset is no preset.
        QCOMPARE(presetOf(18, 110, 2), -1);
        QCOMPARE(presetOf(17, 110, 3), -1);
        QCOMPARE(presetOf(17, 111, 2), -1);
    }

    // What a sound file of the row says about itself: a preset by its name, another pair by its
    // pattern; an even row as its range and step, any other listed, in either language's numbers.
    void listeningDescriptions_data()
    {
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QList<double>>("sources");
        QTest::addColumn<bool>("headphones");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        // 13 evenly spaced sources from -90 to 90 in steps of 15. These are described as a range
        // with a step, not listed.
        const QList<double> row{-90, -75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75, 90};
        // A preset is named by its caption, then its spacing, axis angle and pattern. The minus is
        // the typographic sign, and the range uses "…".
        QTest::newRow("ORTF, the default row") << 17 << 110 << 2 << row << false << false
                                               << "ORTF: 17 cm, 110°, Niere; Quellen −90…90° in 15°-Schritten; "
                                                  "Lautsprecher";
        QTest::newRow("ORTF, English") << 17 << 110 << 2 << row << false << true
                                       << "ORTF: 17 cm, 110°, cardioid; sources −90…90° in 15° steps; loudspeakers";
        // Headphones replace "Lautsprecher" with "Kopfhörer" at the end; the range here steps by
        // 30.
        QTest::newRow("ab 35 cm, headphones") << 35 << 0 << 0 << QList<double>{-30, 0, 30} << true << false
                                              << "ab 35 cm: 35 cm, 0°, Kugel; Quellen −30…30° in 30°-Schritten; "
                                                 "Kopfhörer";
        QTest::newRow("English preset caption") << 35 << 0 << 0 << QList<double>{-30, 0, 30} << true << true
                                                << "AB 35 cm: 35 cm, 0°, omni; sources −30…30° in 30° steps; "
                                                   "headphones";
        // A pair that is no preset is named by its pattern. The pattern then is not repeated after
        // the angle. German numbers use a decimal comma: "22,5°".
        QTest::newRow("no preset, a list") << 20 << 100 << 3 << QList<double>{-45, 0, 22.5} << false << false
                                           << "Hyperniere: 20 cm, 100°; Quellen −45°, 0°, 22,5°; Lautsprecher";
        QTest::newRow("no preset, a list, English")
            << 20 << 100 << 1 << QList<double>{-45, 0, 22.5} << true << true
            << "Wide cardioid: 20 cm, 100°; sources −45°, 0°, 22.5°; headphones";
        // An even row may run downward. 7.5, 5, 2.5, 0 is written "7,5…0° in 2,5°-Schritten".
        QTest::newRow("an even row of fractions") << 0 << 90 << 4 << QList<double>{7.5, 5, 2.5, 0} << false << false
                                                  << "Blumlein: 0 cm, 90°, Acht; Quellen 7,5…0° in 2,5°-Schritten; "
                                                     "Lautsprecher";
        // Two sources are listed, not given as a range with a step.
        QTest::newRow("two sources are a list") << 0 << 90 << 4 << QList<double>{-90, 90} << false << true
                                                << "Blumlein: 0 cm, 90°, figure-of-eight; sources −90°, 90°; "
                                                   "loudspeakers";
        // A single source takes the singular "Quelle". 30 cm, 90° and pattern 2 are the NOS
        // preset.
        QTest::newRow("one source") << 30 << 90 << 2 << QList<double>{-12.25} << false << false
                                    << "NOS: 30 cm, 90°, Niere; Quelle −12,25°; Lautsprecher";
        // Axis 91 instead of 90 is no preset, so the pattern names the pair.
        QTest::newRow("one source, English")
            << 30 << 91 << 2 << QList<double>{0} << false << true << "Cardioid: 30 cm, 91°; source 0°; loudspeakers";
        // Equal sources are listed one by one, not turned into a range with a step of 0.
        QTest::newRow("the same source again") << 65 << 0 << 2 << QList<double>{10, 10, 10} << false << false
                                               << "Niere: 65 cm, 0°; Quellen 10°, 10°, 10°; Lautsprecher";
        // One gap out of step, 11 instead of 10, is enough to make the row a list.
        QTest::newRow("uneven by one") << 65 << 0 << 2 << QList<double>{0, 10, 20, 31} << false << false
                                       << "Niere: 65 cm, 0°; Quellen 0°, 10°, 20°, 31°; Lautsprecher";
    }

    // The QList of sources is copied into the std::vector the library takes. The two flags are
    // turned into its mode and language enums.
    void listeningDescriptions()
    {
        QFETCH(int, spacing);
        QFETCH(int, axis);
        QFETCH(int, pattern);
        QFETCH(QList<double>, sources);
        QFETCH(bool, headphones);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QCOMPARE(q(listeningDescription(spacing, axis, pattern, std::vector<double>(sources.begin(), sources.end()),
                                        headphones ? listening::Mode::Headphones : listening::Mode::Loudspeakers,
                                        english ? Language::English : Language::German)),
                 text);
    }

    // A file of two pairs names both, B first, says how they take turns, and then the row as a file of
    // one pair says it: a preset by its name, another pair by its pattern, in either language.
    void comparedListeningDescriptions_data()
    {
        // B's columns come first because the text names B before A.
        QTest::addColumn<int>("bSpacing");
        QTest::addColumn<int>("bAxis");
        QTest::addColumn<int>("bPattern");
        QTest::addColumn<int>("aSpacing");
        QTest::addColumn<int>("aAxis");
        QTest::addColumn<int>("aPattern");
        QTest::addColumn<QList<double>>("sources");
        QTest::addColumn<bool>("takes");
        QTest::addColumn<bool>("headphones");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        const QList<double> row{-90, -75, -60, -45, -30, -15, 0, 15, 30, 45, 60, 75, 90};
        // In turn: "B und A abwechselnd, Quelle für Quelle". Each pair is then named as a lone
        // pair would be: ORTF by its caption, the omni pair by "Kugel".
        QTest::newRow("ORTF and omnis, in turn")
            << 17 << 110 << 2 << 40 << 0 << 0 << row << false << false << false
            << "B: ORTF: 17 cm, 110°, Niere; A: Kugel: 40 cm, 0°; B und A abwechselnd, Quelle für Quelle; "
               "Quellen −90…90° in 15°-Schritten; Lautsprecher";
        QTest::newRow("in turn, English, headphones")
            << 17 << 110 << 2 << 40 << 0 << 0 << row << false << true << true
            << "B: ORTF: 17 cm, 110°, cardioid; A: Omni: 40 cm, 0°; B and A in turn, source by source; "
               "sources −90…90° in 15° steps; headphones";
        // Takes give "erst B, dann A". Both pairs here are presets, so both keep their captions
        // and patterns.
        QTest::newRow("takes, two presets")
            << 0 << 90 << 4 << 35 << 0 << 0 << QList<double>{-40, 25.5} << true << true << false
            << "B: Blumlein: 0 cm, 90°, Acht; A: ab 35 cm: 35 cm, 0°, Kugel; erst B, dann A; Quellen −40°, 25,5°; "
               "Kopfhörer";
        // Only B is no preset, so only B is named by its pattern ("Hypercardioid"). One source
        // again takes the singular.
        QTest::newRow("takes, English, one take")
            << 20 << 100 << 3 << 17 << 110 << 2 << QList<double>{12.5} << true << false << true
            << "B: Hypercardioid: 20 cm, 100°; A: ORTF: 17 cm, 110°, cardioid; B first, then A; source 12.5°; "
               "loudspeakers";
    }

    // The B and A triples are built in place from the fetched ints. takes selects OneAfterOther,
    // otherwise InTurn.
    void comparedListeningDescriptions()
    {
        QFETCH(int, bSpacing);
        QFETCH(int, bAxis);
        QFETCH(int, bPattern);
        QFETCH(int, aSpacing);
        QFETCH(int, aAxis);
        QFETCH(int, aPattern);
        QFETCH(QList<double>, sources);
        QFETCH(bool, takes);
        QFETCH(bool, headphones);
        QFETCH(bool, english);
        QFETCH(QString, text);
        QCOMPARE(
            q(comparedListeningDescription({bSpacing, bAxis, bPattern}, {aSpacing, aAxis, aPattern},
                                           std::vector<double>(sources.begin(), sources.end()),
                                           headphones ? listening::Mode::Headphones : listening::Mode::Loudspeakers,
                                           takes ? ComparedOrder::OneAfterOther : ComparedOrder::InTurn,
                                           english ? Language::English : Language::German)),
            text);
    }

    // Checks the German field texts and the reading rules: clamping to each maximum, a foreign
    // prefix, and a bare number.
    void fields()
    {
        QCOMPARE(q(fieldText(kSpacingField, 65)), QString("Abstand: 65 cm"));
        // The German angle field puts a blank before the degree sign: "Winkel: 0 °".
        QCOMPARE(q(fieldText(kAngleField, 0)), QString::fromUtf8("Winkel: 0 °"));
        QCOMPARE(readField(kSpacingField, "Abstand: 500 cm"), 300);
        // 200° is clamped to 180, the angle field's maximum.
        QCOMPARE(readField(kAngleField, "Winkel: 200 °"), 180);
        // The spacing prefix in the angle field is not a number, so the value read is 0.
        QCOMPARE(readField(kAngleField, "Abstand: 20"), 0); // another field's prefix is no number
        // A bare number without prefix or unit is read, with a decimal point, and rounded: 17.5
        // becomes 18.
        QCOMPARE(readField(kSpacingField, "17.5"), 18);
        // The fields' maxima are the model's limits, so clamping in a field matches the range the
        // model searches.
        QCOMPARE(kSpacingField.maximum, model::kMaxSpacingCm);
        QCOMPARE(kAngleField.maximum, model::kMaxAxisAngleDeg);
    }

    // The error column holds LengthError as an int. metres is checked only for rows that read
    // without an error.
    void lengths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<double>("metres");
        const int ok = int(LengthError::None);
        const int nan = int(LengthError::NotANumber);
        QTest::newRow("whole") << "12" << ok << 12.0;
        QTest::newRow("point") << "12.5" << ok << 12.5;
        QTest::newRow("comma") << "12,5" << ok << 12.5;
        QTest::newRow("blanks around") << " 7,5\t" << ok << 7.5;
        // Either decimal mark is accepted, even with no digit before it: ",5" is 0.5.
        QTest::newRow("no whole part") << ",5" << ok << 0.5;
        QTest::newRow("mark at the end") << "8." << ok << 8.0;
        QTest::newRow("a billion") << "1000000000" << ok << 1e9;
        // Zero is a number but not a usable length, so it gets its own error rather than
        // NotANumber.
        QTest::newRow("zero") << "0" << int(LengthError::NotAbove0) << 0.0;
        QTest::newRow("zero with a comma") << "0,0" << int(LengthError::NotAbove0) << 0.0;
        // Only digits and one decimal mark are accepted. Exponents, units, signs, inner blanks,
        // two marks, a lone mark or an empty text are all NotANumber.
        QTest::newRow("exponent") << "1e3" << nan << 0.0;
        QTest::newRow("unit") << "12 m" << nan << 0.0;
        QTest::newRow("sign") << "-3" << nan << 0.0;
        QTest::newRow("plus") << "+3" << nan << 0.0;
        QTest::newRow("two marks") << "1.2,5" << nan << 0.0;
        QTest::newRow("blank inside") << "1 2" << nan << 0.0;
        QTest::newRow("mark alone") << "," << nan << 0.0;
        QTest::newRow("empty") << "" << nan << 0.0;
        QTest::newRow("word") << "breit" << nan << 0.0;
        // A 1 followed by 400 zeros is a well-formed number but beyond the largest double. It
        // gives OutOfRange, not NotANumber.
        QTest::newRow("beyond a double") << QString("1") + QString(400, '0') << int(LengthError::OutOfRange) << 0.0;
    }

    // The 0.0 in the failing rows is never read, because metres is compared only when length.error
    // is None.
    void lengths()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(double, metres);
        const Length length = readLength(text.toStdString());
        QCOMPARE(int(length.error), error);
        if (length.error == LengthError::None) {
            QCOMPARE(length.metres, metres);
        }
    }

    // The stage question offers the nearest pairs whose full angle lies nearest to what the stage
    // needs, and only those; a stage far wider than its distance needs 180.
    void stageOffers()
    {
        // Figure-of-eight pairs reach 74 degrees up to an axis angle of 120 degrees, not beyond.
        const StageOffer offer = stageOffer(12.0, 8.0, 4);
        // A stage of 12 and a distance of 8 need 74 degrees.
        QCOMPARE(offer.wantedDeg, 74);
        QCOMPARE(offer.distanceDeg, 0);
        // All configurations of pattern 4 near 74 are counted to find how many give 74 exactly.
        // The offer must hold exactly those, no more and no fewer.
        const std::vector<Nearest> all = nearestConfigurations(74, 4, 4);
        size_t exact = 0;
        for (const Nearest& n : all) {
            exact += n.angles.angle100 == 74 ? 1 : 0;
        }
        QCOMPARE(offer.pairs.size(), exact);
        QCOMPARE(exact, size_t(13));
        for (const Nearest& n : offer.pairs) {
            QCOMPARE(n.angles.angle100, 74);
            QCOMPARE(n.pattern, 4);
        }
        // Where no pair gives the angle exactly, the nearest ones are offered: a figure-of-eight
        // pair at 0 cm never gets wider than its widest angle.
        const StageOffer narrow = stageOffer(0.5, 8.0, 4);
        // A stage of 0.5 at a distance of 8 needs only 4 degrees, which no figure-of-eight pair
        // gives, so distanceDeg is above 0.
        QCOMPARE(narrow.wantedDeg, 4);
        QVERIFY(narrow.distanceDeg > 0);
        for (const Nearest& n : narrow.pairs) {
            // Every offered pair misses the wanted angle by the same amount, distanceDeg. Only the
            // nearest pairs are offered.
            QCOMPARE(std::abs(n.angles.angle100 - 4), narrow.distanceDeg);
        }
        QVERIFY(!narrow.pairs.empty());
        // Omnis offer one pair for every axis angle: the rows say it once.
        const StageOffer omni = stageOffer(12.0, 8.0, 0);
        // 19 omni pairs differ only in axis angle. They fold into a single row marked
        // anyAxisAngle, which keeps the first pair's spacing.
        QCOMPARE(omni.pairs.size(), size_t(19));
        QCOMPARE(omni.rows.size(), size_t(1));
        QVERIFY(omni.rows[0].anyAxisAngle);
        QCOMPARE(omni.rows[0].pair.spacingCm, omni.pairs[0].spacingCm);
        // For the figure-of-eight offer there is one row per distinct answer among the pairs.
        QCOMPARE(distinctAnswers(offer.pairs).size(), offer.rows.size());
        // A stage far wider than its distance asks for 180. Every offered pair must then reach at
        // least 180.
        const StageOffer wide = stageOffer(1e9, 8.0, 2);
        QCOMPARE(wide.wantedDeg, 180);
        for (const Nearest& n : wide.pairs) {
            QCOMPARE(n.angles.angle100, 180);
        }
        QVERIFY(!wide.pairs.empty());
    }

    // The stage question's sentence for every pattern, as a German engineer writes it: the pattern in
    // the dative plural after "aus", "ihn" and "ihm" standing for the Aufnahmewinkel; and in English.
    void stageSentences_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("exactGerman");
        QTest::addColumn<QString>("nearestGerman");
        QTest::addColumn<QString>("exactEnglish");
        QTest::addColumn<QString>("nearestEnglish");
        const QString needs = QStringLiteral("Die Bühne braucht einen Aufnahmewinkel von 74°. ");
        const QString needsEn = QStringLiteral("The stage needs a recording angle of 74°. ");
        // Builds the German and English sentences for one pattern. German uses "ihn ergeben" for
        // an exact match and "ihm am nächsten kommen" for the nearest. English uses "give it" and
        // "come closest".
        const auto row = [&](int pattern, const char* german, const char* english) {
            const QString de = needs + QStringLiteral("Paare aus ") + QString::fromUtf8(german);
            const QString en = needsEn + QString::fromUtf8(english) + QStringLiteral(" pairs that ");
            QTest::addRow("%d", pattern) << pattern << de + QStringLiteral(", die ihn ergeben:")
                                         << de + QString::fromUtf8(", die ihm am nächsten kommen:")
                                         << en + QStringLiteral("give it:") << en + QStringLiteral("come closest:");
        };
        // The German names follow "aus" in the dative plural ("Kugeln", "breiten Nieren"). The
        // English name stands before "pairs" with a capital.
        row(0, "Kugeln", "Omni");
        row(1, "breiten Nieren", "Wide cardioid");
        row(2, "Nieren", "Cardioid");
        row(3, "Hypernieren", "Hypercardioid");
        row(4, "Achten", "Figure-of-eight");
    }
    void stageSentences()
    {
        QFETCH(int, pattern);
        QFETCH(QString, exactGerman);
        QFETCH(QString, nearestGerman);
        QFETCH(QString, exactEnglish);
        QFETCH(QString, nearestEnglish);
        // The second argument chooses the exact sentence (true) or the nearest one (false).
        QCOMPARE(q(stageSentence(74, true, pattern, Language::German)), exactGerman);
        QCOMPARE(q(stageSentence(74, false, pattern, Language::German)), nearestGerman);
        QCOMPARE(q(stageSentence(74, true, pattern, Language::English)), exactEnglish);
        QCOMPARE(q(stageSentence(74, false, pattern, Language::English)), nearestEnglish);
    }

    // The kept pair's line and the spoken change name each pair by what the user chose: a preset by its
    // caption, any other pair by its pattern and numbers; the current pair (B) is spoken first.
    void comparison_data()
    {
        // The language is stored as an int and cast back in comparison, so Language needs no
        // meta-type registration, unlike PairSetting.
        QTest::addColumn<int>("language");
        QTest::addColumn<PairSetting>("b");
        QTest::addColumn<PairSetting>("a");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("spoken");
        const int de = int(Language::German);
        const int en = int(Language::English);
        // clang-format off
        QTest::newRow("ORTF against ab 65") << de << PairSetting{17, 110, 2} << PairSetting{65, 0, 0}
            << "A: ab 65 cm 106° / 52°"
            << "B: 100 %: 94 Grad, 75 %: 68 Grad. A: ab 65 cm, 100 %: 106 Grad, 75 %: 52 Grad.";
        // The English line and sentence use the English caption "AB 65 cm" and the word "degrees".
        QTest::newRow("English") << en << PairSetting{17, 110, 2} << PairSetting{65, 0, 0}
            << "A: AB 65 cm 106° / 52°"
            << "B: 100 %: 94 degrees, 75 %: 68 degrees. A: AB 65 cm, 100 %: 106 degrees, 75 %: 52 degrees.";
        // B is 65 cm, 0°, pattern 2, which is no preset. A, with no preset either, is named by
        // pattern and numbers: "Kugel 0 cm 0°". Its 75 % angle is never reached.
        QTest::newRow("no preset, 75 % not reached") << de << PairSetting{65, 0, 2} << PairSetting{0, 0, 0}
            << "A: Kugel 0 cm 0° ≥ 180° / nicht erreicht"
            << "B: 100 %: 106 Grad, 75 %: 52 Grad. A: Kugel 0 cm 0°, 100 %: mindestens 180 Grad, "
               "75 % wird nicht erreicht.";
        // clang-format on
    }
    void comparison()
    {
        QFETCH(int, language);
        QFETCH(PairSetting, b);
        QFETCH(PairSetting, a);
        QFETCH(QString, line);
        QFETCH(QString, spoken);
        const auto lang = Language(language);
        // comparedAngles writes the given label, the pair's name and its two angles as "100 / 75":
        // "A: ab 65 cm 106° / 52°".
        QCOMPARE(q(comparedAngles("A", a, lang)), line);
        // spokenComparison speaks B first with its angles alone, then A with its name in front,
        // each ending with a full stop.
        QCOMPARE(q(spokenComparison(b, a, lang)), spoken);
    }

    // sra-table's --compare takes three whole numbers in range and nothing else.
    void pairTriples_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::addColumn<PairSetting>("pair");
        // The text is three comma-separated whole numbers: spacing, axis angle and pattern.
        QTest::newRow("plain") << "65,0,0" << true << PairSetting{65, 0, 0};
        // Blanks around each number are allowed.
        QTest::newRow("blanks") << " 17, 110 ,2 " << true << PairSetting{17, 110, 2};
        // The limits themselves are accepted: 300 cm, 180° and pattern 4.
        QTest::newRow("edges") << "300,180,4" << true << PairSetting{300, 180, 4};
        // Too few or too many numbers, any value out of range, a sign, a fraction, an empty part
        // or letters each reject the whole text.
        QTest::newRow("two numbers") << "65,0" << false << PairSetting{};
        QTest::newRow("four numbers") << "65,0,0,1" << false << PairSetting{};
        QTest::newRow("spacing past 300") << "301,0,0" << false << PairSetting{};
        QTest::newRow("angle past 180") << "65,181,0" << false << PairSetting{};
        QTest::newRow("pattern 5") << "65,0,5" << false << PairSetting{};
        QTest::newRow("negative") << "-1,0,0" << false << PairSetting{};
        QTest::newRow("fraction") << "65.5,0,0" << false << PairSetting{};
        QTest::newRow("empty part") << "65,,0" << false << PairSetting{};
        QTest::newRow("letters") << "ab,0,0" << false << PairSetting{};
    }
    // readPairTriple returns an optional. The fields are compared only when the text was read.
    void pairTriples()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QFETCH(PairSetting, pair);
        const std::string utf8 = text.toStdString();
        const auto got = readPairTriple(utf8);
        QCOMPARE(got.has_value(), read);
        if (read) {
            QCOMPARE(got->spacingCm, pair.spacingCm);
            QCOMPARE(got->axisAngleDeg, pair.axisAngleDeg);
            QCOMPARE(got->pattern, pair.pattern);
        }
    }
};

// Every check compares strings or numbers, so the test runs on QCoreApplication without widgets.
QTEST_GUILESS_MAIN(TstWording)
#include "tst_wording.moc"
