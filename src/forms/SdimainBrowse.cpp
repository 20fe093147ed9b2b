// The browser chain of the main window: drive selector -> tree -> file list. The handlers call
// each other through the controls' callbacks, so a failure anywhere ends the whole chain in the
// one guard of the user's event.
#include "forms/Sdimain.h"
#include "forms/SdimainLayout.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/controls/FileListBox.h"
#include "platform/controls/TabbedNotebook.h"
#include "platform/text/DisplayText.h"

#include <QAction>
#include <QToolButton>

void TSDIAppForm::DriveComboBox1Change() {
    DirectoryOutline1->setDrive(DriveComboBox1->drive());
}

void TSDIAppForm::DirectoryOutline1Change() {
    FileListBox1->setFileName(DirectoryOutline1->directory());
}

void TSDIAppForm::FileListBox1Click() {
    Preview1->setEnabled(true);
    Edit43->setEnabled(true);
    Edit2->setEnabled(true);
    Delete1->setEnabled(true);
    Rename1->setEnabled(true);
    ToolButton6->setEnabled(true);
    setWindowTitle(caption(qf::platform::toDisplay(FileListBox1->fileName())));
}

void TSDIAppForm::FormResize() {
    const int notebookHeight = TabbedNotebook1->height();
    DirectoryOutline1->resize(DirectoryOutline1->width(),
                              notebookHeight - qf::forms::layout::kTreeShorterThanNotebook);
    FileListBox1->resize(FileListBox1->width(),
                         notebookHeight - qf::forms::layout::kListShorterThanNotebook);
}

void TSDIAppForm::Refresh1Click() {
    DirectoryOutline1->refresh();
    DirectoryOutline1->paintPending();
    FileListBox1->refresh();
    FileListBox1->rereadList();
}
