#pragma once

#include <optional>
#include <string>

namespace qf::test {

// Sets an environment variable (unsets it for nullptr) for as long as it lives, and puts the
// former value back afterwards.
class VariableSet {
public:
    VariableSet(const char* name, const char* value);
    ~VariableSet();
    VariableSet(const VariableSet&) = delete;
    VariableSet& operator=(const VariableSet&) = delete;

private:
    std::string name_;
    std::optional<std::string> former_;
};

} // namespace qf::test
