#pragma once
// A forwarding HTTP proxy on 127.0.0.1 for tests: every request it receives
// ("GET http://any-host:port/path HTTP/1.1") goes to one target port on
// 127.0.0.1, whatever host it names, so a server under a name that does not
// resolve is reachable only through the proxy.
//
//   testsupport::LoopbackServer server;
//   testsupport::LoopbackProxy proxy(server.port());
//   ScopedEnv env("http_proxy", proxy.url());
//   // http://maker.invalid:<server port>/... now reaches the server.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackProxy {
public:
    explicit LoopbackProxy(int targetPort);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    int port() const { return m_port; }
    std::string url() const;  // "http://127.0.0.1:<port>"
    // The request targets forwarded so far ("http://host:port/path").
    std::vector<std::string> forwarded() const;
    int connections() const { return m_connections; }

private:
    void Serve(int client);

    int m_targetPort;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_acceptor;
    mutable std::mutex m_mutex;
    std::vector<std::thread> m_workers;
    std::vector<std::string> m_forwarded;
};

}  // namespace testsupport
