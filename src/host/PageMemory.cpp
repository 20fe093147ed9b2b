/*
 * Backs PageMemory with anonymous mappings that grow with mremap and shrink from the end with
 * munmap; PageRelease holds finished blocks and, on each call, shrinks the last one by the amount
 * asked, dropping it once it is empty, so unmapping is spread over calls.
 */
#include "host/PageMemory.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace qf::host {

namespace {

std::size_t pageSize() {
    // Asked of the system once, on the first call.
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

std::size_t wholePages(std::size_t bytes) {
    const std::size_t page = pageSize();
    // Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192 and 0 stays 0.
    return (bytes + page - 1) / page * page;
}

} // namespace

PageMemory::PageMemory(PageMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

PageMemory& PageMemory::operator=(PageMemory&& other) noexcept {
    // The held mapping moves into dropped, whose destructor unmaps it when the function returns.
    PageMemory dropped(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

PageMemory::~PageMemory() {
    if (data_)
        ::munmap(data_, capacity_);
}

void PageMemory::reserve(std::size_t bytes) {
    // Never shrinks; asking for less than is held does nothing.
    if (bytes <= capacity_)
        return;
    const std::size_t wanted = wholePages(bytes);
    void* moved =
        data_ ? ::mremap(data_, capacity_, wanted, MREMAP_MAYMOVE)
              // Room is often made for far more than will be written (a text is given room for
              // every byte of its file to be a line break): only the pages written are counted.
              : ::mmap(nullptr, wanted, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (moved == MAP_FAILED)
        throw std::bad_alloc();
    data_ = moved;
    capacity_ = wanted;
}

bool PageMemory::shrink(std::size_t bytes) {
    // bytes is rounded down to whole pages and capped at the capacity: 12288 held and 5000 asked
    // releases 4096 and keeps 8192, and less than one page releases nothing.
    const std::size_t kept = capacity_ - std::min(capacity_, bytes / pageSize() * pageSize());
    if (kept == 0) {
        *this = PageMemory();
        return false;
    }
    if (kept < capacity_) {
        ::munmap(static_cast<char*>(data_) + kept, capacity_ - kept);
        capacity_ = kept;
    }
    return true;
}

void PageRelease::add(PageMemory memory) {
    if (memory.capacity() > 0)
        held_.push_back(std::move(memory));
}

bool PageRelease::releaseSome(std::size_t bytes) {
    while (!held_.empty() && bytes > 0) {
        PageMemory& last = held_.back();
        const std::size_t step = std::min(bytes, last.capacity());
        if (!last.shrink(step))
            held_.pop_back();
        // The whole step counts as used even when shrink rounded it down, so a remainder under a
        // page ends the loop.
        bytes -= step;
    }
    return !held_.empty();
}

} // namespace qf::host
