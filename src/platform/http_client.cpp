#include "platform/http_client.h"

#include "platform/part_files.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

using EasyPtr = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using MultiPtr = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;
using UrlPtr = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using ListPtr = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// How often the transfer loop wakes up to look at the cancel flag.
constexpr int kPollMs = 100;
// libcurl's receive buffer: with its 16 KiB default a fast transfer costs a
// wake-up, a callback and a write for every 16 KiB.
constexpr long kReceiveBufferBytes = 512L * 1024;
// A file being saved is written in blocks of this size, and handed to the
// disk in steps of the next.
constexpr size_t kFileWriteBytes = 1u << 20;
constexpr std::uint64_t kWriteBackBytes = 8u << 20;

bool GlobalInit() {
    static std::once_flag once;
    static CURLcode result = CURLE_FAILED_INIT;
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result == CURLE_OK;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool HasControlBreak(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Parses an address and accepts it only when its scheme is http or https and
// it names a host. Returns null otherwise, with the reason in `why`.
UrlPtr ParseHttpUrl(const std::string& url, std::string& why) {
    UrlPtr u(curl_url(), &curl_url_cleanup);
    if (!u) {
        why = "out of memory";
        return {nullptr, &curl_url_cleanup};
    }
    if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0)) {
        why = "invalid address \"" + url + "\": " + curl_url_strerror(rc);
        return {nullptr, &curl_url_cleanup};
    }
    char* scheme = nullptr;
    curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0);
    const bool web = scheme && (EqualsNoCase(scheme, "http") || EqualsNoCase(scheme, "https"));
    curl_free(scheme);
    if (!web) {
        why = "unsupported address \"" + url + "\": only http and https are allowed";
        return {nullptr, &curl_url_cleanup};
    }
    char* host = nullptr;
    const bool hasHost = curl_url_get(u.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    curl_free(host);
    if (!hasHost) {
        why = "invalid address \"" + url + "\": no host";
        return {nullptr, &curl_url_cleanup};
    }
    return u;
}

// A file written under a temporary name beside its target, renamed into
// place by Commit and removed otherwise.
class PartFile {
public:
    PartFile() = default;
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile() { Discard(); }

    // The staging file is locked while it is written, so that a later
    // download can tell it from one a killed process left (part_files.h).
    bool Open(const std::string& target, std::string& why) {
        m_target = target;
        m_fd = CreatePartFile(target, &m_temp, &why);
        if (m_fd >= 0) m_pending.reserve(kFileWriteBytes);
        return m_fd >= 0;
    }

    // Gathers what arrives (libcurl hands it over in blocks of 16 KiB) and
    // writes it in blocks of kFileWriteBytes.
    bool Write(const char* data, size_t len) {
        if (m_pending.size() + len < kFileWriteBytes) {
            m_pending.insert(m_pending.end(), data, data + len);
            return true;
        }
        if (!WritePending()) return false;
        if (len >= kFileWriteBytes) return WriteOut(data, len);
        m_pending.assign(data, data + len);
        return true;
    }

    std::string WriteError() const {
        return "cannot write file \"" + m_temp + "\": " + std::strerror(m_errno);
    }

    // Flushes the file to disk, then renames it onto the target, or hands it
    // to request.placeFile when that is set.
    bool Commit(const HttpRequest& request, std::string& why) {
        if (!WritePending()) {
            why = WriteError();
            return false;
        }
        if (::fsync(m_fd) != 0 || ::close(m_fd) != 0) {
            m_fd = -1;
            why = "cannot write file \"" + m_temp + "\": " + std::strerror(errno);
            return false;
        }
        m_fd = -1;
        if (request.placeFile) {
            why = request.placeFile(m_temp, m_size);
            if (!why.empty()) return false;
        } else if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) {
            why = "cannot store file \"" + m_target + "\": " + std::strerror(errno);
            return false;
        }
        m_temp.clear();
        return true;
    }

    void Discard() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        if (!m_temp.empty()) ::unlink(m_temp.c_str());
        m_temp.clear();
    }

    bool IsOpen() const { return m_fd >= 0; }

