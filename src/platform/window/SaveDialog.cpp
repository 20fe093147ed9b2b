#include "platform/window/SaveDialog.h"

#include "host/Directory.h"
#include "host/IoError.h"
#include "platform/text/DisplayText.h"
#include "platform/window/DriveWait.h"
#include "platform/window/TypedNameDialog.h"
#include "platform/window/WindowOwner.h"

#include <QStringList>
#include <algorithm>

namespace qf::platform {

namespace {

const QStringList& filters() {
    static const QStringList list = {QStringLiteral("CS Files (*.cs)"),
                                     QStringLiteral("Vol Files (*.vol)"),
                                     QStringLiteral("Text Files (*.txt)")};
    return list;
}

} // namespace

// The folder the dialog opens in: the last name's, else the current directory; none when that
// has been removed, as Qt then finds one of its own.
std::string SaveDialog::startFolder() const {
    const std::size_t slash = fileName_.rfind('/');
    if (slash != std::string::npos)
        return slash == 0 ? std::string("/") : fileName_.substr(0, slash);
    try {
        return host::currentDirectory();
    } catch (const host::IoError&) {
        return {};
    }
}

SaveDialog::SaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool SaveDialog::execute(OnExistingFile existing) {
    // Qt's dialog looks at the folder it opens in on the window's thread, and before that at the
    // one a file dialog showed last: a drive that does not answer is waited for here first, where
    // the window answers and Esc gives the command up.
    for (const std::string& folder : {shownLast_, startFolder()})
        if (!folder.empty())
            static_cast<void>(
                waitForDrive(folder, [folder] { return host::directoryExists(folder); }));
    // Qt's own dialog rather than the desktop's: it behaves the same everywhere and a test can
    // drive it.
    TypedNameDialog dialog(owner_, existing);
    belongToShownWindow(&dialog);
    dialog.setNameFilters(filters());
    dialog.selectNameFilter(filters().at(filterIndex_ - 1));
    if (!fileName_.empty())
        dialog.selectFile(toDisplay(fileName_));
    const int result = dialog.exec();
    shownLast_ = fromTyped(dialog.directory().absolutePath());
    if (result != QDialog::Accepted || dialog.chosen().isEmpty())
        return false;
    const std::string chosen = fromTyped(dialog.chosen());
    if (chosen.size() > maxPathLength)
        return false;
    fileName_ = chosen;
    filterIndex_ =
        std::max(1, static_cast<int>(filters().indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

} // namespace qf::platform
