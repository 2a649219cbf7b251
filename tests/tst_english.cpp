// The program for a user whose desktop asks for English: the language the desktop's list gives,
// every text on the screen, in the menus and for a screen reader in English with no German word but
// the product's own names, no line of text cut, a value typed with the English prefix, and the orchestra
// with its sections named in English.
//
// Run with LANGUAGE=en (CTest sets it). Started with "--language" it prints the language the
// environment gives and ends, for the table of environments.
#include "windowtest.h"

#include "desktop/infofenster.h"
#include "desktop/menubar1.h"
#include "desktop/menuhandlers.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/takesdialog.h"
#include "desktop/uilanguage.h"
#include "desktop/widgets/canvas.h"
#include "desktop/windowregistry.h"
#include "guitest.h"
#include "planning/listening.h"
#include "planning/wording.h"
#include "shared/systemlanguage.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

// Words of the German program; none may be seen or heard in the English one.
QStringList germanWords()
{
    QFile file(QStringLiteral(SAW_GERMAN_WORDS));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", SAW_GERMAN_WORDS);
    }
    QStringList words;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith('#')) {
            words << line.trimmed();
        }
    }
    return words;
}

// The product's and the makers' names, and the address the info text gives, may stay as they are.
QString withoutProperNames(QString text)
{
    for (const char* name : {"Stereo Aufnahmewinkel", "https://de.wikipedia.org/wiki/Stereofonie"}) {
        text.remove(QString::fromUtf8(name));
    }
    return text;
}

// The German words and letters found in a text.
QStringList germanIn(const QString& text)
{
    const QString checked = withoutProperNames(text);
    QStringList found;
    static const QStringList kGermanWords = germanWords();
    for (const QString& word : kGermanWords) {
        const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(word)));
        if (whole.match(checked).hasMatch()) {
            found << word;
        }
    }
    static const QRegularExpression letters(QStringLiteral("[äöüÄÖÜß]"));
    if (letters.match(checked).hasMatch()) {
        found << QStringLiteral("umlaut or ß");
    }
    return found;
}

// Every text a widget shows or gives a screen reader, with where it came from.
void collectTexts(QWidget* widget, QList<QPair<QString, QString>>& texts)
{
    const QString where =
        QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(' ') + widget->objectName();
    if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget)) {
        texts.append({where + QStringLiteral(" name"), a->text(QAccessible::Name)});
        texts.append({where + QStringLiteral(" description"), a->text(QAccessible::Description)});
        texts.append({where + QStringLiteral(" value"), a->text(QAccessible::Value)});
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        texts.append({where, label->text()});
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        texts.append({where, button->text()});
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        texts.append({where, line->text()});
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        texts.append({where, plain->toPlainText()});
    }
    texts.append({where + QStringLiteral(" title"), widget->windowTitle()});
    texts.append({where + QStringLiteral(" tip"), widget->toolTip()});
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        collectTexts(child, texts);
    }
}

void collectMenuTexts(QList<QPair<QString, QString>>& texts)
{
    for (QAction* title : MenuBar1::shared()->actions()) {
        texts.append({QStringLiteral("menu ") + title->objectName(), title->text()});
        if (QMenu* menu = title->menu()) {
            for (QAction* item : menu->actions()) {
                texts.append({QStringLiteral("item ") + item->objectName(), item->text()});
                texts.append({QStringLiteral("shortcut ") + item->objectName(),
                              item->shortcut().toString(QKeySequence::NativeText)});
            }
        }
    }
}

