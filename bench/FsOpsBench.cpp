// quillfen-bench fsops DIR FOLDER FILE: the user's actions that go to the drive, in the window
// set as the program makes it, started in DIR: the start-up to the main window, a pick of DIR's
// drive in the selector (coming from another drive), '+' on the tree's node of DIR/FOLDER,
// Home in the tree (the list switched to DIR), F5, and Preview of DIR/FILE to the end of its
// load. Before and after each action it prints "begin NAME" or "end NAME" and waits for a line
// on its input, so that whoever counts the drive's operations (bench/fsops.sh) can split them
// by action; what it does between the two is the action alone.
#include "BenchMain.h"
#include "forms/About.h"
#include "forms/Sdimain.h"
#include "forms/WindowSet.h"
#include "host/Drives.h"
#include "platform/controls/DirectoryOutline.h"
#include "platform/controls/DriveComboBox.h"
#include "platform/controls/FileListBox.h"
#include "platform/window/ApplicationTitle.h"
#include "preview/view/PreviewEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

bool action(const char* name, const std::function<bool()>& body) {
    std::string go;
    std::printf("begin %s\n", name);
    std::fflush(stdout);
    std::getline(std::cin, go);
    const bool done = body();
    std::printf("end %s\n", name);
    std::fflush(stdout);
    std::getline(std::cin, go);
    return done;
}

void runEventsUntil(const std::function<bool()>& condition) {
    while (!condition())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

void pressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// The selector's entry of the drive with that root, or -1.
int driveEntry(const std::vector<qf::host::Drive>& drives, const std::string& root) {
    const auto found =
        std::find_if(drives.begin(), drives.end(),
                     [&](const qf::host::Drive& drive) { return drive.root == root; });
    return found == drives.end() ? -1 : static_cast<int>(found - drives.begin());
}

// Opens the selected node and moves the selection down by keys until the row of that path,
// one of its subfolders, is selected.
bool selectInTree(qf::platform::DirectoryOutline* tree, const std::string& path) {
    pressKey(tree, Qt::Key_Plus);
    for (int step = 0; step < tree->rowCount(); ++step) {
        const auto rows = tree->rows();
        const auto selected =
            std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.selected; });
        if (selected != rows.end() && selected->path == path)
            return true;
        pressKey(tree, Qt::Key_Down);
    }
    return false;
}

bool selectInList(qf::platform::FileListBox* list, const std::string& name) {
    const auto& entries = list->entries();
    const auto found = std::find(entries.begin(), entries.end(), name);
    if (found == entries.end())
        return false;
    list->setCurrentIndex(list->model()->index(static_cast<int>(found - entries.begin()), 0));
    return list->fileName() == list->directory() + "/" + name;
}

int run(const qf::bench::Args& args) {
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quillfen-bench fsops DIR FOLDER FILE\n");
        return 2;
    }
    const std::string& dir = args[0];
    qf::platform::setApplicationTitle("Quillfen");
    const bool started = action("start-up", [&] {
        if (::chdir(dir.c_str()) != 0)
            return false;
        qf::forms::createWindowSet();
        qf::forms::showMainForm();
        // The user's first click on the splash, then the start-up tick.
        Form3->Image1Click();
        runEventsUntil([] { return SDIAppForm->Timer1->interval() == 0; });
        return true;
    });
    if (!started) {
        std::fprintf(stderr, "%s cannot be entered\n", dir.c_str());
        return 1;
    }
    auto* drives = SDIAppForm->DriveComboBox1;
    auto* tree = SDIAppForm->DirectoryOutline1;
    auto* list = SDIAppForm->FileListBox1;
    const std::string root = tree->drive();
    const auto driveList = qf::host::listDrives();
    const int mountEntry = driveEntry(driveList, root);
    const int otherEntry = driveEntry(driveList, "/");
    if (mountEntry < 0 || otherEntry < 0 || root != dir) {
        std::fprintf(stderr, "%s is not the root of a drive in the selector\n", dir.c_str());
        return 1;
    }
    drives->setCurrentIndex(otherEntry);
    Q_EMIT drives->activated(otherEntry);
    action("drive pick", [&] {
        drives->setCurrentIndex(mountEntry);
        Q_EMIT drives->activated(mountEntry);
        return true;
    });
    if (!selectInTree(tree, dir + "/" + args[1])) {
        std::fprintf(stderr, "no tree row for %s\n", args[1].c_str());
        return 1;
    }
    action("+", [&] {
        pressKey(tree, Qt::Key_Plus);
        return true;
    });
    const bool listed = action("list read", [&] {
        pressKey(tree, Qt::Key_Home);
        return list->directory() == dir;
    });
    if (!listed) {
        std::fprintf(stderr, "Home in the tree did not list %s\n", dir.c_str());
        return 1;
    }
    action("F5", [&] {
        SDIAppForm->Refresh1Click();
        return true;
    });
    if (!selectInList(list, args[2])) {
        std::fprintf(stderr, "%s is not listed\n", args[2].c_str());
        return 1;
    }
    action("Preview", [&] {
        SDIAppForm->Preview1Click();
        runEventsUntil([] { return !SDIAppForm->RichEdit1->isLoading(); });
        return true;
    });
    qf::forms::destroyWindowSet();
    return 0;
}

const qf::bench::Registration registration{"fsops", "DIR FOLDER FILE", run};

} // namespace
