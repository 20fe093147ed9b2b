/*
 * Checks the readers of Steam's text files. steamLibraryPaths pulls library folders out of a
 * libraryfolders file in its current and older layouts, and steamAppName takes the top-level name
 * of an app manifest; both accept damaged or foreign text without failing.
 */
#include "host/SteamFiles.h"

#include <gtest/gtest.h>

using namespace qf::host;

TEST(SteamFiles, LibraryPathsOfBothLayoutsAndNothingElse) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> paths;
    };
    // The current layout keeps each path under a "path" key inside a numbered entry; the older one
    // gives the path as the value of a numbered key and ignores the other keys.
    const Case cases[] = {
        {"current layout",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/a/.local/share/Steam\"\n"
         "\t\t\"apps\"\n\t\t{\n\t\t\t\"620\"\t\t\"1\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n"
         "\t\t\"path\"\t\t\"/mnt/games/SteamLibrary\"\n\t}\n}\n",
         {"/home/a/.local/share/Steam", "/mnt/games/SteamLibrary"}},
        {"older layout",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1\"\n"
         "\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"/mnt/games/SteamLibrary\"\n}\n",
         {"/mnt/games/SteamLibrary"}},
        {"escapes, comments, conditions and bare words",
         "// made by hand\nlibraryfolders { 0 { [$LINUX] path \"/a \\\"b\\\"\\\\c\" } }",
         {"/a \"b\"\\c"}},
        {"a path key outside a numbered entry", "\"libraryfolders\" { \"path\" \"/x\" }", {}},
        {"another file", "\"AppState\" { \"0\" { \"path\" \"/x\" } }", {}},
        {"unbalanced braces", "}}} \"libraryfolders\" { \"0\" { \"path\" \"/x\" ", {"/x"}},
        {"unterminated string", "\"libraryfolders\" { \"0\" { \"path\" \"/x", {"/x"}},
        {"empty", "", {}},
        {"binary", std::string("\0{\"\\", 4), {}},
    };
    // In the escapes case the file holds /a \"b\"\\c in quotes, which reads back as /a "b"\c.
    // Cut-off input still yields what was read before it ends.
    for (const Case& c : cases)
        EXPECT_EQ(steamLibraryPaths(c.text), c.paths) << c.what;
}

TEST(SteamFiles, AppNameIsTheManifestsOwnName) {
    struct Case {
        const char* what;
        std::string text;
        std::string name;
    };
    // Only a name directly in the root section counts, and keys match in any letter case. A name
    // that opens a section is passed over for a later string.
    const Case cases[] = {
        {"manifest",
         "\"AppState\"\n{\n\t\"appid\"\t\t\"620\"\n\t\"name\"\t\t\"Portal 2\"\n"
         "\t\"UserConfig\"\n\t{\n\t\t\"name\"\t\t\"other\"\n\t}\n}\n",
         "Portal 2"},
        {"nested name only", "\"AppState\" { \"UserConfig\" { \"name\" \"other\" } }", ""},
        {"letter case of keys", "appstate { NAME \"Tribes\" }", "Tribes"},
        {"no name", "\"AppState\" { \"appid\" \"620\" }", ""},
        {"name as a section", "\"AppState\" { \"name\" { } \"name\" \"late\" }", "late"},
        {"key without value", "\"AppState\" { \"name\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(steamAppName(c.text), c.name) << c.what;
}
