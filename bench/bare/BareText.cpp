// The second floor of the start-up: the bare window with one line of text on it, so that it
// pays what any program pays for its first text (the font configuration, Qt's font database,
// one face and its glyphs) and nothing else.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.setFixedSize(393, 318);
    QLabel line(QStringLiteral("R o w a n   H a l e"), &window);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    line.setFont(font);
    line.move(148, 234);
    window.show();
    return QApplication::exec();
}
