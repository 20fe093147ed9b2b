#include "preview/PreviewText.h"

#include "preview/WidenBreaks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qf::preview {

namespace {

// The raw bytes widened at once: their line starts, counted from where they begin, stay within
// 32 bits.
constexpr std::size_t kWidenAtOnce = 1u << 30;

} // namespace

PreviewText::PreviewText(PreviewText&& other) noexcept {
    *this = std::move(other);
}

// The moved-from text is left empty, with its one empty line.
PreviewText& PreviewText::operator=(PreviewText&& other) noexcept {
    memory_ = std::move(other.memory_);
    size_ = std::exchange(other.size_, 0);
    crWaits_ = std::exchange(other.crWaits_, false);
    lineStarts_ = std::move(other.lineStarts_);
    longestEnded_ = std::exchange(other.longestEnded_, 0);
    return *this;
}
PreviewText::~PreviewText() = default;

PreviewText PreviewText::fromBytes(std::string_view raw) {
    PreviewText text;
    text.append(raw);
    text.finish();
    return text;
}

void PreviewText::makeRoom(std::size_t bytes) {
    if (!memory_)
        memory_ = std::make_shared<host::PageMemory>();
    if (bytes > memory_->capacity())
        memory_->reserve(std::max(bytes, memory_->capacity() + memory_->capacity() / 2));
}

std::shared_ptr<host::PageMemory> PreviewText::roomFor(std::size_t rawBytes) {
    auto room = std::make_shared<host::PageMemory>();
    // Each raw byte becomes two at most, a lone line break; a CR that waits is one more.
    room->reserve(2 * (rawBytes + 1));
    return room;
}

void PreviewText::useRoom(std::shared_ptr<host::PageMemory> room) {
    memory_ = std::move(room);
}

void PreviewText::append(std::string_view raw) {
    do {
        const std::string_view now = raw.substr(0, kWidenAtOnce);
        take(now, false);
        raw.remove_prefix(now.size());
    } while (!raw.empty());
}

void PreviewText::finish() {
    if (crWaits_)
        take({}, true);
}

// The raw bytes go after the CR that waits, which is widened again with them.
void PreviewText::take(std::string_view raw, bool atEnd) {
    makeRoom(size_ + 2 * (raw.size() + 1));
    if (!raw.empty())
        std::memcpy(bytes() + size_ + (crWaits_ ? 1 : 0), raw.data(), raw.size());
    takeWritten(raw.size(), atEnd);
}

void PreviewText::appendWritten(std::size_t rawBytes, bool anyBreak) {
    if (anyBreak)
        takeWritten(rawBytes, true);
    else
        size_ += rawBytes;
}

void PreviewText::prepareRoom(std::size_t begin, std::size_t end) {
    if (!memory_)
        return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    begin = begin / page * page;
    end = std::min(end, memory_->capacity());
    // Where the system cannot (before Linux 5.14), the writes take the pages themselves.
#if defined(MADV_POPULATE_WRITE)
    if (end > begin)
        ::madvise(bytes() + begin, end - begin, MADV_POPULATE_WRITE);
#endif
}

void PreviewText::takeWritten(std::size_t rawBytes, bool atEnd) {
    std::vector<std::uint32_t> starts;
    const Widened widened =
        widenInPlace(bytes() + size_, rawBytes + (crWaits_ ? 1 : 0), atEnd, starts);
    takeWidened(widened, starts);
}

void PreviewText::takeWidened(Widened widened, const std::vector<std::uint32_t>& starts) {
    std::size_t lastStart = lineStarts_[lineStarts_.size() - 1];
    for (const std::uint32_t start : starts) {
        const std::size_t at = size_ + start;
        longestEnded_ = std::max(longestEnded_, at - 2 - lastStart);
        lineStarts_.push_back(at);
        lastStart = at;
    }
    size_ += widened.size;
    crWaits_ = widened.crHeld;
}

void PreviewText::appendWidened(std::size_t size, const std::vector<std::uint32_t>& starts) {
    takeWidened({size, false}, starts);
}

std::size_t PreviewText::lineEnd(std::size_t line) const {
    return line + 1 < lineStarts_.size() ? lineStarts_[line + 1] - 2 : size_;
}

std::string_view PreviewText::line(std::size_t line) const {
    const std::size_t start = lineStarts_[line];
    return {bytes() + start, lineEnd(line) - start};
}

std::size_t PreviewText::longestLineLength() const {
    return std::max(longestEnded_, size_ - lineStarts_[lineStarts_.size() - 1]);
}

// Memory another thread may still write into goes back when that thread lets go of it.
void PreviewText::releaseInto(host::PageRelease& release) {
    if (memory_ && memory_.use_count() == 1)
        release.add(std::move(*memory_));
    memory_.reset();
    lineStarts_.releaseInto(release);
    *this = PreviewText();
}

} // namespace qf::preview
