// The folders the program keeps its own files in follow the desktop's base-directory variables
// only where they name an absolute path; anything else falls back to the home folder's.
#include "host/UserFolders.h"

#include "support/VariableSet.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using qf::test::VariableSet;

TEST(UserFoldersTest, TheCacheAndStateFoldersFollowAbsoluteVariablesOnly) {
    const VariableSet home("HOME", "/home/rowan");
    const struct {
        const char* variable;
        const char* value;
        std::string (*folder)();
        const char* expected;
    } cases[] = {
        {"XDG_CACHE_HOME", "/var/cache/rowan", qf::host::cacheFolder, "/var/cache/rowan/quillfen"},
        {"XDG_CACHE_HOME", nullptr, qf::host::cacheFolder, "/home/rowan/.cache/quillfen"},
        {"XDG_CACHE_HOME", "", qf::host::cacheFolder, "/home/rowan/.cache/quillfen"},
        {"XDG_CACHE_HOME", "cache", qf::host::cacheFolder, "/home/rowan/.cache/quillfen"},
        {"XDG_STATE_HOME", "/srv/state", qf::host::stateFolder, "/srv/state/quillfen"},
        {"XDG_STATE_HOME", "state", qf::host::stateFolder, "/home/rowan/.local/state/quillfen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + (c.value ? c.value : "(unset)"));
        const VariableSet set(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected);
    }
}

} // namespace
