/*
 * Substring search for a tag pair; the caller holds the position, so repeated calls walk
 * successive elements.
 */
#include "capture/xml_tag_text.h"

std::string GetXmlTagText(const std::string& text, const std::string& tag, int& position) {
    if (position < 0 || static_cast<std::size_t>(position) > text.size()) return {};
    const auto from = static_cast<std::size_t>(position);
    const std::size_t open = text.find("<" + tag + ">", from);
    const std::size_t close = text.find("</" + tag + ">", from);
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    // For tag "url" in "<url>a</url>" from 0: the text starts at 0+3+2=5, the close is at 6, so
    // the result is "a" and position becomes 6+3+3=12.
    const std::size_t start = open + tag.size() + 2;
    position = static_cast<int>(close + tag.size() + 3);
    return text.substr(start, close - start);
}

std::string GetXmlTagText(const std::string& text, const std::string& tag) {
    int position = 0;
    return GetXmlTagText(text, tag, position);
}
