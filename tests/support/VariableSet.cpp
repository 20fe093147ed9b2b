/*
 * Records the former value, if any, before changing the variable; the destructor restores it, or
 * unsets a variable that was absent.
 */
#include "support/VariableSet.h"

#include <cstdlib>

namespace qf::test {

VariableSet::VariableSet(const char* name, const char* value) : name_(name) {
    if (const char* former = std::getenv(name))
        former_ = former;
    if (value)
        ::setenv(name, value, 1);
    else
        ::unsetenv(name);
}

VariableSet::~VariableSet() {
    if (former_)
        ::setenv(name_.c_str(), former_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

} // namespace qf::test
