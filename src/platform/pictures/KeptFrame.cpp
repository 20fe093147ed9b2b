/*
 * Saves a rendered frame to a file along with the facts and file states it came from. It reads the
 * frame back only when those facts still match, every listed file's state is unchanged and the
 * device size is the same. keepFrame writes the mark, the header size, the header and then the raw
 * pixels. readKeptFrame reads that fixed lead first, then the header, checks the header field by
 * field through Reader, and reads the pixels straight into a new image. Any mismatch or short read
 * gives a null image.
 */
#include "platform/pictures/KeptFrame.h"

#include "host/FilePieces.h"
#include "host/FileState.h"
#include "host/IoError.h"
#include "host/TextFile.h"

#include <QDir>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace qf::platform {

namespace {

// The file: this mark, the size of the header, the header (the facts, the files each with its
// state, the image's layout), then the pixels to the end. Numbers are stored as the machine
// holds them: the file never leaves it.
constexpr std::string_view kMark = "quillfen kept frame 2\n";
// Far more than any header.
constexpr std::uint32_t kLargestHeader = 1 << 24;

// Written and read as raw bytes in one piece, so its field order and padding must be the same on
// both sides.
struct Layout {
    std::int32_t width, height, bytesPerLine, format;
    double ratio;
};

template <typename T> void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// A text is stored as a 32-bit byte count followed by the bytes; takeText reads this form back.
void putText(std::string& out, const std::string& text) {
    put(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

void putTexts(std::string& out, const std::vector<std::string>& texts) {
    put(out, static_cast<std::uint32_t>(texts.size()));
    for (const std::string& text : texts)
        putText(out, text);
}

// Reads the file front to back; every take fails once the bytes run out.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    // memcpy rather than a cast, since the bytes carry no alignment; T must be trivially copyable.
    template <typename T> std::optional<T> take() {
        if (rest_.size() < sizeof(T))
            return std::nullopt;
        T value;
        std::memcpy(&value, rest_.data(), sizeof value);
        rest_.remove_prefix(sizeof value);
        return value;
    }

    // The returned view points into the reader's bytes and is valid only while those bytes live.
    std::optional<std::string_view> takeText() {
        const auto size = take<std::uint32_t>();
        if (!size || rest_.size() < *size)
            return std::nullopt;
        const std::string_view text = rest_.substr(0, *size);
        rest_.remove_prefix(*size);
        return text;
    }

    // On a mismatch nothing is consumed.
    bool skip(std::string_view expected) {
        if (rest_.substr(0, expected.size()) != expected)
            return false;
        rest_.remove_prefix(expected.size());
        return true;
    }

    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

// The facts must match in count and in order, each byte for byte.
bool factsMatch(Reader& in, const std::vector<std::string>& facts) {
    const auto count = in.take<std::uint32_t>();
    if (!count || *count != facts.size())
        return false;
    for (const std::string& fact : facts)
        if (in.takeText() != std::optional<std::string_view>(fact))
            return false;
    return true;
}

bool filesUnchanged(Reader& in) {
    const auto count = in.take<std::uint32_t>();
    if (!count)
        return false;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto file = in.takeText();
        const auto state = in.takeText();
        // Each file's stored state is compared with its state now; one changed file, or any short
        // field, rejects the whole frame.
        if (!file || !state || host::fileState(std::string(*file)) != *state)
            return false;
    }
    return true;
}

} // namespace

QImage readKeptFrame(const std::string& path, const std::vector<std::string>& facts,
                     QSize deviceSize) {
    const host::FilePieces file(path);
    // The lead is the mark plus the 32-bit header size, read first so the header's length is known
    // before it is read.
    std::string start(kMark.size() + sizeof(std::uint32_t), '\0');
    if (!file.isOpen() || !file.read(0, start.data(), start.size()))
        return {};
    Reader lead(start);
    const auto headerSize = lead.skip(kMark) ? lead.take<std::uint32_t>() : std::nullopt;
    // The cap keeps a damaged size from allocating up to 4 GiB.
    if (!headerSize || *headerSize > kLargestHeader)
        return {};
    std::string header(*headerSize, '\0');
    if (!file.read(start.size(), header.data(), header.size()))
        return {};
    Reader in(header);
    if (!factsMatch(in, facts) || !filesUnchanged(in))
        return {};
    const auto layout = in.take<Layout>();
    // The layout must be the header's last field, and its format must lie within Qt's known
    // formats before it is cast to QImage::Format.
    if (!layout || !in.rest().empty() || QSize(layout->width, layout->height) != deviceSize ||
        layout->format <= QImage::Format_Invalid || layout->format >= QImage::NImageFormats)
        return {};
    QImage frame(deviceSize, static_cast<QImage::Format>(layout->format));
    const std::uint64_t pixelsAt = start.size() + header.size();
    const auto pixels = static_cast<std::uint64_t>(frame.sizeInBytes());
    // The pixels go straight into the image, and must end where the file ends.
    if (frame.isNull() || frame.bytesPerLine() != layout->bytesPerLine ||
        file.size() != pixelsAt + pixels || !file.read(pixelsAt, frame.bits(), pixels))
        return {};
    // Restoring the ratio makes the frame draw at the logical size it was kept at.
    frame.setDevicePixelRatio(layout->ratio);
    return frame;
}

bool keepFrame(const std::string& path, const FrameOrigin& origin, const QImage& frame) {
    if (frame.isNull())
        return false;
    std::string header;
    putTexts(header, origin.facts);
    put(header, static_cast<std::uint32_t>(origin.files.size()));
    for (const std::string& file : origin.files) {
        putText(header, file);
        putText(header, host::fileState(file));
    }
    put(header,
        Layout{frame.width(), frame.height(), static_cast<std::int32_t>(frame.bytesPerLine()),
               static_cast<std::int32_t>(frame.format()), frame.devicePixelRatio()});
    std::string out(kMark);
    // The header is written as one text, so its 32-bit count is the header size readKeptFrame
    // expects right after the mark.
    putText(out, header);
    out.append(reinterpret_cast<const char*>(frame.constBits()),
               static_cast<std::size_t>(frame.sizeInBytes()));
    // Creates the directories above the file before writing; a path with no slash, or a slash only
    // at the start, needs none.
    if (const auto slash = path.find_last_of('/');
        slash != std::string::npos && slash > 0 &&
        !QDir().mkpath(QString::fromStdString(path.substr(0, slash))))
        return false;
    // Any IoError from opening, writing or closing turns into false.
    try {
        host::TextWriter writer(path, host::Replacing::WhenStored);
        writer.write(out);
        writer.close();
        return true;
    } catch (const host::IoError&) {
        return false;
    }
}

} // namespace qf::platform
