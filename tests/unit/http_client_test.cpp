/*
 * Tests HttpFetch and TestConnection against a LoopbackServer running inside the test process. The
 * cases cover headers, redirects, request checks, time and speed limits, body caps, cancellation,
 * progress, saving to a file and proxy choice. The HttpClient fixture sets no_proxy for loopback,
 * starts a server for each test, and builds requests through Get with short timeouts. Each test
 * registers routes first, then fetches, then checks both the response and what the server
 * recorded. ClosedPort supplies a loopback port with no listener, and Entries lists a folder to
 * show that no partial file remains.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/http_client.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

using namespace std::chrono_literals;
using testsupport::LoopbackServer;

namespace {

// m_noProxy is declared before server, so the environment is set before the server starts. Members
// are destroyed in reverse order, so the variable is restored only after the server is gone.
class HttpClient : public ::testing::Test {
protected:
    // Loopback traffic must not go to a proxy the environment may name.
    testsupport::ScopedEnv m_noProxy{"no_proxy", "127.0.0.1,localhost"};
    LoopbackServer server;

    // Only the url and two timeouts are set, and every other field keeps HttpRequest's defaults,
    // which individual tests then change.
    HttpRequest Get(const std::string& path) {
        HttpRequest r;
        r.url = server.url(path);
        r.connectTimeoutMs = 2000;
        r.totalTimeoutMs = 10000;
        return r;
    }
};

// Names of the entries in a folder, for checking that nothing was left behind.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Sorting makes the comparison independent of directory iteration order.
    std::sort(names.begin(), names.end());
    return names;
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    // Binding to port 0 lets the kernel pick a free port. getsockname reads that port back, and
    // closing the socket leaves it with no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace

TEST_F(HttpClient, ReturnsBodyStatusAndHeaders) {
    // The headers are served in one case and looked up in others below, so header() matches names
    // without regard to case. An absent header yields an empty string.
    server.serve("/page", "<html>hello</html>", 200, {{"Content-Type", "text/html"}, {"X-Extra", "one"}});
    server.serve("/missing", "no such page", 404);

    auto r = HttpFetch(Get("/page"));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<html>hello</html>");
    EXPECT_EQ(r.header("content-type"), "text/html");
    EXPECT_EQ(r.header("X-EXTRA"), "one");
    EXPECT_EQ(r.header("X-Absent"), "");
    EXPECT_EQ(r.finalUrl, server.url("/page"));

    // A 404 still counts as ok: ok reports that an answer arrived, and status carries the HTTP
    // result.
    auto missing = HttpFetch(Get("/missing"));
    ASSERT_TRUE(missing.ok) << missing.error;
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "no such page");
}

TEST_F(HttpClient, HeadReturnsStatusAndHeadersWithoutBody) {
    // The announced length is over the cap: a HEAD has no body, so that is no error.
    server.serve("/big", std::string(4096, 'b'));
    auto req = Get("/big");
    req.method = "HEAD";
    // The cap of 100 is below the announced 4096, which would fail a GET, as later tests show.
    req.maxBodyBytes = 100;
    auto r = HttpFetch(req);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.header("Content-Length"), "4096");
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(server.lastRequest("/big").method, "HEAD");
}

TEST_F(HttpClient, SendsUserAgentAndExtraHeadersOnlyWhenGiven) {
    server.serve("/feed", "ok");
    auto req = Get("/feed");
    req.userAgent = "VU999";
    req.headers = {"Accept: */*", "Accept-Ranges: bytes"};
    // User-Agent and extra headers are sent only when set. The default request that follows
    // carries neither.
    ASSERT_TRUE(HttpFetch(req).ok);
    auto got = server.lastRequest("/feed");
    EXPECT_EQ(got.header("User-Agent"), "VU999");
    EXPECT_EQ(got.header("Accept"), "*/*");
    EXPECT_EQ(got.header("Accept-Ranges"), "bytes");

    ASSERT_TRUE(HttpFetch(Get("/feed")).ok);
    auto plain = server.lastRequest("/feed");
    EXPECT_EQ(plain.header("User-Agent"), "");
    EXPECT_EQ(plain.header("Accept-Ranges"), "");
}

