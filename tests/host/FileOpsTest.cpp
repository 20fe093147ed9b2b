/*
 * Checks path joining and the host file operations against a real temporary directory from
 * TempDirTest. removeFile, renameNoReplace and moveByLink return an errno value, 0 on success.
 * createDirectory raises an IoError, whose numeric code expectIoError compares. Both rename
 * functions run through the same cases and must agree, refusing to replace any existing entry and
 * acting on symbolic links themselves.
 */
#include "host/FileOps.h"

#include "host/IoError.h"
#include "support/IoErrors.h"
#include "support/TempDir.h"

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace qf::host;
using qf::test::TempDirTest;

namespace {

class FileOpsTest : public TempDirTest {};

} // namespace

// A separator is always inserted, even after "/" or before an empty name. Dots and blanks pass
// through untouched.
TEST(JoinPath, JoinsWithOneSeparatorAndNoNormalisation) {
    EXPECT_EQ(joinPath("/home/u", "a.cs"), "/home/u/a.cs");
    EXPECT_EQ(joinPath("/", "a.cs"), "//a.cs");
    EXPECT_EQ(joinPath("/home/u", ""), "/home/u/");
    EXPECT_EQ(joinPath("/home/u", "../a.cs"), "/home/u/../a.cs");
    EXPECT_EQ(joinPath("/home/u", " a.cs "), "/home/u/ a.cs ");
}

// Removing the link leaves the target's contents intact. A dangling link is removed too, so
// removal must not follow links.
TEST_F(FileOpsTest, RemovingALinkRemovesTheLinkAndKeepsItsTarget) {
    writeFile("target.cs", "keep");
    ASSERT_EQ(::symlink(path("target.cs").c_str(), path("link.cs").c_str()), 0);
    EXPECT_EQ(removeFile(path("link.cs")), 0);
    EXPECT_FALSE(exists("link.cs"));
    EXPECT_EQ(readFile("target.cs"), "keep");

    ASSERT_EQ(::symlink(path("gone").c_str(), path("dangling").c_str()), 0);
    EXPECT_EQ(removeFile(path("dangling")), 0);
    EXPECT_FALSE(exists("dangling"));
}

// Removing a directory fails and leaves it in place. A missing path or an empty one gives ENOENT.
TEST_F(FileOpsTest, RemoveFailuresAreReturnedAndChangeNothing) {
    makeDir("dir");
    EXPECT_NE(removeFile(path("dir")), 0);
    EXPECT_TRUE(exists("dir"));
    EXPECT_EQ(removeFile(path("missing.cs")), ENOENT);
    EXPECT_EQ(removeFile(""), ENOENT);
}