private:
    bool WritePending() {
        const bool ok = WriteOut(m_pending.data(), m_pending.size());
        m_pending.clear();
        return ok;
    }

    bool WriteOut(const char* data, size_t len) {
        while (len > 0) {
            ssize_t n = ::write(m_fd, data, len);
            if (n < 0) {
                if (errno == EINTR) continue;
                m_errno = errno;
                return false;
            }
            data += n;
            len -= static_cast<size_t>(n);
            m_size += static_cast<std::uint64_t>(n);
        }
        StartWriteBack();
        return true;
    }

    // Hands what was written so far to the disk in steps of kWriteBackBytes,
    // without waiting for it: the disk writes while more arrives, and the
    // flush at the end has only the last step left to write.
    void StartWriteBack() {
        if (m_size - m_writtenBack < kWriteBackBytes) return;
        ::sync_file_range(m_fd, static_cast<off_t>(m_writtenBack), static_cast<off_t>(m_size - m_writtenBack),
                          SYNC_FILE_RANGE_WRITE);
        m_writtenBack = m_size;
    }

    std::string m_target;
    std::string m_temp;
    int m_fd = -1;
    int m_errno = 0;
    std::uint64_t m_size = 0;  // written to the file
    std::uint64_t m_writtenBack = 0;
    std::vector<char> m_pending;  // not written yet
};

struct Transfer {
    Transfer(const HttpRequest& req, HttpResponse& resp) : request(req), response(resp) {}

    const HttpRequest& request;
    HttpResponse& response;
    CURL* easy = nullptr;
    PartFile* file = nullptr;
    std::uint64_t received = 0;
    // Set when this side stopped the transfer; takes precedence over curl's code.
    HttpFailure abortFailure = HttpFailure::None;
    std::string abortReason;

    bool Cancelled() const { return request.cancel && request.cancel->load(); }

    void Abort(HttpFailure failure, std::string reason) {
        if (abortFailure != HttpFailure::None) return;
        abortFailure = failure;
        abortReason = std::move(reason);
    }
};

std::string TooLargeReason(std::uint64_t cap) {
    std::ostringstream s;
    s << "the response is larger than the limit of " << cap << " bytes";
    return s.str();
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * count;
    try {
        if (t->Cancelled()) {
            t->Abort(HttpFailure::Cancelled, "cancelled");
            return 0;
        }
        size_t keep = len;
        if (len > t->request.maxBodyBytes - t->received) {
            if (!t->request.keepFirstBytes) {
                t->Abort(HttpFailure::TooLarge, TooLargeReason(t->request.maxBodyBytes));
                return 0;
            }
            keep = static_cast<size_t>(t->request.maxBodyBytes - t->received);
            t->response.cut = true;
        }
        if (t->file) {
            if (!t->file->Write(data, keep)) {
                t->Abort(HttpFailure::File, t->file->WriteError());
                return 0;
            }
        } else {
            t->response.body.append(data, keep);
        }
        if (t->request.onBodyData) t->request.onBodyData(data, keep);
        t->received += keep;
        if (t->request.onProgress) {
            curl_off_t total = -1;
            curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
            t->request.onProgress(t->received, total > 0 ? static_cast<std::uint64_t>(total) : 0);
        }
        return t->response.cut ? 0 : len;  // 0 stops the transfer at the cap
    } catch (const std::exception& e) {
        t->Abort(HttpFailure::Network, std::string("transfer stopped: ") + e.what());
    } catch (...) {
        t->Abort(HttpFailure::Network, "transfer stopped by an unknown error");
    }
    return 0;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * count;
    try {
        auto& headers = t->response.headers;
        std::string_view line(data, len);
        if (line.substr(0, 5) == "HTTP/") {
            headers.clear();  // a new response (after a redirect or an interim 1xx)
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            auto more = Trim(line);
            if (!headers.empty() && !more.empty()) {
                headers.back().second += ' ';
                headers.back().second += more;
            }
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                 std::string(Trim(line.substr(colon + 1))));
        }
        return len;
    } catch (...) {
        t->Abort(HttpFailure::Network, "out of memory reading the response headers");
        return 0;
    }
}

HttpResponse Fail(HttpFailure failure, std::string reason) {
    HttpResponse r;
    r.failure = failure;
    r.error = std::move(reason);
    return r;
}

