/*
 * Tests the host directory functions on a temporary folder: listDirectory's kinds, hidden and
 * read-only flags and its error codes, setting and reading the current directory (also past
 * PATH_MAX and after failures), fileExists and directoryExists through links, the
 * CurrentDirectoryKept restorer, and DirectoryStream, both on its own and opened from a parent's
 * descriptor. Lookups go by name through byName so that listing order never matters.
 */
#include "host/Directory.h"

#include "host/IoError.h"
#include "support/CurrentDirectoryKept.h"
#include "support/IoErrors.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace qf::host;
using qf::test::TempDirTest;

namespace {

std::map<std::string, DirEntry> byName(const std::vector<DirEntry>& entries) {
    // Keyed by name; a name listed twice is kept once, so a duplicate makes the map smaller and
    // fails the size checks that follow.
    std::map<std::string, DirEntry> result;
    for (const auto& e : entries)
        result.emplace(e.name, e);
    return result;
}

class DirectoryTest : public TempDirTest {};

} // namespace

TEST_F(DirectoryTest, ListsKindsHiddenAndFollowsLinks) {
    writeFile("a.cs");
    writeFile(".hidden.cs");
    makeDir("sub");
    makeDir(".git");
    ASSERT_EQ(::symlink("a.cs", path("toFile").c_str()), 0);
    ASSERT_EQ(::symlink("sub", path("toDir").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", path("dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    writeFile(std::string("bad\xff\nname"));

    const auto entries = byName(listDirectory(root()));
    // Links take the kind of what they point to, a dangling link and a FIFO are Other, and only
    // names starting with a dot are hidden.
    const std::vector<std::tuple<std::string, EntryKind, bool>> expected = {
        {"a.cs", EntryKind::File, false},
        {".hidden.cs", EntryKind::File, true},
        {"sub", EntryKind::Directory, false},
        {".git", EntryKind::Directory, true},
        {"toFile", EntryKind::File, false},
        {"toDir", EntryKind::Directory, false},
        {"dangling", EntryKind::Other, false},
        {"fifo", EntryKind::Other, false},
        {std::string("bad\xff\nname"), EntryKind::File, false},
    };
    ASSERT_EQ(entries.size(), expected.size()) << "no '.' or '..', nothing missing";
    for (const auto& [name, kind, hidden] : expected) {
        ASSERT_TRUE(entries.count(name)) << name;
        EXPECT_EQ(entries.at(name).kind, kind) << name;
        EXPECT_EQ(entries.at(name).hidden, hidden) << name;
    }
    // Qt's clean-up of the temporary directory cannot name a file that is not valid UTF-8.
    ::unlink(path(std::string("bad\xff\nname")).c_str());
}

TEST_F(DirectoryTest, ReadOnlyIsKnownWhenAskedFor) {
    writeFile("ro.cs");
    writeFile("rw.cs");
    ASSERT_EQ(::chmod(path("ro.cs").c_str(), 0444), 0);
    // The read-only flag is asked for with EntryDetail::WithReadOnly; mode 0444 leaves no write
    // bit for anyone.
    const auto entries = byName(listDirectory(root(), EntryDetail::WithReadOnly));
    EXPECT_TRUE(entries.at("ro.cs").readOnly);
    EXPECT_FALSE(entries.at("rw.cs").readOnly);
    EXPECT_EQ(entries.at("ro.cs").kind, EntryKind::File);
}

TEST_F(DirectoryTest, ListingFailuresRaiseTheirCodes) {
    writeFile("file");
    // A missing folder gives 2; a missing parent, or a file where a folder is expected, gives 3.
    const std::vector<std::pair<std::string, int>> cases = {
        {path("missing"), 2},
        {path("missing/deeper"), 3},
        {path("file"), 3},
    };
    for (const auto& [dir, code] : cases) {
        SCOPED_TRACE(dir);
        qf::test::expectIoError([&] { listDirectory(dir); }, code);
    }
}

TEST_F(DirectoryTest, UnreadableDirectoryIsAccessDenied) {
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    makeDir("locked");
    // Mode 0 denies both reading and entering, so listing and setCurrentDirectory each raise code
    // 5.
    ASSERT_EQ(::chmod(path("locked").c_str(), 0), 0);
    qf::test::expectIoError([&] { listDirectory(path("locked")); }, 5, "File access denied");
    qf::test::expectIoError([&] { setCurrentDirectory(path("locked")); }, 5);
}

TEST_F(DirectoryTest, CurrentDirectoryRoundTripsAndFailuresLeaveItAlone) {
    makeDir("sub dir");
    setCurrentDirectory(path("sub dir"));
    EXPECT_EQ(currentDirectory(), path("sub dir"));
    // The failed move raises IoError and leaves the current directory where the previous call put
    // it.
    EXPECT_THROW(setCurrentDirectory(path("gone")), IoError);
    EXPECT_EQ(currentDirectory(), path("sub dir"));
    setCurrentDirectory("/");
    EXPECT_EQ(currentDirectory(), "/");
}

TEST_F(DirectoryTest, CurrentDirectoryOfAnyLength) {
    // Deeper than PATH_MAX, built one relative step at a time as the kernel allows.
    setCurrentDirectory(root());
    // Twenty-five components of 200 bytes, each with its slash, add 5,025 bytes to the root, more
    // than the 4,096 checked below.
    const std::string component(200, 'd');
    std::string expected = root();
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(::mkdir(component.c_str(), 0700), 0);
        setCurrentDirectory(component);
        expected += "/" + component;
    }
    EXPECT_GT(expected.size(), 4096u);
    EXPECT_EQ(currentDirectory(), expected);
    // Removed the same way, since the full path is too long for the temporary directory's cleanup.
    for (int i = 0; i < 25; ++i) {
        // Each step goes up with ".." and removes the component just left, so no call ever needs
        // the full path.
        setCurrentDirectory("..");
        ASSERT_EQ(::rmdir(component.c_str()), 0);
    }
}

TEST_F(DirectoryTest, ExistenceTests) {
    writeFile("f");
    makeDir("d");
    ASSERT_EQ(::symlink("d", path("linkToDir").c_str()), 0);
    ASSERT_EQ(::symlink("f", path("linkToFile").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", path("dangling").c_str()), 0);
    const std::vector<std::tuple<std::string, bool, bool>> cases = {
        // path, directoryExists, fileExists
        {"f", false, true},          {"d", true, false},         {"linkToDir", true, false},
        {"linkToFile", false, true}, {"dangling", false, false}, {"missing", false, false},
    };
    for (const auto& [name, isDir, isFile] : cases) {
        // Both checks follow links, so a link counts as what it points to, and a dangling link
        // counts as neither.
        EXPECT_EQ(directoryExists(path(name)), isDir) << name;
        EXPECT_EQ(fileExists(path(name)), isFile) << name;
    }
    // An empty path is neither a folder nor a file.
    EXPECT_FALSE(directoryExists(""));
    EXPECT_FALSE(fileExists(""));
}

TEST_F(DirectoryTest, RestorerPutsBackARemovedPathsDirectory) {
    makeDir("a");
    makeDir("b");
    setCurrentDirectory(path("a"));
    {
        qf::test::CurrentDirectoryKept restorer;
        setCurrentDirectory(path("b"));
    }
    EXPECT_EQ(currentDirectory(), path("a"));
    // Held open, the way back works even after the directory was renamed away.
    {
        // The restorer holds the old directory open, so it returns there after the rename, and
        // currentDirectory then reports the new name.
        qf::test::CurrentDirectoryKept restorer;
        setCurrentDirectory(path("b"));
        std::filesystem::rename(path("a"), path("renamed"));
    }
    EXPECT_EQ(currentDirectory(), path("renamed"));
}

// A directory read takes many system calls once its entries no longer fit one buffer; every
// entry has to come out once, whichever read it came in.
TEST_F(DirectoryTest, StreamReadsEveryEntryOfADirectoryBiggerThanOneRead) {
    std::vector<std::string> made;
    // The number prefix keeps every name distinct; 1,500 names of 151 to 154 bytes come to about
    // 230,000 bytes of names.
    for (int i = 0; i < 1500; ++i) {
        made.push_back(std::to_string(i) + std::string(150, 'n'));
        writeFile(made.back());
    }
    std::vector<std::string> seen;
    DirectoryStream dir(root());
    DirectoryStream::Entry entry{};
    // next fills entry and returns false once the directory is exhausted; kindOf gives the kind of
    // the entry just read.
    while (dir.next(entry)) {
        seen.emplace_back(entry.name);
        EXPECT_EQ(dir.kindOf(entry), EntryKind::File) << seen.back();
    }
    std::sort(made.begin(), made.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, made);
}

TEST_F(DirectoryTest, StreamOpensALevelFromItsParent) {
    writeFile("sub/inner.cs");
    makeDir("sub/deeper");
    writeFile("file");
    ASSERT_EQ(::symlink("sub", path("toSub").c_str()), 0);
    DirectoryStream parent(root());
    for (const char* name : {"sub", "toSub"}) {
        // Opened by name relative to the parent's descriptor; through the link toSub it lists the
        // same two entries as sub.
        DirectoryStream child(parent.fd(), name);
        std::map<std::string, EntryKind> kinds;
        DirectoryStream::Entry entry{};
        while (child.next(entry))
            kinds.emplace(entry.name, child.kindOf(entry));
        EXPECT_EQ(kinds, (std::map<std::string, EntryKind>{{"deeper", EntryKind::Directory},
                                                           {"inner.cs", EntryKind::File}}))
            << name;
    }
    // A missing name and a plain file both raise IoError instead of giving an empty stream.
    EXPECT_THROW(DirectoryStream(parent.fd(), "missing"), IoError);
    EXPECT_THROW(DirectoryStream(parent.fd(), "file"), IoError);
}
