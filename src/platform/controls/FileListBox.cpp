#include "platform/controls/FileListBox.h"

#include "host/Directory.h"
#include "host/FileMatch.h"
#include "host/IoError.h"
#include "platform/controls/BrowserLook.h"
#include "platform/controls/FileListModel.h"
#include "platform/window/DriveWait.h"
#include "platform/window/ErrorBox.h"

#include <QMouseEvent>

namespace qf::platform {

namespace {

const char* const designMask = "*.cs;*.txt;*.vol";

} // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent), model_(new FileListModel(this)), mask_(designMask) {
    setModel(model_);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideNone);
    setContextMenuPolicy(Qt::CustomContextMenu);
    applyBrowserLook(this);

    directory_ = host::currentDirectory();
    try {
        readList(); // the current directory is the one listed
    } catch (const WaitCancelled&) {
        // Given up at start-up: the list stays empty until the next read.
    }
}

FileListBox::~FileListBox() = default;

std::string FileListBox::fileName() const {
    const int row = selectedRow();
    if (row < 0)
        return {};
    const std::string_view name = model_->names()[static_cast<std::size_t>(row)];
    std::string path = directory_;
    if (path.back() != '/')
        path += '/';
    return path.append(name);
}

void FileListBox::setFileName(const std::string& path) {
    if (path.empty() || path == fileName())
        return;
    // Linux paths are case-sensitive: Foo and foo are two directories.
    if (path == directory_) {
        // Listed already, but it must still be there to be entered.
        waitForDrive(path, [path] { host::checkEnterable(path); });
        return;
    }
    std::string target = path;
    if (path[0] != '/') {
        // A trial first, so that a path that cannot be entered leaves the list and the current
        // directory as they were; a relative path is then taken from the listed directory while
        // it is there. An absolute one is its own trial: a move that fails changes nothing.
        waitForDrive(path, [path] { host::checkEnterable(path); });
        const bool listedIsThere = waitForDrive(
            directory_, [listed = directory_] { return host::directoryExists(listed); });
        target = (listedIsThere ? directory_ : host::currentDirectory()) + '/' + path;
    }
    const std::string former = directory_;
    undoIfCancelled(
        [&] {
            enterUnlessThere(target);
            directory_ = host::currentDirectory();
            readList();
        },
        [&] { directory_ = former; });
}

const std::string& FileListBox::directory() const {
    return directory_;
}
const std::string& FileListBox::mask() const {
    return mask_;
}

void FileListBox::setMask(const std::string& mask) {
    if (mask == mask_)
        return;
    const std::string former = mask_;
    mask_ = mask;
    undoIfCancelled(
        [&] {
            enterUnlessThere(directory_);
            readList();
        },
        [&] { mask_ = former; });
}

void FileListBox::rereadList() {
    undoIfCancelled(
        [&] {
            enterDirectory(directory_);
            readList();
        },
        [] {});
}

// The tree has just entered the directory the list goes to, most of the time; entering it
// again would only ask the drive once more.
void FileListBox::enterUnlessThere(const std::string& target) {
    if (!host::isCurrentDirectory(target))
        enterDirectory(target);
}

// The names are read before the list changes: a read given up leaves it as it was, while one
// that fails leaves it empty.
void FileListBox::readList() {
    host::NameList names;
    try {
        names = waitForDrive(directory_, [directory = directory_, mask = mask_] {
            return host::matchingFileNames(directory, mask);
        });
    } catch (const host::IoError&) {
        model_->setNames({});
        throw;
    }
    model_->setNames(std::move(names));
}

void FileListBox::refresh() {
    viewport()->update();
}

const std::vector<std::string>& FileListBox::entries() const {
    return model_->strings();
}

int FileListBox::selectedRow() const {
    const auto rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FileListBox::reportingSelectionChange(const std::function<void()>& step) {
    const int before = selectedRow();
    step();
    if (selectedRow() != before)
        runCallback(onClick);
}

void FileListBox::runCallback(const std::function<void()>& callback) {
    if (callback)
        guarded(callback);
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
    endingDoubleClick_ = false;
    // Only the left button selects: the context menu acts on the entry selected before.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // A click on an empty stretch below the entries keeps the selection.
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
    runCallback(onClick); // also a click on the entry already selected, as the user clicked
}

void FileListBox::mouseMoveEvent(QMouseEvent* event) {
    // A hand seldom lets go exactly where it pressed: dragging on would select the entry now
    // under the pointer, behind the back of a handler that left nothing selected.
    if (endingDoubleClick_ && event->buttons() != Qt::NoButton) {
        event->accept();
        return;
    }
    reportingSelectionChange([&] { QListView::mouseMoveEvent(event); });
}

void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QListView::mouseDoubleClickEvent(event);
    endingDoubleClick_ = true;
    runCallback(onDblClick);
}

void FileListBox::mouseReleaseEvent(QMouseEvent* event) {
    if (endingDoubleClick_) {
        endingDoubleClick_ = false;
        event->accept();
        return;
    }
    QListView::mouseReleaseEvent(event);
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    reportingSelectionChange([&] { QListView::keyPressEvent(event); });
}

} // namespace qf::platform
