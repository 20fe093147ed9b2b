/*
 * Builds the drive list of the given Wine prefixes, in the order they are given. For each prefix
 * it lists dosdevices by name, keeps the letter links and sorts them by capital letter. It then
 * reads each link's text, makes it absolute against dosdevices and tests it with the untouchable
 * check before resolving it, and tests the resolved root again. A prefix whose dosdevices cannot
 * be listed is skipped whole; a letter whose link is unreadable, untouchable or not a folder is
 * skipped alone.
 */
#include "host/WineDrives.h"

#include "host/Directory.h"
#include "host/DirectoryStream.h"
#include "host/IoError.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace qf::host {

namespace {

bool isDriveLink(const std::string& name) {
    return name.size() == 2 && name[1] == ':' &&
           ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

std::string linkTarget(const std::string& link) {
    std::string target(4096, '\0');
    // readlink does not end its output with NUL. A result that fills the whole buffer may be cut
    // short, so it is dropped like a failure and gives an empty string.
    const ssize_t size = ::readlink(link.c_str(), target.data(), target.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= target.size())
        return {};
    target.resize(static_cast<std::size_t>(size));
    return target;
}

// Where the link leads, from its text alone, so that a target on a share is known as one
// before anything there is asked.
std::string lexicalTarget(const std::string& folder, const std::string& target) {
    // A relative target such as "../drive_c" joins the dosdevices folder:
    // "/p/dosdevices/../drive_c" normalises to "/p/drive_c".
    const std::filesystem::path path =
        target[0] == '/' ? std::filesystem::path(target) : std::filesystem::path(folder) / target;
    std::string normal = path.lexically_normal().string();
    if (normal.size() > 1 && normal.back() == '/')
        normal.pop_back();
    return normal;
}

std::string resolvedFolder(const std::string& path) {
    std::string resolved = resolvedPath(path);
    return directoryExists(resolved) ? resolved : std::string();
}

char upper(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

} // namespace

std::vector<Drive> wineDrivesOf(const std::vector<WinePrefix>& prefixes,
                                const Untouchable& untouchable) {
    std::vector<Drive> drives;
    for (const auto& prefix : prefixes) {
        const std::string dosdevices = prefix.path + "/dosdevices";
        std::vector<std::string> letters;
        // Names only: a link's target is not asked until it is known to be on a local drive.
        try {
            DirectoryStream dir(dosdevices);
            DirectoryStream::Entry entry{};
            while (dir.next(entry))
                if (isDriveLink(std::string(entry.name)))
                    letters.emplace_back(entry.name);
        } catch (const IoError&) {
            continue;
        }
        // Ordering ignores case, so "c:" and "C:" sort together. std::sort leaves their relative
        // order unset.
        std::sort(letters.begin(), letters.end(), [](const std::string& a, const std::string& b) {
            return upper(a[0]) < upper(b[0]);
        });
        for (const auto& letter : letters) {
            const std::string target = linkTarget(dosdevices + "/" + letter);
            if (target.empty())
                continue;
            const std::string lexical = lexicalTarget(dosdevices, target);
            // The root is tested a second time because resolving symlinks can lead somewhere the
            // link's text did not show.
            if (untouchable && untouchable(lexical))
                continue;
            const std::string root = resolvedFolder(lexical);
            if (root.empty() || (untouchable && untouchable(root)))
                continue;
            // Link "c:" in a prefix titled "~/.wine" gives "C: [~/.wine]".
            drives.push_back({root, DriveType::Fixed,
                              std::string(1, upper(letter[0])) + ": [" + prefix.title + "]"});
        }
    }
    return drives;
}

} // namespace qf::host
