// The bare program the start-up is measured against: a Qt application showing one frameless
// window of the splash window's size, and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(393, 318);
    window.show();
    return QApplication::exec();
}