TEST_F(HttpClient, FollowsRedirectsOnlyWhenAsked) {
    server.serve("/new", "moved here");
    server.redirect("/old", server.url("/new"));

    // Without followRedirects the 302 itself comes back with its Location, and the target route is
    // never requested.
    auto stay = HttpFetch(Get("/old"));
    ASSERT_TRUE(stay.ok) << stay.error;
    EXPECT_EQ(stay.status, 302);
    EXPECT_EQ(stay.header("Location"), server.url("/new"));
    EXPECT_EQ(server.hits("/new"), 0);

    auto req = Get("/old");
    req.followRedirects = true;
    auto follow = HttpFetch(req);
    ASSERT_TRUE(follow.ok) << follow.error;
    EXPECT_EQ(follow.status, 200);
    EXPECT_EQ(follow.body, "moved here");
    EXPECT_EQ(follow.finalUrl, server.url("/new"));
    EXPECT_EQ(follow.header("Location"), "");  // headers are the final response's
}

TEST_F(HttpClient, RefusesRedirectToOtherSchemesAndEndlessRedirects) {
    testsupport::TempDir dir;
    const std::string secret = dir.write("secret.txt", "local secret");
    // A redirect to a local file must not be followed, and the body checked below must not contain
    // that file's text.
    server.redirect("/to-file", "file://" + secret);
    server.redirect("/loop", server.url("/loop"));

    for (const char* path : {"/to-file", "/loop"}) {
        SCOPED_TRACE(path);
        auto req = Get(path);
        req.followRedirects = true;
        auto r = HttpFetch(req);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, HttpFailure::Network);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.body.find("local secret"), std::string::npos);
    }
    // The loop route is hit once for the first request and once per allowed redirect before the
    // fetch gives up.
    EXPECT_EQ(server.hits("/loop"), 1 + kHttpMaxRedirects);
}

TEST_F(HttpClient, RefusesBadRequestsBeforeSendingAnything) {
    testsupport::TempDir dir;
    const std::string local = dir.write("local.txt", "local");
    struct Case {
        const char* name;
        HttpRequest req;
    };
    auto withHeader = Get("/x");
    // An embedded CR LF would split one header into two on the wire, so requests holding one are
    // refused.
    withHeader.headers = {"X-A: 1\r\nX-Injected: 2"};
    auto withAgent = Get("/x");
    withAgent.userAgent = "VU999\r\nX-Injected: 2";
    auto post = Get("/x");
    post.method = "POST";
    auto headToFile = Get("/x");
    headToFile.method = "HEAD";
    headToFile.saveToFile = dir.file("out");
    // The designated initializers fill only url and leave the rest at their defaults.
    const Case cases[] = {
        {"file scheme", {.url = "file://" + local}},
        {"ftp scheme", {.url = "ftp://127.0.0.1:" + std::to_string(server.port()) + "/x"}},
        {"no scheme", {.url = "127.0.0.1:" + std::to_string(server.port()) + "/x"}},
        {"empty", {.url = ""}},
        {"header with line break", withHeader},
        {"user agent with line break", withAgent},
        {"unsupported method", post},
        {"HEAD saved to a file", headToFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = HttpFetch(c.req);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, HttpFailure::InvalidRequest);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.body, "");
    }
    // No case reached the server, and the HEAD-to-file case created no output file.
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

TEST_F(HttpClient, StalledServerHitsTheTimeLimit) {
    server.stall("/slow");
    auto req = Get("/slow");
    // 300 ms is far below the fixture's 10 s, so the total limit, not the connect limit, ends the
    // stalled fetch.
    req.totalTimeoutMs = 300;
    auto r = HttpFetch(req);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, HttpFailure::Timeout);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(HttpClient, ATransferUnderTheLowSpeedLimitEndsAsStalled) {
    // 1000 bytes of an announced 100000, then nothing; and a slow but steady
    // body (4 KiB a second) that must not be taken for a stall.
    server.truncated("/stuck", 100000, std::string(1000, 's'), 60s);
    // Eight chunks of 2048 bytes, one every 500 ms, make 4096 bytes a second. That is steady
    // enough that two seconds never pass without data.
    server.drip("/steady", std::string(2048, 'd'), 500ms, 8);
    auto req = Get("/stuck");
    req.totalTimeoutMs = 60000;
    // With lowSpeedSeconds at 2 the stuck transfer fails after about two quiet seconds, well
    // before its 60 s hold or the 60 s total limit.
    req.lowSpeedSeconds = 2;
    auto r = HttpFetch(req);
    EXPECT_EQ(r.failure, HttpFailure::Stalled);
    EXPECT_NE(r.error.find("the server stopped sending"), std::string::npos) << r.error;

    req.url = server.url("/steady");
    r = HttpFetch(req);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body.size(), 8u * 2048);
}

