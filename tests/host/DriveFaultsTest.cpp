// The file calls on a real drive that goes slow, dies or hangs: a FUSE mirror of a folder on
// the local disk, mounted as sshfs is.
#include "host/Directory.h"
#include "host/DirectoryStream.h"
#include "host/FileOps.h"
#include "host/IoError.h"
#include "host/TextFile.h"
#include "support/CurrentDirectoryKept.h"
#include "support/FuseDrive.h"
#include "support/IoErrors.h"
#include "support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace qf::host;
using qf::test::FuseDrive;
using qf::test::TempDirTest;

namespace {

namespace fs = std::filesystem;

class DriveFaults : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        if (const std::string why = FuseDrive::skipReason(); !why.empty())
            GTEST_SKIP() << "no FUSE drive here: " << why;
    }

    // A game folder in small: scripts with CR LF lines, one of them read-only, one hidden, one
    // larger than the reads the kernel hands a FUSE file system, and folders within folders.
    void populate(const std::string& relative) {
        writeFile(relative + "/a.cs", "one\r\ntwo\r\nthree");
        writeFile(relative + "/b.cs", "bee\r\n");
        writeFile(relative + "/.hidden.cs", "h");
        writeFile(relative + "/locked.cs", "locked\r\n");
        ::chmod(path(relative + "/locked.cs").c_str(), 0444);
        std::string big;
        for (int i = 0; i < 40000; ++i)
            big += "line " + std::to_string(i) + "\r\n";
        writeFile(relative + "/big.cs", big);
        writeFile(relative + "/sub/inner.cs", "inner");
        makeDir(relative + "/sub/deeper");
    }
};

// Everything under root by relative path: a folder as "/", a file as its bytes.
std::map<std::string, std::string> tree(const std::string& root) {
    std::map<std::string, std::string> seen;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            seen[relative] = "/";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        seen[relative] = bytes.str();
    }
    return seen;
}

std::string kindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::File:
        return "file";
    case EntryKind::Directory:
        return "dir";
    case EntryKind::Other:
        return "other";
    }
    return "?";
}

std::string listed(std::vector<DirEntry> entries) {
    std::sort(entries.begin(), entries.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    std::string text;
    for (const DirEntry& entry : entries)
        text += entry.name + ":" + kindName(entry.kind) + (entry.hidden ? ":hidden" : "") +
                (entry.readOnly ? ":read-only" : "") + " ";
    return text;
}

std::string namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

std::string streamed(const std::string& folder) {
    DirectoryStream stream(folder);
    std::vector<std::string> names;
    for (DirectoryStream::Entry entry; stream.next(entry);)
        names.push_back(std::string(entry.name) + ":" + kindName(stream.kindOf(entry)));
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += name + " ";
    return text;
}

std::string linesOf(const std::string& file) {
    TextReader reader(file);
    std::string text;
    while (!reader.atEnd())
        text += reader.readLine() + "|";
    reader.close();
    return text;
}

std::string written(const std::string& file, Replacing how) {
    TextWriter writer(file, how);
    writer.writeLine("first");
    writer.write("second");
    writer.close();
    return linesOf(file);
}

// What a call gave: its result, or the I/O error it raised.
std::string outcome(const std::function<std::string()>& call) {
    try {
        return call();
    } catch (const IoError& e) {
        return "IoError " + std::to_string(e.code()) + " " + e.what();
    }
}

// A call that answers with an errno raises it instead, as its callers report it.
void check(int err) {
    if (err != 0)
        throwIoError(err);
}

struct Step {
    const char* name;
    std::function<std::string(const std::string& folder)> run;
};

// The file work of the program in one folder, in an order where each step sees what the ones
// before it did. No result names the folder, so that two folders can be compared.
const std::vector<Step>& programSteps() {
    static const std::vector<Step> steps = {
        {"the listing with read-only flags",
         [](const std::string& d) { return listed(listDirectory(d, EntryDetail::WithReadOnly)); }},
        {"the listing of a subfolder",
         [](const std::string& d) { return listed(listDirectory(d + "/sub")); }},
        {"the entries streamed", [](const std::string& d) { return streamed(d); }},
        {"the lines of a script", [](const std::string& d) { return linesOf(d + "/a.cs"); }},
        {"the lines of a script many reads long",
         [](const std::string& d) { return std::to_string(linesOf(d + "/big.cs").size()); }},
        {"a missing script read", [](const std::string& d) { return linesOf(d + "/missing.cs"); }},
        {"a folder read as a script", [](const std::string& d) { return linesOf(d + "/sub"); }},
        {"a new script written",
         [](const std::string& d) { return written(d + "/new.cs", Replacing::Truncate); }},
        {"a script replaced once stored",
         [](const std::string& d) { return written(d + "/a.cs", Replacing::WhenStored); }},
        {"a script written in a missing folder",
         [](const std::string& d) { return written(d + "/nowhere/x.cs", Replacing::Truncate); }},
        {"a script renamed",
         [](const std::string& d) {
             check(renameNoReplace(d + "/b.cs", d + "/c.cs"));
             return linesOf(d + "/c.cs");
         }},
        {"a rename onto an existing name",
         [](const std::string& d) {
             check(renameNoReplace(d + "/c.cs", d + "/new.cs"));
             return std::string("renamed");
         }},
        {"a missing script renamed",
         [](const std::string& d) {
             check(renameNoReplace(d + "/missing.cs", d + "/m.cs"));
             return std::string("renamed");
         }},
        {"a script deleted",
         [](const std::string& d) {
             check(removeFile(d + "/c.cs"));
             return std::to_string(fileExists(d + "/c.cs"));
         }},
        {"a missing script deleted",
         [](const std::string& d) {
             check(removeFile(d + "/missing.cs"));
             return std::string("deleted");
         }},
        {"a folder deleted as a script",
         [](const std::string& d) {
             check(removeFile(d + "/sub"));
             return std::string("deleted");
         }},
        {"a folder created",
         [](const std::string& d) {
             createDirectory(d + "/made");
             return std::to_string(directoryExists(d + "/made"));
         }},
        {"a folder created where one is",
         [](const std::string& d) {
             createDirectory(d + "/made");
             return std::string("created");
         }},
        {"a folder created in a missing one",
         [](const std::string& d) {
             createDirectory(d + "/nowhere/made");
             return std::string("created");
         }},
        {"a folder entered",
         [](const std::string& d) {
             qf::test::CurrentDirectoryKept back;
             setCurrentDirectory(d + "/sub/deeper");
             return currentDirectory().substr(d.size());
         }},
        {"a missing folder entered",
         [](const std::string& d) {
             qf::test::CurrentDirectoryKept back;
             setCurrentDirectory(d + "/nowhere");
             return std::string("entered");
         }},
        {"what is there",
         [](const std::string& d) {
             return std::to_string(fileExists(d + "/a.cs")) +
                    std::to_string(fileExists(d + "/sub")) +
                    std::to_string(directoryExists(d + "/sub")) +
                    std::to_string(isSpecialFile(d + "/a.cs")) + " " +
                    resolvedPath(d + "/sub/deeper/../inner.cs").substr(d.size());
         }},
        {"the listing afterwards", [](const std::string& d) { return listed(listDirectory(d)); }},
    };
    return steps;
}

} // namespace

