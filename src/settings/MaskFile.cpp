#include "settings/MaskFile.h"

#include "host/Directory.h"
#include "host/IoError.h"
#include "host/NameLookup.h"
#include "host/TextFile.h"

#include <ctime>
#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace qf::settings {

namespace {

// The readers and the writer of the settings file spell its name differently; on a file system
// that ignores case both denote one file, and here the lookup makes them do so.
constexpr const char* folderName = "Data";
constexpr const char* readerName = "QFOPT.dat";
constexpr const char* writerName = "QFOpt.dat";

// The spelling of "Data" in directory (empty: the current one). Without the exact spelling the
// answer costs a read of the whole directory, a million names in a big start-up directory, and
// the start asks more than once (the dialog, the remembered game folder, the first activation).
// So the last answer is kept for as long as the directory is unchanged: the same directory,
// not modified since. A directory modified in the last seconds is asked afresh every time, as
// its time stamp may not yet tell a change made within the same tick.
std::optional<std::string> settingsFolderIn(const std::string& directory) {
    struct Answer {
        dev_t device;
        ino_t inode;
        timespec modified;
        std::optional<std::string> name;
    };
    static std::optional<Answer> last;
    // Asked from the thread of whichever drive the program is on.
    static std::mutex lock;
    const std::lock_guard held(lock);
    struct stat st {};
    if (::stat(directory.empty() ? "." : directory.c_str(), &st) != 0)
        return std::nullopt;
    if (last && last->device == st.st_dev && last->inode == st.st_ino &&
        last->modified.tv_sec == st.st_mtim.tv_sec && last->modified.tv_nsec == st.st_mtim.tv_nsec)
        return last->name;
    auto name = host::findNameIgnoringCase(directory, folderName);
    constexpr time_t settledSeconds = 2;
    if (::time(nullptr) - st.st_mtim.tv_sec > settledSeconds)
        last = Answer{st.st_dev, st.st_ino, st.st_mtim, name};
    return name;
}

} // namespace

bool hasSettingsFolder(const std::string& directory) {
    const auto folder = settingsFolderIn(directory);
    return folder && host::directoryExists(directory + "/" + *folder);
}

std::string maskFilePath() {
    const std::string folder = settingsFolderIn({}).value_or(folderName);
    return folder + "/" + host::findNameIgnoringCase(folder, readerName).value_or(writerName);
}

bool maskFileExists() {
    return host::fileExists(maskFilePath());
}

// The line last read, kept while the file is the one read: the mask dialog and the main
// window's first tick both read it as the program starts, and on a network drive each read is
// four questions to the server. Any write gives the file a new change time; one made in the
// same tick as the change time kept is ruled out by keeping only files left alone for a while.
std::string readMaskLine() {
    struct Kept {
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        timespec changed;
        std::string line;
    };
    static std::optional<Kept> kept;
    static std::mutex lock;
    const auto same = [](const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    const std::string path = maskFilePath();
    struct stat st {};
    const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    {
        const std::lock_guard held(lock);
        if (regular && kept && kept->device == st.st_dev && kept->inode == st.st_ino &&
            kept->size == st.st_size && same(kept->modified, st.st_mtim) &&
            same(kept->changed, st.st_ctim))
            return kept->line;
    }
    host::TextReader file(path);
    std::string line = file.readLine();
    file.close();
    constexpr time_t settledSeconds = 2;
    if (regular && ::time(nullptr) - st.st_ctim.tv_sec > settledSeconds) {
        const std::lock_guard held(lock);
        kept = Kept{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, line};
    }
    return line;
}

void writeMaskLine(const std::string& masks) {
    const std::string path = maskFilePath();
    // Only a file takes the line: a FIFO of that name would hand it to whatever program reads
    // the other end, and a link to a device would write it into the device (into a disk, for
    // root), while reporting success.
    if (host::isSpecialFile(path))
        throw host::IoError(5);
    host::TextWriter file(path, host::Replacing::WhenStored);
    file.writeLine(masks);
    file.close();
}

StartupMasks loadOrCreateMasks() {
    if (maskFileExists())
        return {readMaskLine(), false};
    writeMaskLine(defaultMasks);
    return {defaultMasks, true};
}

} // namespace qf::settings
