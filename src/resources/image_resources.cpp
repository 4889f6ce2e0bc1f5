/*
 * Keeps image bytes in one process-wide map keyed by resource id and upper-cased type, so adds and
 * lookups match whatever case the caller uses for the type. Adding the same key again replaces the
 * bytes.
 */
#include "resources/image_resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace {

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::map<std::pair<int, std::string>, std::vector<unsigned char>>& Resources() {
    static std::map<std::pair<int, std::string>, std::vector<unsigned char>> resources;
    return resources;
}

}  // namespace

void AddImageResource(int id, const std::string& type, std::vector<unsigned char> bytes) {
    Resources()[{id, Upper(type)}] = std::move(bytes);
}

const std::vector<unsigned char>* FindImageResource(int id, const std::string& type) {
    const auto it = Resources().find({id, Upper(type)});
    // The pointer refers to the vector held in the map, so a later add of the same key changes
    // what it sees.
    return it == Resources().end() ? nullptr : &it->second;
}
