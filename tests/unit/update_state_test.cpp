// What the user sees of the update state machine: which updater dialog is on
// screen after each step of a check, a download and their answers.
#include <gtest/gtest.h>

#include <set>

#include "updater/update_state.h"

namespace {

using E = UpdateEvent;

enum Dialog { Checking, Offer, Download, Downloaded, Problem, NoUpdates, Passive };

// The dialogs on screen and what else the program did, as the frame carries
// out each transition's actions.
struct Screen {
    int state = UPDATE_IDLE;
    std::set<Dialog> shown;
    bool modalProblem = false, downloading = false, updaterStarted = false, closed = false, hostNote = true;

    Screen& On(E event) {
        const UpdateTransition t = NextUpdateState(state, event);
        state = t.state;
        const unsigned a = t.actions;
        if (a & ACT_NEW_DIALOGS) shown.clear();
        const std::pair<unsigned, Dialog> hides[] = {
            {ACT_HIDE_CHECKING, Checking},     {ACT_HIDE_AVAILABLE, Offer},  {ACT_HIDE_DOWNLOAD, Download},
            {ACT_HIDE_DOWNLOADED, Downloaded}, {ACT_HIDE_PROBLEM, Problem},  {ACT_HIDE_NO_UPDATES, NoUpdates},
            {ACT_HIDE_PASSIVE, Passive},       {ACT_DESTROY_CHECKING, Checking}};
        for (const auto& [bit, d] : hides)
            if (a & bit) shown.erase(d);
        const std::pair<unsigned, Dialog> shows[] = {
            {ACT_SHOW_CHECKING, Checking},     {ACT_SHOW_AVAILABLE, Offer}, {ACT_SHOW_DOWNLOAD, Download},
            {ACT_SHOW_DOWNLOADED, Downloaded}, {ACT_SHOW_PROBLEM, Problem}, {ACT_SHOW_NO_UPDATES, NoUpdates},
            {ACT_SHOW_PASSIVE, Passive}};
        for (const auto& [bit, d] : shows)
            if (a & bit) shown.insert(d);
        modalProblem = a & ACT_MODAL_PROBLEM;
        if (a & ACT_HIDE_HOST_NOTE) hostNote = false;
        downloading = downloading || (a & ACT_START_DOWNLOAD);
        updaterStarted = a & ACT_START_UPDATER;
        closed = a & ACT_CLOSE_MAIN;
        return *this;
    }
    // A check that runs until the checking dialog's work begins.
    Screen& Check() { return On(E::CheckCommand).On(E::CheckingTick); }
};

using Shown = std::set<Dialog>;

// An offer postponed at each stage comes back with the next Check for Updates,
// at the stage where it was left, until Restart Now hands it to the updater.
TEST(UpdateState, APostponedUpdateComesBackAtItsStage) {
    Screen s;
    s.Check();
    EXPECT_EQ(s.shown, Shown{Checking});
    s.On(E::NewerAvailable);
    EXPECT_EQ(s.shown, Shown{Offer});
    s.On(E::AvailableNotNow);
    EXPECT_EQ(s.shown, Shown{});
    s.On(E::CheckCommand);
    EXPECT_EQ(s.shown, Shown{Offer});

    s.On(E::DownloadStart);
    EXPECT_EQ(s.shown, Shown{Download});
    EXPECT_TRUE(s.downloading);
    s.shown.clear();  // Hide on the download dialog
    s.On(E::CheckCommand);
    EXPECT_EQ(s.shown, Shown{Download});

    s.On(E::DownloadComplete);
    EXPECT_EQ(s.shown, Shown{Downloaded});
    s.On(E::DownloadedNotNow);
    EXPECT_EQ(s.shown, Shown{});
    s.On(E::CheckCommand);
    EXPECT_EQ(s.shown, Shown{Downloaded});

    s.On(E::RestartNow);
    EXPECT_TRUE(s.updaterStarted);
    EXPECT_EQ(s.shown, Shown{});
    s.On(E::CheckCommand);  // a new start of the program checks afresh
    EXPECT_EQ(s.shown, Shown{Checking});
}

// Every way a check ends shows one dialog in place of the checking dialog;
// after those that leave nothing to install, the next command checks afresh.
TEST(UpdateState, EachOutcomeShowsOneDialogAndTheNextCommandChecksAgainWhenNothingIsPending) {
    const struct {
        E outcome;
        Shown shown;
        E close;  // how the user closes that dialog
        bool pending;
    } cases[] = {
        {E::NoUpdate, {NoUpdates}, E::NoUpdatesFinished, false},
        {E::CheckProblem, {Problem}, E::ProblemFinished, false},
        {E::NewerPassive, {Passive}, E::PassiveClosed, false},
        {E::NewerPassiveNoNote, {Passive}, E::PassiveClosed, false},
        {E::NewerAvailable, {Offer}, E::AvailableNotNow, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        Screen s;
        s.Check().On(c.outcome);
        EXPECT_EQ(s.shown, c.shown);
        EXPECT_EQ(s.hostNote, c.outcome != E::NewerPassiveNoNote);
        s.On(c.close);
        EXPECT_EQ(s.shown, Shown{});
        s.On(E::CheckCommand);
        EXPECT_EQ(s.shown, c.pending ? Shown{Offer} : Shown{Checking});
    }
}

TEST(UpdateState, ConnectionFailureShowsOnlyTheModalProblemAndKeepsTheStage) {
    for (const int stage : {UPDATE_IDLE, UPDATE_AVAILABLE, UPDATE_DOWNLOADING, UPDATE_DOWNLOADED, UPDATE_FINISHED}) {
        Screen s;
        s.state = stage;
        s.On(E::ConnectionFailed);
        EXPECT_TRUE(s.modalProblem) << stage;
        EXPECT_EQ(s.state, stage);
        EXPECT_EQ(s.shown, Shown{}) << stage;
    }
}

// Cancel, a failed download and Exit in the critical warning: the program
// closes where nothing can go on, and a cancelled check shows nothing.
TEST(UpdateState, CancelFailureAndCriticalExit) {
    Screen s;
    s.Check().On(E::CheckCancelled);
    EXPECT_EQ(s.shown, Shown{});
    EXPECT_FALSE(s.closed);

    for (const E stageEvent : {E::NewerAvailable, E::DownloadComplete}) {
        Screen c;
        c.Check().On(E::NewerAvailable);
        if (stageEvent == E::DownloadComplete) c.On(E::DownloadStart).On(E::DownloadComplete);
        c.On(E::CriticalExit);
        EXPECT_TRUE(c.closed);
        EXPECT_EQ(c.shown, Shown{});
    }

    Screen d;
    d.Check().On(E::NewerAvailable).On(E::DownloadStart).On(E::DownloadFailed);
    EXPECT_TRUE(d.closed);
    Screen n;
    n.Check().On(E::NewerAvailable).On(E::DownloadStart).On(E::DownloadNotAllowed);
    EXPECT_EQ(n.shown, Shown{Problem});
    EXPECT_FALSE(n.closed);
}

// A download completed in an earlier run goes straight to the install offer
// at start, and Not Now there leaves it at that stage; a start in the middle
// of another stage does not take it.
TEST(UpdateState, ADownloadFoundAtStartIsOfferedForInstall) {
    Screen s;
    s.On(E::DownloadFound);
    EXPECT_EQ(s.state, UPDATE_DOWNLOADED);
    EXPECT_EQ(s.shown, Shown{Downloaded});
    s.On(E::DownloadedNotNow);
    EXPECT_EQ(s.shown, Shown{});
    s.On(E::CheckCommand);
    EXPECT_EQ(s.shown, Shown{Downloaded});
    s.On(E::RestartNow);
    EXPECT_TRUE(s.updaterStarted);

    Screen busy;
    busy.Check().On(E::DownloadFound);
    EXPECT_EQ(busy.state, UPDATE_CHECKING);
    EXPECT_EQ(busy.shown, Shown{Checking});
}

// Answers that do not belong to the stage (a late outcome, a stray button)
// change nothing the user sees.
TEST(UpdateState, EventsOfAnotherStageChangeNothing) {
    Screen s;
    s.Check().On(E::NewerAvailable);
    for (const E stray : {E::NoUpdate, E::DownloadComplete, E::RestartNow, E::DownloadedNotNow}) {
        s.On(stray);
        EXPECT_EQ(s.state, UPDATE_AVAILABLE) << static_cast<int>(stray);
        EXPECT_EQ(s.shown, Shown{Offer}) << static_cast<int>(stray);
    }
}

// The menu names the stage only while an update is under way; afterwards the
// command's own text returns.
TEST(UpdateState, MenuTextFollowsTheStageOnlyWhileAnUpdateIsUnderWay) {
    const char* texts[] = {"Checking for updates", "Checking for updates", "Update available",
                           "Downloading update", "Update downloaded", "Check for updates"};
    for (int s = 0; s <= 5; ++s) EXPECT_EQ(UpdateMenuText(s, true, true), texts[s]);
    EXPECT_EQ(UpdateMenuText(UPDATE_DOWNLOADED, true, false), "");  // Not Now on the downloaded dialog
    EXPECT_EQ(UpdateMenuText(UPDATE_AVAILABLE, false, true), "");
}

}  // namespace
