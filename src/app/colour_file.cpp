/*
 * Parses INI-style colour files into a name-to-colour map, merges maps, and turns them into
 * style-sheet colour definitions. LoadColourFile reads the file through ReadSmallFile, which caps
 * its size. It then hands the text to ParseColourFile, which checks each name and value with the
 * helpers in the anonymous namespace.
 */
#include "app/colour_file.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace {

// Strips white space at both ends; an all-space string gives an empty one.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

bool IsColourName(const std::string& name) {
    if (name.empty()) return false;
    const auto first = static_cast<unsigned char>(name[0]);
    if (!std::isalpha(first) && first != '_') return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-') return false;
    }
    return true;
}

// Accepts exactly '#' plus six hex digits: '#A0B1C2' gives '#a0b1c2', and '#abc' gives nothing.
std::optional<std::string> ColourValue(const std::string& value) {
    if (value.size() != 7 || value[0] != '#') return std::nullopt;
    std::string out = "#";
    for (size_t i = 1; i < value.size(); ++i) {
        const auto u = static_cast<unsigned char>(value[i]);
        if (!std::isxdigit(u)) return std::nullopt;
        out += static_cast<char>(std::tolower(u));
    }
    return out;
}

}  // namespace

std::optional<ColourSet> ParseColourFile(const std::string& text) {
    ColourSet colours;
    bool sawColours = false, inColours = false;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        const std::string line = Trim(raw);
        // A line starting with '#' is a comment, so a colour value can never stand first on a
        // line.
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return std::nullopt;
            // Header names are trimmed and compared without case, so '[ colors ]' opens the
            // section and any other header closes it. Several Colors sections add to one set.
            inColours = strcasecmp(Trim(line.substr(1, line.size() - 2)).c_str(), "Colors") == 0;
            sawColours = sawColours || inColours;
            continue;
        }
        // Lines of other sections are skipped unchecked, but a '[' line without ']' rejects the
        // file anywhere.
        if (!inColours) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) return std::nullopt;
        const std::string name = Trim(line.substr(0, eq));
        const auto value = ColourValue(Trim(line.substr(eq + 1)));
        // One bad entry rejects the whole file, not just that line.
        if (!IsColourName(name) || !value) return std::nullopt;
        // A repeated name keeps its last value.
        colours[name] = *value;
    }
    // A Colors section that is present but empty gives an empty set rather than nothing.
    if (!sawColours) return std::nullopt;
    return colours;
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    struct stat st{};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // The size is checked before reading and again while reading.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // Read as the file comes, not into a buffer of the cap's size: the cap
    // is far above the usual file, and zeroing it cost more than the read.
    std::string content;
    char chunk[16384];
    while (file) {
        file.read(chunk, sizeof chunk);
        content.append(chunk, static_cast<size_t>(file.gcount()));
        if (content.size() > maxBytes) return std::nullopt;  // grew while being read
    }
    // End of file stops the loop with failbit; only badbit counts as a read error.
    if (file.bad()) return std::nullopt;
    return content;
}

std::optional<ColourSet> LoadColourFile(const std::string& path) {
    const auto text = ReadSmallFile(path, 256 * 1024);
    if (!text) return std::nullopt;
    return ParseColourFile(*text);
}

std::string DefineColourLines(const ColourSet& colours) {
    std::string out;
    // Map order makes the lines come out sorted by name.
    for (const auto& [name, value] : colours) out += "@define-color " + name + " " + value + ";\n";
    return out;
}

ColourSet MergeColours(ColourSet base, const ColourSet& over) {
    for (const auto& [name, value] : over) base[name] = value;
    return base;
}
