/*
 * Text helpers for captured strings, most of which walk UTF-8 one sequence at a time.
 * SequenceLength is the shared check: it accepts only shortest-form sequences that encode a valid
 * code point, and returns 0 otherwise. Utf8Lenient turns each rejected byte into U+FFFD, while
 * RemoveInvisibleMarks and ControlsToBlanks treat it as a single byte and keep it, except that
 * ControlsToBlanks turns a lone 0x85 byte into a space.
 */
#include "capture/capture_text.h"

#include <algorithm>
#include <cctype>

namespace {

// Length of the valid UTF-8 sequence at text[i], or 0.
std::size_t SequenceLength(const std::string& text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned min;
    unsigned cp;
    // Lead bytes C0, C1 and F5..FF fall through to 0, which rules out overlong two-byte forms and
    // values past the last plane before any following byte is read.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; min = 0x80; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; min = 0x800; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; min = 0x10000; cp = c & 0x07; }
    else return 0;
    // A sequence cut off by the end of the string is invalid.
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // min rejects overlong three- and four-byte forms: E0 80 80 decodes to 0, below 0x800, and is
    // rejected, as are values past 0x10FFFF and surrogate halves.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// The code point of the valid n-byte UTF-8 sequence at text[i].
unsigned CodePointAt(const std::string& text, std::size_t i, std::size_t n) {
    static const unsigned leadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // Indexed by sequence length, the mask keeps 7, 5, 4 or 3 payload bits of the lead byte;
    // callers pass only lengths that SequenceLength accepted.
    unsigned cp = static_cast<unsigned char>(text[i]) & leadMask[n];
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return cp;
}

// Zero-width, direction and separator marks, the soft hyphen, filler letters, the byte order mark
// and the tag block.
bool IsInvisibleMark(unsigned cp) {
    return cp == 0x00AD || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x180E ||
           (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0x3164 || cp == 0xFEFF || cp == 0xFFA0 ||
           (cp >= 0xE0000 && cp <= 0xE007F);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string Utf8Lenient(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceLength(bytes, i);
        if (n == 0) {
            // Each invalid byte becomes one U+FFFD and the scan resumes at the next byte, so C3 28
            // gives U+FFFD followed by "(".
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(bytes, i, n);
            i += n;
        }
    }
    return out;
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string TrimSpace(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern would match at every position, so the text is returned unchanged.
    if (from.empty()) return text;
    std::string out;
    std::size_t pos = 0;
    // The search resumes after each match, so inserted text is never rescanned and matches do not
    // overlap: replacing "aa" in "aaa" makes one replacement.
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out += to;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

std::string RemoveInvisibleMarks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Invalid bytes count as length 1 and, like ASCII, are always kept.
        const std::size_t n = std::max<std::size_t>(SequenceLength(text, i), 1);
        if (n == 1 || !IsInvisibleMark(CodePointAt(text, i, n))) out.append(text, i, n);
        i += n;
    }
    return out;
}

std::string ControlsToBlanks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = std::max<std::size_t>(SequenceLength(text, i), 1);
        const unsigned cp = n == 1 ? static_cast<unsigned char>(text[i]) : CodePointAt(text, i, n);
        // Whitespace and U+0085 become a space; other C0 controls and DEL are dropped, as are the
        // two-byte C1 controls 0x80..0x9F.
        if (IsSpace(text[i]) || cp == 0x85) out += ' ';
        else if (n == 1 && (cp < 0x20 || cp == 0x7F)) {}
        else if (n == 2 && cp >= 0x80 && cp <= 0x9F) {}
        else out.append(text, i, n);
        i += n;
    }
    return out;
}
