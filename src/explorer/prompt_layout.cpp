#include "explorer/prompt_layout.h"

PromptLayout LayoutPromptMessage(const std::string& message) {
    PromptLayout l;
    const size_t nl = message.find('\n');
    const std::string head = nl == std::string::npos ? std::string() : message.substr(0, nl + 1);
    std::string rest = nl == std::string::npos ? message : message.substr(nl + 1);
    l.lines = 3;
    if (rest.size() > 70) {
        size_t p = 70;
        do {
            size_t brk = p;
            const size_t f = rest.find(' ', p - 5);
            if (f != std::string::npos && f <= p + 4) brk = f;
            if (brk < rest.size() && rest[brk] == ' ') rest.erase(brk, 1);
            rest = rest.substr(0, brk) + '\n' + rest.substr(brk);
            ++l.lines;
            p = brk + 70;
        } while (p < rest.size());
    }
    l.text = head + "\n" + rest;
    const int d = 16 * l.lines;
    l.dialogHeight = 180 + d;
    l.messageHeight = d;
    l.questionY = d + 60;
    l.checkY = d + 85;
    l.buttonsY = d + 115;
    return l;
}
