#include "platform/window/SaveDialog.h"

#include "platform/text/DisplayText.h"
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

SaveDialog::SaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool SaveDialog::execute(OnExistingFile existing) {
    // Qt's own dialog rather than the desktop's: it behaves the same everywhere and a test can
    // drive it.
    TypedNameDialog dialog(owner_, existing);
    belongToShownWindow(&dialog);
    dialog.setNameFilters(filters());
    dialog.selectNameFilter(filters().at(filterIndex_ - 1));
    if (!fileName_.empty())
        dialog.selectFile(toDisplay(fileName_));
    if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty())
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
