#include <gtest/gtest.h>

#include "updater/update_state.h"

namespace {

using E = UpdateEvent;

TEST(UpdateState, TransitionTable) {
    struct Case { int from; E event; int to; unsigned actions; };
    const unsigned showAvailable = ACT_SHOW_AVAILABLE | ACT_HIDE_DOWNLOAD | ACT_HIDE_DOWNLOADED |
                                   ACT_HIDE_CHECKING | ACT_HIDE_PROBLEM;
    const Case cases[] = {
        {UPDATE_FINISHED, E::CheckCommand, UPDATE_IDLE, ACT_NEW_DIALOGS | ACT_SHOW_CHECKING},
        {UPDATE_IDLE, E::CheckCommand, UPDATE_IDLE, ACT_NEW_DIALOGS | ACT_SHOW_CHECKING},
        {UPDATE_CHECKING, E::CheckCommand, UPDATE_CHECKING,
         ACT_SHOW_CHECKING | ACT_HIDE_AVAILABLE | ACT_HIDE_DOWNLOAD | ACT_HIDE_DOWNLOADED | ACT_HIDE_PROBLEM},
        {UPDATE_AVAILABLE, E::CheckCommand, UPDATE_AVAILABLE, showAvailable},
        {UPDATE_DOWNLOADING, E::CheckCommand, UPDATE_DOWNLOADING,
         ACT_SHOW_DOWNLOAD | ACT_HIDE_DOWNLOADED | ACT_HIDE_CHECKING | ACT_HIDE_AVAILABLE | ACT_HIDE_PROBLEM},
        {UPDATE_DOWNLOADED, E::CheckCommand, UPDATE_DOWNLOADED,
         ACT_SHOW_DOWNLOADED | ACT_HIDE_CHECKING | ACT_HIDE_AVAILABLE | ACT_HIDE_DOWNLOAD | ACT_HIDE_PROBLEM},
        {UPDATE_DOWNLOADING, E::ConnectionFailed, UPDATE_DOWNLOADING, ACT_MODAL_PROBLEM},
        {UPDATE_IDLE, E::CheckingTick, UPDATE_CHECKING, ACT_NONE},
        {UPDATE_CHECKING, E::CheckCancelled, UPDATE_FINISHED, ACT_DESTROY_CHECKING},
        {UPDATE_CHECKING, E::CheckProblem, UPDATE_FINISHED, ACT_HIDE_CHECKING | ACT_SHOW_PROBLEM},
        {UPDATE_CHECKING, E::NoUpdate, UPDATE_FINISHED, ACT_HIDE_CHECKING | ACT_SHOW_NO_UPDATES},
        {UPDATE_CHECKING, E::NewerPassive, UPDATE_FINISHED, ACT_HIDE_CHECKING | ACT_SHOW_PASSIVE},
        {UPDATE_CHECKING, E::NewerPassiveNoNote, UPDATE_FINISHED,
         ACT_HIDE_CHECKING | ACT_SHOW_PASSIVE | ACT_HIDE_HOST_NOTE},
        {UPDATE_CHECKING, E::NewerAvailable, UPDATE_AVAILABLE, ACT_HIDE_CHECKING | ACT_SHOW_AVAILABLE},
        {UPDATE_AVAILABLE, E::AvailableNotNow, UPDATE_AVAILABLE, ACT_HIDE_AVAILABLE},
        {UPDATE_AVAILABLE, E::DownloadStart, UPDATE_DOWNLOADING,
         ACT_HIDE_AVAILABLE | ACT_SHOW_DOWNLOAD | ACT_START_DOWNLOAD},
        {UPDATE_AVAILABLE, E::CriticalExit, UPDATE_AVAILABLE, ACT_SET_CANCEL | ACT_CLOSE_MAIN | ACT_HIDE_AVAILABLE},
        {UPDATE_DOWNLOADING, E::DownloadComplete, UPDATE_DOWNLOADED, ACT_HIDE_DOWNLOAD | ACT_SHOW_DOWNLOADED},
        {UPDATE_DOWNLOADING, E::DownloadFailed, UPDATE_DOWNLOADING, ACT_CLOSE_MAIN},
        {UPDATE_DOWNLOADING, E::DownloadNotAllowed, UPDATE_FINISHED, ACT_HIDE_DOWNLOAD | ACT_SHOW_PROBLEM},
        {UPDATE_DOWNLOADED, E::RestartNow, UPDATE_IDLE, ACT_HIDE_DOWNLOADED | ACT_START_UPDATER},
        {UPDATE_DOWNLOADED, E::DownloadedNotNow, UPDATE_DOWNLOADED, ACT_HIDE_DOWNLOADED},
        {UPDATE_DOWNLOADED, E::CriticalExit, UPDATE_DOWNLOADED, ACT_SET_CANCEL | ACT_CLOSE_MAIN | ACT_HIDE_DOWNLOADED},
        {UPDATE_FINISHED, E::PassiveClosed, UPDATE_IDLE, ACT_HIDE_PASSIVE},
        {UPDATE_DOWNLOADING, E::ProblemFinished, UPDATE_FINISHED, ACT_HIDE_PROBLEM},
        {UPDATE_FINISHED, E::NoUpdatesFinished, UPDATE_FINISHED, ACT_HIDE_NO_UPDATES},
        // Events that do not belong to the state change nothing.
        {UPDATE_IDLE, E::DownloadComplete, UPDATE_IDLE, ACT_NONE},
        {UPDATE_AVAILABLE, E::NoUpdate, UPDATE_AVAILABLE, ACT_NONE},
        {UPDATE_DOWNLOADING, E::RestartNow, UPDATE_DOWNLOADING, ACT_NONE},
    };
    for (const Case& c : cases) {
        const UpdateTransition t = NextUpdateState(c.from, c.event);
        EXPECT_EQ(t.state, c.to) << "from " << c.from << " event " << static_cast<int>(c.event);
        EXPECT_EQ(t.actions, c.actions) << "from " << c.from << " event " << static_cast<int>(c.event);
    }
}

TEST(UpdateState, MenuTextFollowsTheStateOnlyWhileBothFlagsAreSet) {
    const char* texts[] = {"Checking for updates", "Checking for updates", "Update available",
                           "Downloading update", "Update downloaded", "Check for updates"};
    for (int s = 0; s <= 5; ++s) EXPECT_EQ(UpdateMenuText(s, true, true), texts[s]);
    EXPECT_EQ(UpdateMenuText(UPDATE_AVAILABLE, false, true), "");
    EXPECT_EQ(UpdateMenuText(UPDATE_AVAILABLE, true, false), "");
}

}  // namespace