// Runs the transfer through a multi handle so the cancel flag is seen within
// kPollMs even while the server sends nothing.
CURLcode Run(CURL* easy, Transfer& t, std::string& why) {
    MultiPtr multi(curl_multi_init(), &curl_multi_cleanup);
    if (!multi || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        why = "cannot start the transfer";
        return CURLE_FAILED_INIT;
    }
    CURLcode result = CURLE_OK;
    int running = 1;
    for (;;) {
        CURLMcode mc = curl_multi_perform(multi.get(), &running);
        if (mc == CURLM_OK && running && t.Cancelled()) {
            t.Abort(HttpFailure::Cancelled, "cancelled");
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (mc == CURLM_OK && running) mc = curl_multi_poll(multi.get(), nullptr, 0, kPollMs, nullptr);
        if (mc != CURLM_OK) {
            why = curl_multi_strerror(mc);
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running) {
            int queued = 0;
            while (CURLMsg* m = curl_multi_info_read(multi.get(), &queued))
                if (m->msg == CURLMSG_DONE && m->easy_handle == easy) result = m->data.result;
            break;
        }
    }
    curl_multi_remove_handle(multi.get(), easy);
    return result;
}

// libcurl ends a transfer under the low-speed limit with the time-out code;
// only its message tells the two apart.
bool IsLowSpeedStop(CURLcode code, const char* message) {
    return code == CURLE_OPERATION_TIMEDOUT && std::strncmp(message, "Operation too slow", 18) == 0;
}

std::string StalledReason(const HttpRequest& request) {
    std::ostringstream s;
    s << "the server stopped sending (less than " << request.lowSpeedBytes << " bytes a second for "
      << request.lowSpeedSeconds << " s)";
    return s.str();
}

HttpFailure Classify(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
        case CURLE_FILESIZE_EXCEEDED: return HttpFailure::TooLarge;
        case CURLE_ABORTED_BY_CALLBACK: return HttpFailure::Cancelled;
        default: return HttpFailure::Network;
    }
}

HttpResponse Fetch(const HttpRequest& request) {
    const bool head = request.method == "HEAD";
    if (!head && request.method != "GET")
        return Fail(HttpFailure::InvalidRequest, "unsupported method \"" + request.method + "\"");
    if (head && !request.saveToFile.empty())
        return Fail(HttpFailure::InvalidRequest, "a HEAD request has no body to save");
    if (request.keepFirstBytes && !request.saveToFile.empty())
        return Fail(HttpFailure::InvalidRequest, "a body saved to a file is never cut");
    std::string why;
    if (!ParseHttpUrl(request.url, why)) return Fail(HttpFailure::InvalidRequest, why);
    if (HasControlBreak(request.userAgent))
        return Fail(HttpFailure::InvalidRequest, "the user agent contains a line break");
    for (const auto& h : request.headers)
        if (HasControlBreak(h) || h.find_first_of(":;") == std::string::npos)
            return Fail(HttpFailure::InvalidRequest, "invalid request header \"" + h + "\"");
    if (!GlobalInit()) return Fail(HttpFailure::Network, "the HTTP library could not be initialised");
    if (request.cancel && request.cancel->load()) return Fail(HttpFailure::Cancelled, "cancelled");

    EasyPtr easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy) return Fail(HttpFailure::Network, "the HTTP library could not be initialised");
    ListPtr headers(nullptr, &curl_slist_free_all);
    for (const auto& h : request.headers) {
        curl_slist* next = curl_slist_append(headers.get(), h.c_str());
        if (!next) return Fail(HttpFailure::Network, "out of memory");
        headers.release();
        headers.reset(next);
    }

    PartFile file;
    if (!request.saveToFile.empty() && !file.Open(request.saveToFile, why))
        return Fail(HttpFailure::File, why);

    HttpResponse response;
    Transfer t(request, response);
    t.easy = easy.get();
    t.file = file.IsOpen() ? &file : nullptr;

    char errbuf[CURL_ERROR_SIZE] = {};
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kHttpMaxRedirects);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, request.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, request.totalTimeoutMs));
    if (request.lowSpeedBytes > 0 && request.lowSpeedSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytes);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
    }
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    if (!request.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, request.userAgent.c_str());
    if (head) {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (request.maxBodyBytes > 0 && !request.keepFirstBytes) {
        // Refuses an announced length over the cap before any body arrives;
        // OnBody enforces the cap on bodies of unknown length.
        const auto cap = std::min<std::uint64_t>(request.maxBodyBytes,
                                                 std::numeric_limits<curl_off_t>::max());
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
    }

    std::string runError;
    CURLcode code = Run(e, t, runError);
    if (response.cut && code == CURLE_WRITE_ERROR) code = CURLE_OK;  // stopped at the cap, as asked
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    // An error answer is told by its status, not by a body over the cap
    // that nobody wanted (a server's "not found" page).
    const bool tooLarge = t.abortFailure == HttpFailure::TooLarge ||
                          (t.abortFailure == HttpFailure::None && code == CURLE_FILESIZE_EXCEEDED);
    if (tooLarge && status >= 300) {
        file.Discard();
        HttpResponse error;
        error.ok = true;
        error.status = static_cast<int>(status);
        char* effective = nullptr;
        curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &effective);
        error.finalUrl = effective ? effective : request.url;
        error.headers = std::move(response.headers);
        return error;
    }
    if (t.abortFailure != HttpFailure::None) return Fail(t.abortFailure, t.abortReason);
    if (code == CURLE_FILESIZE_EXCEEDED) return Fail(HttpFailure::TooLarge, TooLargeReason(request.maxBodyBytes));
    if (IsLowSpeedStop(code, errbuf)) return Fail(HttpFailure::Stalled, StalledReason(request));
    if (code != CURLE_OK) {
        std::string reason = !runError.empty() ? runError : errbuf[0] ? errbuf : curl_easy_strerror(code);
        return Fail(Classify(code), reason);
    }

    char* effective = nullptr;
    curl_easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &effective);
    response.status = static_cast<int>(status);
    response.finalUrl = effective ? effective : request.url;
    if (file.IsOpen()) {
        if (status == 200) {
            if (!file.Commit(request, why)) return Fail(HttpFailure::File, why);
        } else {
            file.Discard();
        }
    }
    response.ok = true;
    return response;
}

}  // namespace

