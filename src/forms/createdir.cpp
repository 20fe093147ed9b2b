/*
 * Builds the Create Directory dialog and makes a new directory inside the one selected in the main
 * window's directory outline. The constructor hands the window's title and geometry to
 * setUpDialog, together with createComponents, which lays out a label, the name field and a Create
 * button. A click on the button runs SpeedButton1Click: it joins the outline's directory with the
 * typed name, creates the directory under waitForDrive and then hides the dialog.
 */
#include "forms/createdir.h"

#include "forms/DialogSetUp.h"
#include "forms/Sdimain.h"
#include "host/FileOps.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/text/DisplayText.h"
#include "platform/window/DriveWait.h"
#include "platform/window/ErrorBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

// The program-wide name other handlers use to reach this dialog; it stays null until the window
// set creates the dialog.
TCreateDirect* CreateDirect = nullptr;

TCreateDirect::TCreateDirect(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    qf::forms::setUpDialog(this, QStringLiteral("Create Directory"), QRect(280, 164, 321, 90),
                           [this] { createComponents(); });
}

void TCreateDirect::createComponents() {
    Label1 = new QLabel(QStringLiteral("Please name the directory :"), this);
    Label1->move(8, 12);
    Label1->adjustSize();
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(8, 32, 201, 21);
    Edit1->setAccessibleName(QStringLiteral("Directory name"));
    // The dialog opens ready for typing, and since the button takes no focus the cursor stays in
    // this field.
    Edit1->setFocus();

    // A speed button: pressing it leaves the focus in the field.
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(QStringLiteral("Create!"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setGeometry(212, 32, 97, 21);
    qf::platform::connectGuarded(SpeedButton1, &QToolButton::clicked, this,
                                 [this] { SpeedButton1Click(); });
}

void TCreateDirect::SpeedButton1Click() {
    // On failure the error box comes up and the window stays open with the typed name.
    const std::string path = qf::host::joinPath(SDIAppForm->DirectoryOutline1->directory(),
                                                qf::platform::fromTyped(Edit1->text()));
    qf::platform::waitForDrive(path, [path] { qf::host::createDirectory(path); });
    hide();
}
