#pragma once
// The program's one HTTP client (libcurl). Every page fetch, icon download,
// feed read and update download goes through HttpFetch.
//
// - Only http:// and https:// addresses, and only those as redirect targets.
// - Redirects are followed only when the request asks for it (at most
//   kHttpMaxRedirects of them).
// - Certificates and host names are verified for https.
// - Every body is capped (maxBodyBytes), whether its length is announced or not.
// - Proxies come from the environment (http_proxy, https_proxy, no_proxy).
// - Safe to call from any thread; it blocks until the transfer ends, fails,
//   times out or is cancelled. It throws nothing.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

inline constexpr long kHttpMaxRedirects = 10;
inline constexpr std::uint64_t kHttpDefaultMaxBody = 32ull * 1024 * 1024;
// A transfer slower than this many bytes a second for kHttpLowSpeedSeconds
// has stalled and is ended (HttpFailure::Stalled).
inline constexpr long kHttpLowSpeedBytes = 1024;
inline constexpr long kHttpLowSpeedSeconds = 60;

struct HttpRequest {
    std::string url{};
    std::string method = "GET";        // "GET" or "HEAD"
    std::vector<std::string> headers{};  // extra request headers, each "Name: value"
    std::string userAgent{};           // empty: no User-Agent header is sent
    bool followRedirects = false;
    long connectTimeoutMs = 15000;
    long totalTimeoutMs = 60000;       // the whole transfer, connect included
    std::uint64_t maxBodyBytes = kHttpDefaultMaxBody;
    // A body over maxBodyBytes is cut there instead of failing: the transfer
    // stops at the cap and the response is complete with its first
    // maxBodyBytes bytes (HttpResponse::cut). Refused with saveToFile.
    bool keepFirstBytes = false;
    // Below lowSpeedBytes a second for lowSpeedSeconds the transfer ends as
    // stalled; 0 in either turns the check off.
    long lowSpeedBytes = kHttpLowSpeedBytes;
    long lowSpeedSeconds = kHttpLowSpeedSeconds;
    // Non-empty: the body goes to this file instead of HttpResponse::body. It is
    // written under a temporary name beside the target and renamed into place
    // only when the transfer completed with status 200; otherwise nothing is
    // left behind and a file already at the target is not touched.
    std::string saveToFile{};
    // With saveToFile: when set, called instead of the rename once the whole
    // body is in the temporary file (created exclusively under
    // "<saveToFile>.part-XXXXXXXX") and flushed to disk, with its path and
    // size. It moves the file where it belongs and returns an empty string, or
    // returns why it could not; the temporary file is then removed and the
    // request fails with HttpFailure::File and that reason.
    std::function<std::string(const std::string& partPath, std::uint64_t size)> placeFile{};
    // Set (from any thread) to stop the transfer; it ends within about 100 ms.
    const std::atomic<bool>* cancel = nullptr;
    // Called on the calling thread as body bytes arrive; total is 0 when the
    // length is not announced.
    std::function<void(std::uint64_t received, std::uint64_t total)> onProgress{};
    // Called on the calling thread with each piece of the body, in order, as
    // it is stored (for a checksum taken while the body arrives).
    std::function<void(const char* data, std::size_t size)> onBodyData{};
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpFailure {
    None,            // the transfer completed (whatever its status)
    InvalidRequest,  // bad address, scheme other than http/https, bad header or method
    Network,         // resolve, connect, TLS, protocol or redirect failure
    Timeout,         // connect or total time limit reached
    Stalled,         // slower than the low-speed limit for its whole window
    TooLarge,        // the body is (or is announced to be) over maxBodyBytes
    Cancelled,       // the cancel flag was set
    File,            // saveToFile could not be created, written or renamed
};

struct HttpResponse {
    bool ok = false;      // the transfer completed; any status counts
    int status = 0;       // status of the final response; 0 when none arrived
    HttpFailure failure = HttpFailure::None;
    std::string error;    // human-readable reason when !ok
    std::string body;     // empty when saveToFile was given
    bool cut = false;     // keepFirstBytes: the body went on past maxBodyBytes
    std::string finalUrl; // address of the final response (after redirects)
    HttpHeaders headers;  // of the final response

    // Value of the first header with this name (case-insensitive); empty when absent.
    std::string header(const std::string& name) const;  // FindHttpHeader(headers, name)
};

// Value of the first header with this name (case-insensitive); empty when absent.
std::string FindHttpHeader(const HttpHeaders& headers, const std::string& name);

HttpResponse HttpFetch(const HttpRequest& request);

// The connection test: a plain TCP connect (no TLS, nothing sent) to where a
// fetch of the address would connect: the proxy that the environment names for
// it (http_proxy, https_proxy, all_proxy, no_proxy, as HttpFetch uses them),
// else the address's host and port (default 80 for http, 443 for https),
// within timeoutMs. False for an address that is not http or https.
bool TestConnection(const std::string& url, long timeoutMs);
