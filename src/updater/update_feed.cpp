/*
 * Reads an update feed as text and pulls releases out of it by tag. FindLatestRelease scans every
 * release for the greatest date and returns the updates text. FindReleaseByDate then picks the
 * release with a given date from that text, and ReadReleaseDetails and CollectUpdateFiles read
 * that release's trimmed child values and numbered file entries. Versions are compared part by
 * part as numbers, and dates byte by byte without regard to ASCII case.
 */
#include "updater/update_feed.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "capture/xml_tag_text.h"
#include "updater/xml_tag_reader.h"

namespace {

std::string Child(const std::string& release, const std::string& tag) {
    return TrimBlanks(GetXmlTagText(release, tag));
}

// Requires exactly 64 hex digits, so a 63-character or non-hex checksum is stored as empty,
// meaning the feed names none.
bool IsHex64(const std::string& s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](unsigned char c) {
               return std::isxdigit(c) != 0;
           });
}

}  // namespace

std::string FeedPrefix(const std::string& feedBytes) {
    // Keeps at most kFeedParseBytes: a 30000-byte feed keeps its first 20000 bytes, and a shorter
    // one is copied whole.
    std::string text = feedBytes.substr(0, std::min(feedBytes.size(), kFeedParseBytes));
    // Read as text: a zero byte ends it.
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
    return text;
}

LatestRelease FindLatestRelease(const std::string& feedText) {
    LatestRelease result;
    result.updates = GetXmlTagText(feedText, "updates");
    // position carries the search on from one call to the next; an empty release text ends the
    // loop.
    int position = 0;
    for (;;) {
        const std::string release = GetXmlTagText(result.updates, "release", position);
        if (release.empty()) break;
        const std::string date = Child(release, "date");
        // Overwritten on each pass, so the version kept belongs to the last release in document
        // order, not to the newest-dated one.
        result.version = Child(release, "version");
        // newestDate starts empty, and an empty string compares below any non-empty date, so the
        // first dated release becomes the first candidate.
        if (CompareDatesNoCase(result.newestDate, date) < 0) result.newestDate = date;
    }
    return result;
}

std::string FindReleaseByDate(const std::string& updates, const std::string& date,
                              std::string* lastDateSeen) {
    int position = 0;
    for (;;) {
        const std::string release = TrimBlanks(GetXmlTagText(updates, "release", position));
        if (release.empty()) return {};
        const std::string releaseDate = Child(release, "date");
        // Set before the match test, so on a miss the caller sees the date of the last release in
        // the feed; it is left unchanged when there are no releases.
        if (lastDateSeen) *lastDateSeen = releaseDate;
        if (releaseDate == date) return release;
    }
}

UpdateInfo ReadReleaseDetails(const std::string& release) {
    UpdateInfo info;
    info.name = Child(release, "name");
    info.desc = Child(release, "desc");
    info.extraDesc = Child(release, "extradesc");
    info.version = Child(release, "version");
    info.critical = Child(release, "critical");
    info.date = Child(release, "date");
    return info;
}

std::vector<UpdateFile> CollectUpdateFiles(const std::string& release) {
    std::vector<UpdateFile> files;
    // Numbered from 0, and a gap ends the list: url0, url1, url3 gives two files.
    for (int i = 0; i < kMaxUpdateFiles; ++i) {
        const std::string n = std::to_string(i);
        UpdateFile file;
        file.url = Child(release, "url" + n);
        if (file.url.empty()) break;
        file.size = ParseSizeText(Child(release, "size" + n));
        std::string hash = Child(release, "sha256_" + n);
        std::transform(hash.begin(), hash.end(), hash.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        file.sha256 = IsHex64(hash) ? hash : std::string();
        file.executable = Child(release, "exec" + n) == "1";
        files.push_back(std::move(file));
    }
    return files;
}

std::int64_t ParseSizeText(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(begin, &end, 10);
    // No digits at the start (end left at begin) or an out-of-range number gives 0; text after the
    // digits is ignored, so "1024 bytes" reads as 1024.
    if (end == begin || errno == ERANGE) return 0;
    return value;
}

namespace {

// One dot-separated part of a version: its leading digits, read as a number
// of any length, then whatever follows them.
struct VersionPart {
    std::string digits;  // without leading zeros; empty for 0
    std::string rest;
};

// Reads the part from `at` to the next dot or the end, then moves `at` past that dot. For "1.09rc"
// with at 2, digits is "9", rest is "rc" and at becomes 6.
VersionPart ReadVersionPart(const std::string& text, std::size_t& at) {
    VersionPart part;
    std::size_t end = text.find('.', at);
    if (end == std::string::npos) end = text.size();
    std::size_t i = at;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t first = at;
    while (first < i && text[first] == '0') ++first;
    part.digits = text.substr(first, i - first);
    part.rest = text.substr(i, end - i);
    at = end < text.size() ? end + 1 : text.size();
    return part;
}

int CompareVersionParts(const VersionPart& a, const VersionPart& b) {
    // Digits carry no leading zeros, so a longer digit string is the larger number: 12 beats 9
    // without any conversion, and parts of any length cannot overflow.
    if (a.digits.size() != b.digits.size()) return a.digits.size() < b.digits.size() ? -1 : 1;
    if (const int c = a.digits.compare(b.digits); c != 0) return c < 0 ? -1 : 1;
    // Text after the digits only breaks a tie between equal numbers: "3a" sorts above "3" and
    // below "3b".
    if (const int c = a.rest.compare(b.rest); c != 0) return c < 0 ? -1 : 1;
    return 0;
}

}  // namespace

int CompareVersions(const std::string& a, const std::string& b) {
    std::size_t atA = 0, atB = 0;
    // Returns at the first differing part: "2026.9.30" against "2026.12.1" stops at 9 versus 12
    // and gives -1.
    while (atA < a.size() || atB < b.size()) {
        // A missing part counts as 0: "2026.12" equals "2026.12.0".
        const VersionPart partA = ReadVersionPart(a, atA);
        const VersionPart partB = ReadVersionPart(b, atB);
        if (const int c = CompareVersionParts(partA, partB); c != 0) return c;
    }
    return 0;
}

bool VersionIsOlder(const std::string& installed, const std::string& offered) {
    // No version is nothing to offer.
    if (TrimBlanks(offered).empty()) return false;
    return CompareVersions(installed, offered) < 0;
}

int CompareDatesNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
