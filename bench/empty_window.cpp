// The yardstick for start-up: an empty Qt window of the welcome window's size, started
// the same way as the program. What the program takes beyond it is the program's own.
//
// With `--frames MS` it is the yardstick for a game's bubble frames instead: a maximised
// window that moves a 60 x 80 picture one pixel every MS milliseconds and repaints just
// that rectangle, the least a Qt window does per frame. Read its processor time from
// /proc while it runs.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <string>

namespace {
class Frames : public QWidget {
public:
    Frames() {
        picture_.fill(QColor(0, 0, 90));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void step() {
        y_ = (y_ + 1) % 300;
        repaint(400, 300 + y_, 60, 80);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        for (const QRect& r : e->region()) p.drawImage(r.topLeft(), picture_, r);
    }

private:
    QImage picture_{1280, 1024, QImage::Format_RGB32};
    int y_ = 0;
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0) {
        Frames w;
        w.setWindowTitle(QStringLiteral("frames"));
        w.showMaximized();
        QTimer t;
        t.setTimerType(Qt::PreciseTimer);
        QObject::connect(&t, &QTimer::timeout, &w, &Frames::step);
        t.start(std::stoi(argv[2]));
        return app.exec();
    }
    QWidget w;
    w.setWindowTitle(QStringLiteral("empty"));
    w.resize(421, 328);
    w.show();
    return app.exec();
}
