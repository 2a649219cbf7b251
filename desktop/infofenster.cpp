#include "infofenster.h"

#include "desktop/menubar1.h"
#include "desktop/scene/bundlepictures.h"
#include "desktop/widgets/canvas.h"
#include "desktop/widgets/controlstyle.h"
#include "desktop/windowregistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

InfoFenster::InfoFenster()
{
    windows::add(this);
    Layout();
    CreateControls();
    AddMenuHandlers();
}

InfoFenster::~InfoFenster()
{
    windows::forget(this);
}

QString InfoFenster::infoText()
{
    return tr("Info zu Tondora\n\n"
              "Diese Programm hilft bei der Visualisierung des SRA - stereo recording angle (Aufnahmewinkels) einer "
              "Stereokonfiguration. Stellen Sie den Winkel und den ab Abstand ein (in den Textfeldern können "
              "alternativ "
              "auch Werte eingegeben werden), der Aufnahme-bereich in dem die Instrumente zwischen der "
              "Laut-sprecherbasis "
              "lokalisiert werden können wird dann grau angezeigt. Zusätzlich wird der RA75 (recording angle 75 %) in "
              "Rot "
              "gezeigt.\n\n"
              "Die Berechnungen basieren auf Näherungen nach Sengpiel (die einfache Berechnung). Sie sind nur bis "
              "180° "
              "ausgelegt und sind nicht so genau wie auf https://de.wikipedia.org/wiki/Stereofonie. Die Werte werden "
              "in "
              "einer Näherungsschleife berechnet, und erscheinen deshalb ggf. zeitverzögert. Wenn das zu hakelig ist, "
              "kann "
              "hier das live-update auch ausgeschaltet werden.");
}

void InfoFenster::Layout()
{
    setWindowTitle(QString());
    // No title on screen, but a screen reader names the window when it comes to the front.
    setAccessibleName(tr("Info zu Tondora"));
    // A dialog, so that it can belong to the main window (see showEvent).
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(405, 370);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose); // a close through the close box ends the window
}

void InfoFenster::CreateControls()
{
    canvas1_ = new Canvas(this);
    canvas1_->setGeometry(77, 267, 210, 99);
    canvas1_->setBackdrop(pictures::Velmorlogo());

    staticText2_ = new QLabel(this);
    staticText2_->setGeometry(20, 323, 191, 41);
    staticText2_->setFont(textSize12());
    staticText2_->setWordWrap(true);
    staticText2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    staticText2_->setAutoFillBackground(true);
    staticText2_->setTextInteractionFlags(Qt::NoTextInteraction);
    staticText2_->setText(QStringLiteral("© 2026 Velmor Audio\nhttps://velmor.example"));

    editField1_ = new QPlainTextEdit(this);
    editField1_->setGeometry(2, 2, 401, 260);
    editField1_->setFont(textSize12());
    editField1_->setReadOnly(true);
    editField1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editField1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editField1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = editField1_->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    editField1_->setPalette(palette);
    editField1_->setPlainText(infoText());
    // The text can only be read and selected: a blinking text cursor would suggest it can be edited.
    editField1_->setCursorWidth(0);
    focusedText_ = palette;
    showSelection(false);
    editField1_->installEventFilter(this);

    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setGeometry(309, 323, 80, 20);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &InfoFenster::OKButton_Action);

    checkBox1_ = new QCheckBox(tr("live drag"), this);
    checkBox1_->setGeometry(309, 274, 89, 25);
    checkBox1_->setChecked(true);
    fitCaption(checkBox1_);

    describe(canvas1_, tr("Logo von Velmor"), QString());
    describe(staticText2_, tr("Rechtehinweis"), QString());
    describe(editField1_, tr("Info-Text"), tr("Erklärung des Programms"));
    describe(okButton_, tr("OK"), tr("Schließt das Info-Fenster"));
    describe(checkBox1_, tr("live drag"), tr("Aufnahmewinkel schon während des Ziehens der Mikrofone neu berechnen"));

    QWidget::setTabOrder(editField1_, canvas1_);
    QWidget::setTabOrder(okButton_, checkBox1_);
}

