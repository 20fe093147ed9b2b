/*
 * A one-way latch: pass() blocks every caller until open() has run, and it never closes again.
 */
#include "support/Gate.h"

namespace qf::test {

void Gate::open() {
    std::lock_guard held(lock_);
    open_ = true;
    opened_.notify_all();
}

void Gate::pass() {
    std::unique_lock held(lock_);
    opened_.wait(held, [this] { return open_; });
}

} // namespace qf::test
