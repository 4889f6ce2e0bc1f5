/*
 * Computes, as a pure function, the update state machine's next state and the window actions for
 * each event, and gives the menu text for a state. NextUpdateState applies each event only in the
 * states its guard lists, returning the current state with no actions otherwise; several events
 * have no guard. A Check for Updates during a stage already under way does not restart it but
 * re-shows that stage's dialog through ShowStage.
 */
#include "updater/update_state.h"

namespace {

// Showing one stage's dialog again hides the other stages' dialogs; the
// no-updates and passive dialogs are left alone.
unsigned ShowStage(int state) {
    switch (state) {
    case UPDATE_CHECKING:
        return ACT_SHOW_CHECKING | ACT_HIDE_AVAILABLE | ACT_HIDE_DOWNLOAD | ACT_HIDE_DOWNLOADED |
               ACT_HIDE_PROBLEM;
    case UPDATE_AVAILABLE:
        return ACT_SHOW_AVAILABLE | ACT_HIDE_DOWNLOAD | ACT_HIDE_DOWNLOADED | ACT_HIDE_CHECKING |
               ACT_HIDE_PROBLEM;
    case UPDATE_DOWNLOADING:
        return ACT_SHOW_DOWNLOAD | ACT_HIDE_DOWNLOADED | ACT_HIDE_CHECKING | ACT_HIDE_AVAILABLE |
               ACT_HIDE_PROBLEM;
    case UPDATE_DOWNLOADED:
        return ACT_SHOW_DOWNLOADED | ACT_HIDE_CHECKING | ACT_HIDE_AVAILABLE | ACT_HIDE_DOWNLOAD |
               ACT_HIDE_PROBLEM;
    default:
        return ACT_NONE;
    }
}

}  // namespace