// A caption longer than the German one (the English "Update while dragging") breaks at a blank into
// two lines, and the box takes the free room between the logo and the window's edge for them.
void InfoFenster::fitCaption(QCheckBox* box)
{
    const QString caption = box->text();
    const int indicator =
        std::max(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box), box->iconSize().width()) + 8;
    if (box->fontMetrics().horizontalAdvance(caption) <= box->width() - indicator) {
        return;
    }
    const int right = box->geometry().right();
    const int left = canvas1_->geometry().right() + 4;
    const int lines = 2 * box->fontMetrics().lineSpacing() + 4;
    box->setGeometry(left, box->y() + box->height() / 2 - lines / 2, right - left + 1, lines);
    // Break at the last blank that leaves a first line fitting the box.
    QString wrapped = caption;
    for (qsizetype blank = caption.lastIndexOf(u' '); blank > 0; blank = caption.lastIndexOf(u' ', blank - 1)) {
        if (box->fontMetrics().horizontalAdvance(caption.left(blank)) <= box->width() - indicator) {
            wrapped[blank] = u'\n';
            break;
        }
    }
    box->setText(wrapped);
}

void InfoFenster::AddMenuHandlers()
{
    bindMenuHandler(QStringLiteral("AblageSchließen"), [this] { return _AblageSchließen_Action(); });

    // The main window's commands stay reachable while this window is in front; "Schließen" is its own.
    MenuBar1* bar = MenuBar1::shared();
    for (QAction* action : bar->findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty() && action->objectName() != QStringLiteral("AblageSchließen")) {
            addAction(action);
        }
    }
    auto* close = new QAction(this);
    close->setObjectName(QStringLiteral("AblageSchließen"));
    close->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    connect(close, &QAction::triggered, this, [] { routeMenuCommand(QStringLiteral("AblageSchließen")); });
    addAction(close);
}

void InfoFenster::OKButton_Action()
{
    windows::instance<InfoFenster>()->hide();
}

bool InfoFenster::_AblageSchließen_Action()
{
    hide();
    return false;
}

void InfoFenster::Event_Close()
{
    hide();
}

bool InfoFenster::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editField1_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        showSelection(event->type() == QEvent::FocusIn);
    }
    return QDialog::eventFilter(watched, event);
}

// The selection shows only while the text area has the focus, as in the other text fields.
void InfoFenster::showSelection(bool shown)
{
    QPalette palette = focusedText_;
    if (!shown) {
        palette.setColor(QPalette::Highlight, focusedText_.color(QPalette::Base));
        palette.setColor(QPalette::HighlightedText, focusedText_.color(QPalette::Text));
    }
    editField1_->setPalette(palette);
}

void InfoFenster::keyPressEvent(QKeyEvent* event)
{
    // OK is no cancel button: Escape would end the window and with it the user's "live drag" choice.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InfoFenster::showEvent(QShowEvent* event)
{
    // It belongs to the main window: the window manager keeps it with that window and gives it no
    // entry of its own in a task bar or window list.
    QWidget* main = windows::find("Fenster1");
    if (main != nullptr && main->windowHandle() != nullptr && windowHandle() != nullptr) {
        windowHandle()->setTransientParent(main->windowHandle());
    }
    clearTitleOnScreen();
    QDialog::showEvent(event);
}

// The window has no title text. Qt's X11 plugin puts the application's name in for an empty title,
// and a window list would show two windows of the same name; the name on screen is emptied again.
void InfoFenster::clearTitleOnScreen()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QStringLiteral("xcb") || connection == nullptr ||
        windowHandle() == nullptr) {
        return;
    }
    const auto atom = [connection](const char* name) {
        const xcb_intern_atom_cookie_t cookie =
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return found;
    };
    const auto window = static_cast<xcb_window_t>(winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, 0, "");
    xcb_flush(connection);
}

void InfoFenster::closeEvent(QCloseEvent* event)
{
    Event_Close();
    windows::forget(this);
    event->accept();
}
