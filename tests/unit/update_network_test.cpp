/*
 * Tests the networked side of updating against a LoopbackServer: the signed update feed check, the
 * download of the files it lists, and the customer alert feed. UpdateServerFixture makes a fresh
 * key pair per test and puts the public key in the program folder. Each served feed is signed with
 * the private key, so RunUpdateCheck and CheckCustomerAlerts accept it. FeedFor builds the release
 * XML and serves each file it lists, while Check and Plan turn fixture state and a check result
 * into the settings that RunUpdateCheck and DownloadUpdateFiles take.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "support/loopback_server.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"
#include "updater/customer_alerts.h"
#include "updater/update_check.h"
#include "updater/update_crypto.h"
#include "updater/update_download.h"
#include "updater/update_lists.h"
#include "updater/update_names.h"

namespace {

using namespace testsupport;

// A program folder with a key pair made for the test, a temporary folder and
// a server that serves a signed feed.
struct UpdateServerFixture : ::testing::Test {
    // Keeps a proxy set in the environment from being used for requests to the loopback addresses.
    ScopedEnv noProxy{"no_proxy", "127.0.0.1,localhost"};
    TempDir program, temp, keys;
    LoopbackServer server;
    std::string programFolder = program.path().string() + "/";
    std::string tempFolder = temp.path().string() + "/";
    // The private key stays outside the program folder;
    // WrongChecksumInstallsNothingAndKeepsTheOldUpdater expects that folder to hold only the
    // public key and the updater.
    std::string privateKey = keys.file("private.pem");

    void SetUp() override {
        ASSERT_TRUE(GenerateFeedKeyPair(privateKey, programFolder + kFeedPublicKeyFile));
    }
    // Serves the feed with a .sig beside it. With sign false, the signature is 64 'x' bytes, which
    // the check must reject.
    void ServeFeed(const std::string& feed, bool sign = true) {
        server.serve("/feed.xml", feed);
        server.serve("/feed.xml.sig", sign ? SignFeed(feed, privateKey) : std::string(64, 'x'));
    }
    // Each file gets indexed tags carrying its server URL, byte count and SHA-256, and is served
    // at /files/<name>. For {a.so, "A"}, the release holds
    // <url0>…/files/a.so</url0><size0>1</size0><sha256_0>…</sha256_0>.
    std::string FeedFor(const std::string& version, const std::vector<std::pair<std::string, std::string>>& files,
                        const std::string& critical = "0") {
        std::string r = "<updates><release><date>2030.01.01</date><version>" + version +
                        "</version><name>Quorvane " + version + "</name><critical>" + critical + "</critical>";
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string n = std::to_string(i);
            server.serve("/files/" + files[i].first, files[i].second);
            r += "<url" + n + ">" + server.url("/files/" + files[i].first) + "</url" + n + "><size" + n + ">" +
                 std::to_string(files[i].second.size()) + "</size" + n + "><sha256_" + n + ">" +
                 Sha256OfBytes(files[i].second) + "</sha256_" + n + ">";
        }
        return r + "</release></updates>";
    }
    // An empty url means the fixture's feed. The installed version 2026.01.01 decides whether a
    // feed's version counts as newer, and both timeouts are 2 s.
    UpdateCheckSettings Check(std::string url = {}) {
        UpdateCheckSettings s;
        s.feedUrl = url.empty() ? server.url("/feed.xml") : url;
        s.tempFolder = tempFolder;
        s.programFolder = programFolder;
        s.installedVersion = "2026.01.01";
        s.connectTimeoutMs = 2000;
        s.totalTimeoutMs = 2000;
        return s;
    }
    // Copies the file entries and version of a check result into a download plan aimed at the
    // fixture's folders.
    UpdateDownloadPlan Plan(const UpdateCheckResult& r) {
        UpdateDownloadPlan p;
        p.files = r.files;
        p.version = r.info.version;
        p.programFolder = programFolder;
        p.tempFolder = tempFolder;
        p.programFileName = "Halvergent";
        return p;
    }
};

TEST_F(UpdateServerFixture, CheckOutcomes) {
    ServeFeed(FeedFor("2030.01.01", {{"a.so", "A"}}));
    UpdateCheckResult r = RunUpdateCheck(Check());
    EXPECT_EQ(r.outcome, UpdateCheckOutcome::Available) << r.problem;
    EXPECT_EQ(r.info.name, "Quorvane 2030.01.01");
    // The feed request must carry the Accept-Ranges: bytes header.
    EXPECT_EQ(server.lastRequest("/feed.xml").header("Accept-Ranges"), "bytes");

    ServeFeed(FeedFor("2025.01.01", {}));
    EXPECT_EQ(RunUpdateCheck(Check()).outcome, UpdateCheckOutcome::NoUpdate);

    // A critical value of -2 makes the check report PassiveNoNote instead of Available.
    ServeFeed(FeedFor("2030.01.01", {}, "-2"));
    EXPECT_EQ(RunUpdateCheck(Check()).outcome, UpdateCheckOutcome::PassiveNoNote);

    ServeFeed(FeedFor("2030.01.01", {{"a.so", "A"}}), /*sign=*/false);
    r = RunUpdateCheck(Check());
    EXPECT_EQ(r.outcome, UpdateCheckOutcome::Problem);
    EXPECT_NE(r.problem.find("signed"), std::string::npos);

    // Each of these ends as a Problem: an empty feed, a 404, port 1 with nothing listening, and a
    // body that never ends.
    ServeFeed("");
    EXPECT_EQ(RunUpdateCheck(Check()).outcome, UpdateCheckOutcome::Problem);
    EXPECT_EQ(RunUpdateCheck(Check(server.url("/missing.xml"))).outcome, UpdateCheckOutcome::Problem);
    EXPECT_EQ(RunUpdateCheck(Check("http://127.0.0.1:1/feed.xml")).outcome, UpdateCheckOutcome::Problem);
    server.endless("/huge.xml");
    EXPECT_EQ(RunUpdateCheck(Check(server.url("/huge.xml"))).outcome, UpdateCheckOutcome::Problem);

    // The server holds this request for 30 s; the 2 s timeouts must end the check well inside the
    // 10 s the test allows.
    server.stall("/stalled.xml", std::chrono::seconds(30));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunUpdateCheck(Check(server.url("/stalled.xml"))).outcome, UpdateCheckOutcome::Problem);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(UpdateServerFixture, GoodDownloadStoresFilesListsAndManifest) {
    // The updater file is written straight into the program folder. Other files go to the
    // temporary folder with a trailing __ dropped, so lib.so__ becomes lib.so. The copy list then
    // names lib.so and version.info but not the updater.
    ServeFeed(FeedFor("2030.01.01", {{"TarskupdatePravolet", "new updater"}, {"lib.so__", "L"}}));
    const UpdateCheckResult r = RunUpdateCheck(Check());
    ASSERT_EQ(r.outcome, UpdateCheckOutcome::Available) << r.problem;
    int calls = 0;
    const UpdateDownloadOutcome o =
        DownloadUpdateFiles(Plan(r), nullptr, [&](const UpdateDownloadProgress&) { ++calls; });
    ASSERT_EQ(o.result, UpdateDownloadResult::Complete) << o.error;
    EXPECT_GT(calls, 0);
    EXPECT_EQ(ReadFile(programFolder + "TarskupdatePravolet"), "new updater");
    EXPECT_EQ(ReadFile(tempFolder + "lib.so"), "L");
    EXPECT_EQ(ReadFile(tempFolder + "version.info"), "2030.01.01");
    std::vector<std::string> names;
    ASSERT_TRUE(ReadUpdateList(tempFolder + kUpdateListCopyFile, names));
    EXPECT_EQ(names, (std::vector<std::string>{"lib.so", "version.info"}));
    const auto req = server.lastRequest("/files/lib.so__");
    EXPECT_EQ(req.header("User-Agent"), "VU999");
    EXPECT_EQ(req.header("Accept"), "*/*");
}

