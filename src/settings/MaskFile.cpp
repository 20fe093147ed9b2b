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

std::string readMaskLine() {
    host::TextReader file(maskFilePath());
    std::string line = file.readLine();
    file.close();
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
