#include "support/loopback_server.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

std::string ReceivedRequest::header(const std::string& name) const { return FindHttpHeader(headers, name); }

LoopbackServer::LoopbackServer() : m_server(std::make_unique<httplib::Server>()) {
    auto dispatch = [this](const httplib::Request& req, httplib::Response& res) { Dispatch(req, res); };
    // The ".*" pattern sends every path to the one dispatch lambda, so routing by path happens in
    // Dispatch instead.
    m_server->Get(".*", dispatch)
        .Post(".*", dispatch)
        .Put(".*", dispatch)
        .Patch(".*", dispatch)
        .Delete(".*", dispatch)
        .Options(".*", dispatch);
    // A client that stops reading must not hold a worker (and stop()) for long.
    m_server->set_write_timeout(1, 0);

    // bind_to_any_port returns the port it bound; zero or less means failure.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() only works once the server runs, so do not hand it out before.
    for (int i = 0; i < 5000 && !m_server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Waits up to about 5 s (5000 steps of 1 ms). If the server never reports running, it is
    // stopped and its thread joined before throwing, so no thread outlives the failed constructor.
    if (!m_server->is_running()) {
        m_server->stop();
        m_thread.join();
        throw std::runtime_error("loopback server: did not start");
    }
}

LoopbackServer::~LoopbackServer() { stop(); }

// Calling this again is harmless because m_thread is not joinable after the first join. m_stopping
// stays true, so waitForStop returns true at once from then on.
void LoopbackServer::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Waiting handlers and body providers are woken before the server is stopped and joined, so
    // none sits out its full delay.
    m_stopCv.notify_all();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

std::string LoopbackServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::string LoopbackServer::url(const std::string& path) const { return baseUrl() + path; }

// An existing path has its handler replaced in place, otherwise a new entry is appended, so each
// path has at most one entry. Holding m_mutex lets this run while requests are being dispatched.
void LoopbackServer::on(const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    for (auto& [p, h] : m_handlers) {
        if (p == path) {
            h = std::move(handler);
            return;
        }
    }
    m_handlers.emplace_back(path, std::move(handler));
}

void LoopbackServer::Dispatch(const httplib::Request& req, httplib::Response& res) {
    // The request is recorded before the handler lookup, so requests answered 404 are counted by
    // hits() too.
    ReceivedRequest received{req.method, req.path, req.target, {}, req.body};
    for (const auto& [key, value] : req.headers) received.headers.emplace_back(key, value);
    // The handler is copied under the lock and called outside it, so a slow handler does not hold
    // up on(), requests() or other dispatches.
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(received));
        for (const auto& [p, h] : m_handlers)
            if (p == req.path) handler = h;
    }
    if (!handler) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    handler(req, res);
}

// Returns the predicate's value: true as soon as m_stopping is set, false once d passes without
// it. A d of zero is a plain check.
bool LoopbackServer::waitForStop(std::chrono::milliseconds d) const {
    std::unique_lock lock(m_mutex);
    return m_stopCv.wait_for(lock, d, [this] { return m_stopping; });
}

void LoopbackServer::serve(const std::string& path, std::string body, int status, HeaderList headers) {
    on(path, [body = std::move(body), status, headers = std::move(headers)](const httplib::Request&,
                                                                          httplib::Response& res) {
        // A Content-Type entry, matched case-insensitively, goes to set_content instead of
        // set_header, and a later one overrides an earlier one.
        std::string type = "text/plain";
        for (const auto& [key, value] : headers) {
            if (strcasecmp(key.c_str(), "Content-Type") == 0)
                type = value;
            else
                res.set_header(key, value);
        }
        res.status = status;
        res.set_content(body, type);
    });
}

void LoopbackServer::stall(const std::string& path, std::chrono::milliseconds delay) {
    on(path, [this, delay](const httplib::Request&, httplib::Response& res) {
        // If the server stops first, the answer is 503 with no body instead of 200 "late".
        if (waitForStop(delay)) {
            res.status = 503;
            return;
        }
        res.set_content("late", "text/plain");
    });
}

void LoopbackServer::endless(const std::string& path, std::size_t chunkBytes) {
    on(path, [this, chunkBytes](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [this, chunk = std::string(chunkBytes, 'x')](size_t, httplib::DataSink& sink) {
                // Returning false ends the body, either once stopping or when a write fails
                // because the client went away.
                return !waitForStop(std::chrono::milliseconds(0)) && sink.write(chunk.data(), chunk.size());
            });
    });
}

void LoopbackServer::drip(const std::string& path, std::string chunk, std::chrono::milliseconds interval,
                          std::size_t count) {
    on(path, [this, chunk = std::move(chunk), interval, count](const httplib::Request&, httplib::Response& res) {
        // The counter sits behind a shared_ptr because the provider lambda is not mutable yet must
        // count across calls. It is created per request, so each response counts from zero.
        auto sent = std::make_shared<std::size_t>(0);
        res.set_chunked_content_provider(
            "application/octet-stream", [this, chunk, interval, count, sent](size_t, httplib::DataSink& sink) {
                // Example with count 3: the first call writes at once, the second and third write
                // after waiting interval each, and the fourth sees 3 and finishes the body.
                // Stopping during a wait returns false and cuts the body off.
                if (count && *sent == count) {
                    sink.done();
                    return true;
                }
                if (*sent > 0 && waitForStop(interval)) return false;
                ++*sent;
                return sink.write(chunk.data(), chunk.size());
            });
    });
}

void LoopbackServer::truncated(const std::string& path, std::uint64_t announced, std::string sent,
                               std::chrono::milliseconds hold) {
    on(path, [this, announced, sent = std::move(sent), hold](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(static_cast<size_t>(announced), "application/octet-stream",
                                 [this, sent, hold](size_t offset, size_t, httplib::DataSink& sink) {
                                     // The first call writes sent. The next call, or the first
                                     // when sent is empty, waits hold or until stop and returns
                                     // false, leaving the body short of announced.
                                     if (offset == 0 && !sent.empty()) return sink.write(sent.data(), sent.size());
                                     waitForStop(hold);
                                     return false;  // closes the connection
                                 });
    });
}

void LoopbackServer::redirect(const std::string& path, std::string location, int status) {
    on(path, [location = std::move(location), status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_header("Location", location);
        res.set_content("moved", "text/plain");
    });
}

std::vector<ReceivedRequest> LoopbackServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

ReceivedRequest LoopbackServer::lastRequest(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    // Scans from the newest record. No match returns a default ReceivedRequest with an empty
    // method.
    for (auto it = m_requests.rbegin(); it != m_requests.rend(); ++it)
        if (it->path == path) return *it;
    return {};
}

int LoopbackServer::hits(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    int n = 0;
    // Adds the bool comparison, one for each recorded request with exactly this path.
    for (const auto& r : m_requests) n += r.path == path;
    return n;
}

SilentListener::SilentListener() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The listening socket is never accepted from, so connections stay queued up to the backlog of
    // 64 and get no answer.
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 64) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        // Closes here because a constructor that throws runs no destructor.
        close();
        throw std::runtime_error("SilentListener: cannot listen on 127.0.0.1");
    }
    m_port = ntohs(addr.sin_port);
}

SilentListener::~SilentListener() { close(); }

// Resets m_fd to -1, so a second close and the destructor do nothing.
void SilentListener::close() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

std::string SilentListener::baseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

}  // namespace testsupport
