#include "platform/controls/DriveComboBox.h"

#include "host/Directory.h"
#include "host/Drives.h"
#include "platform/controls/BrowserLook.h"
#include "platform/controls/LightBase.h"
#include "platform/pictures/FileSystemPictures.h"
#include "platform/text/DisplayText.h"
#include "platform/window/DriveWait.h"
#include "platform/window/ErrorBox.h"

#include <QAbstractItemView>
#include <vector>

namespace qf::platform {

struct DriveComboBox::State {
    std::vector<host::Drive> drives;
    std::string drive;
    int shownIndex = -1; // the entry the last pick not given up showed
};

DriveComboBox::DriveComboBox(QWidget* parent)
    : QComboBox(parent), state_(std::make_unique<State>()) {
    applyBrowserLook(this);
    setIconSize(QSize(16, 16));

    state_->drives = host::listDrives();
    for (const auto& drive : state_->drives) {
        addItem(QIcon(drivePicture(drive.type)), toDisplay(drive.text));
        // The drop-down list draws with its own palette; the entries keep the selector's ink.
        setItemData(count() - 1, browserInk(), Qt::ForegroundRole);
    }
    const std::string startDrive = host::driveOf(state_->drives, host::currentDirectory());
    for (std::size_t i = 0; i < state_->drives.size(); ++i)
        if (state_->drives[i].root == startDrive)
            setCurrentIndex(static_cast<int>(i));
    state_->drive = startDrive;
    state_->shownIndex = currentIndex();
    reportChange();
    // The drop-down list takes the desktop's menu palette otherwise.
    applyLightBase(view());

    connect(this, &QComboBox::activated, this,
            [this](int index) { guarded([&] { pick(index); }); });
}

DriveComboBox::~DriveComboBox() = default;

const std::string& DriveComboBox::drive() const {
    return state_->drive;
}

// The selector reports once for a new drive and once more in any case, so a pick of another
// drive reaches the window twice.
void DriveComboBox::pick(int index) {
    if (index < 0 || index >= static_cast<int>(state_->drives.size()))
        return;
    const std::string& root = state_->drives[static_cast<std::size_t>(index)].root;
    const std::string former = state_->drive;
    const int formerIndex = state_->shownIndex;
    state_->shownIndex = index;
    // Given up while the drive is read, the pick is as if it never was.
    undoIfCancelled(
        [&] {
            if (root != state_->drive) {
                state_->drive = root;
                reportChange();
            }
            reportChange();
        },
        [&] {
            state_->drive = former;
            state_->shownIndex = formerIndex;
            setCurrentIndex(formerIndex);
        });
}

void DriveComboBox::reportChange() {
    if (onChange)
        onChange();
}

} // namespace qf::platform
