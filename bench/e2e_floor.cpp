// e2e-floor MODE: the least any window of the main window's size can cost, for the window benchmarks.
// A QMainWindow with one menu and the main window's content size; in it a pane of the scene canvas's
// size and place that repaints itself whole on every pointer motion:
//   bare     the window alone, for the time to its first frame;
//   repaint  the pane paints nothing (an opaque no-op repaint through the backing store);
//   blit32   the pane draws one 32-bit picture of its size, as a scene already in the screen's format.
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

#include <cstdio>
#include <cstring>

namespace {

class Pane : public QWidget
{
public:
    Pane(QWidget* parent, bool blit) : QWidget(parent), blit_(blit), picture_(546, 442, QImage::Format_RGB32)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        for (int y = 0; y < picture_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture_.scanLine(y));
            for (int x = 0; x < picture_.width(); ++x) {
                line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
            }
        }
    }

protected:
    void mouseMoveEvent(QMouseEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        if (blit_) {
            QPainter painter(this);
            painter.drawImage(0, 0, picture_);
        }
    }

private:
    bool blit_;
    QImage picture_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "bare";
    if (std::strcmp(mode, "bare") != 0 && std::strcmp(mode, "repaint") != 0 && std::strcmp(mode, "blit32") != 0) {
        std::fprintf(stderr, "usage: e2e-floor bare|repaint|blit32\n");
        return 2;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("Ablage"));
    menu->addAction(QStringLiteral("Beenden"), &app, &QApplication::quit);
    auto* content = new QWidget(&window);
    content->setFixedSize(566, 560);
    window.setCentralWidget(content);
    if (std::strcmp(mode, "bare") != 0) {
        auto* pane = new Pane(content, std::strcmp(mode, "blit32") == 0);
        pane->setGeometry(10, 10, 546, 442);
    }
    window.show();
    return app.exec();
}
