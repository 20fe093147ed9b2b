#include "settings/MaskFile.h"

#include "host/Directory.h"
#include "host/IoError.h"
#include "host/NameLookup.h"
#include "host/TextFile.h"

namespace qf::settings {

namespace {

// The readers and the writer of the settings file spell its name differently; on a file system
// that ignores case both denote one file, and here the lookup makes them do so.
constexpr const char* folderName = "Data";
constexpr const char* readerName = "QFOPT.dat";
constexpr const char* writerName = "QFOpt.dat";

} // namespace

bool hasSettingsFolder(const std::string& directory) {
    const auto folder = host::findNameIgnoringCase(directory, folderName);
    return folder && host::directoryExists(directory + "/" + *folder);
}

std::string maskFilePath() {
    using host::findNameIgnoringCase;
    const std::string folder = findNameIgnoringCase({}, folderName).value_or(folderName);
    return folder + "/" + findNameIgnoringCase(folder, readerName).value_or(writerName);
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
