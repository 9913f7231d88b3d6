// The yardstick for start-up: an empty Qt window of the welcome window's size, started
// the same way as the program. What the program takes beyond it is the program's own.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget w;
    w.setWindowTitle(QStringLiteral("empty"));
    w.resize(421, 328);
    w.show();
    return app.exec();
}
