#include "support/loopback_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <stdexcept>

namespace testsupport {

namespace {

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE. A return of 0 or less gives false with the rest unsent.
bool SendAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// Returns a connected descriptor or -1. A socket that fails to connect is closed here, so callers
// close only what they get back.
int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) ::close(fd);
    return -1;
}

}  // namespace

LoopbackProxy::LoopbackProxy(int targetPort) : m_targetPort(targetPort) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0 from value-initialisation, so bind picks a free port and getsockname reads
    // it back into a.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(m_listen, 16) != 0 || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("LoopbackProxy: cannot listen");
    m_port = ntohs(a.sin_port);
    // The acceptor wakes every 50 ms to see m_stop. Workers are pushed under m_mutex.
    // m_connections counts every accepted connection, including ones Serve later drops.
    m_acceptor = std::thread([this] {
        while (!m_stop) {
            pollfd p{m_listen, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++m_connections;
            std::lock_guard lock(m_mutex);
            m_workers.emplace_back([this, client] { Serve(client); });
        }
    });
}

LoopbackProxy::~LoopbackProxy() {
    m_stop = true;
    // The acceptor is joined first, so m_workers no longer grows while the loop below walks it.
    // Each worker ends within a poll step of m_stop being set.
    if (m_acceptor.joinable()) m_acceptor.join();
    for (std::thread& t : m_workers)
        if (t.joinable()) t.join();
    if (m_listen >= 0) ::close(m_listen);
}

std::string LoopbackProxy::url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::vector<std::string> LoopbackProxy::forwarded() const {
    std::lock_guard lock(m_mutex);
    return m_forwarded;
}

// One request per connection: its head is rewritten to the origin form with
// "Connection: close", then bytes are relayed both ways until either side ends.
void LoopbackProxy::Serve(int client) {
    std::string head;
    char buffer[16384];
    // Reads until the blank line that ends the head, until 64 KiB, or until the client closes.
    // Body bytes read along with the head stay at the end of head.
    while (!m_stop && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t end = head.find("\r\n\r\n");
    const std::size_t sp1 = head.find(' ');
    const std::size_t scheme = head.find("://", sp1);
    const std::size_t sp2 = head.find(' ', sp1 + 1);
    // Only an absolute-form target, with "://" inside the request line, is forwarded. Anything
    // else is closed without an answer.
    if (end == std::string::npos || sp1 == std::string::npos || scheme == std::string::npos || scheme > sp2) {
        ::close(client);
        return;
    }
    const std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t pathStart = head.find('/', scheme + 3);
    if (pathStart == std::string::npos || pathStart > sp2) pathStart = sp2;
    std::string path = head.substr(pathStart, sp2 - pathStart);
    if (path.empty()) path = "/";
    {
        std::lock_guard lock(m_mutex);
        m_forwarded.push_back(target);
    }
    // Method, rewritten path, and the rest of the request line up to its first CRLF.
    std::string out = head.substr(0, sp1 + 1) + path + head.substr(sp2, head.find("\r\n") - sp2) + "\r\n";
    std::size_t line = head.find("\r\n") + 2;
    while (line < end) {
        const std::size_t next = head.find("\r\n", line);
        const std::string h = head.substr(line, next - line);
        const std::string lower = [&] {
            std::string l = h;
            for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return l;
        }();
        // rfind at position 0 is a prefix test, made on the lowered copy so it ignores case. Both
        // connection headers are dropped so that the Connection: close added below is the only
        // one.
        if (lower.rfind("connection:", 0) != 0 && lower.rfind("proxy-connection:", 0) != 0) out += h + "\r\n";
        line = next + 2;
    }
    // Appends the body bytes that were already read with the head.
    out += "Connection: close\r\n\r\n" + head.substr(end + 4);
    const int server = ConnectLoopback(m_targetPort);
    // A failed connect or send answers the client 502 with an empty body.
    if (server < 0 || !SendAll(server, out.data(), out.size())) {
        const char* bad = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(client, bad, std::char_traits<char>::length(bad));
        if (server >= 0) ::close(server);
        ::close(client);
        return;
    }
    pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    while (!m_stop) {
        if (::poll(fds, 2, 50) <= 0) continue;
        bool done = false;
        // Forwards whichever side is readable. POLLHUP and POLLERR are included so a closed side
        // shows up as recv returning 0 or less, which ends both directions.
        for (int i = 0; i < 2 && !done; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            if (n <= 0 || !SendAll(fds[1 - i].fd, buffer, static_cast<std::size_t>(n))) done = true;
        }
        if (done) break;
    }
    ::close(server);
    ::close(client);
}

}  // namespace testsupport
