/*
 * Reads the brace-nested key/value text of Steam library and app manifest files. Tokens splits the
 * text into strings and braces. eachValue walks the tokens as key/value pairs and keeps a stack of
 * folded section keys. The two public functions pick values by their section path:
 * steamLibraryPaths gathers library folder paths in both entry layouts, and steamAppName takes the
 * first name under appstate.
 */
#include "host/SteamFiles.h"

#include "host/AsciiFold.h"

#include <algorithm>
#include <functional>

namespace qf::host {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The tokens of the format: quoted strings (with \" \\ \n \t), bare words, braces; "//" starts
// a comment to the line's end and "[$WIN32]"-style conditions are passed over.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    enum class Kind { Text, Open, Close, End };
    Kind next(std::string& text) {
        skipBlanksAndConditions();
        if (at_ >= text_.size())
            return Kind::End;
        const char c = text_[at_];
        if (c == '{' || c == '}') {
            ++at_;
            return c == '{' ? Kind::Open : Kind::Close;
        }
        text = c == '"' ? quoted() : bare();
        return Kind::Text;
    }

private:
    void skipBlanksAndConditions() {
        for (;;) {
            while (at_ < text_.size() && isBlank(text_[at_]))
                ++at_;
            std::size_t end = 0;
            // A comment runs through its line break and a condition through its ']'; without that
            // end, the rest of the text is skipped. The loop repeats because blanks may follow.
            if (text_.substr(at_, 2) == "//")
                end = text_.find('\n', at_);
            else if (at_ < text_.size() && text_[at_] == '[')
                end = text_.find(']', at_);
            else
                return;
            at_ = end == std::string_view::npos ? text_.size() : end + 1;
        }
    }

    // An unterminated string runs to the end of the text.
    std::string quoted() {
        std::string text;
        for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
            char c = text_[at_];
            if (c == '\\' && at_ + 1 < text_.size()) {
                c = text_[++at_];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            text += c;
        }
        // Steps past the closing quote, but never beyond the end when the string is unterminated.
        at_ = std::min(at_ + 1, text_.size());
        return text;
    }

    std::string bare() {
        const std::size_t start = at_;
        // A word stops at a blank, a quote or a brace, so "a{" gives the word "a" and then Open.
        while (at_ < text_.size() && !isBlank(text_[at_]) && text_[at_] != '"' &&
               text_[at_] != '{' && text_[at_] != '}')
            ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Calls found(sections, key, value) for every key that has a plain value, with the keys of the
// sections around it, outermost first. Unbalanced braces are forgiven: a stray "}" is passed
// over, a missing one ends the text.
void eachValue(std::string_view text,
               const std::function<void(const std::vector<std::string>&, const std::string&,
                                        const std::string&)>& found) {
    Tokens tokens(text);
    std::vector<std::string> sections;
    std::string key;
    std::string value;
    for (;;) {
        // The first token of each pair is its key.
        switch (tokens.next(key)) {
        case Tokens::Kind::End:
            return;
        // A brace without a key pushes an empty section name, which no caller's section test
        // accepts.
        case Tokens::Kind::Open: // a section without a key
            sections.emplace_back();
            continue;
        case Tokens::Kind::Close:
            if (!sections.empty())
                sections.pop_back();
            continue;
        case Tokens::Kind::Text:
            break;
        }
        switch (tokens.next(value)) {
        case Tokens::Kind::End:
            return;
        case Tokens::Kind::Open:
            // The key is folded, so callers compare sections in lowercase: "LibraryFolders"
            // matches "libraryfolders".
            sections.push_back(foldedAscii(key));
            break;
        // A key followed directly by "}" is dropped and its section closed.
        case Tokens::Kind::Close:
            if (!sections.empty())
                sections.pop_back();
            break;
        case Tokens::Kind::Text:
            // Only the key is folded; the value is passed on as written.
            found(sections, foldedAscii(key), value);
            break;
        }
    }
}

// ASCII digits only, and an empty text is not a number.
bool isNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::string> steamLibraryPaths(std::string_view libraryFolders) {
    std::vector<std::string> paths;
    eachValue(libraryFolders, [&](const auto& sections, const auto& key, const auto& value) {
        if (sections.empty() || sections[0] != "libraryfolders" || value.empty())
            return;
        // Current layout: "libraryfolders" { "0" { "path" "..." } }; older layout:
        // "libraryfolders" { "1" "..." }, where the numbered key holds the path itself.
        const bool current = sections.size() == 2 && isNumber(sections[1]) && key == "path";
        const bool older = sections.size() == 1 && isNumber(key);
        if (current || older)
            paths.push_back(value);
    });
    return paths;
}

std::string steamAppName(std::string_view appManifest) {
    std::string name;
    eachValue(appManifest, [&](const auto& sections, const auto& key, const auto& value) {
        // Only the first name directly inside appstate counts; a "name" nested deeper has more
        // sections and is passed over.
        if (name.empty() && sections.size() == 1 && sections[0] == "appstate" && key == "name")
            name = value;
    });
    return name;
}

} // namespace qf::host
