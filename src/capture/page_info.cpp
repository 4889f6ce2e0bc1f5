#include "capture/page_info.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

#include "capture/capture_text.h"
#include "platform/html_text.h"
#include "platform/http_client.h"
#include "platform/maker_server.h"
#include "platform/paths.h"
#include "platform/picture_header.h"
#include "platform/shell_open.h"

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string ResolveUrl(const std::string& base, const std::string& location) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    if (!u || curl_url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return {};
    if (curl_url_set(u.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) return {};
    char* out = nullptr;
    if (curl_url_get(u.get(), CURLUPART_URL, &out, 0) != CURLUE_OK) return {};
    std::string result = out;
    curl_free(out);
    return result;
}

namespace {

bool IsTextType(const std::string& contentType) {
    const std::string t = LowerAscii(TrimSpace(contentType.substr(0, contentType.find(';'))));
    return t.empty() || StartsWith(t, "text/") || t == "application/xhtml+xml" || t == "application/xml";
}

// The time left until `deadline` (none: the whole time-out); 0 when it passed.
long MsLeft(PageFetchClock::time_point deadline) {
    if (deadline == PageFetchClock::time_point{}) return kPageFetchTimeoutMs;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PageFetchClock::now());
    return std::max<long>(0, static_cast<long>(left.count()));
}

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

// A picture that a site's icon may be made from; empty when the download
// fails or its header is refused.
std::string DownloadFaviconPicture(const std::string& url, PageFetchClock::time_point deadline,
                                   const std::atomic<bool>* cancel) {
    const long left = MsLeft(deadline);
    if (left <= 0 || Cancelled(cancel)) return {};
    HttpRequest request;
    request.url = url;
    request.followRedirects = true;
    request.totalTimeoutMs = left;
    request.connectTimeoutMs = std::min<long>(left, request.connectTimeoutMs);
    request.maxBodyBytes = kFaviconMaxBytes;
    request.cancel = cancel;
    const HttpResponse r = HttpFetch(request);
    if (!r.ok || r.status != 200) return {};
    return PictureProblem(r.body, kFaviconMaxSide).empty() ? r.body : std::string();
}

}  // namespace

bool HasWebScheme(const std::string& url) { return StartsWith(url, "http://") || StartsWith(url, "https://"); }

std::string FetchPageHtml(const std::string& url, PageFetchClock::time_point deadline,
                          const std::atomic<bool>* cancel) {
    // Redirects are followed here, so that their number and targets are ours to limit.
    if (deadline == PageFetchClock::time_point{})
        deadline = PageFetchClock::now() + std::chrono::milliseconds(kPageFetchTimeoutMs);
    std::string address = url;
    for (int hop = 0; hop <= kPageFetchMaxRedirects; ++hop) {
        if (!IsWebAddress(address) || Cancelled(cancel)) return {};
        const long left = MsLeft(deadline);
        if (left <= 0) return {};
        HttpRequest request;
        request.url = address;
        request.headers = {"Accept-Ranges: bytes"};
        request.totalTimeoutMs = left;
        request.connectTimeoutMs = std::min<long>(request.totalTimeoutMs, 10000);
        // The title sits in the head: a longer page is read up to the cap.
        request.maxBodyBytes = kPageFetchMaxBytes;
        request.keepFirstBytes = true;
        request.cancel = cancel;
        const HttpResponse r = HttpFetch(request);
        if (!r.ok) return {};
        if (r.status >= 300 && r.status < 400 && !r.header("Location").empty()) {
            address = ResolveUrl(r.finalUrl.empty() ? address : r.finalUrl, r.header("Location"));
            if (address.empty()) return {};
            continue;
        }
        if (r.status != 200 || !IsTextType(r.header("Content-Type"))) return {};
        return Utf8Lenient(r.body);
    }
    return {};
}

std::string ExtractTextBetween(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t s = text.find(start);
    if (s == std::string::npos) return {};
    const std::size_t d = s + start.size();
    const std::size_t e = text.find(end, d + 1);
    if (e == std::string::npos) return {};
    return text.substr(d, e - d);
}