// Both ways of renaming must give the same answers.
TEST_F(FileOpsTest, RenameNeverReplacesAnExistingEntry) {
    using Rename = std::function<int(const std::string&, const std::string&)>;
    // Each function works in its own subdirectory named after it, so the two runs do not see each
    // other's files.
    const std::vector<std::pair<const char*, Rename>> ways = {
        {"renameNoReplace", renameNoReplace},
        {"moveByLink", moveByLink},
    };
    for (const auto& [name, rename] : ways) {
        SCOPED_TRACE(name);
        makeDir(name);
        const std::string dir = std::string(name) + "/";
        writeFile(dir + "a.cs", "A");
        writeFile(dir + "b.cs", "B");
        makeDir(dir + "sub");

        // Renaming onto an existing file gives EEXIST, and neither file's contents change.
        EXPECT_EQ(rename(path(dir + "a.cs"), path(dir + "b.cs")), EEXIST);
        EXPECT_EQ(readFile(dir + "a.cs"), "A");
        EXPECT_EQ(readFile(dir + "b.cs"), "B");
        // A file onto a directory, and the name with a trailing slash, which is the directory.
        EXPECT_NE(rename(path(dir + "a.cs"), path(dir + "sub")), 0);
        EXPECT_NE(rename(path(dir + "a.cs"), path(dir)), 0);
        EXPECT_EQ(readFile(dir + "a.cs"), "A");
        // A directory onto a file.
        EXPECT_NE(rename(path(dir + "sub"), path(dir + "b.cs")), 0);
        EXPECT_EQ(readFile(dir + "b.cs"), "B");
        EXPECT_TRUE(exists(dir + "sub"));
        // Nothing selected.
        EXPECT_NE(rename("", path(dir + "c.cs")), 0);

        // A free name, also in another directory.
        EXPECT_EQ(rename(path(dir + "a.cs"), path(dir + "c.cs")), 0);
        EXPECT_FALSE(exists(dir + "a.cs"));
        EXPECT_EQ(readFile(dir + "c.cs"), "A");
        // "sub/../../moved.cs" resolves to the temp root, outside the per-function directory.
        // Unlinking moved.cs afterwards is needed, or the second function's rename onto it would
        // hit EEXIST.
        EXPECT_EQ(rename(path(dir + "c.cs"), path(dir + "sub/../../moved.cs")), 0);
        EXPECT_EQ(readFile("moved.cs"), "A");
        ASSERT_EQ(::unlink(path("moved.cs").c_str()), 0);
    }
}

TEST_F(FileOpsTest, RenamingALinkRenamesTheLinkItself) {
    writeFile("target.cs", "T");
    ASSERT_EQ(::symlink("target.cs", path("link.cs").c_str()), 0);
    // Each pass renames the link back to link.cs with ::rename, so the next function starts from
    // the same state. lstat confirms the result is still a link.
    for (const auto& rename : {renameNoReplace, moveByLink}) {
        ASSERT_EQ(rename(path("link.cs"), path("renamed.cs")), 0);
        struct stat st {};
        ASSERT_EQ(::lstat(path("renamed.cs").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_EQ(readFile("target.cs"), "T");
        ASSERT_EQ(::rename(path("renamed.cs").c_str(), path("link.cs").c_str()), 0);
    }
    // A missing source gives ENOENT from moveByLink.
    EXPECT_EQ(moveByLink(path("missing"), path("x")), ENOENT);
}

TEST_F(FileOpsTest, CreateDirectoryRaisesTheCodeOfItsFailure) {
    writeFile("file.cs");
    makeDir("existing");
    struct Case {
        std::string name;
        int code;
    };
    // An empty name joins to the root with a trailing separator, i.e. the existing directory
    // itself. After the failing cases, a child under an existing directory is created normally.
    const std::vector<Case> cases = {
        {"existing", 183},
        {"file.cs", 183},
        {"", 183}, // the directory itself, with a trailing separator
        {"missing/child", 3},
        {"file.cs/child", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qf::test::expectIoError([&] { createDirectory(joinPath(root(), c.name)); }, c.code);
    }
    createDirectory(joinPath(root(), "existing/child"));
    EXPECT_TRUE(exists("existing/child"));
}

TEST_F(FileOpsTest, CreateDirectoryWithoutRightsIsAccessDenied) {
    // The case is skipped where a 0555 mode does not stop the process from writing, since then no
    // failure would occur.
    if (!permissionsBite())
        GTEST_SKIP() << "cannot take an unprivileged user's identity here";
    makeDir("locked");
    ASSERT_EQ(::chmod(path("locked").c_str(), 0555), 0);
    qf::test::expectIoError([&] { createDirectory(path("locked/child")); }, 5);
}

TEST_F(FileOpsTest, CreatedDirectoryTakesAllRightsTheUmaskLeaves) {
    // The umask is set to 022 only around the call and restored at once, so other tests are
    // unaffected. The expected 0755 shows that createDirectory asks for all rights and lets the
    // umask strip them.
    const mode_t old = ::umask(022);
    createDirectory(path("made"));
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(path("made").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
}
