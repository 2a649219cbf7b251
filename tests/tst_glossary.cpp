// One term for each thing: every front end says the glossary's word for it, in German and in English.
// Each row names a front end, the place in it and the term it must say there, read from the front
// end itself: the program through its translation file (the German source and its English), the
// field words it takes from planning, the charts' words, sra-table's help, the manual pages, the
// desktop entry and the metainfo. The term is planning::term's, so a term changed in the glossary and
// not in a front end fails here. Then the names the review found in place of the terms, which no
// English text of ours may use any more.
#include "cli/chartwords.h"
#include "cli/options.h"
#include "planning/compare.h"
#include "planning/glossary.h"
#include "planning/wording.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using planning::Language;
using planning::Term;

namespace {

QString fileText(const QString& relative)
{
    QFile file(QStringLiteral(SAW_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(relative));
    }
    return QString::fromUtf8(file.readAll());
}

// The program's texts: each German source with its English translation, menu mnemonics removed.
QMap<QString, QString> translations()
{
    QMap<QString, QString> english;
    QXmlStreamReader xml(fileText(QStringLiteral("translations/stereo-aufnahmewinkel_en.ts")));
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            english.insert(QString(source).remove(QLatin1Char('&')), xml.readElementText().remove(QLatin1Char('&')));
        }
    }
    if (xml.hasError()) {
        qFatal("the translation file does not read: %s", qPrintable(xml.errorString()));
    }
    return english;
}

// The program's German source text whose start is given, and its English.
QPair<QString, QString> programText(const QString& start)
{
    static const QMap<QString, QString> all = translations();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it.key() == start || (start.endsWith(QStringLiteral("…")) && it.key().startsWith(start.chopped(1)))) {
            return {it.key(), it.value()};
        }
    }
    return {};
}

// One line of a desktop entry, "Comment[de]=…", without its key.
QString entryLine(const QString& key)
{
    const QString entry = fileText(QStringLiteral("packaging/de.tondora.StereoAufnahmewinkel.desktop"));
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    return line.match(entry).captured(1);
}

// The metainfo's texts of one language: summary, description and keywords.
QString metainfo(Language language)
{
    QXmlStreamReader xml(fileText(QStringLiteral("packaging/de.tondora.StereoAufnahmewinkel.metainfo.xml")));
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        const bool german = xml.attributes().value(QStringLiteral("xml:lang")) == QLatin1String("de");
        const QStringView name = xml.name();
        if ((name == QLatin1String("summary") || name == QLatin1String("p") || name == QLatin1String("keyword")) &&
            german == (language == Language::German)) {
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified() + QLatin1Char('\n');
        }
    }
    return text;
}

// A manual page as man prints its words: the escapes of a hyphen and of a degree sign undone.
QString manualPage(const QString& name)
{
    return fileText(QStringLiteral("packaging/man/") + name).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString chartWords(chart::Words words, Language language)
{
    return chart::wordsOf(words, language);
}

} // namespace

class TstGlossary : public QObject
{
    Q_OBJECT

    static void row(const char* frontEnd, const char* place, Term term, Language language, const QString& text)
    {
        QTest::addRow("%s, %s, %s (%s)", frontEnd, place, qPrintable(qs(planning::termKey(term))),
                      language == Language::English ? "en" : "de")
            << int(term) << int(language) << text;
    }

    // A row for each language, the German text and the English one.
    static void both(const char* frontEnd, const char* place, Term term, const QString& german, const QString& english)
    {
        row(frontEnd, place, term, Language::German, german);
        row(frontEnd, place, term, Language::English, english);
    }

