// The external script editor.
#include "forms/Sdimain.h"
#include "host/ProcessStart.h"
#include "platform/controls/FileListBox.h"
#include "platform/window/DriveWait.h"

void TSDIAppForm::Edit43Click() {
    const std::string listDirectory = FileListBox1->directory();
    const std::string file = FileListBox1->fileName();
    // The editor is looked for, and runs, in the start-up directory: switching the list there
    // makes it the current directory for the moment of the start.
    FileListBox1->setFileName(StartDirectory);
    // A missing editor, or one that cannot be started, is not reported.
    static_cast<void>(qf::platform::waitForDrive(
        StartDirectory, [file] { return qf::host::startProgram("durirudo", file); }));
    FileListBox1->setFileName(listDirectory);
}

void TSDIAppForm::Edit2Click() {
    Edit43Click();
}

void TSDIAppForm::FileListBox1DblClick() {
    Edit43Click();
}
