#include "explorer/details_jobs.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "explorer/details_rules.h"

namespace {

using namespace std::chrono_literals;

struct CountedIcon : DetailsIcon {
    explicit CountedIcon(std::atomic<int>& n) : destroyed(n) {}
    ~CountedIcon() override { ++destroyed; }
    std::atomic<int>& destroyed;
};

// A pane stand-in: records rebuilds; the pause after a rebuild can be held.
class DetailsJobs : public testing::Test {
protected:
    DetailsJobs() { g_strLastDetailsKey.clear(); }

    CDetailsJobs& Jobs() {
        if (!m_jobs) {
            DetailsJobHooks h;
            h.rebuild = [this](DETAILSREQUEST& r) {
                std::lock_guard l(m_m);
                m_rebuilt.push_back(r.strPath);
                r.hIcon.reset();  // the pane takes the icon
            };
            h.currentPath = [this] {
                std::lock_guard l(m_m);
                return m_current;
            };
            h.convertAndCopy = [this] { return m_convert.load(); };
            h.pause = [this](std::chrono::milliseconds) {
                std::unique_lock l(m_m);
                ++m_pauses;
                m_cv.notify_all();
                m_cv.wait(l, [&] { return !m_hold; });
                if (m_moveTo) m_current = *m_moveTo, m_moveTo.reset();
            };
            m_jobs = std::make_unique<CDetailsJobs>(std::move(h));
        }
        return *m_jobs;
    }

    std::unique_ptr<DETAILSREQUEST> Request(const std::string& path, bool icon = false) {
        auto r = std::make_unique<DETAILSREQUEST>();
        r->strName = r->strPath = r->strSelection = path;
        if (icon) r->hIcon = std::make_unique<CountedIcon>(m_destroyed), r->bListed = true;
        return r;
    }

    void Select(const std::string& path) {
        std::lock_guard l(m_m);
        m_current = path;
    }
    std::vector<std::string> Rebuilt() {
        std::lock_guard l(m_m);
        return m_rebuilt;
    }
    void WaitForPauses(int n) {
        std::unique_lock l(m_m);
        m_cv.wait(l, [&] { return m_pauses >= n; });
    }
    void Release() {
        std::lock_guard l(m_m);
        m_hold = false;
        m_cv.notify_all();
    }

    // Runs a job for /v/0 and, while it pauses after its rebuild, queues three
    // more made by makeRequest(1..3) (before each, select(i) runs); then lets
    // all of them finish.
    void QueueBehindFirst(const std::function<std::unique_ptr<DETAILSREQUEST>(int)>& makeRequest,
                          const std::function<void(int)>& select) {
        m_hold = true;
        Select("/v/0");
        std::thread first([&] { Jobs().Run(Request("/v/0")); });
        WaitForPauses(1);
        std::vector<std::thread> queued;
        for (int i = 1; i <= 3; ++i) {
            select(i);
            queued.emplace_back([&, i] { Jobs().Run(makeRequest(i)); });
            while (Jobs().Pending() < i + 1) std::this_thread::yield();
        }
        Release();
        first.join();
        for (auto& t : queued) t.join();
    }

    std::mutex m_m;
    std::condition_variable m_cv;
    std::string m_current = "$$$";
    std::optional<std::string> m_moveTo;
    std::vector<std::string> m_rebuilt;
    std::atomic<bool> m_convert{true};
    std::atomic<int> m_destroyed{0};
    int m_pauses = 0;
    bool m_hold = false;
    std::unique_ptr<CDetailsJobs> m_jobs;
};

TEST_F(DetailsJobs, SameItemRebuildsOnceUntilTheModeChanges) {
    Select("/v/a.mp4");
    Jobs().Run(Request("/v/a.mp4"));
    Jobs().Run(Request("/v/a.mp4", true));
    EXPECT_EQ(Rebuilt().size(), 1u);
    EXPECT_EQ(m_destroyed, 1);  // the repeat's icon is destroyed
    m_convert = false;
    Jobs().Run(Request("/v/a.mp4"));
    EXPECT_EQ(Rebuilt().size(), 2u);
}

TEST_F(DetailsJobs, QueuedBurstRebuildsOnlyTheLast) {
    QueueBehindFirst([&](int i) { return Request("/v/" + std::to_string(i), true); },
                     [&](int i) { Select("/v/" + std::to_string(i)); });
    // The two queued behind others pass through; the last rebuilds /v/3.
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"/v/0", "/v/3"}));
    EXPECT_EQ(m_destroyed, 3);
    EXPECT_EQ(Jobs().Pending(), 0);
}

TEST_F(DetailsJobs, QueuedJobsAfterAnIdleFirstRebuildTheNewest) {
    // Three requests for the same item under other names queue while the
    // first job waits; the selection stays, so the first job does not follow.
    QueueBehindFirst(
        [&](int i) {
            auto r = Request("/v/0");
            r->strName = "item" + std::to_string(i);  // another name: another key
            return r;
        },
        [](int) {});
    EXPECT_EQ(Rebuilt().size(), 2u);
    EXPECT_EQ(g_strLastDetailsKey, MakeDetailsKey("/v/0", "item3", true));
}