TEST_F(UpdateServerFixture, WrongChecksumInstallsNothingAndKeepsTheOldUpdater) {
    const std::string updater = program.write("TarskupdatePravolet", "old updater");
    ServeFeed(FeedFor("2030.01.01", {{"TarskupdatePravolet", "new updater"}}));
    const UpdateCheckResult r = RunUpdateCheck(Check());
    ASSERT_EQ(r.outcome, UpdateCheckOutcome::Available);
    // The file is replaced after the check, so its bytes no longer match the SHA-256 in the feed,
    // and the download must leave the old updater in place.
    server.serve("/files/TarskupdatePravolet", "tampered!!!");
    const UpdateDownloadOutcome o = DownloadUpdateFiles(Plan(r), nullptr);
    EXPECT_EQ(o.result, UpdateDownloadResult::Rejected);
    EXPECT_EQ(ReadFile(updater), "old updater");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(program.path()), {}), 2);  // key + updater
}

TEST_F(UpdateServerFixture, RedirectAndNotWritableProgramFolderFail) {
    ServeFeed(FeedFor("2030.01.01", {{"a.so", "A"}}));
    UpdateCheckResult r = RunUpdateCheck(Check());
    ASSERT_EQ(r.outcome, UpdateCheckOutcome::Available);
    // A redirect on a file download ends the download as Failed; the redirect is not followed.
    server.redirect("/files/a.so", server.url("/elsewhere"));
    EXPECT_EQ(DownloadUpdateFiles(Plan(r), nullptr).result, UpdateDownloadResult::Failed);

    // Root writes anywhere: the folder is tried as an unprivileged user.
    GiveToUnprivileged(programFolder);
    ::chmod(programFolder.c_str(), 0500);
    const UpdateDownloadPlan plan = Plan(r);
    // RunUnprivileged runs the lambda as another user and returns its status; 0 means the download
    // reported NotAllowed for the read-only (0500) program folder.
    const int status = RunUnprivileged([&] {
        return DownloadUpdateFiles(plan, nullptr).result == UpdateDownloadResult::NotAllowed ? 0 : 1;
    });
    ::chmod(programFolder.c_str(), 0700);
    EXPECT_EQ(status, 0);
}