TEST_F(HttpClient, BodyOverTheCapIsRefused) {
    // Unknown length: stopped while counting. Announced length: refused at
    // once (the server would otherwise hold the connection past the time limit).
    server.endless("/endless");
    // 100 << 20 announces 100 MiB, far above the 1 MiB cap, while only three bytes are actually
    // sent.
    server.truncated("/announced", 100u << 20, "abc", 30s);
    server.serve("/exact", std::string(1000, 'e'));
    for (const char* path : {"/endless", "/announced"}) {
        SCOPED_TRACE(path);
        auto req = Get(path);
        req.totalTimeoutMs = 5000;
        req.maxBodyBytes = 1 << 20;
        auto r = HttpFetch(req);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure, HttpFailure::TooLarge);
        // The error names the cap in bytes: 1 << 20 is 1048576.
        EXPECT_NE(r.error.find("1048576"), std::string::npos) << r.error;
        EXPECT_EQ(r.body, "");
    }

    auto exact = Get("/exact");
    exact.maxBodyBytes = 1000;
    // A body exactly at the cap passes and one byte less of cap fails, so the limit is inclusive.
    EXPECT_TRUE(HttpFetch(exact).ok);
    exact.maxBodyBytes = 999;
    EXPECT_EQ(HttpFetch(exact).failure, HttpFailure::TooLarge);
}

// Asked to keep the first bytes, a body over the cap comes back complete and
// cut at the cap, whether its length was announced or not; one within the cap
// comes back whole and uncut.
TEST_F(HttpClient, KeepFirstBytesCutsALongBodyAtTheCap) {
    server.endless("/endless");
    server.serve("/announced", std::string(3000, 'a'));
    server.serve("/exact", std::string(1000, 'e'));
    const struct {
        const char* path;
        std::string body;
        bool cut;
    } cases[] = {{"/endless", std::string(1000, 'x'), true},
                 {"/announced", std::string(1000, 'a'), true},
                 {"/exact", std::string(1000, 'e'), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto req = Get(c.path);
        req.totalTimeoutMs = 5000;
        req.maxBodyBytes = 1000;
        req.keepFirstBytes = true;
        const auto r = HttpFetch(req);
        EXPECT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, c.body);
        // cut is true only when bytes past the cap were dropped. The 1000-byte body under a cap of
        // 1000 comes back whole.
        EXPECT_EQ(r.cut, c.cut);
    }
}

// An error answer is told by its status even when its page is over the cap
// (a server's "not found" page longer than the file asked for).
TEST_F(HttpClient, AnErrorAnswerOverTheCapKeepsItsStatus) {
    server.serve("/missing", std::string(600, 'n'), 404);
    auto req = Get("/missing");
    req.maxBodyBytes = 18;
    auto r = HttpFetch(req);
    // The 600-byte page exceeds the 18-byte cap, yet the result is ok with status 404 and an empty
    // body instead of TooLarge.
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body, "");
}

TEST_F(HttpClient, CancelStopsATransferInProgress) {
    server.drip("/drip", "data", 50ms);
    std::atomic<bool> cancel{false};
    std::uint64_t seen = 0;
    auto req = Get("/drip");
    req.totalTimeoutMs = 20000;
    req.cancel = &cancel;
    req.onProgress = [&](std::uint64_t received, std::uint64_t total) {
        seen = received;
        EXPECT_EQ(total, 0u);  // chunked: no length announced
        // Each chunk is the four bytes "data", so cancel is raised from inside the callback after
        // three chunks have arrived.
        if (received >= 12) cancel = true;
    };
    auto r = HttpFetch(req);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, HttpFailure::Cancelled);
    EXPECT_GE(seen, 12u);
}