TEST_F(DetailsJobs, ARequestIsNeverCarriedOverToAnotherSelection) {
    // The selection moves during the first job's wait: that job does not go
    // on to show the new item with its own facts, and a request that arrives
    // after the move for the old item is dropped; the new item's own request
    // shows it.
    Select("/v/a.mp4");
    m_moveTo = "/v/b.mp4";
    Jobs().Run(Request("/v/a.mp4"));
    Jobs().Run(Request("/v/a.mp4", true));
    Jobs().Run(Request("/v/b.mp4"));
    EXPECT_EQ(Rebuilt(), (std::vector<std::string>{"/v/a.mp4", "/v/b.mp4"}));
    EXPECT_EQ(m_destroyed, 1);
}

TEST_F(DetailsJobs, StopReleasesAWaitingJob) {
    DetailsJobHooks h;
    std::atomic<int> rebuilds{0};
    h.rebuild = [&](DETAILSREQUEST&) { ++rebuilds; };
    h.currentPath = [] { return std::string("/x"); };
    h.convertAndCopy = [] { return true; };
    auto jobs = std::make_unique<CDetailsJobs>(std::move(h));  // real 250 ms pause
    std::thread t([&] {
        auto r = std::make_unique<DETAILSREQUEST>();
        r->strPath = r->strName = "/y";
        r->strSelection = "/x";
        jobs->Run(std::move(r));
    });
    while (rebuilds == 0) std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(jobs->Stop());
    t.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
    EXPECT_EQ(rebuilds, 1);
}

TEST(DetailsRules, ClassifiesItems) {
    struct Case {
        const char* name;
        const char* path;
        bool listed, folder;
        ItemKind kind;
    } cases[] = {
        {"Videos", "/h/Videos", false, true, ItemKind::UnlistedFolder},
        {"C:", "", false, false, ItemKind::UnlistedFolder},
        {"Videos", "/h/Videos", true, true, ItemKind::ListedFolder},
        {"Network", "", true, false, ItemKind::FolderWithoutPath},
        {"a.txt", "/h/a.txt", true, false, ItemKind::File},
        {"", "", false, false, ItemKind::File},
        {"/", "/", false, false, ItemKind::File},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifyItem(c.name, c.path, c.listed, c.folder), c.kind) << c.name;
    EXPECT_TRUE(IsVideoExtension(".MP4"));
    EXPECT_TRUE(IsVideoExtension(".3gpp"));
    EXPECT_FALSE(IsVideoExtension(".mp3"));
    EXPECT_FALSE(IsFolderPath("/"));
    EXPECT_TRUE(IsFolderPath("/tmp/"));
    EXPECT_EQ(FolderCountText(12, "Videos"), "12 items (Videos)");
    EXPECT_EQ(FolderCountText(1, "sub"), "1 item (sub)");
    EXPECT_EQ(FolderCountText(0, "sub"), "0 items (sub)");
}

TEST(DetailsRules, CorruptRemarkOnceAndNeverForCode2) {
    const std::string remark = " (video is corrupt or has invalid filename)";
    EXPECT_EQ(TypeWithCorruptRemark("MP4 video", 2), "MP4 video");
    EXPECT_EQ(TypeWithCorruptRemark("MP4 video", 1), "MP4 video" + remark);
    EXPECT_EQ(TypeWithCorruptRemark("MP4 video" + remark, 1), "MP4 video" + remark);
    EXPECT_EQ(TypeWithCorruptRemark("MP4 video", 0), "MP4 video" + remark);
    // Read, but its thumbnail could not be written: the video is not to blame.
    const std::string notStored = " (the thumbnail could not be stored)";
    EXPECT_EQ(TypeWithCorruptRemark("MP4 video", 4), "MP4 video" + notStored);
    EXPECT_EQ(TypeWithCorruptRemark("MP4 video" + notStored, 6), "MP4 video" + notStored);
}

TEST(DetailsJobsClose, StopRightAfterStartWaitsForTheJobSoNothingRunsOnAGoneObject) {
    // The pane starts a job and is closed at once: once Stop() has returned,
    // the job must be over, not yet to begin on the freed object.
    g_strLastDetailsKey.clear();
    for (int i = 0; i < 50; ++i) {
        std::atomic<bool> stopped{false}, touchedAfterStop{false};
        {
            DetailsJobHooks h;
            h.currentPath = [&] {
                if (stopped) touchedAfterStop = true;
                return std::string("/v/a.mp4");
            };
            h.rebuild = [](DETAILSREQUEST&) {};
            h.pause = [](std::chrono::milliseconds) {};
            CDetailsJobs jobs(std::move(h));
            auto r = std::make_unique<DETAILSREQUEST>();
            r->strName = r->strPath = r->strSelection = "/v/a.mp4";
            ASSERT_TRUE(jobs.Start(std::move(r)));
            EXPECT_TRUE(jobs.Stop());
            stopped = true;
            EXPECT_EQ(jobs.Pending(), 0);
        }
        std::this_thread::sleep_for(2ms);
        ASSERT_FALSE(touchedAfterStop) << "round " << i;
    }
}

}  // namespace
