#include "settings/MaskFile.h"

#include "host/Directory.h"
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
    host::TextWriter file(maskFilePath(), host::Replacing::WhenStored);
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
