#pragma once
#include <string>
#include <vector>

// The text form of the settings profile: "[Section]" headers and "key=value"
// lines. Section names, keys and values are escaped so that any byte string
// survives a round trip ("\\", "\n", "\r", "\t", "\xHH"); names and keys
// compare exactly. Comments (";" or "#"), and lines that do not parse, are
// kept verbatim in their place and written back unchanged; blank lines are
// not kept, nor are byte-order marks at the start of a line. Parsing never
// fails.
class IniDocument {
public:
    static IniDocument Parse(const std::string& text);
    std::string Serialize() const;

    // The first value of key in the first section of that name that has it.
    const std::string* Find(const std::string& section, const std::string& key) const;
    // Replaces the first such value (dropping later copies of the key in
    // sections of that name), or appends the key to the first section of that
    // name, or appends a new section.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    bool HasSection(const std::string& section) const;

private:
    struct Line {
        bool isValue = false;  // false: raw is written back as it is
        std::string key, value, raw;
    };
    struct Section {
        std::string name;
        bool readable = true;  // false: a header that does not decode; header is kept
        std::string header;
        std::vector<Line> lines;
    };

    std::vector<Line> m_preamble;  // lines before the first section
    std::vector<Section> m_sections;
};
