#include "support/CurrentDirectoryKept.h"

#include "host/IoError.h"

namespace qf::test {

CurrentDirectoryKept::~CurrentDirectoryKept() {
    try {
        back_.run();
    } catch (const host::IoError&) {
        // Nothing sensible is left to do when the way back is refused.
    }
}

} // namespace qf::test