TEST_F(HttpClient, CancelStopsAWaitForTheReply) {
    server.stall("/slow");
    std::atomic<bool> cancel{false};
    auto req = Get("/slow");
    req.totalTimeoutMs = 20000;
    req.cancel = &cancel;
    // The flag is set from another thread while the fetch still waits for headers, so the client
    // has to check it during that wait as well.
    std::thread canceller([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    auto r = HttpFetch(req);
    canceller.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, HttpFailure::Cancelled);
}

TEST_F(HttpClient, ProgressReportsTheAnnouncedLength) {
    server.serve("/file", std::string(200000, 'f'));
    std::uint64_t last = 0, total = 0;
    auto req = Get("/file");
    req.onProgress = [&](std::uint64_t r, std::uint64_t t) {
        // Progress must rise strictly with each report, so no report repeats a count.
        EXPECT_GT(r, last);
        last = r;
        total = t;
    };
    ASSERT_TRUE(HttpFetch(req).ok);
    EXPECT_EQ(last, 200000u);
    EXPECT_EQ(total, 200000u);
}

TEST_F(HttpClient, SaveToFileStoresTheBodyOnlyOnSuccess) {
    testsupport::TempDir dir;
    server.serve("/update.bin", "new content");
    server.serve("/gone", "error page", 404);
    server.endless("/endless");
    server.truncated("/cut", 1000, "partial");

    auto req = Get("/update.bin");
    req.saveToFile = dir.file("update.bin");
    auto ok = HttpFetch(req);
    ASSERT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.status, 200);
    // With saveToFile set, the body goes to the file and the response body stays empty.
    EXPECT_EQ(ok.body, "");
    EXPECT_EQ(testsupport::ReadFile(dir.file("update.bin")), "new content");

    // Failures leave no file, and an existing file at the target untouched.
    dir.write("kept.bin", "old content");
    // Each failing route is tried against a new name and against an existing file. Afterwards the
    // folder still holds only the two earlier files, so nothing partial was left.
    for (const char* path : {"/gone", "/endless", "/cut"}) {
        SCOPED_TRACE(path);
        for (const char* target : {"fresh.bin", "kept.bin"}) {
            auto f = Get(path);
            f.saveToFile = dir.file(target);
            f.maxBodyBytes = 64 * 1024;
            auto r = HttpFetch(f);
            // /gone may well report ok with status 404, so only a successful 200 is ruled out.
            EXPECT_FALSE(r.ok && r.status == 200);
        }
        EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"kept.bin", "update.bin"}));
        EXPECT_EQ(testsupport::ReadFile(dir.file("kept.bin")), "old content");
    }
}

TEST_F(HttpClient, SaveToFileInAMissingFolderFailsClearly) {
    testsupport::TempDir dir;
    server.serve("/a", "x");
    auto req = Get("/a");
    req.saveToFile = dir.file("no/such/folder/a");
    auto r = HttpFetch(req);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, HttpFailure::File);
    // The error text names the missing folder, so a user can see which path failed.
    EXPECT_NE(r.error.find("no/such/folder"), std::string::npos) << r.error;
}

TEST_F(HttpClient, ConnectionTestConnectsToHostAndPort) {
    // The path part of the address is never requested, as the final check shows.
    EXPECT_TRUE(TestConnection(server.baseUrl() + "/product/info.xml", 2000));
    EXPECT_FALSE(TestConnection("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 2000));
    // A file address and unparsable text give false without any connection attempt reaching the
    // server.
    EXPECT_FALSE(TestConnection("file:///etc/passwd", 2000));
    EXPECT_FALSE(TestConnection("not an address", 2000));
    EXPECT_TRUE(server.requests().empty());  // a connect only: no request is sent
}

// The connection test goes where a fetch would: to the environment's proxy
// for the address's scheme, unless no_proxy names the host.
TEST_F(HttpClient, ConnectionTestAsksThroughTheEnvironmentsProxy) {
    const std::string closed = "127.0.0.1:" + std::to_string(ClosedPort());
    const std::string listening = server.baseUrl();  // any listener stands for a proxy
    struct Case {
        const char* what;
        const char* variable;
        std::string proxy;
        std::string url;
        const char* noProxy;
        bool reached;
    };
    const Case cases[] = {
        {"http through http_proxy", "http_proxy", listening, "http://" + closed + "/", "", true},
        {"https through https_proxy", "https_proxy", listening, "https://" + closed + "/", "", true},
        {"https does not take http_proxy", "http_proxy", listening, "https://" + closed + "/", "", false},
        {"no_proxy names the host", "http_proxy", listening, "http://" + closed + "/", "127.0.0.1", false},
        {"no_proxy names the host, https", "https_proxy", listening, "https://" + closed + "/", "127.0.0.1", false},
        {"a proxy that does not answer", "http_proxy", "http://" + closed, listening + "/", "", false},
    };
    // no_proxy and the chosen proxy variable are set for one case and restored at the end of each
    // iteration. reached is true only where the listening server stands in as the proxy.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedEnv noProxy("no_proxy", c.noProxy);
        testsupport::ScopedEnv via(c.variable, c.proxy);
        EXPECT_EQ(TestConnection(c.url, 2000), c.reached);
    }
}

TEST(HttpClientThreads, ParallelFetchesFromWorkerThreads) {
    testsupport::ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
    LoopbackServer server;
    for (int i = 0; i < 8; ++i) server.serve("/f" + std::to_string(i), "body " + std::to_string(i));
    std::vector<HttpResponse> results(8);
    std::vector<std::thread> workers;
    for (int i = 0; i < 8; ++i)
        workers.emplace_back([&, i] { results[i] = HttpFetch({.url = server.url("/f" + std::to_string(i))}); });
    for (auto& w : workers) w.join();
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(results[i].ok) << results[i].error;
        EXPECT_EQ(results[i].body, "body " + std::to_string(i));
    }
}