TEST_F(UpdateServerFixture, StalledServerFailsWithinTheLowSpeedWindow) {
    ServeFeed(FeedFor("2030.01.01", {{"big.bin", std::string(100000, 'x')}}));
    const UpdateCheckResult r = RunUpdateCheck(Check());
    ASSERT_EQ(r.outcome, UpdateCheckOutcome::Available);
    // 1,000 bytes, then nothing while the connection stays open.
    server.truncated("/files/big.bin", 100000, std::string(1000, 'x'), std::chrono::seconds(30));
    UpdateDownloadPlan plan = Plan(r);
    // A 1 s low-speed window must end the stall long before the 20 s file timeout; the test allows
    // 5 s in all.
    plan.lowSpeedSeconds = 1;
    plan.fileTimeoutMs = 20000;
    const auto start = std::chrono::steady_clock::now();
    const UpdateDownloadOutcome o = DownloadUpdateFiles(plan, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(o.result, UpdateDownloadResult::Failed);
    EXPECT_TRUE(o.error.starts_with("the server stopped sending")) << o.error;
    // No file with big.bin in its name may remain in the temporary folder, partial or complete.
    for (const auto& e : std::filesystem::directory_iterator(temp.path()))
        EXPECT_EQ(e.path().filename().string().find("big.bin"), std::string::npos) << e.path();
}

TEST_F(UpdateServerFixture, CancelStopsPromptlyAndLeavesNoPartialFile) {
    ServeFeed(FeedFor("2030.01.01", {{"big.bin", "x"}}));
    UpdateCheckResult r = RunUpdateCheck(Check());
    ASSERT_EQ(r.outcome, UpdateCheckOutcome::Available);
    r.files[0].size = 0;
    // The server sends 1024 bytes at a 20 ms pace, so the transfer is still running when the other
    // thread sets cancel at 300 ms.
    server.drip("/files/big.bin", std::string(1024, 'x'), std::chrono::milliseconds(20));
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const UpdateDownloadOutcome o = DownloadUpdateFiles(Plan(r), &cancel);
    canceller.join();
    EXPECT_EQ(o.result, UpdateDownloadResult::Cancelled);
    // Cancel must be noticed during the transfer, so the whole call ends within 3 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    for (const auto& e : std::filesystem::directory_iterator(temp.path()))
        EXPECT_EQ(e.path().filename().string().find("big.bin"), std::string::npos) << e.path();
}

TEST_F(UpdateServerFixture, CustomerAlerts) {
    // lastAlertTime holds the date of the alert last shown; an alert with that same date is not
    // shown again.
    auto settings = [&](const std::string& last) {
        AlertCheckSettings s;
        s.feedUrl = server.url("/alerts.xml");
        s.tempFolder = tempFolder;
        s.programFolder = programFolder;
        s.lastAlertTime = last;
        return s;
    };
    auto alertFeed = [&](const std::string& date, const std::string& image) {
        const std::string feed = "<alerts><notification><date>" + date + "</date><image>" + image +
                                 "</image><url>https://x/</url></notification></alerts>";
        server.serve("/alerts.xml", feed);
        server.serve("/alerts.xml.sig", SignFeed(feed, privateKey));
    };
    server.serve("/alert.png", "PNG");
    // The spaces around the date are trimmed, so the result carries 2030-01-01.
    alertFeed(" 2030-01-01 ", server.url("/alert.png"));
    AlertCheckResult r = CheckCustomerAlerts(settings(""));
    EXPECT_TRUE(r.show);
    EXPECT_EQ(r.alert.date, "2030-01-01");
    EXPECT_EQ(r.picture, "PNG");
    EXPECT_TRUE(r.problem.empty());
    EXPECT_FALSE(CheckCustomerAlerts(settings("2030-01-01")).show);  // the same alert again

    alertFeed("", server.url("/alert.png"));
    r = CheckCustomerAlerts(settings("2030-01-01"));
    EXPECT_FALSE(r.show);
    EXPECT_TRUE(r.pictureFetched);  // the date becomes empty

    alertFeed("2031", server.url("/none.png"));
    r = CheckCustomerAlerts(settings("2030-01-01"));
    EXPECT_FALSE(r.show);
    EXPECT_FALSE(r.pictureFetched);  // LastAlertTime kept

    const std::string secret = keys.write("secret.png", "secret");
    alertFeed("2031", "file://" + secret);
    r = CheckCustomerAlerts(settings(""));
    EXPECT_FALSE(r.pictureFetched);
}

// The alert feed is read only under a good signature; the picture is not
// even asked for otherwise.
TEST_F(UpdateServerFixture, AlertFeedWithoutAGoodSignatureIsNotRead) {
    // The feed carries a picture URL and a relative link, and neither may reach the result unless
    // the signature checks out.
    const std::string feed = "<alerts><notification><date>2031</date><image>" + server.url("/forged.png") +
                             "</image><url>../../tampered.htm</url></notification></alerts>";
    server.serve("/forged.png", "PNG");
    server.serve("/alerts.xml", feed);
    AlertCheckSettings s;
    s.feedUrl = server.url("/alerts.xml");
    s.tempFolder = tempFolder;
    s.programFolder = programFolder;
    const struct {
        const char* what;
        std::string signature;  // empty: none served
    } cases[] = {
        {"no signature", ""},
        {"a signature of another feed", SignFeed(feed + " ", privateKey)},
        {"not a signature", std::string(64, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty signature means the .sig path answers 404.
        if (c.signature.empty()) server.serve("/alerts.xml.sig", "gone", 404);
        else server.serve("/alerts.xml.sig", c.signature);
        const AlertCheckResult r = CheckCustomerAlerts(s);
        EXPECT_FALSE(r.show);
        EXPECT_FALSE(r.pictureFetched);
        EXPECT_EQ(r.alert.linkUrl, "");
        EXPECT_EQ(r.problem, "The customer alert is not signed by the maker.");
        EXPECT_FALSE(r.noKey);
    }
    // The picture named in the unverified feed was never requested.
    EXPECT_EQ(server.hits("/forged.png"), 0);

    // A copy without the maker's key uses no feed and says why.
    std::filesystem::remove(programFolder + kFeedPublicKeyFile);
    // Without the public key, the alert check sets noKey, and RunUpdateCheck reports NoKey with
    // the same problem text.
    const AlertCheckResult r = CheckCustomerAlerts(s);
    EXPECT_TRUE(r.noKey);
    EXPECT_NE(r.problem.find("holds no maker's key"), std::string::npos) << r.problem;
    ServeFeed(FeedFor("2030.01.01", {}));
    UpdateCheckResult check = RunUpdateCheck(Check());
    EXPECT_EQ(check.outcome, UpdateCheckOutcome::NoKey);
    EXPECT_EQ(check.problem, r.problem);
}

}  // namespace
