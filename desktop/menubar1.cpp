#include "menubar1.h"

#include "menuhandlers.h"

#include "planning/presets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <vector>

namespace {

struct Item {
    const char* name;
    const char* caption; // "-" for a separator
    const char* shortcut;
    QAction::MenuRole role;
};

// Cut, copy, paste and select-all act on the focused text through the widgets' own editing.
template <typename Editor>
void edit(Editor* editor, const QString& name)
{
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
    menu->menuAction()->setObjectName(QString::fromUtf8(titleName));
    for (const Item& row : items) {
        QAction* action = nullptr;
        if (QString::fromUtf8(row.caption) == "-") {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(QString::fromUtf8(row.caption));
            action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
            const QString name = QString::fromUtf8(row.name);
            if (name.startsWith("Edit")) {
                QObject::connect(action, &QAction::triggered, action, [name] { editFocusedText(name); });
            } else {
                QObject::connect(action, &QAction::triggered, action, [name] { routeMenuCommand(name); });
            }
        }
        action->setObjectName(QString::fromUtf8(row.name));
        action->setMenuRole(row.role);
        action->setEnabled(true);
    }
}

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
}

QAction* MenuBar1::item(const QString& name) const
{
    return findChild<QAction*>(name);
}

void MenuBar1::Untitled2()
{
    buildMenu(this, "AblageMenu", QStringLiteral("Ablage"),
              {
                  {"AblageSchließen", "Schließen", "Ctrl+W", QAction::NoRole},
                  {"UntitledSeparator", "-", "", QAction::NoRole},
                  {"AblageBeenden", "Beenden", "Ctrl+Q", QAction::QuitRole},
                  {"UntitledSeparator0", "-", "", QAction::NoRole},
                  {"AblageUeber", "Über Tondora", "Ctrl+I", QAction::AboutRole},
              });
}

void MenuBar1::Untitled3()
{
    std::vector<Item> items = {
        {"EditCut", "&Ausschneiden", "Ctrl+X", QAction::NoRole},
        {"EditCopy", "&Kopieren", "Ctrl+C", QAction::NoRole},
        {"EditPaste", "&Einfügen", "Ctrl+V", QAction::NoRole},
        {"EditSelectAll", "&Alles auswählen", "Ctrl+A", QAction::NoRole},
        {"UntitledSeparator1", "-", "", QAction::NoRole},
    };
    for (const planning::Preset& preset : planning::kPresets) {
        items.push_back({preset.itemName, preset.caption, preset.shortcut, QAction::NoRole});
    }
    buildMenu(this, "EditMenu", QStringLiteral("&Bearbeiten"), items);
}

void MenuBar1::HoerprobeMenu()
{
    buildMenu(this, "HoerprobeMenu", QStringLiteral("&Hörprobe"),
              {
                  {"HoerprobeLautsprecher", "Über &Lautsprecher anhören", "", QAction::NoRole},
                  {"HoerprobeKopfhoerer", "Über &Kopfhörer anhören", "", QAction::NoRole},
                  {"HoerprobeAnhalten", "&Anhalten", "", QAction::NoRole},
                  {"UntitledSeparator2", "-", "", QAction::NoRole},
                  {"HoerprobeSpeichern", "Als Audiodatei &speichern …", "", QAction::NoRole},
              });
}
