// Qt's own texts in German: the value fields' context menu and the shortcut texts of the menus,
// and English without the translation file, with the program still working.
#include "windowtest.h"

#include "desktop/fenster1.h"
#include "desktop/menubar1.h"
#include "desktop/qttranslation.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class TestTranslation : public WindowTest
{
    Q_OBJECT

    // The texts of the context menu the field opens on a right click, then closes it.
    static QStringList contextMenuOf(QLineEdit* field)
    {
        field->setFocus(Qt::MouseFocusReason);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), field->mapToGlobal(QPoint(20, 10)));
        QApplication::sendEvent(field, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return {QStringLiteral("(no menu)")};
        }
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        menu->close();
        return texts;
    }

    static QString closeShortcutText()
    {
        return MenuBar1::shared()
            ->item(QStringLiteral("AblageSchließen"))
            ->shortcut()
            .toString(QKeySequence::NativeText);
    }

private slots:
    void cleanup()
    {
        // Each test starts without a translation.
        qDeleteAll(qApp->findChildren<QTranslator*>());
        WindowTest::cleanup();
    }

    void withoutTheFileQtStaysEnglish()
    {
        QTemporaryDir empty;
        QVERIFY(!loadQtGerman(*qApp, empty.path()));
        QCOMPARE(closeShortcutText(), QStringLiteral("Ctrl+W"));
        QCOMPARE(contextMenuOf(window->EditField1()).first(), QStringLiteral("&Undo\tCtrl+Z"));
        // The program goes on as ever.
        window->EditField1()->selectAll();
        QTest::keyClicks(window->EditField1(), "80");
        QTest::keyClick(window->EditField1(), Qt::Key_Return);
        QCOMPARE(window->Slider1()->value(), 80);
    }

    // Cut, copy, paste and select all show no shortcut in the fields' menu: the menu bar's items own
    // those keys, and Qt leaves out a shortcut that another action already has.
    void fieldMenuAndShortcutsAreGerman()
    {
        QVERIFY(loadQtGerman(*qApp));
        // Redo is Ctrl+Shift+Z on X11 and Ctrl+Y on the offscreen platform the tests run on.
        const QString redo = QKeySequence(QKeySequence::Redo).toString(QKeySequence::NativeText);
        QVERIFY2(redo == QStringLiteral("Strg+Y") || redo == QStringLiteral("Strg+Umschalt+Z"), qPrintable(redo));
        const QStringList german = {
            QStringLiteral("&Rückgängig\tStrg+Z"),
            QStringLiteral("Wieder&herstellen\t") + redo,
            QStringLiteral("-"),
            QStringLiteral("&Ausschneiden"),
            QStringLiteral("&Kopieren"),
            QStringLiteral("Einf&ügen"),
            QStringLiteral("Löschen"),
            QStringLiteral("-"),
            QStringLiteral("Alles auswählen"),
        };
        QCOMPARE(contextMenuOf(window->EditField1()), german);
        QCOMPARE(contextMenuOf(window->EditField2()), german);
        QCOMPARE(closeShortcutText(), QStringLiteral("Strg+W"));
        // The shortcut itself is unchanged: Ctrl+W still closes.
        QCOMPARE(MenuBar1::shared()->item(QStringLiteral("AblageSchließen"))->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_W));
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
