#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The update feed: <updates> holding <release> elements, each with date,
// version, name, desc, extradesc, critical, url0..url199, size0..size199 and
// sha256_0..sha256_199 and exec0..exec199.

inline constexpr std::size_t kFeedParseBytes = 20000;  // only this much of a feed is read
inline constexpr int kMaxUpdateFiles = 200;

// What a pass over the releases finds.
struct LatestRelease {
    std::string updates;     // the content of the first <updates>
    std::string newestDate;  // the greatest date, compared without regard to case
    std::string version;     // the version of the last release in the document
};

// The details of the chosen release (every value trimmed; missing ones empty).
struct UpdateInfo {
    std::string name;
    std::string desc;       // address of a page about the update
    std::string extraDesc;
    std::string version;
    std::string critical;   // "1" critical, "-1"/"-2" passive notice, else ordinary
    std::string date;
};

struct UpdateFile {
    std::string url;
    std::int64_t size = 0;   // announced size in bytes; 0 when unknown
    std::string sha256;      // lower-case hex; empty when the feed names none
    bool executable = false; // "exec%d" is "1": installed with execute permission
};

// The feed's first kFeedParseBytes bytes, as the reader sees them.
std::string FeedPrefix(const std::string& feedBytes);

LatestRelease FindLatestRelease(const std::string& feedText);

// The first release (trimmed) whose date equals `date` exactly, or empty.
// `lastDateSeen` (may be null) gets the date of the last release looked at.
std::string FindReleaseByDate(const std::string& updates, const std::string& date,
                              std::string* lastDateSeen = nullptr);

UpdateInfo ReadReleaseDetails(const std::string& release);

// url0, url1, ... up to the first missing or empty one, at most kMaxUpdateFiles.
std::vector<UpdateFile> CollectUpdateFiles(const std::string& release);

// A size text read as "%ld": leading blanks, an optional sign and digits; 0
// when no number starts the text.
std::int64_t ParseSizeText(const std::string& text);

// Compares two versions part by part ("2026.9.30" against "2026.12.12"):
// the parts between dots as numbers, whatever their zero padding ("09" is 9),
// then any text after a part's digits, ordinally; a missing part counts as 0.
// Negative, 0 or positive.
int CompareVersions(const std::string& a, const std::string& b);

// True when `offered` is a newer version than `installed`; an empty offer is
// never newer.
bool VersionIsOlder(const std::string& installed, const std::string& offered);

// Case-insensitive (ASCII) three-way comparison of two dates.
int CompareDatesNoCase(const std::string& a, const std::string& b);