// Where a text runs past the box its widget gives it.
QStringList cutTexts(QWidget* top)
{
    QStringList cut;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        QString text;
        int room = w->contentsRect().width();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->wordWrap()) {
                continue;
            }
            text = label->text();
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            text = button->text();
            room -= 8; // the button's frame
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            text = box->text();
            room -= box->iconSize().width() + 8; // the box in front of the text
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            text = line->text();
            room -= 6; // the field's margins
        } else {
            continue;
        }
        // A caption may take more lines where its box is high enough for them.
        const QStringList lines = text.split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines) {
            widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
        }
        const int high = int(lines.size()) * w->fontMetrics().lineSpacing();
        if (!text.isEmpty() && (widest > room || high > w->contentsRect().height())) {
            cut << QStringLiteral("%1 \"%2\" (%3 × %4 px for %5 × %6 px)")
                       .arg(w->objectName(), text)
                       .arg(widest)
                       .arg(high)
                       .arg(room)
                       .arg(w->contentsRect().height());
        }
    }
    return cut;
}

QMessageBox* shownBox(const QString& name)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
            return qobject_cast<QMessageBox*>(w);
        }
    }
    return nullptr;
}

} // namespace

class TestEnglish : public WindowTest
{
    Q_OBJECT

    QStringList germanOnScreen(const QList<QWidget*>& tops) const
    {
        QList<QPair<QString, QString>> texts;
        for (QWidget* top : tops) {
            collectTexts(top, texts);
        }
        collectMenuTexts(texts);
        QStringList found;
        for (const auto& [where, text] : texts) {
            if (const QStringList german = germanIn(text); !german.isEmpty()) {
                found << QStringLiteral("%1: \"%2\" has %3").arg(where, text.left(80), german.join(", "));
            }
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(shared::systemLanguage(), planning::Language::English);
        QVERIFY(ui::setLanguage(shared::systemLanguage()));
        WindowTest::initTestCase();
    }

    // The language the desktop's list gives, each in a process of its own: English where English
    // comes before German, German otherwise, the C locale included.
    void languageOfTheEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("language");
        QTest::newRow("de_DE") << QStringList{"LANG=de_DE.UTF-8"} << "de";
        QTest::newRow("en_GB") << QStringList{"LANG=en_GB.UTF-8"} << "en";
        QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << "en";
        QTest::newRow("fr_FR") << QStringList{"LANG=fr_FR.UTF-8"} << "de";
        QTest::newRow("C") << QStringList{"LANG=C"} << "de";
        QTest::newRow("nothing set") << QStringList{} << "de";
        QTest::newRow("LANGUAGE=en:de") << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=en:de"} << "en";
        QTest::newRow("LANGUAGE=de:en") << QStringList{"LANG=en_GB.UTF-8", "LANGUAGE=de:en"} << "de";
        QTest::newRow("LANGUAGE=fr:en") << QStringList{"LANG=fr_FR.UTF-8", "LANGUAGE=fr:en"} << "en";
        QTest::newRow("LC_ALL over LANG") << QStringList{"LANG=de_DE.UTF-8", "LC_ALL=en_GB.UTF-8"} << "en";
        QTest::newRow("LC_MESSAGES over LANG") << QStringList{"LANG=de_DE.UTF-8", "LC_MESSAGES=en_GB.UTF-8"} << "en";
    }