std::string CleanPageTitle(const std::string& raw) {
    // "&quot;" becomes an apostrophe, which every file system takes in a
    // name; every other character reference reads as a browser shows it.
    std::string t = DecodeHtmlText(ReplaceAll(raw, "&quot;", "'"));
    // A no-break space, a tab and a line break are blanks here (the caption
    // is one line); marks that show nothing go, so the caption shows the name
    // the file gets.
    t = TrimSpace(RemoveInvisibleMarks(ControlsToBlanks(ReplaceAll(t, "\u00A0", " "))));
    t = ReplaceAll(t, "    ", " ");
    t = ReplaceAll(t, "   ", " ");
    t = ReplaceAll(t, "  ", " ");
    // A colon stays in the title (and the caption); the file name made from
    // it loses it (MakeSafeFileName). A title is cut once, here, so the
    // caption and the name end at the same character.
    return TrimSpace(CutUtf8(t, kMaxTitleBytes));
}

std::string TitleFromHtml(const std::string& html) {
    std::string title = ExtractTextBetween(html, "<title>", "</title>");
    if (title.empty()) title = ExtractTextBetween(html, "<TITLE>", "</TITLE>");
    return TrimSpace(CleanPageTitle(title));
}

std::string FaviconAddress(const std::string& pageUrl) {
    std::string base = pageUrl;
    if (pageUrl.size() > 8) {
        const std::size_t slash = pageUrl.find('/', 9);
        if (slash != std::string::npos) base = pageUrl.substr(0, slash + 1);
    }
    return base + "favicon.ico";
}

std::string GetFaviconFileName(const std::string& faviconUrl) {
    std::size_t start = 0;
    if (faviconUrl.size() >= 8) {
        if (StartsWith(faviconUrl, "http://www")) start = 10;
        else if (StartsWith(faviconUrl, "https://www")) start = 11;
    }
    std::string out;
    const std::size_t end = faviconUrl.size() >= 12 ? faviconUrl.size() - 12 : 0;
    for (std::size_t i = start; i < end; ++i) {
        const char c = faviconUrl[i];
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
    }
    return out;
}

std::string FaviconDownloadAddress(const std::string& pageUrl) {
    if (pageUrl.size() <= 7) return {};
    const std::size_t dot = pageUrl.find('.');
    if (dot == std::string::npos) return {};
    const std::size_t slash = pageUrl.find('/', dot + 1);
    if (slash == std::string::npos) return {};
    return pageUrl.substr(0, slash + 1) + "favicon.ico";
}

std::string FaviconFolder() {
    const std::string path = GetPreferencesFilePath();
    return path.substr(0, path.rfind('/') + 1);
}

bool IsCachedFavicon(const std::string& cachePath) {
    std::string bytes;
    return ReadPictureFile(cachePath, bytes, kFaviconMaxBytes) && PictureProblem(bytes, kFaviconSide).empty();
}

FaviconFetch FetchFavicon(const std::string& pageUrl, const std::string& cachePath,
                          PageFetchClock::time_point deadline, const std::atomic<bool>* cancel) {
    FaviconFetch fetch;
    // A file that is not an icon as it is shown (one cached whole by an
    // older version, or a damaged one) is fetched again.
    if (IsCachedFavicon(cachePath)) {
        fetch.cached = true;
        return fetch;
    }
    const std::string address = FaviconDownloadAddress(pageUrl);
    if (address.empty()) return fetch;
    ::unlink(cachePath.c_str());
    fetch.picture = DownloadFaviconPicture(address, deadline, cancel);
    if (fetch.picture.empty())
        fetch.picture = DownloadFaviconPicture(MakerServerUrl(makerserver::kNoIcon), deadline, cancel);
    return fetch;
}

PageInfo FetchPageInfo(const std::string& url, const std::atomic<bool>* cancel) {
    PageInfo info;
    if (!HasWebScheme(url) && !StartsWith(url, "file://")) {
        info.notWeb = true;
        return info;
    }
    const std::string folder = FaviconFolder();
    EnsureFolder(folder);
    info.iconFile = GetFaviconFileName(FaviconAddress(url)) + ".ico";
    // One time limit for the page and its icon: a site that never answers
    // costs the caller kPageFetchTimeoutMs, not one for each request.
    const auto deadline = PageFetchClock::now() + std::chrono::milliseconds(kPageFetchTimeoutMs);
    std::future<std::string> html;
    if (HasWebScheme(url))
        html = std::async(std::launch::async, [url, deadline, cancel] { return FetchPageHtml(url, deadline, cancel); });
    FaviconFetch icon = FetchFavicon(url, folder + info.iconFile, deadline, cancel);
    if (icon.cached) info.iconPath = folder + info.iconFile;
    info.iconPicture = std::move(icon.picture);
    info.title = html.valid() ? TitleFromHtml(html.get()) : std::string();
    return info;
}