    static void program(const char* place, const QString& source, std::initializer_list<Term> terms)
    {
        const auto [german, english] = programText(source);
        for (const Term term : terms) {
            both("program", place, term, german.isEmpty() ? QStringLiteral("(no such source: ") + source : german,
                 english);
        }
    }

private slots:
    void frontEndsSayTheTerm_data()
    {
        QTest::addColumn<int>("term");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("text");
        const Language de = Language::German;
        const Language en = Language::English;

        // The program, through the translation file, and the field words it takes from planning.
        program("axis angle slider", QStringLiteral("Achsenwinkel"), {Term::AxisAngle});
        program("axis angle field's hint", QStringLiteral("Achsenwinkel eingeben und mit der Eingabetaste übernehmen"),
                {Term::AxisAngle});
        program("scene's description", QStringLiteral("Aufnahmewinkel %1. Abstand %2 cm, Achsenwinkel %3 Grad."),
                {Term::RecordingAngle, Term::Spacing, Term::AxisAngle});
        program("scene's description with a kept pair",
                QStringLiteral("Aufnahmewinkel %1 B: Abstand %2 cm, Achsenwinkel %3 Grad."),
                {Term::RecordingAngle, Term::Spacing, Term::AxisAngle});
        program("spacing slider", QStringLiteral("Abstand"), {Term::Spacing});
        program("pattern slider", QStringLiteral("Richtcharakteristik: %1"), {Term::PolarPattern});
        program("preset label", QStringLiteral("Gewählte Anordnung"), {Term::Preset});
        program("listening menu", QStringLiteral("Hörprobe"), {Term::AudioExampleTitle});
        program("listening about item", QStringLiteral("Über die Hörprobe …"), {Term::AudioExampleTitle});
        program("save dialog", QStringLiteral("Hörprobe speichern"), {Term::AudioExampleTitle});
        program("file name", QStringLiteral("Hörprobe Lautsprecher.wav"), {Term::AudioExampleFile});
        program("file name", QStringLiteral("Hörprobe Kopfhörer.wav"), {Term::AudioExampleFile});
        program("save failure", QStringLiteral("Die Hörprobe konnte nicht gespeichert werden: %1"),
                {Term::AudioExample});
        program("about the listening", QStringLiteral("Die Hörprobe spielt …"), {Term::AudioExample});
        // The German info text is the program's own; its English says the terms.
        const auto [info, infoEn] = programText(QStringLiteral("Info zu Tondora\n\n…"));
        row("program", "info text", Term::RecordingAngle, de, info);
        for (const Term term : {Term::RecordingAngleFirst, Term::Sra75, Term::AxisAngle, Term::Spacing}) {
            row("program", "info text", term, en, infoEn);
        }
        for (const Language language : {de, en}) {
            row("program", "axis angle field's name", Term::AxisAngle, language,
                qs(planning::angleField(language).name));
            row("program", "axis angle field's hint", Term::AxisAngle, language,
                qs(planning::angleField(language).hint));
            row("program", "spacing field's name", Term::Spacing, language, qs(planning::spacingField(language).name));
        }

        // The charts.
        using W = chart::Words;
        for (const Language language : {de, en}) {
            const auto words = [language](W w) { return chartWords(w, language); };
            row("charts", "sheet title", Term::RecordingAngleLong, language, words(W::SheetTitle));
            for (const Term term : {Term::Sra100, Term::Sra75, Term::Spacing, Term::AxisAngle}) {
                row("charts", "pattern sheet's description", term, language, words(W::PatternSheetAbout));
            }
            row("charts", "full angle panel", Term::Sra100, language, words(W::FullAnglePanel));
            row("charts", "75 % panel", Term::Sra75, language, words(W::Angle75Panel));
            row("charts", "full angle lines", Term::NotReached, language, words(W::FullAngleLines));
            row("charts", "75 % lines", Term::Sra75, language, words(W::Angle75Lines));
            row("charts", "across", Term::Spacing, language, words(W::SpacingAxis));
            row("charts", "up", Term::AxisAngle, language, words(W::AxisAngleAxis));
            row("charts", "curve title", Term::Curve, language, words(W::CurveTitle));
            row("charts", "curve sheet's description", Term::Shift, language, words(W::CurveSheetAbout));
            row("charts", "curve sheet's description", Term::SourceAngle, language, words(W::CurveSheetAbout));
            row("charts", "curve's line", Term::Shift, language, words(W::CurveAbout));
            row("charts", "curve across", Term::SourceAngle, language, words(W::SourceAngleAxis));
            row("charts", "curve up", Term::ShiftShort, language, words(W::ShiftAxis));
            row("charts", "75 % not reached", Term::NotReached, language,
                qs(planning::chartAngle(planning::kNeverReached, language)));
            row("charts", "the angles", Term::RecordingAngle, language,
                qs(planning::chartAngles({planning::kNeverReached, 94}, language)));
        }
        row("charts", "curve up", Term::Shift, en, chartWords(W::ShiftAxis, en));

        // sra-table's help, which is English.
        const QString help = qs(cli::helpText());
        for (const Term term :
             {Term::RecordingAngleFirst, Term::Spacing, Term::AxisAngle, Term::PolarPattern, Term::Sra100, Term::Sra75,
              Term::Preset, Term::Curve, Term::SourceAngle, Term::Shift, Term::AudioExample}) {
            row("sra-table help", "options", term, en, help);
        }

        // The manual pages, English, naming the charts' German words where they tell them.
        const QString sraTable = manualPage(QStringLiteral("sra-table.1"));
        for (const Term term : {Term::RecordingAngleFirst, Term::Spacing, Term::AxisAngle, Term::PolarPattern,
                                Term::Sra100, Term::Sra75, Term::NotReached, Term::Preset, Term::Presets, Term::Curve,
                                Term::SourceAngle, Term::Shift, Term::AudioExample}) {
            row("sra-table(1)", "page", term, en, sraTable);
        }
        for (const Term term : {Term::AxisAngle, Term::Spacing, Term::Curve, Term::SourceAngle, Term::ShiftShort}) {
            row("sra-table(1)", "the charts' German words", term, de, sraTable);
        }
        const QString program = manualPage(QStringLiteral("stereo-aufnahmewinkel.1"));
        for (const Term term :
             {Term::RecordingAngleFirst, Term::Spacing, Term::AxisAngle, Term::PolarPattern, Term::Sra100, Term::Sra75,
              Term::Presets, Term::AudioExample, Term::AudioExampleTitle}) {
            row("stereo-aufnahmewinkel(1)", "page", term, en, program);
        }
        row("stereo-aufnahmewinkel(1)", "the menu's German name", Term::AudioExample, de, program);

        // The desktop entry and the metainfo.
        both("desktop entry", "comment", Term::RecordingAngle, entryLine(QStringLiteral("Comment[de]")),
             entryLine(QStringLiteral("Comment")));
        row("desktop entry", "comment", Term::RecordingAngleFirst, en, entryLine(QStringLiteral("Comment")));
        both("desktop entry", "keywords", Term::RecordingAngle, entryLine(QStringLiteral("Keywords[de]")),
             entryLine(QStringLiteral("Keywords")));
        for (const Term term : {Term::RecordingAngle, Term::Spacing, Term::AxisAngle, Term::PolarPattern, Term::Presets,
                                Term::AudioExample}) {
            both("metainfo", "summary and description", term, metainfo(de), metainfo(en));
        }
        row("metainfo", "description", Term::RecordingAngleFirst, en, metainfo(en));
    }

