// Delete, rename, create directory and explore: housekeeping on the browser's picks.
#include "forms/Sdimain.h"
#include "forms/createdir.h"
#include "forms/renamer.h"
#include "host/FileOps.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/FileListBox.h"
#include "platform/window/ConfirmBox.h"
#include "platform/window/DriveWait.h"
#include "platform/window/Explore.h"

namespace {

void bringUp(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

void TSDIAppForm::Delete1Click() {
    const std::string question =
        "Are you sure that you want to delete this file?\r\r" + FileListBox1->fileName();
    // Every failure is silent, and the list is read again whatever the answer: what could not be
    // deleted is still listed.
    if (qf::platform::askYesNo(question, "Confirm Delete")) {
        const std::string file = FileListBox1->fileName();
        static_cast<void>(
            qf::platform::waitForDrive(file, [file] { return qf::host::removeFile(file); }));
    }
    FileListBox1->rereadList();
}

void TSDIAppForm::Rename1Click() {
    bringUp(Form1);
}

void TSDIAppForm::CreateDirectory1Click() {
    bringUp(CreateDirect);
}

void TSDIAppForm::ExploreinWindowsExplorer1Click() {
    qf::platform::exploreDirectory(DirectoryOutline1->directory());
}