    void languageOfTheEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QString, language);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"}) {
            env.remove(QString::fromLatin1(name));
        }
        for (const QString& setting : environment) {
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        }
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--language")});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), language);
    }

    // The main window and the info window in English, for every pattern and with a preset chosen:
    // no German word but the product's name, on the screen, in the menus or for a screen reader.
    void noGermanWord()
    {
        QStringList found;
        for (int pattern = 0; pattern < 5; ++pattern) {
            window->Slider3()->setValue(pattern);
            QCoreApplication::processEvents();
            found << germanOnScreen({window.get()});
        }
        // 75 % never reached, and a preset's name over the scene.
        window->Slider1()->setValue(0);
        window->Slider3()->setValue(1);
        QCoreApplication::processEvents();
        QVERIFY(window->Slider1()->accessibleDescription().contains("75 % is not reached"));
        QVERIFY(MenuBar1::shared()->item("BearbeitenAB35")->isEnabled());
        MenuBar1::shared()->item("BearbeitenAB35")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(window->StaticText2()->text(), QString("AB 35 cm"));
        found << germanOnScreen({window.get()});

        InfoFenster* info = windows::instance<InfoFenster>();
        info->show();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        found << germanOnScreen({info});
        found.removeDuplicates();
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));

        // What a reader is told is English too, and the menus carry the English words.
        QCOMPARE(MenuBar1::shared()->item("AblageBeenden")->text(), QString("Quit"));
        QCOMPARE(MenuBar1::shared()->item("HoerprobeSpeichern")->text(), QString::fromUtf8("Save as &Audio File…"));
        QCOMPARE(window->EditField1()->accessibleName(), QString("Spacing in cm"));
        QVERIFY(window->Canvas1()->accessibleDescription().startsWith("Recording angle 100 %: "));
        QCOMPARE(info->accessibleName(), QString("About Tondora"));
    }

    // Qt's own texts stay Qt's English ones: the field's context menu and the shortcuts' names.
    void qtsOwnTextsInEnglish()
    {
        QLineEdit* field = window->EditField1();
        field->setFocus(Qt::MouseFocusReason);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), field->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(field, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts << action->text();
        }
        menu->close();
        QVERIFY2(texts.contains("&Copy") && texts.contains("&Paste"), qPrintable(texts.join(" | ")));
        QCOMPARE(MenuBar1::shared()->item("AblageSchließen")->shortcut().toString(QKeySequence::NativeText),
                 QString("Ctrl+W"));
    }

    // Nothing runs past its box in English.
    void nothingCut()
    {
        QStringList cut;
        for (int pattern = 0; pattern < 5; ++pattern) {
            window->Slider3()->setValue(pattern);
            QCoreApplication::processEvents();
            cut << cutTexts(window.get());
        }
        InfoFenster* info = windows::instance<InfoFenster>();
        info->show();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        cut << cutTexts(info);
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // The program's messages in English where they appear: without a sound server (the test's
    // environment names none that exists) the window says so in English; the audio example's about
    // window says what it is and credits the dummy head's makers in English, in view; and the English
    // info text is whole in its box, as the German one is.
    void messagesInEnglish()
    {
        QVERIFY(qEnvironmentVariable("PULSE_SERVER").contains("no-such-server"));
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeLautsprecher")));
        QMessageBox* failed = shownBox(QStringLiteral("HoerprobeMeldung"));
        QVERIFY(failed != nullptr);
        QCOMPARE(failed->text(), QStringLiteral("No audio output found. Playback needs a sound server (PulseAudio or "
                                                "PipeWire); everything else still works."));
        QCOMPARE(failed->windowTitle(), QStringLiteral("Audio Example"));
        failed->close();

        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeUeber")));
        QMessageBox* about = shownBox(QStringLiteral("HoerprobeInfo"));
        QVERIFY(about != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->windowTitle(), QStringLiteral("About the Audio Example"));
        const QString credit = QString::fromUtf8(planning::listening::headResponsesCredit(planning::Language::English));
        QLabel* shown = nullptr;
        for (QLabel* label : about->findChildren<QLabel*>()) {
            shown = label->text().endsWith(credit) ? label : shown;
        }
        QVERIFY2(shown != nullptr, qPrintable(about->text()));
        QVERIFY(shown->text().startsWith(QStringLiteral("The audio example plays a row of sources")));
        QVERIFY(lastCharacterShown(shown));
        const QStringList german = germanOnScreen({about});
        QVERIFY2(german.isEmpty(), qPrintable(german.join('\n')));
        about->close();

        InfoFenster* info = windows::instance<InfoFenster>();
        info->show();
        QVERIFY(QTest::qWaitForWindowExposed(info));
        QVERIFY(info->EditField1()->toPlainText().contains(
            QStringLiteral("The 75 % stereo recording angle (SRA 75 %) is shown in red.")));
        QVERIFY(lastCharacterShown(info->EditField1()));
        // One name for the switch: in the text, on the box and for a screen reader.
        QVERIFY(info->EditField1()->toPlainText().contains(QString::fromUtf8("“Update while dragging”")));
        QCOMPARE(info->CheckBox1()->text().simplified(), QStringLiteral("Update while dragging"));
        QCOMPARE(info->CheckBox1()->accessibleName(), QStringLiteral("Update while dragging"));
        info->hide();
    }

    // The own takes' dialog in English, its refusals in planning's English words.
    void ownTakesInEnglish()
    {
        QVERIFY(routeMenuCommand(QStringLiteral("HoerprobeEigeneAufnahmen")));
        auto* dialog = window->findChild<TakesDialog*>();
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Own Recordings"));
        QTemporaryDir dir;
        QFile notes(dir.filePath("notes.wav"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("a shopping list");
        notes.close();
        dialog->addTakes({notes.fileName()});
        QCOMPARE(dialog->message(), QStringLiteral("'%1' is not a sound file that can be read (WAV, FLAC, Ogg Vorbis, "
                                                   "AIFF, ...)")
                                        .arg(notes.fileName()));
        const QStringList german = germanOnScreen({dialog});
        QVERIFY2(german.isEmpty(), qPrintable(german.join('\n')));
        dialog->close();
    }

    // A value typed into the English field is read with the English prefix, and written back with it.
    void typedWithTheEnglishPrefix()
    {
        QLineEdit* field = window->EditField1();
        field->setFocus();
        field->selectAll();
        typeText(field, QStringLiteral("Spacing: 42 cm"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(window->Slider1()->value(), 42);
        QCOMPARE(field->text(), QString("Spacing: 42 cm"));
        window->EditField2()->setFocus();
        window->EditField2()->selectAll();
        typeText(window->EditField2(), QStringLiteral("Angle: 250"));
        QTest::keyClick(window->EditField2(), Qt::Key_Return);
        QCOMPARE(window->Slider2()->value(), 180);
        QCOMPARE(window->EditField2()->text(), QString::fromUtf8("Angle: 180°"));
    }

    // The scene shows the orchestra whose sections are named in English where the two pictures differ.
    void englishOrchestra()
    {
        const QImage* english = pictures::OrchesterEnglish();
        const QImage* german = pictures::Orchester();
        QVERIFY(english != nullptr && german != nullptr);
        const QImage shown = window->Canvas1()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage en = english->convertToFormat(QImage::Format_RGB32);
        const QImage de = german->convertToFormat(QImage::Format_RGB32);
        QCOMPARE(en.size(), de.size());
        int likeEnglish = 0;
        int likeGerman = 0;
        for (int y = 0; y < en.height() && y < shown.height(); ++y) {
            for (int x = 0; x < en.width() && x < shown.width(); ++x) {
                if (en.pixel(x, y) == de.pixel(x, y)) {
                    continue;
                }
                // The scene keeps 16 bits of each colour: compare the high bits.
                const auto near = [](QRgb a, QRgb b) {
                    return qAbs(qRed(a) - qRed(b)) < 9 && qAbs(qGreen(a) - qGreen(b)) < 5 &&
                           qAbs(qBlue(a) - qBlue(b)) < 9;
                };
                likeEnglish += near(shown.pixel(x, y), en.pixel(x, y)) ? 1 : 0;
                likeGerman += near(shown.pixel(x, y), de.pixel(x, y)) ? 1 : 0;
            }
        }
        QVERIFY2(
            likeEnglish > 1000 && likeGerman < likeEnglish / 10,
            qPrintable(
                QStringLiteral("%1 pixels as the English picture, %2 as the German").arg(likeEnglish).arg(likeGerman)));
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--language") == 0) {
        // A locale the machine does not have would leave the C locale and prove nothing.
        if (std::setlocale(LC_ALL, "") == nullptr) {
            std::puts("locale missing");
            return 1;
        }
        QCoreApplication app(argc, argv);
        std::puts(planning::languageCode(shared::systemLanguage()).data());
        return 0;
    }
    QApplication app(argc, argv);
    TestEnglish test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_english.moc"
