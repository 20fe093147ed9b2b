#include "platform/window/SaveDialog.h"

#include "host/Directory.h"
#include "host/IoError.h"
#include "platform/text/DisplayText.h"
#include "platform/window/DriveWait.h"
#include "platform/window/TypedNameDialog.h"
#include "platform/window/WindowOwner.h"

#include <QFileSystemModel>
#include <QStringList>
#include <algorithm>
#include <dirent.h>
#include <memory>

namespace qf::platform {

namespace {

const QStringList& filters() {
    static const QStringList list = {QStringLiteral("CS Files (*.cs)"),
                                     QStringLiteral("Vol Files (*.vol)"),
                                     QStringLiteral("Text Files (*.txt)")};
    return list;
}

// Qt's dialog lists its folder on a thread of its own, which it waits for as it goes: a drive
// that holds that listing would hold the window there. The dialog goes once its folder can be
// listed; given up, it is left hidden with the listing, and goes once that has ended.
void letGo(std::unique_ptr<TypedNameDialog> dialog, const std::string& shown) {
    if (shown.empty())
        return;
    try {
        waitForDrive(shown, [shown] {
            if (DIR* folder = ::opendir(shown.c_str())) {
                static_cast<void>(::readdir(folder));
                ::closedir(folder);
            }
        });
    } catch (const WaitCancelled&) {
        TypedNameDialog* kept = dialog.release();
        if (auto* files = kept->findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, kept,
                             &QObject::deleteLater);
    }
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
    auto dialog = std::make_unique<TypedNameDialog>(owner_, existing);
    belongToShownWindow(dialog.get());
    dialog->setNameFilters(filters());
    dialog->selectNameFilter(filters().at(filterIndex_ - 1));
    if (!fileName_.empty())
        dialog->selectFile(toDisplay(fileName_));
    const bool confirmed = dialog->exec() == QDialog::Accepted && !dialog->chosen().isEmpty();
    const std::string chosen = fromTyped(dialog->chosen());
    const int filter = static_cast<int>(filters().indexOf(dialog->selectedNameFilter())) + 1;
    shownLast_ = fromTyped(dialog->directory().absolutePath());
    letGo(std::move(dialog), shownLast_);
    if (!confirmed || chosen.size() > maxPathLength)
        return false;
    fileName_ = chosen;
    filterIndex_ = std::max(1, filter);
    return true;
}

} // namespace qf::platform
