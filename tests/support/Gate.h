#pragma once

#include <condition_variable>
#include <mutex>

namespace qf::test {

// Holds whatever passes it until the test opens it, as a hung drive holds a call: work handed
// to a drive's thread that calls pass() keeps that thread until open().
class Gate {
public:
    void open();
    void pass();

private:
    std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
};

} // namespace qf::test