// Every answer waits on the drive, and yet each comes out as it does on the local disk, and
// the drive's folder ends up as the local one does.
TEST_F(DriveFaults, ASlowDriveGivesTheLocalDisksResults) {
    populate("local");
    populate("remote");
    FuseDrive drive(path("remote"));
    drive.delay(0.05);
    for (const Step& step : programSteps()) {
        SCOPED_TRACE(step.name);
        const std::string local = outcome([&] { return step.run(path("local")); });
        EXPECT_EQ(outcome([&] { return step.run(drive.path()); }), local);
    }
    EXPECT_EQ(tree(path("remote")), tree(path("local")));
}

// Once the connection drops, every call fails with an I/O error, also those that began while
// the drive still answered, and nothing reaches the folder behind it.
TEST_F(DriveFaults, EveryCallOnADeadDriveFailsAndChangesNothing) {
    populate("remote");
    FuseDrive drive(path("remote"));
    const std::string d = drive.path();
    // Used before it dies, so that the kernel holds names and attributes of it.
    ASSERT_FALSE(listDirectory(d).empty());
    ASSERT_EQ(linesOf(d + "/a.cs"), "one|two|three|");
    TextReader openReader(d + "/big.cs");
    TextWriter openWriter(d + "/open.cs");
    openWriter.write("never stored");
    const auto before = tree(path("remote"));

    drive.die();
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"a listing", [&] { listDirectory(d, EntryDetail::WithReadOnly); }},
        {"a subfolder's listing", [&] { listDirectory(d + "/sub"); }},
        {"a stream", [&] { streamed(d); }},
        {"a script read", [&] { linesOf(d + "/a.cs"); }},
        {"a script opened before", [&] { openReader.readLine(); }},
        {"a script written", [&] { written(d + "/new.cs", Replacing::Truncate); }},
        {"a script replaced", [&] { written(d + "/b.cs", Replacing::WhenStored); }},
        {"a script opened for writing before", [&] { openWriter.close(); }},
        {"a rename", [&] { check(renameNoReplace(d + "/a.cs", d + "/z.cs")); }},
        {"a delete", [&] { check(removeFile(d + "/a.cs")); }},
        {"a folder created", [&] { createDirectory(d + "/made"); }},
        {"a folder entered",
         [&] {
             qf::test::CurrentDirectoryKept back;
             setCurrentDirectory(d + "/sub");
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        const auto error = qf::test::ioErrorOf(call);
        ASSERT_TRUE(error) << "succeeded on a dead drive";
        EXPECT_EQ(error->code(), ENOTCONN) << error->what();
    }
    EXPECT_EQ(tree(path("remote")), before);
}

