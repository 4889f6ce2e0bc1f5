#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests (cpp-httplib underneath).
//
//   testsupport::LoopbackServer server;              // listening on a free port
//   server.serve("/feed.xml", "<feed/>", 200, {{"Content-Type", "text/xml"}});
//   server.redirect("/old", server.url("/feed.xml"));
//   auto r = HttpFetch({.url = server.url("/old"), .followRedirects = true});
//   EXPECT_EQ(server.lastRequest("/feed.xml").header("User-Agent"), "...");
//
// - The port is chosen by the system; baseUrl() is "http://127.0.0.1:<port>".
// - Handlers are keyed by exact path (the query is not part of it) and answer
//   every method; a HEAD request gets the GET answer without its body. A path
//   without a handler answers 404. Handlers may be added or replaced while the
//   server runs and are called on the server's worker threads.
// - Every request is recorded (requests(), lastRequest(), hits()).
// - The destructor (or stop()) ends the server promptly: stalled answers and
//   endless or slow bodies give up at once, and all worker threads are joined.
//
// Custom handlers receive cpp-httplib's own types; include <httplib.h> to write
// one. Its compile definitions come with the qv_test_support target.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/http_client.h"

namespace httplib {
struct Request;
struct Response;
class Server;
}  // namespace httplib

namespace testsupport {

using HeaderList = HttpHeaders;

// One request as the server received it.
struct ReceivedRequest {
    std::string method;  // "GET", "HEAD", "POST", ...
    std::string path;    // without the query
    std::string target;  // as sent on the request line (path and query)
    HeaderList headers;  // in the order received
    std::string body;

    // First header with this name (case-insensitive); empty when absent.
    std::string header(const std::string& name) const;
};

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Binds 127.0.0.1 on a free port and starts serving; throws
    // std::runtime_error when it cannot.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Stops serving and joins the worker threads. Idempotent.
    void stop();

    int port() const { return m_port; }
    std::string baseUrl() const;                     // "http://127.0.0.1:<port>"
    std::string url(const std::string& path) const;  // baseUrl() + path

    // Answers requests for `path` with a handler of its own.
    void on(const std::string& path, Handler handler);

    // Ready-made answers.

    // Fixed content with a status and extra headers. Content-Type is
    // "text/plain" unless `headers` names one.
    void serve(const std::string& path, std::string body, int status = 200, HeaderList headers = {});

    // Answers 200 "late" only after `delay` (or nothing, when the server is
    // stopped first): for time limits and cancellation before any reply.
    void stall(const std::string& path, std::chrono::milliseconds delay = std::chrono::seconds(60));

    // A chunked 200 body that never ends (chunks of `chunkBytes` bytes 'x').
    void endless(const std::string& path, std::size_t chunkBytes = 16 * 1024);

    // A chunked 200 body of `chunk` repeated every `interval`, `count` times
    // (endless when 0): a slow transfer that is in progress.
    void drip(const std::string& path, std::string chunk, std::chrono::milliseconds interval,
              std::size_t count = 0);

    // Announces a Content-Length of `announced` bytes, sends only `sent`, waits
    // `hold` (or until stop) and closes the connection: an over-long length or
    // a transfer cut short.
    void truncated(const std::string& path, std::uint64_t announced, std::string sent,
                   std::chrono::milliseconds hold = std::chrono::milliseconds(0));

    // A redirect (Location: `location`, which may be any address such as
    // "file:///etc/passwd" or url("/other")).
    void redirect(const std::string& path, std::string location, int status = 302);

    // What arrived so far.
    std::vector<ReceivedRequest> requests() const;
    // The latest request for `path`; an empty one (method "") when none came.
    ReceivedRequest lastRequest(const std::string& path) const;
    int hits(const std::string& path) const;

    // For custom handlers: waits up to `d`; true when the server is stopping.
    bool waitForStop(std::chrono::milliseconds d) const;

private:
    void Dispatch(const httplib::Request& req, httplib::Response& res);

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_stopCv;
    bool m_stopping = false;
    std::vector<std::pair<std::string, Handler>> m_handlers;
    std::vector<ReceivedRequest> m_requests;
};

// A port on 127.0.0.1 that takes connections and never answers: nothing
// accepts them, so a client connects, sends its request and waits. close()
// (or the destructor) resets every connection it holds, which ends those
// clients' waits at once with a failure.
class SilentListener {
public:
    SilentListener();  // throws std::runtime_error when it cannot listen
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    void close();
    int port() const { return m_port; }
    std::string baseUrl() const;
    std::string url(const std::string& path) const { return baseUrl() + path; }

private:
    int m_fd = -1;
    int m_port = 0;
};

}  // namespace testsupport
