// Building the main window: settings, controls with their initial values, then their handlers.
#include "fenster1.h"

#include "desktop/hoerprobe.h"
#include "desktop/menubar1.h"
#include "desktop/uilanguage.h"
#include "desktop/widgets/controlstyle.h"
#include "desktop/widgets/fieldaccessible.h"
#include "desktop/widgets/spokennotice.h"
#include "desktop/windowregistry.h"
#include "planning/wording.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>

#include <limits>

namespace {

QSlider* makeSlider(QWidget* parent, QRect geometry, int maximum, int value, int pageStep)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setGeometry(geometry);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(pageStep);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setValue(value);
    return slider;
}

QLineEdit* makeField(QWidget* parent, QRect geometry, const QString& text)
{
    installFieldAccessibility();
    auto* field = new QLineEdit(parent);
    field->setGeometry(geometry);
    field->setFont(textSize12());
    field->setFrame(true);
    // No length limit: a long paste keeps its number instead of being cut at Qt's default 32767.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setText(text);
    return field;
}

} // namespace

Fenster1::Fenster1()
{
    windows::add(this);
    hoerprobe_ = new Hoerprobe(this);
    Layout();
    CreateControls();
    AddMenuHandlers();
    keep(std::nullopt); // the shared menu bar may still show an earlier window's comparison
    Canvas1_Open();
    Event_Open();
    speakAngles(false); // the start is not a change: the angles are given, not spoken
    show();
}

Fenster1::~Fenster1()
{
    // A press the scene still holds (Ctrl+Q with the button down) ends while the window is taken
    // apart; it must not reach this window's handlers then.
    canvas1_->onMouseDown = nullptr;
    canvas1_->onMouseDrag = nullptr;
    canvas1_->onMouseUp = nullptr;
    canvas1_->onPaint = nullptr;
    windows::forget(this);
}

