#pragma once
#include <string>

// The maker's web server: one base address (a build setting, overridden by the
// environment variable QUORVANE_SERVER_URL when that holds an http or https
// address) and the paths the program asks it for.
namespace makerserver {

inline constexpr const char* kUpdateFeed = "/product_updates/installs/Ostravel/info.xml";
inline constexpr const char* kAlertFeed = "/product_updates/alerts/Ostravel/info.xml";
inline constexpr const char* kNoIcon = "/images/noicon.ico";
inline constexpr const char* kFfmpegPage = "/ffmpeg.htm";
inline constexpr const char* kWhatsNewPage = "/support/whatsnew.htm";
inline constexpr const char* kSupportPage = "/support/";
inline constexpr const char* kDonatePage = "/info/donate.htm";
inline constexpr const char* kProductPage = "/products/ostravel.htm#video";
inline constexpr const char* kDownloadPage = "/download.htm";

// Every path above, for checks over all of them.
inline constexpr const char* kAllPaths[] = {
    kUpdateFeed, kAlertFeed,  kNoIcon,      kFfmpegPage,   kWhatsNewPage,
    kSupportPage, kDonatePage, kProductPage, kDownloadPage,
};

}  // namespace makerserver

// The base address without a trailing "/" (also shown as the site's address).
std::string MakerServerBaseUrl();

// The base address followed by `path` (which starts with "/").
std::string MakerServerUrl(const std::string& path);
