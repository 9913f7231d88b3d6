#include <QApplication>

int main(int argc, char** argv) {
    QApplication a(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    return 0;
}
