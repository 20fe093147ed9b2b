// The folders the program keeps its own files in follow the desktop's base-directory variables
// only where they name an absolute path; anything else falls back to the home folder's.
#include "host/UserFolders.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets a variable for the scope of a case and puts the former value back.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* former = std::getenv(name))
            former_ = former;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Variable() {
        if (former_)
            ::setenv(name_, former_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> former_;
};

TEST(UserFoldersTest, TheCacheAndStateFoldersFollowAbsoluteVariablesOnly) {
    const Variable home("HOME", "/home/rowan");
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
        const Variable set(c.variable, c.value);
        EXPECT_EQ(c.folder(), c.expected);
    }
}

} // namespace
