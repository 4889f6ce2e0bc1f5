#include "updater/xml_tag_reader.h"

std::string ReadXmlTagText(const std::string& text, const std::string& tag, long& position) {
    if (position < 0 || static_cast<std::size_t>(position) > text.size()) return {};
    const std::string openTag = "<" + tag + ">";
    const std::string closeTag = "</" + tag + ">";
    const auto from = static_cast<std::size_t>(position);
    const std::size_t open = text.find(openTag, from);
    const std::size_t close = text.find(closeTag, from);
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    const std::size_t begin = open + openTag.size();
    position = static_cast<long>(close + closeTag.size());
    // "<a></a>" with the close found before the open's end cannot happen: the
    // close tag starts with "</", which the open tag never contains.
    return begin <= close ? text.substr(begin, close - begin) : std::string();
}

std::string ReadXmlTagText(const std::string& text, const std::string& tag) {
    long position = 0;
    return ReadXmlTagText(text, tag, position);
}

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
