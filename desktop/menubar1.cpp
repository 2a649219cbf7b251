/*
 * Builds the shared menu bar from tables of rows, one builder method per menu. Each row becomes an
 * action whose object name is the row's name, so item() can find it by that name. Rows whose name
 * starts with "Edit" act directly on the focused text widget; every other row is sent by name
 * through routeMenuCommand. Captions go through MenuBar1::tr unless a row marks them as already in
 * the program's language, as the preset rows do. shared() creates the bar on first use and again
 * only after it has been destroyed.
 */
#include "menubar1.h"

#include "menuhandlers.h"

#include "desktop/uilanguage.h"
#include "planning/presets.h"
#include "planning/wording.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <vector>

namespace {

// One row of a menu table; an empty shortcut gives no shortcut, and QuitRole or AboutRole let Qt
// move the item into the platform's application menu.
struct Item {
    const char* name;
    const char* caption; // "-" for a separator
    const char* shortcut;
    QAction::MenuRole role;
    // Defaults to true so the literal tables need no fifth field; preset rows pass false because
    // their captions are not MenuBar1 source texts.
    bool translated = true; // the caption is one of this menu bar's texts, not one from planning
};

// Cut, copy, paste and select-all act on the focused text through the widgets' own editing.
template <typename Editor>
void edit(Editor* editor, const QString& name)
{
    // A name matching none of the four leaves the editor untouched.
    if (name == "EditCut") {
        editor->cut();
    } else if (name == "EditCopy") {
        editor->copy();
    } else if (name == "EditPaste") {
        editor->paste();
    } else if (name == "EditSelectAll") {
        editor->selectAll();
    }
}

// Only line edits, plain-text edits and rich-text edits take the command; with the focus elsewhere
// or nowhere, it is dropped silently.
void editFocusedText(const QString& name)
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        edit(line, name);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        edit(plain, name);
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        edit(rich, name);
    }
}

void buildMenu(QMenuBar* bar, const char* titleName, const QString& title, const std::vector<Item>& items)
{
    QMenu* menu = bar->addMenu(title);
    // The menu's own action gets titleName, so the whole menu can be looked up by name like its
    // items.
    menu->menuAction()->setObjectName(QString::fromUtf8(titleName));
    for (const Item& row : items) {
        QAction* action = nullptr;
        // A "-" caption makes a separator: no shortcut and no connection, yet it is still named
        // and given its role below, so the tables give each separator a name of its own.
        if (QString::fromUtf8(row.caption) == "-") {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(row.translated ? MenuBar1::tr(row.caption) : QString::fromUtf8(row.caption));
            action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
            const QString name = QString::fromUtf8(row.name);
            if (name.startsWith("Edit")) {
                // The action is the connection's context object, so the connection goes when the
                // action is destroyed; the name is captured by value.
                QObject::connect(action, &QAction::triggered, action, [name] { editFocusedText(name); });
            } else {
                QObject::connect(action, &QAction::triggered, action, [name] { routeMenuCommand(name); });
            }
        }
        action->setObjectName(QString::fromUtf8(row.name));
        action->setMenuRole(row.role);
        // Every item, separators included, starts enabled; enabling by state is left to the
        // windows.
        action->setEnabled(true);
    }
}

// A QPointer, so a destroyed bar reads as null and shared() builds a new one instead of returning
// a dangling pointer.
QPointer<MenuBar1>& sharedBar()
{
    static QPointer<MenuBar1> bar;
    return bar;
}

} // namespace

MenuBar1* MenuBar1::shared()
{
    if (sharedBar().isNull()) {
        sharedBar() = new MenuBar1;
    }
    return sharedBar().data();
}

MenuBar1::MenuBar1()
{
    Untitled2();
    Untitled3();
    HoerprobeMenu();
    VergleichMenu();
}

QAction* MenuBar1::item(const QString& name) const
{
    // Searches all descendants by object name, so it finds items, separators and menu-title
    // actions alike; nullptr when none matches.
    return findChild<QAction*>(name);
}

void MenuBar1::Untitled2()
{
    buildMenu(this, "AblageMenu", tr("Ablage"),
              {
                  {"AblageSchließen", QT_TR_NOOP("Schließen"), "Ctrl+W", QAction::NoRole},
                  {"UntitledSeparator", "-", "", QAction::NoRole},
                  {"AblageBeenden", QT_TR_NOOP("Beenden"), "Ctrl+Q", QAction::QuitRole},
                  {"UntitledSeparator0", "-", "", QAction::NoRole},
                  {"AblageUeber", QT_TR_NOOP("Über Tondora"), "Ctrl+I", QAction::AboutRole},
              });
}

void MenuBar1::Untitled3()
{
    std::vector<Item> items = {
        {"EditCut", QT_TR_NOOP("&Ausschneiden"), "Ctrl+X", QAction::NoRole},
        {"EditCopy", QT_TR_NOOP("&Kopieren"), "Ctrl+C", QAction::NoRole},
        {"EditPaste", QT_TR_NOOP("&Einfügen"), "Ctrl+V", QAction::NoRole},
        {"EditSelectAll", QT_TR_NOOP("&Alles auswählen"), "Ctrl+A", QAction::NoRole},
        {"UntitledSeparator1", "-", "", QAction::NoRole},
    };
    // The presets' names are the field's own words, from planning in the program's language.
    for (size_t i = 0; i < planning::kPresets.size(); ++i) {
        // Each row keeps only a const char* to the caption, so the text behind
        // presetCaption(...).data() must be NUL-terminated and outlive buildMenu.
        const planning::Preset& preset = planning::kPresets[i];
        items.push_back({preset.itemName, planning::presetCaption(static_cast<int>(i), ui::language()).data(),
                         preset.shortcut, QAction::NoRole, false});
    }
    buildMenu(this, "EditMenu", tr("&Bearbeiten"), items);
}

void MenuBar1::HoerprobeMenu()
{
    // None of these items has a shortcut; each routes by name.
    buildMenu(this, "HoerprobeMenu", tr("&Hörprobe"),
              {
                  {"HoerprobeLautsprecher", QT_TR_NOOP("Über &Lautsprecher anhören"), "", QAction::NoRole},
                  {"HoerprobeKopfhoerer", QT_TR_NOOP("Über &Kopfhörer anhören"), "", QAction::NoRole},
                  {"HoerprobeAnhalten", QT_TR_NOOP("&Anhalten"), "", QAction::NoRole},
                  {"UntitledSeparator2", "-", "", QAction::NoRole},
                  {"HoerprobeSpeichern", QT_TR_NOOP("Als Audiodatei &speichern …"), "", QAction::NoRole},
                  {"HoerprobeEigeneAufnahmen", QT_TR_NOOP("&Eigene Aufnahmen …"), "", QAction::NoRole},
                  {"UntitledSeparator3", "-", "", QAction::NoRole},
                  {"HoerprobeUeber", QT_TR_NOOP("&Über die Hörprobe …"), "", QAction::NoRole},
              });
}

void MenuBar1::VergleichMenu()
{
    // The words are planning's (tests tie the translation to them). Swapping and ending need a kept
    // pair: the window enables them while it has one.
    buildMenu(this, "VergleichMenu", tr("&Vergleich"),
              {
                  {"VergleichMerken", QT_TR_NOOP("Als Vergleich &merken"), "Ctrl+M", QAction::NoRole},
                  {"VergleichTauschen", QT_TR_NOOP("A und B &tauschen"), "Ctrl+T", QAction::NoRole},
                  {"VergleichBeenden", QT_TR_NOOP("Vergleich &beenden"), "", QAction::NoRole},
              });
}