UpdateTransition NextUpdateState(int state, UpdateEvent event) {
    const UpdateTransition same{state, ACT_NONE};
    switch (event) {
    case UpdateEvent::CheckCommand:
        // The state stays IDLE with a new set of dialogs; the next checking tick moves it to
        // CHECKING.
        if (state == UPDATE_FINISHED || state == UPDATE_IDLE)
            return {UPDATE_IDLE, ACT_NEW_DIALOGS | ACT_SHOW_CHECKING};
        return {state, ShowStage(state)};
    case UpdateEvent::ConnectionFailed:
        return {state, ACT_MODAL_PROBLEM};
    case UpdateEvent::CheckingTick:
        // Applies in any state, without a guard.
        return {UPDATE_CHECKING, ACT_NONE};
    case UpdateEvent::CheckCancelled:
        // The check ends; the next Check for Updates starts a new one.
        if (state != UPDATE_CHECKING) return same;
        return {UPDATE_FINISHED, ACT_DESTROY_CHECKING};
    case UpdateEvent::CheckProblem:
        if (state != UPDATE_CHECKING) return same;
        return {UPDATE_FINISHED, ACT_HIDE_CHECKING | ACT_SHOW_PROBLEM};
    case UpdateEvent::NoUpdate:
        if (state != UPDATE_CHECKING) return same;
        return {UPDATE_FINISHED, ACT_HIDE_CHECKING | ACT_SHOW_NO_UPDATES};
    case UpdateEvent::NewerPassive:
        if (state != UPDATE_CHECKING) return same;
        return {UPDATE_FINISHED, ACT_HIDE_CHECKING | ACT_SHOW_PASSIVE};
    case UpdateEvent::NewerPassiveNoNote:
        if (state != UPDATE_CHECKING) return same;
        return {UPDATE_FINISHED, ACT_HIDE_CHECKING | ACT_SHOW_PASSIVE | ACT_HIDE_HOST_NOTE};
    case UpdateEvent::NewerAvailable:
        if (state != UPDATE_CHECKING) return same;
        return {UPDATE_AVAILABLE, ACT_HIDE_CHECKING | ACT_SHOW_AVAILABLE};
    case UpdateEvent::AvailableNotNow:
        if (state != UPDATE_AVAILABLE) return same;
        // The offer is hidden but the state stays AVAILABLE, so the next Check for Updates shows
        // the offer again through ShowStage.
        return {UPDATE_AVAILABLE, ACT_HIDE_AVAILABLE};
    case UpdateEvent::DownloadStart:
        if (state != UPDATE_AVAILABLE) return same;
        return {UPDATE_DOWNLOADING, ACT_HIDE_AVAILABLE | ACT_SHOW_DOWNLOAD | ACT_START_DOWNLOAD};
    case UpdateEvent::CriticalExit:
        if (state != UPDATE_AVAILABLE && state != UPDATE_DOWNLOADED) return same;
        // The state is kept. Whichever of the two dialogs is open is hidden, the cancel flag is
        // set and the main window is closed.
        return {state, ACT_SET_CANCEL | ACT_CLOSE_MAIN |
                           (state == UPDATE_AVAILABLE ? ACT_HIDE_AVAILABLE : ACT_HIDE_DOWNLOADED)};
    case UpdateEvent::DownloadComplete:
        if (state != UPDATE_DOWNLOADING) return same;
        return {UPDATE_DOWNLOADED, ACT_HIDE_DOWNLOAD | ACT_SHOW_DOWNLOADED};
    case UpdateEvent::DownloadFound:
        // Installed "the next time Quorvane starts": the install offer at once.
        // No new set of dialogs: a new checking dialog would start a check.
        if (state != UPDATE_IDLE && state != UPDATE_FINISHED) return same;
        return {UPDATE_DOWNLOADED, ACT_SHOW_DOWNLOADED};
    case UpdateEvent::DownloadFailed:
        if (state != UPDATE_DOWNLOADING) return same;
        // Only from DOWNLOADING; the state is unchanged and only the main window is closed.
        return {UPDATE_DOWNLOADING, ACT_CLOSE_MAIN};
    case UpdateEvent::DownloadNotAllowed:
        if (state != UPDATE_DOWNLOADING && state != UPDATE_AVAILABLE) return same;
        // Also taken from AVAILABLE, where it still hides the download dialog; either way the
        // check ends in FINISHED.
        return {UPDATE_FINISHED, ACT_HIDE_DOWNLOAD | ACT_SHOW_PROBLEM};
    case UpdateEvent::RestartNow:
        if (state != UPDATE_DOWNLOADED) return same;
        return {UPDATE_IDLE, ACT_HIDE_DOWNLOADED | ACT_START_UPDATER};
    case UpdateEvent::DownloadedNotNow:
        if (state != UPDATE_DOWNLOADED) return same;
        // Like AvailableNotNow, the stage stays DOWNLOADED, so a later check offers the install
        // again.
        return {UPDATE_DOWNLOADED, ACT_HIDE_DOWNLOADED};
    case UpdateEvent::PassiveClosed:
        // PassiveClosed, ProblemFinished and NoUpdatesFinished have no guard.
        return {UPDATE_IDLE, ACT_HIDE_PASSIVE};
    case UpdateEvent::ProblemFinished:
        return {UPDATE_FINISHED, ACT_HIDE_PROBLEM};
    case UpdateEvent::NoUpdatesFinished:
        return {state, ACT_HIDE_NO_UPDATES};
    }
    // Reached only for a value outside the enumerators, as every case above returns.
    return same;
}

std::string UpdateMenuText(int state, bool internetConnected, bool updateInProgress) {
    if (!internetConnected || !updateInProgress) return {};
    switch (state) {
    // IDLE shares the checking text because a check command leaves the state IDLE until the first
    // tick.
    case UPDATE_IDLE:
    case UPDATE_CHECKING: return "Checking for updates";
    case UPDATE_AVAILABLE: return "Update available";
    case UPDATE_DOWNLOADING: return "Downloading update";
    case UPDATE_DOWNLOADED: return "Update downloaded";
    case UPDATE_FINISHED: return "Check for updates";
    default: return {};
    }
}
