#include "explorer/info_line_text.h"

namespace {

const char* const kKeys[] = {"File:", "duration:", "avg.bitrate:", "Video:", "Audio:"};

std::string WithoutKeys(std::string path) {
    for (const char* key : kKeys) {
        const std::string k = key;
        for (size_t p = path.find(k); p != std::string::npos; p = path.find(k, p + 1))
            path[p + k.size() - 1] = ';';
    }
    return path;
}

// The last `max` bytes of a UTF-8 text, starting on a character boundary.
std::string Tail(const std::string& s, size_t max) {
    if (s.size() <= max) return s;
    size_t start = s.size() - max;
    while (start < s.size() && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) ++start;
    return s.substr(start);
}

// A path cut to its tail still names one file when that much of it is left.
constexpr size_t kShortestTail = 500;

}  // namespace

std::string InfoValueText(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (unsigned char c : in) {
        char ch = (c < 0x20 || c == 0x7f || c == '|') ? ' ' : static_cast<char>(c);
        // "a, b|c" becomes "a,b c", so the value never holds the ", " separator.
        if (ch == ' ' && !out.empty() && out.back() == ',') continue;
        out += ch;
    }
    return out;
}

std::string InfoPathText(const std::string& path, std::size_t room) {
    return Tail(WithoutKeys(InfoValueText(path)), room);
}

bool InfoLineNamesFile(const std::string& line1, const std::string& videoPath) {
    static const std::string kField = "File: ";
    const size_t at = line1.find("|" + kField);
    if (at == std::string::npos) return false;
    std::string written = line1.substr(at + 1 + kField.size());
    while (!written.empty() && (written.back() == '\n' || written.back() == '\r')) written.pop_back();
    if (written.empty() || written.back() != '|') return false;
    written.pop_back();
    // A room of npos gives the uncut form, to compare with what may be only its tail.
    const std::string whole = InfoPathText(videoPath, std::string::npos);
    if (whole.size() <= written.size()) return whole == written;
    // Written text shorter than the path counts only as its tail, and only at kShortestTail bytes
    // or more: a 520-byte written tail can match a 600-byte path, a 300-byte one never.
    return written.size() >= kShortestTail &&
           whole.compare(whole.size() - written.size(), written.size(), written) == 0;
}
