/*
 * Lays out a prompt's message and, from it, the dialog's control positions. Text through the first
 * line feed is kept as it is. The rest is split into UTF-8 characters and wrapped about every 70
 * characters, and the line count sets the heights and y positions.
 */
#include "explorer/prompt_layout.h"

#include <vector>

namespace {

// The characters of a UTF-8 text, each as its bytes. A byte that starts no
// valid sequence counts as one character, so nothing is dropped.
std::vector<std::string> Characters(const std::string& s) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4; "é" as
        // C3 A9 is one two-byte character.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + n > s.size()) n = 1;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) n = 1;
        chars.push_back(s.substr(i, n));
        i += n;
    }
    return chars;
}

}  // namespace

PromptLayout LayoutPromptMessage(const std::string& message) {
    PromptLayout l;
    const size_t nl = message.find('\n');
    // With no line feed, the head is empty and the whole message is wrapped.
    const std::string head = nl == std::string::npos ? std::string() : message.substr(0, nl + 1);
    // Wrapped by characters, never inside one.
    std::vector<std::string> rest = Characters(nl == std::string::npos ? message : message.substr(nl + 1));
    l.lines = 3;
    if (rest.size() > 70) {
        size_t p = 70;
        do {
            size_t brk = p;
            // The break is the first blank from 5 characters before to 4 after the 70th; without
            // one, the line breaks at p itself.
            for (size_t f = p - 5; f < rest.size() && f <= p + 4; ++f) {
                if (rest[f] == " ") {
                    brk = f;
                    break;
                }
            }
            // A blank chosen as the break is replaced by the line feed.
            if (brk < rest.size() && rest[brk] == " ") rest.erase(rest.begin() + static_cast<long>(brk));
            rest.insert(rest.begin() + static_cast<long>(std::min(brk, rest.size())), "\n");
            ++l.lines;
            // The next break is sought 70 characters after this one.
            p = brk + 70;
        } while (p < rest.size());
    }
    l.text = head + "\n";
    for (const std::string& c : rest) l.text += c;
    // With no wrapping there are 3 lines: d is 48, the dialog 228 high, the question at 108,
    // checkY 133 and the buttons at 163.
    const int d = 16 * l.lines;
    l.dialogHeight = 180 + d;
    l.messageHeight = d;
    l.questionY = d + 60;
    l.checkY = d + 85;
    l.buttonsY = d + 115;
    return l;
}
