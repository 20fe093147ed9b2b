// Steam's library list and app manifests, files of another program's: any bytes as either file
// must be read without a fault, and a value written into a well-formed file, quotes and
// backslashes escaped, must come back exactly.
#include "FuzzCheck.h"
#include "host/SteamFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace qf::host;
using qf::fuzz::check;

namespace {

std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const auto& path : steamLibraryPaths(input))
        check(!path.empty(), "no empty library path");
    steamAppName(input);

    const std::string libraries =
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t" + quoted(input) + "\n\t}\n}\n";
    const auto paths = steamLibraryPaths(libraries);
    check(input.empty() ? paths.empty() : paths == std::vector<std::string>{std::string(input)},
          "a library path comes back as written");
    const std::string manifest = "\"AppState\"\n{\n\t\"name\"\t\t" + quoted(input) + "\n}\n";
    check(steamAppName(manifest) == input, "an app name comes back as written");
    return 0;
}