    void frontEndsSayTheTerm()
    {
        QFETCH(int, term);
        QFETCH(int, language);
        QFETCH(QString, text);
        const auto lang = Language(language);
        const QString wanted = qs(planning::term(Term(term), lang));
        // English terms are lower case and start a sentence or a title with a capital; German nouns keep
        // theirs.
        const Qt::CaseSensitivity cs = lang == Language::English ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // Lines broken in a manual page or the help read as one.
        const QString read = text.simplified();
        QVERIFY2(read.contains(wanted, cs), qPrintable(QStringLiteral("\"%1\" not in \"%2\"").arg(wanted, read)));
    }

    // The desktop entry's keywords name the recording angle and the main microphone in both languages.
    void keywords()
    {
        QVERIFY(entryLine(QStringLiteral("Keywords")).contains(QStringLiteral(";recording angle;main microphone;")));
        QVERIFY(entryLine(QStringLiteral("Keywords[de]")).contains(QStringLiteral(";Aufnahmewinkel;Hauptmikrofon;")));
    }

    // The names the review found in place of the terms, in English texts of ours: none is left.
    void noOtherName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        QString english;
        for (const QString& translated : translations()) {
            english += translated + QLatin1Char('\n');
        }
        for (int w = 0; w < int(chart::Words::Count); ++w) {
            english += chartWords(chart::Words(w), Language::English) + QLatin1Char('\n');
        }
        english += qs(cli::helpText());
        for (const char* other : {"listening sample", "Listen", "chosen technique", "polar diagram", "live update",
                                  "angle between the axes", "to take it", "Sum", "never", "Time part", "Level part",
                                  "no measurement", "sound output"}) {
            QTest::addRow("%s", other) << english << QString::fromUtf8(other);
        }
        const QString manuals = manualPage(QStringLiteral("sra-table.1")) +
                                manualPage(QStringLiteral("stereo-aufnahmewinkel.1")) +
                                fileText(QStringLiteral("README.md"));
        for (const char* other : {"German user interface", "Return", "technique"}) {
            QTest::addRow("manual pages and README: %s", other) << manuals << QString::fromUtf8(other);
        }
    }
    void noOtherName()
    {
        QFETCH(QString, text);
        QFETCH(QString, other);
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(other)));
        const QRegularExpressionMatch found = word.match(text);
        QVERIFY2(
            !found.hasMatch(),
            qPrintable(QStringLiteral("\"%1\" in \"…%2…\"").arg(other, text.mid(found.capturedStart() - 40, 100))));
    }

    // The program's "Eigene Aufnahmen …" item says planning's word for the listening choice of one's
    // own takes (the dialog's title is that word itself), the page's too, in both languages.
    void ownTakesAsPlanningSaysThem()
    {
        for (const QString& source : {QStringLiteral("Eigene Aufnahmen …")}) {
            const QMap<QString, QString> all = translations();
            QVERIFY2(all.contains(source), qPrintable(source));
            const QString& german = source;
            const QString english = all.value(source);
            const QString dots = source.endsWith(QStringLiteral("…")) ? QStringLiteral(" …") : QString();
            QCOMPARE(german, qs(planning::compareWord(planning::CompareWord::OwnTakes, Language::German)) + dots);
            QCOMPARE(english.toLower(),
                     qs(planning::compareWord(planning::CompareWord::OwnTakes, Language::English)).toLower() +
                         dots.trimmed());
        }
    }

    // An English menu item's ellipsis follows its last word without a blank; a German one after a blank.
    void ellipsisInMenus()
    {
        for (const auto& [source, translation] : translations().asKeyValueRange()) {
            if (!translation.endsWith(QStringLiteral("…"))) {
                continue;
            }
            QVERIFY2(!translation.endsWith(QStringLiteral(" …")), qPrintable(translation));
            QVERIFY2(source.endsWith(QStringLiteral(" …")), qPrintable(source));
        }
    }

    // The comparison's menu says planning's words for it, the ones the page's buttons say too: the
    // German source and its English translation alike.
    void comparisonMenuSaysPlanningsWords_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("word");
        QTest::newRow("menu") << QStringLiteral("Vergleich") << int(planning::CompareWord::Menu);
        QTest::newRow("keep") << QStringLiteral("Als Vergleich merken") << int(planning::CompareWord::Keep);
        QTest::newRow("swap") << QStringLiteral("A und B tauschen") << int(planning::CompareWord::SwapMenu);
        QTest::newRow("end") << QStringLiteral("Vergleich beenden") << int(planning::CompareWord::End);
    }
    void comparisonMenuSaysPlanningsWords()
    {
        QFETCH(QString, source);
        QFETCH(int, word);
        const auto what = planning::CompareWord(word);
        QVERIFY2(translations().contains(source), qPrintable(source));
        QCOMPARE(source, qs(planning::compareWord(what, Language::German)));
        QCOMPARE(translations().value(source), qs(planning::compareWord(what, Language::English)));
    }
};

QTEST_GUILESS_MAIN(TstGlossary)
#include "tst_glossary.moc"
