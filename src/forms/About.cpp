#include "forms/About.h"

#include "Resources.h"
#include "forms/Sdimain.h"
#include "platform/controls/GraphicControls.h"
#include "platform/controls/LightBase.h"
#include "platform/pictures/JpegImage.h"
#include "platform/text/DisplayText.h"
#include "platform/text/Fonts.h"
#include "platform/window/ApplicationTitle.h"
#include "platform/window/DriveWait.h"
#include "platform/window/Placement.h"
#include "platform/window/WindowOwner.h"
#include "platform/window/X11WindowHints.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <array>

TForm3* Form3 = nullptr;

namespace {

QImage jpegPicture(const QString& name) {
    const QByteArray bytes = qf::resources::pictureBytes(name);
    return qf::platform::decodeJpeg({bytes.constData(), static_cast<std::size_t>(bytes.size())});
}

// Labels take the clicks that fall on them, so a click on the credits does nothing.
class Label : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

struct Credit {
    int left, top, designWidth;
    const char* text;
};

// The heading, then the credit lines.
constexpr std::array kCredits{
    Credit{137, 211, 122, "This was made by :"},
    Credit{148, 234, 95, "R o w a n   H a l e"},
    Credit{155, 255, 82, "I d a   M a r s h"},
    Credit{183, 277, 30, "T e d"},
};

QLabel* addLabel(QWidget* splash, const Credit& credit, const QFont& font) {
    auto* label = new Label(QString::fromLatin1(credit.text), splash);
    // The credits are plain letters that the font itself holds: looking for fallback fonts
    // would only keep the splash from the screen longer, and so would Qt's search for the
    // fallbacks of a design family that is not installed.
    QFont own = font;
    own.setStyleStrategy(QFont::NoFontMerging);
    own.setFamily(qf::platform::installedFamily(font.family()));
    label->setFont(own);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->adjustSize();
    // The labels are sized to their texts; keeping each on the centre of its design bounds
    // keeps the credits centred under one another whatever the stand-in font measures.
    label->move(credit.left + (credit.designWidth - label->width()) / 2, credit.top);
    return label;
}

} // namespace

TForm3::TForm3(QWidget* parent, Elements elements)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    // Never drawn, but it is what the taskbar shows for the program while the splash is up.
    setWindowTitle(qf::platform::toDisplay(qf::platform::applicationTitle()));
    setFixedSize(393, 318);
    setAutoFillBackground(true);
    // The credits stand on the white panel in the window-text colour of the light base.
    qf::platform::applyLightBase(this);
    setFont(qf::platform::dialogFont());

    if (elements == Elements::Now)
        addElements();
}

QStringList TForm3::texts() {
    QStringList texts;
    for (const Credit& credit : kCredits)
        texts << QString::fromLatin1(credit.text);
    return texts;
}

void TForm3::showKeptFrame(QImage frame) {
    keptFrame_ = std::move(frame);
    update();
}

void TForm3::addElements() {
    keptFrame_ = {};
    if (Image1)
        return;
    using qf::platform::Picture;
    using qf::platform::Shape;
    Image1 = new Picture(this, jpegPicture(QStringLiteral("pictures/logo.jpg")), false);
    Image1->setGeometry(144, -8, 249, 149);
    Image1->onClick = [this] { Image1Click(); };
    Shape1 = new Shape(this, Qt::black, Qt::black);
    Shape1->setGeometry(-4, -4, 161, 145);
    Shape1->onMouseDown = [this] { Shape1MouseDown(); };
    Shape2 = new Shape(this, Qt::white, Qt::black);
    Shape2->setGeometry(0, 139, 393, 178);
    Shape2->onMouseDown = [this] { Shape2MouseDown(); };
    Image2 = new Picture(this, jpegPicture(QStringLiteral("pictures/banner.jpg")), true);
    Image2->setGeometry(1, 120, 391, 105);
    Image2->onClick = [this] { Image2Click(); };
    Bevel1 = new qf::platform::Bevel(this);
    Bevel1->setGeometry(57, 196, 283, 8);

    QFont heading = qf::platform::systemFont();
    heading.setItalic(true);
    Label1 = addLabel(this, kCredits[0], heading);
    QPalette red = Label1->palette();
    // A red deep enough to read on the white panel (5:1; pure red gives 4:1).
    red.setColor(QPalette::WindowText, QColor(220, 0, 0));
    Label1->setPalette(red);
    Label2 = addLabel(this, kCredits[1], font());
    Label3 = addLabel(this, kCredits[2], font());
    Label4 = addLabel(this, kCredits[3], font());
    // Elements made on a window already shown are not shown with it.
    if (isVisible())
        for (QWidget* element : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            element->show();
}

void TForm3::paintEvent(QPaintEvent* event) {
    if (!keptFrame_.isNull())
        QPainter(this).drawImage(QPoint(0, 0), keptFrame_);
    QWidget::paintEvent(event);
}

void TForm3::showEvent(QShowEvent* event) {
    // Shown again as the About window it stays where it stood.
    placement_.apply(this);
    qf::platform::forbidMoveAndResize(this);
    QWidget::showEvent(event);
}

void TForm3::showMainWindow() {
    hide();
    SDIAppForm->show();
    SDIAppForm->activateWindow();
    qf::platform::followShownWindow();
}

void TForm3::Image1Click() {
    showMainWindow();
}
void TForm3::Image2Click() {
    showMainWindow();
}
void TForm3::Shape1MouseDown() {
    showMainWindow();
}
void TForm3::Shape2MouseDown() {
    showMainWindow();
}

void TForm3::closeEvent(QCloseEvent* event) {
    // The main form: a close request to it ends the application, during the start-up too.
    qf::platform::quitApplication();
    event->accept();
}
