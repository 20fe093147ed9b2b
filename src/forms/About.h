#pragma once

#include "platform/window/Placement.h"

#include <QImage>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace qf::platform {
class Bevel;
class Picture;
class Shape;
} // namespace qf::platform

// The splash window, which returns as the About window. It is the application's main form.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    // Made with Elements::Later, the window has none of its elements until addElements(), and
    // shows meanwhile the frame given to showKeptFrame(): what its elements drew at an earlier
    // start, so that its first frame needs no font.
    enum class Elements { Now, Later };
    explicit TForm3(QWidget* parent = nullptr, Elements elements = Elements::Now);

    void showKeptFrame(QImage frame);
    // Makes the elements, if not yet made, and shows them in place of the kept frame.
    void addElements();
    // The texts it shows, heading first.
    static QStringList texts();

    // Elements, in drawing order from bottom to top.
    qf::platform::Picture* Image1 = nullptr;
    qf::platform::Shape* Shape1 = nullptr;
    qf::platform::Shape* Shape2 = nullptr;
    qf::platform::Picture* Image2 = nullptr;
    qf::platform::Bevel* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

    void Image1Click();
    void Image2Click();
    void Shape1MouseDown();
    void Shape2MouseDown();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showMainWindow();
    qf::platform::CentreOnFirstShow placement_;
    QImage keptFrame_;
};

extern TForm3* Form3;
