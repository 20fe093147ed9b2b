/*
 * Checks that askYesNo shows a single message box with the text and title it was given, no icon
 * and Yes as its default button. Escape and closing the box leave it up, and its answer is
 * whichever of Yes or No ends it.
 */
#include "platform/window/ConfirmBox.h"

#include "support/Modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using qf::platform::askYesNo;

TEST(ConfirmBox, OnlyItsButtonsAnswerItAndYesIsTheDefault) {
    for (const bool keyboardYes : {true, false}) {
        SCOPED_TRACE(keyboardYes ? "Enter" : "No button");
        int handled = 0;
        // Starts as the opposite of the expected answer, so the final check proves that askYesNo
        // set it.
        bool answer = !keyboardYes;
        qf::test::handlingModals([&] { answer = askYesNo("Sure?\r\rpath", "Confirm"); },
                                 [&](QWidget* modal) {
                                     auto* box = qobject_cast<QMessageBox*>(modal);
                                     ASSERT_TRUE(box);
                                     ++handled;
                                     EXPECT_EQ(box->text(), "Sure?\r\rpath");
                                     EXPECT_EQ(box->windowTitle(), "Confirm");
                                     EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                                     EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
                                     // Escape and close() are tried first, and the box must still
                                     // be visible after both, so only Return on the default Yes or
                                     // a click on No can end it.
                                     QTest::keyClick(box, Qt::Key_Escape);
                                     box->close();
                                     EXPECT_TRUE(box->isVisible());
                                     if (keyboardYes)
                                         QTest::keyClick(box, Qt::Key_Return);
                                     else
                                         box->button(QMessageBox::No)->click();
                                 });
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(answer, keyboardYes);
    }
}
