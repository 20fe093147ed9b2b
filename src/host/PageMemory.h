#pragma once

#include <cstddef>
#include <vector>

namespace qf::host {

// Memory for a text that may be a gigabyte, taken from the system in whole pages. It grows
// without copying (the pages move, their bytes stay), pages never written cost nothing, and it
// goes back to the system a piece at a time (see PageRelease). Its contents start as zeros.
class PageMemory {
public:
    PageMemory() noexcept = default;
    PageMemory(PageMemory&& other) noexcept;
    PageMemory& operator=(PageMemory&& other) noexcept;
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;
    ~PageMemory();

    void* data() const { return data_; }
    std::size_t capacity() const { return capacity_; }
    // Makes room for at least bytes, keeping what is held; the place may move. Raises
    // std::bad_alloc.
    void reserve(std::size_t bytes);
    // Hands back up to bytes from the end (whole pages); returns whether any memory is left.
    bool shrink(std::size_t bytes);

private:
    void* data_ = nullptr;
    std::size_t capacity_ = 0;
};

// Memory that is no longer needed, handed back over several steps: the kernel takes long
// enough to unmap a gigabyte that doing it at once would freeze the window.
class PageRelease {
public:
    void add(PageMemory memory);
    // Hands back about bytes; returns whether any memory is still held.
    bool releaseSome(std::size_t bytes);
    bool empty() const { return held_.empty(); }

private:
    std::vector<PageMemory> held_;
};

} // namespace qf::host
