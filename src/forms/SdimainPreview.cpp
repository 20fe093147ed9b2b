// Preview of the selected file in the preview pane.
#include "forms/PreviewCommand.h"
#include "forms/Sdimain.h"
#include "platform/controls/FileListBox.h"
#include "preview/CommentScan.h"
#include "preview/view/PreviewEdit.h"

namespace qf::forms {

void previewFile(qf::preview::PreviewEdit& pane, const std::string& path) {
    // The colour of comment text: pure blue.
    static const QColor commentColour(0, 0, 255);
    // The pane empties itself when the load fails, and stays as it was when the wait for the
    // drive is given up.
    pane.loadFromFile(path);
    pane.colourLineTails(qf::preview::commentStart, qf::preview::kCommentMarkLength, commentColour);
    pane.select(0, 0);
}

} // namespace qf::forms

// Both commands act on the file selected at this moment, or on an empty path when the list has
// lost its selection, which the load reports.
void TSDIAppForm::ToolButton6Click() {
    qf::forms::previewFile(*RichEdit1, FileListBox1->fileName());
}
void TSDIAppForm::Preview1Click() {
    qf::forms::previewFile(*RichEdit1, FileListBox1->fileName());
}