void Fenster1::Layout()
{
    setMenuBar(MenuBar1::shared());
    setWindowTitle(ui::text(planning::kProductName));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* content = new QWidget(this);
    content->setFixedSize(566, 560);
    setCentralWidget(content);
    // Not resizable: the window is exactly the menu bar and the content.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Fenster1::CreateControls()
{
    QWidget* content = centralWidget();

    canvas1_ = new Canvas(content);
    canvas1_->setGeometry(10, 10, 546, 442);
    // The scene covers the whole canvas, so erasing it before each paint would be wasted work.
    canvas1_->setAutoFillBackground(false);
    canvas1_->setAttribute(Qt::WA_OpaquePaintEvent);

    staticText2_ = new QLabel(canvas1_);
    staticText2_->setGeometry(255 - 10, 400 - 10, 60, 20);
    staticText2_->setAlignment(Qt::AlignCenter);
    staticText2_->setAttribute(Qt::WA_TransparentForMouseEvents); // presses reach the scene below
    staticText2_->setTextInteractionFlags(Qt::NoTextInteraction);

    const planning::FieldWords& spacingWords = planning::spacingField(ui::language());
    const planning::FieldWords& angleWords = planning::angleField(ui::language());
    slider1_ = makeSlider(content, {20, 480, 125, 16}, spacingWords.maximum, 65, 20);
    slider2_ = makeSlider(content, {175, 480, 100, 16}, angleWords.maximum, 0, 10);
    slider3_ = makeSlider(content, {300, 480, 102, 16}, 4, 2, 1);

    canvas2_ = new Canvas(content);
    canvas2_->setGeometry(370, 512, 32, 32);

    editField1_ = makeField(content, {20, 518, 125, 22}, QString::fromStdString(planning::fieldText(spacingWords, 65)));
    editField2_ = makeField(content, {175, 518, 100, 22}, QString::fromStdString(planning::fieldText(angleWords, 0)));

    pushButton2_ = new QPushButton(tr("Info"), content);
    pushButton2_->setGeometry(457, 524, 89, 20);
    pushButton2_->setFont(textSize12());
    pushButton2_->setAutoDefault(false);
    pushButton2_->setDefault(false);

    staticText1_ = new QLabel(coefficientText(0.5f), content); // cardioid, where the pattern slider starts
    staticText1_->setGeometry(300, 512, 68, 32);
    staticText1_->setFont(textSize12());
    staticText1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    staticText1_->setAutoFillBackground(true); // opaque
    staticText1_->setTextInteractionFlags(Qt::NoTextInteraction);

    spokenNotice_ = new SpokenNotice(content);

    // The value controls get their descriptions with the recording angles (speakAngles); the pattern
    // slider's name follows the pattern. The two labels are read by their own text ("Char. 0.5",
    // "ORTF"), so they have no fixed name.
    describe(canvas1_, tr("Szene mit Aufnahmewinkeln"), QString());
    staticText2_->setAccessibleDescription(tr("Gewählte Anordnung"));
    describe(slider1_, tr("Abstand"), QString());
    // The field shows "Winkel:"; everywhere else it is the Achsenwinkel.
    describe(slider2_, tr("Achsenwinkel"), QString());
    describe(slider3_, tr("Richtcharakteristik"), QString());
    describe(canvas2_, tr("Symbol der Richtcharakteristik"), tr("Polardiagramm der gewählten Richtcharakteristik"));
    describe(editField1_, ui::text(spacingWords.name), QString());
    describe(editField2_, ui::text(angleWords.name), QString());
    describe(pushButton2_, tr("Info"), tr("Zeigt Erklärungen und den Schalter live drag"));
    staticText1_->setAccessibleDescription(tr("Koeffizient der Richtcharakteristik"));

    slider1_->setFocusPolicy(Qt::StrongFocus);
    slider2_->setFocusPolicy(Qt::StrongFocus);
    slider3_->setFocusPolicy(Qt::StrongFocus);
    pushButton2_->setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(slider1_, pushButton2_);
    QWidget::setTabOrder(pushButton2_, slider2_);
    QWidget::setTabOrder(slider2_, slider3_);
    QWidget::setTabOrder(slider3_, editField1_);
    QWidget::setTabOrder(editField1_, editField2_);

    // Every control is fully set up before its handlers are connected: building raises none.
    canvas1_->onPaint = [this](QPainter& g, const QRect& exposed) { Canvas1_Paint(g, exposed); };
    canvas1_->onMouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    canvas1_->onMouseDrag = [this](int x, int y) { Canvas1_MouseDrag(x, y); };
    canvas1_->onMouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };
    connect(slider1_, &QSlider::valueChanged, this, &Fenster1::Slider1_ValueChanged);
    connect(slider2_, &QSlider::valueChanged, this, &Fenster1::Slider2_ValueChanged);
    connect(slider3_, &QSlider::valueChanged, this, &Fenster1::Slider3_ValueChanged);
    canvas2_->onPaint = [this](QPainter& g, const QRect&) { Canvas2_Paint(g); };
    editField1_->installEventFilter(this);
    connect(editField1_, &QLineEdit::textChanged, this, &Fenster1::EditField1_TextChange);
    editField2_->installEventFilter(this);
    connect(editField2_, &QLineEdit::textChanged, this, &Fenster1::EditField2_TextChange);
    connect(pushButton2_, &QPushButton::clicked, this, &Fenster1::PushButton2_Action);
}

bool Fenster1::eventFilter(QObject* watched, QEvent* event)
{
    const bool spacing = watched == editField1_;
    if (!spacing && watched != editField2_) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress) {
        // Return and keypad Enter are told by their keys. On X11 a Ctrl combination carries its control
        // character as text (Ctrl+M is 13, Ctrl+C is 3), which must never read as either of them:
        // those keys go on to the field's own editing, Ctrl+C copying as it should.
        const auto* key = static_cast<QKeyEvent*>(event);
        QString text;
        if (key->key() == Qt::Key_Return) {
            text = QString(QChar(13));
        } else if (key->key() == Qt::Key_Enter) {
            text = QString(QChar(3));
        } else if (key->text().size() == 1 && key->text().at(0).isPrint()) {
            text = key->text();
        }
        return spacing ? EditField1_KeyDown(text) : EditField2_KeyDown(text);
    }
    if (event->type() == QEvent::Drop) {
        // Dropped text is an edit like typing: the field takes the focus, so that leaving it takes
        // the value, instead of showing a number the scene does not.
        const auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() != nullptr && drop->mimeData()->hasText()) {
            activateWindow();
            (spacing ? editField1_ : editField2_)->setFocus(Qt::MouseFocusReason);
        }
    }
    if (event->type() == QEvent::FocusOut) {
        // A menu opening or another window coming to the front leaves the focus where it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            spacing ? EditField1_LostFocus() : EditField2_LostFocus();
        }
    }
    return false;
}

void Fenster1::closeEvent(QCloseEvent* event)
{
    Event_Close();
    event->accept();
}
