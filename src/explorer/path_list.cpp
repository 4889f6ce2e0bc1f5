/*
 * Splits and joins ";"-separated path lists with plain substring searches; GetToken reads any
 * token by index, while SplitPathList and JoinPathList convert whole lists.
 */
#include "explorer/path_list.h"

std::string GetToken(const std::string& text, const std::string& separator, int index) {
    if (index < 0) return {};
    // An empty separator cuts nothing: the whole text is token 0.
    if (separator.empty()) return index == 0 ? text : std::string();
    size_t start = 0;
    for (int i = 0;; ++i) {
        const size_t hit = text.find(separator, start);
        if (i == index) return text.substr(start, hit == std::string::npos ? std::string::npos : hit - start);
        // "a;b;" cut at ";" gives "a" and "b", then "" for index 2 and "" for 3.
        if (hit == std::string::npos) return {};
        start = hit + separator.size();
    }
}

std::vector<std::string> SplitPathList(const std::string& list) {
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < list.size()) {
        const size_t hit = list.find(';', start);
        const size_t end = hit == std::string::npos ? list.size() : hit;
        // An empty token ends the list: ";;" or a leading ";" stops it there, and a trailing ";"
        // adds nothing.
        if (end == start) break;
        paths.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return paths;
}

std::string JoinPathList(const std::vector<std::string>& paths) {
    std::string list;
    // An empty vector gives "".
    for (const auto& p : paths) list += p + ";";
    return list;
}
