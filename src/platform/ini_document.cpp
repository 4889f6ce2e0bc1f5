/*
 * Reads and writes the settings text line by line, keeping whatever it cannot interpret. Parse
 * splits the text on '\n', strips byte-order marks and trailing carriage returns, and sorts each
 * line into a section header, a key=value line or a verbatim line; lines before the first header
 * go to the preamble. Find, HasSection and Set work on decoded names and skip sections whose
 * header did not unescape. Serialize escapes every value line and readable header again, and
 * writes verbatim lines and undecodable headers exactly as they were read.
 */
#include "platform/ini_document.h"

#include <optional>
#include <string_view>

namespace {

const char kHex[] = "0123456789ABCDEF";

// Appends c as "\x" and two uppercase hex digits, high nibble first; 0x7F becomes "\x7F".
void AppendHex(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

// Escapes backslashes and control bytes; `special` lists further characters
// that must not appear literally.
std::string Escape(const std::string& s, const char* special) {
    std::string out;
    out.reserve(s.size());
    // Bytes are read unsigned, so bytes from 0x80 up pass through literally; only control bytes,
    // DEL and `special` become hex escapes. With special "=", "a=b" followed by a newline becomes
    // "a\x3Db\n", where "\n" is the two characters backslash and n.
    for (unsigned char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F ||
                    std::string_view(special).find(char(c)) != std::string_view::npos)
                    AppendHex(out, c);
                else
                    out += char(c);
        }
    }
    return out;
}

// Names (sections and keys) are trimmed when read, so spaces at their edges
// are written as escapes.
std::string EscapeName(const std::string& s, const char* special, const char* leading) {
    // Only the first and last characters are checked afterwards, since tabs are already escaped by
    // Escape; " key " becomes "\x20key\x20", which Trim in Parse leaves whole.
    std::string out = Escape(s, special);
    if (!out.empty() && (out.front() == ' ' || std::string_view(leading).find(out.front()) !=
                                                   std::string_view::npos)) {
        std::string head;
        AppendHex(head, static_cast<unsigned char>(out.front()));
        out.replace(0, 1, head);
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
        AppendHex(out, ' ');
    }
    return out;
}

// Either case is accepted, so a hand-edited "\x1b" reads like "\x1B"; -1 makes Unescape reject the
// escape.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes Escape; nothing for an unknown or cut-off escape.
std::optional<std::string> Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash as the final byte is a cut-off escape.
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // The two digits sit at i+1 and i+2; for "\x4" (size 3, i at 1) the test 3 >= 3
                // fails the string.
                if (i + 2 >= s.size()) return std::nullopt;
                int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) return std::nullopt;
                out += char(hi * 16 + lo);
                i += 2;
                break;
            }
            // Any other escape letter rejects the whole string, which keeps a line raw or marks a
            // section unreadable.
            default: return std::nullopt;
        }
    }
    return out;
}

// Only spaces and tabs are trimmed; carriage returns are removed separately in Parse.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Brackets are escaped so a name can neither close its header early nor look like one.
std::string EscapeSection(const std::string& s) { return EscapeName(s, "[]", ""); }
// A key must not begin with the bytes of a byte-order mark, which the parser
// drops at the start of a line.
std::string EscapeKey(const std::string& s) { return EscapeName(s, "=", "[;#\xEF"); }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Editors and earlier saves can leave byte-order marks at the start of the
// file, one after another, or at the start of a line: they are never part of
// a name.
std::string_view WithoutByteOrderMarks(std::string_view line) {
    while (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) line.remove_prefix(kByteOrderMark.size());
    return line;
}

}  // namespace