std::string FindHttpHeader(const HttpHeaders& headers, const std::string& name) {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return {};
}

std::string HttpResponse::header(const std::string& name) const { return FindHttpHeader(headers, name); }

HttpResponse HttpFetch(const HttpRequest& request) {
    try {
        return Fetch(request);
    } catch (const std::exception& e) {
        return Fail(HttpFailure::Network, std::string("HTTP request failed: ") + e.what());
    } catch (...) {
        return Fail(HttpFailure::Network, "HTTP request failed");
    }
}

bool TestConnection(const std::string& url, long timeoutMs) {
    try {
        std::string why;
        UrlPtr u = ParseHttpUrl(url, why);
        if (!u || !GlobalInit()) return false;
        // Same host and port, but plain http: CONNECT_ONLY then stops after
        // the TCP connect instead of doing a TLS handshake.
        char* port = nullptr;
        if (curl_url_get(u.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK) return false;
        const std::string portText = port;
        curl_free(port);
        char* scheme = nullptr;
        curl_url_get(u.get(), CURLUPART_SCHEME, &scheme, 0);
        std::string originalScheme = scheme ? scheme : "";
        curl_free(scheme);
        for (char& c : originalScheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        curl_url_set(u.get(), CURLUPART_PORT, portText.c_str(), 0);
        curl_url_set(u.get(), CURLUPART_SCHEME, "http", 0);
        curl_url_set(u.get(), CURLUPART_USER, nullptr, 0);
        curl_url_set(u.get(), CURLUPART_PASSWORD, nullptr, 0);

        EasyPtr easy(curl_easy_init(), &curl_easy_cleanup);
        if (!easy) return false;
        CURL* e = easy.get();
        curl_easy_setopt(e, CURLOPT_CURLU, u.get());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http");
        curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L);
        // The proxy a fetch would use. libcurl picks http_proxy by itself for
        // the plain-http address above; the https one is named here, from the
        // environment as libcurl reads it. no_proxy applies to both.
        if (originalScheme == "https") {
            const char* proxy = "";  // none: http_proxy is not for https
            for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
                const char* value = std::getenv(name);
                if (value && *value) {
                    proxy = value;
                    break;
                }
            }
            curl_easy_setopt(e, CURLOPT_PROXY, proxy);
        }
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, timeoutMs));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, timeoutMs));
        return curl_easy_perform(e) == CURLE_OK;
    } catch (...) {
        return false;
    }
}
