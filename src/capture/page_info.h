#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

// Page title and favicon of a web address.

inline constexpr long kPageFetchTimeoutMs = 10000;  // a page with its icon, all told
inline constexpr int kPageFetchMaxRedirects = 5;
inline constexpr std::uint64_t kPageFetchMaxBytes = 4u << 20;

// The page body as UTF-8 (invalid bytes replaced), its first
// kPageFetchMaxBytes of a longer one, or empty: status other than 200, a body
// that is neither text nor HTML, a failure, more than 5 redirects, a scheme
// other than http/https anywhere on the way, more than 10 s (or past
// `deadline`), or `cancel` set.
using PageFetchClock = std::chrono::steady_clock;
std::string FetchPageHtml(const std::string& url, PageFetchClock::time_point deadline = {},
                          const std::atomic<bool>* cancel = nullptr);

// Text between the first `start` and the next `end` searched from one
// character after the start marker's end; empty when either is missing.
std::string ExtractTextBetween(const std::string& text, const std::string& start, const std::string& end);

// The page title from an HTML body: "<title>" (else "<TITLE>"), character
// references decoded ("&quot;" as an apostrophe), no-break spaces as blanks,
// invisible marks removed, trimmed, runs of blanks shortened.
std::string TitleFromHtml(const std::string& html);
// The clean-up rules alone, on an extracted title.
std::string CleanPageTitle(const std::string& raw);

// The favicon address guessed from a page address: up to the first "/" at
// or after index 9 (the whole address when there is none) + "favicon.ico".
std::string FaviconAddress(const std::string& pageUrl);
// The cache file stem of a favicon address: its letters and digits after
// "http://www" or "https://www", without the last 12 characters.
std::string GetFaviconFileName(const std::string& faviconUrl);
// The address the favicon is downloaded from when it is not cached; empty
// when none can be formed.
std::string FaviconDownloadAddress(const std::string& pageUrl);

// The favicon cache folder (the folder of the preferences file, with "/").
std::string FaviconFolder();

inline constexpr int kFaviconSide = 16;      // the icon shown, and cached
inline constexpr int kFaviconMaxSide = 256;  // a site's picture larger than this is refused
inline constexpr std::uint64_t kFaviconMaxBytes = 1u << 20;

// True when the cache file holds an icon as it is shown (a picture of at
// most kFaviconSide pixels a side).
bool IsCachedFavicon(const std::string& cachePath);

struct FaviconFetch {
    bool cached = false;  // the cache file holds the icon
    std::string picture;  // else the downloaded picture, its header checked
};

// The favicon of a page: a cached icon is kept whatever its age; else the
// site's favicon, else the maker's fallback icon, is downloaded, and the
// first whose header names a picture of at most kFaviconMaxSide pixels a
// side comes back to be made the cached icon (StoreFaviconIcon, off the
// user-interface thread). Neither: nothing. Every download ends by
// `deadline` (none: 10 s each) or when `cancel` is set.
FaviconFetch FetchFavicon(const std::string& pageUrl, const std::string& cachePath,
                          PageFetchClock::time_point deadline = {}, const std::atomic<bool>* cancel = nullptr);

struct PageInfo {
    bool notWeb = false;      // not a file://, http:// or https:// address
    std::string iconFile;     // cache file name without folder
    std::string iconPath;     // cache file path; empty when no icon is cached
    std::string iconPicture;  // a downloaded picture still to be made the cached icon
    std::string title;        // cleaned, trimmed
};

// Fetches title and favicon of `url`. Blocking; safe on any thread. The page
// and its icon are fetched side by side and the whole fetch ends within
// kPageFetchTimeoutMs, or soon after `cancel` is set (with what came back).
PageInfo FetchPageInfo(const std::string& url, const std::atomic<bool>* cancel = nullptr);

// True when url starts with "http://" or "https://" (exact case).
bool HasWebScheme(const std::string& url);

// `location` (absolute or relative) resolved against `base`; empty when it
// cannot be.
std::string ResolveUrl(const std::string& base, const std::string& location);
