/*
 * Asks a Yes/No question in a message box that swallows Escape and close requests, so only Yes or
 * No ends exec(); askYesNo attaches the box to the shown window and returns whether Yes answered.
 */
#include "platform/window/ConfirmBox.h"

#include "platform/text/DisplayText.h"
#include "platform/window/WindowOwner.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace qf::platform {

namespace {

// QMessageBox would make No its escape button, answering the box on Escape or the close box.
class YesNoBox : public QMessageBox {
public:
    YesNoBox(const QString& text, const QString& caption)
        : QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No) {
        setDefaultButton(QMessageBox::Yes);
        setWindowModality(Qt::ApplicationModal);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Returning without the base handler keeps QMessageBox from answering with No.
        if (event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

} // namespace

bool askYesNo(const std::string& text, const std::string& caption) {
    YesNoBox box(toDisplay(text), toDisplay(caption));
    belongToShownWindow(&box);
    return box.exec() == QMessageBox::Yes;
}

} // namespace qf::platform
