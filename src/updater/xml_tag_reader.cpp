/*
 * Strips spaces, tabs, CR, LF, VT and FF from both ends; all-blank or empty text gives empty.
 */
#include "updater/xml_tag_reader.h"

std::string TrimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}