// A held operation keeps its caller waiting in the kernel, however long it is held; once let
// go, the call ends as it would have at once.
TEST_F(DriveFaults, AHeldOperationHoldsItsCallerUntilReleased) {
    struct Case {
        const char* operation;
        std::function<std::string(const std::string& drive)> call;
        std::string result;
        std::string namesAfter; // of the folder behind the drive
    };
    const std::vector<Case> cases = {
        {"readdir", [](const std::string& d) { return listed(listDirectory(d)); },
         ".hidden.cs:file:hidden a.cs:file b.cs:file big.cs:file locked.cs:file sub:dir ",
         ".hidden.cs a.cs b.cs big.cs locked.cs sub "},
        {"getattr", [](const std::string& d) { return std::to_string(fileExists(d + "/a.cs")); },
         "1", ".hidden.cs a.cs b.cs big.cs locked.cs sub "},
        {"access",
         [](const std::string& d) {
             qf::test::CurrentDirectoryKept back;
             setCurrentDirectory(d + "/sub");
             return currentDirectory().substr(d.size());
         },
         "/sub", ".hidden.cs a.cs b.cs big.cs locked.cs sub "},
        {"open", [](const std::string& d) { return linesOf(d + "/a.cs"); }, "one|two|three|",
         ".hidden.cs a.cs b.cs big.cs locked.cs sub "},
        {"read", [](const std::string& d) { return linesOf(d + "/a.cs"); }, "one|two|three|",
         ".hidden.cs a.cs b.cs big.cs locked.cs sub "},
        {"mkdir",
         [](const std::string& d) {
             createDirectory(d + "/made");
             return std::string("created");
         },
         "created", ".hidden.cs a.cs b.cs big.cs locked.cs made sub "},
        {"unlink",
         [](const std::string& d) {
             check(removeFile(d + "/a.cs"));
             return std::string("deleted");
         },
         "deleted", ".hidden.cs b.cs big.cs locked.cs sub "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::string source = path(c.operation);
        populate(c.operation);
        std::optional<std::string> result;
        std::atomic<bool> returned = false;
        std::atomic<pid_t> caller = 0;
        // Declared before the drive, so that a failed check lets the drive go, releasing the
        // caller, before the caller is joined.
        std::jthread thread;
        FuseDrive drive(source);
        drive.hang({c.operation});
        thread = std::jthread([&] {
            caller = static_cast<pid_t>(::syscall(SYS_gettid));
            result = outcome([&] { return c.call(drive.path()); });
            returned = true;
        });
        // Until the drive holds the call, or the call has gone past it.
        while (!returned && !drive.holding(c.operation))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(returned) << "the call went past a held " << c.operation;
        // Asleep inside a system call: the number of the call it is in, not "running".
        std::ifstream inCall("/proc/self/task/" + std::to_string(caller) + "/syscall");
        std::string call;
        inCall >> call;
        EXPECT_TRUE(!call.empty() && std::all_of(call.begin(), call.end(), ::isdigit)) << call;
        EXPECT_TRUE(drive.holding(c.operation));
        EXPECT_FALSE(returned);

        drive.release();
        thread.join();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(namesIn(source), c.namesAfter);
    }
}

// A drive that goes at the end of a test lets a caller it held go on, and leaves nothing
// mounted, on a folder of its own as on one it was given: a caller still inside once it is gone
// sees it as a dropped drive.
TEST_F(DriveFaults, ADriveThatGoesLeavesNothingMountedNorAnyCallerHeld) {
    populate("remote");
    const auto before = tree(path("remote"));
    makeDir("home/tribes");
    for (const std::string& given : {std::string(), path("home/tribes")}) {
        SCOPED_TRACE("mounted on '" + given + "'");
        std::string mountedAt;
        std::optional<std::string> result;
        std::jthread caller;
        {
            FuseDrive drive(path("remote"), given);
            mountedAt = drive.path();
            drive.hang({"readdir"});
            caller = std::jthread(
                [&] { result = outcome([&] { return listed(listDirectory(mountedAt)); }); });
            while (!drive.holding("readdir"))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        caller.join();
        // Its answer, or the failure of a connection that was dropped or aborted under it.
        const std::string ending = result.value_or("none");
        EXPECT_TRUE(
            ending ==
                ".hidden.cs:file:hidden a.cs:file b.cs:file big.cs:file locked.cs:file sub:dir " ||
            ending.rfind("IoError", 0) == 0)
            << ending;
        std::ifstream mounts("/proc/self/mountinfo");
        std::string mount;
        while (std::getline(mounts, mount))
            EXPECT_EQ(mount.find(" " + mountedAt + " "), std::string::npos) << mount;
        // A folder of its own goes with it; a given one stays, empty.
        EXPECT_EQ(fs::exists(mountedAt), !given.empty());
        if (!given.empty()) {
            EXPECT_TRUE(fs::is_empty(mountedAt));
        }
    }
    EXPECT_EQ(tree(path("remote")), before);
}