IniDocument IniDocument::Parse(const std::string& text) {
    IniDocument doc;
    std::string_view rest(text);
    while (!rest.empty()) {
        // With no '\n' left, nl is npos, the substring runs to the end and the whole remainder is
        // consumed, so a last line without a newline is still read.
        size_t nl = rest.find('\n');
        std::string_view line = WithoutByteOrderMarks(rest.substr(0, nl));
        rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
        // Every carriage return at the end: a line the save writes back must
        // read as it did ("[Name]\r" is a section).
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string_view t = Trim(line);
        // Lines of only spaces and tabs are dropped, so Serialize never writes them back.
        if (t.empty()) continue;
        // The test uses the trimmed text, so "  [Name]  " is a header; the untrimmed line is kept
        // in header for when its name does not decode. "[]" gives a readable section with an empty
        // name.
        if (t.front() == '[' && t.back() == ']' && t.size() >= 2) {
            Section sec;
            sec.header = std::string(line);
            if (auto name = Unescape(Trim(t.substr(1, t.size() - 2))))
                sec.name = std::move(*name);
            else
                sec.readable = false;
            doc.m_sections.push_back(std::move(sec));
            continue;
        }

        Line l;
        l.raw = std::string(line);
        size_t eq = line.find('=');
        // The split is at the first '=', so a value may contain '=' while a key holds one only
        // escaped. The key is trimmed and the value is not: "key = v" is written back as "key= v".
        if (t.front() != ';' && t.front() != '#' && eq != std::string_view::npos) {
            auto key = Unescape(Trim(line.substr(0, eq)));
            auto value = Unescape(line.substr(eq + 1));
            // An empty key, or either side failing to unescape, leaves the line verbatim.
            if (key && value && !key->empty()) {
                l.isValue = true;
                l.key = std::move(*key);
                l.value = std::move(*value);
            }
        }
        (doc.m_sections.empty() ? doc.m_preamble : doc.m_sections.back().lines)
            .push_back(std::move(l));
    }
    return doc;
}

std::string IniDocument::Serialize() const {
    std::string out;
    auto put = [&out](const std::vector<Line>& lines) {
        for (const Line& l : lines) {
            if (l.isValue)
                out += EscapeKey(l.key) + "=" + Escape(l.value, "");
            else
                out += l.raw;
            out += '\n';
        }
    };
    put(m_preamble);
    for (const Section& s : m_sections) {
        // A blank line goes before each section unless nothing has been written yet: an empty
        // preamble with sections A and B gives "[A]\n...\n\n[B]\n".
        if (!out.empty()) out += '\n';
        out += s.readable ? "[" + EscapeSection(s.name) + "]" : s.header;
        out += '\n';
        put(s.lines);
    }
    return out;
}

// The returned pointer aims into a section's line vector, so a later Set that erases or appends
// lines can move or remove what it points to.
const std::string* IniDocument::Find(const std::string& section, const std::string& key) const {
    for (const Section& s : m_sections) {
        if (!s.readable || s.name != section) continue;
        for (const Line& l : s.lines)
            if (l.isValue && l.key == key) return &l.value;
    }
    return nullptr;
}

// True even for a section with no lines; headers that did not decode never match.
bool IniDocument::HasSection(const std::string& section) const {
    for (const Section& s : m_sections)
        if (s.readable && s.name == section) return true;
    return false;
}

void IniDocument::Set(const std::string& section, const std::string& key,
                      const std::string& value) {
    Section* first = nullptr;
    bool done = false;
    for (Section& s : m_sections) {
        if (!s.readable || s.name != section) continue;
        if (!first) first = &s;
        // Every readable section of this name is walked: the first matching key in file order
        // takes the value and later copies are erased, so Find and the saved file agree; erase
        // returns the next iterator.
        for (auto it = s.lines.begin(); it != s.lines.end();) {
            if (!it->isValue || it->key != key) {
                ++it;
            } else if (!done) {
                it->value = value;
                done = true;
                ++it;
            } else {
                it = s.lines.erase(it);
            }
        }
    }
    if (done) return;
    Line l;
    l.isValue = true;
    l.key = key;
    l.value = value;
    // No readable section of this name exists, so one is appended at the end of the file.
    if (!first) {
        Section s;
        s.name = section;
        m_sections.push_back(std::move(s));
        first = &m_sections.back();
    }
    // The new key goes last in the first matching section, after any comment lines there.
    first->lines.push_back(std::move(l));
}
