#pragma once
#include <string>

// The update state machine: one state, events from the check, the dialogs and
// the download, and what the windows must do for each transition.

enum UpdateState : int {
    UPDATE_IDLE = 0,
    UPDATE_CHECKING = 1,
    UPDATE_AVAILABLE = 2,
    UPDATE_DOWNLOADING = 3,
    UPDATE_DOWNLOADED = 4,
    UPDATE_FINISHED = 5,
};

enum class UpdateEvent {
    CheckCommand,          // Check for Updates with both connection tests passed
    ConnectionFailed,      // Check for Updates, a connection test failed
    CheckingTick,          // a tick of the checking timer
    CheckCancelled,        // the cancel flag found set by the check
    CheckProblem,          // attempt-connect failure, bad feed, signature or status
    NoUpdate,              // the feed offers nothing newer
    NewerPassive,          // newer, critical "-1"
    NewerPassiveNoNote,    // newer, critical "-2"
    NewerAvailable,        // newer, ordinary or critical
    AvailableNotNow,       // Not Now, Escape or Close on the offer (ordinary update)
    DownloadStart,         // Download and Install Now, or Continue in the critical warning
    CriticalExit,          // Exit in the critical warning
    DownloadComplete,
    DownloadFound,         // at start: a complete, verified download of a newer version
    DownloadFailed,        // a file failed or the download was cancelled
    DownloadNotAllowed,    // the program folder is not writable: nothing downloaded
    RestartNow,
    DownloadedNotNow,      // Not Now, Escape or Close on the downloaded dialog (ordinary)
    PassiveClosed,         // Not Now, Download Now, Escape or Close on the passive dialog
    ProblemFinished,       // Finish, Escape or Close on the problem dialog
    NoUpdatesFinished,     // Finish on the no-updates dialog
};

// Dialog and window actions, as bits.
enum UpdateAction : unsigned {
    ACT_NONE = 0,
    ACT_NEW_DIALOGS = 1u << 0,       // destroy the old seven dialogs and create new ones
    ACT_SHOW_CHECKING = 1u << 1,
    ACT_SHOW_AVAILABLE = 1u << 2,
    ACT_SHOW_DOWNLOAD = 1u << 3,
    ACT_SHOW_DOWNLOADED = 1u << 4,
    ACT_SHOW_PROBLEM = 1u << 5,
    ACT_SHOW_NO_UPDATES = 1u << 6,
    ACT_SHOW_PASSIVE = 1u << 7,
    ACT_HIDE_CHECKING = 1u << 8,
    ACT_HIDE_AVAILABLE = 1u << 9,
    ACT_HIDE_DOWNLOAD = 1u << 10,
    ACT_HIDE_DOWNLOADED = 1u << 11,
    ACT_HIDE_PROBLEM = 1u << 12,
    ACT_HIDE_NO_UPDATES = 1u << 13,
    ACT_HIDE_PASSIVE = 1u << 14,
    ACT_MODAL_PROBLEM = 1u << 15,    // the modal problem dialog ("Connection problem")
    ACT_HIDE_HOST_NOTE = 1u << 16,   // the passive dialog without its hosting note
    ACT_START_DOWNLOAD = 1u << 17,
    ACT_CLOSE_MAIN = 1u << 18,       // close the main window (no exit question: cancel set)
    ACT_SET_CANCEL = 1u << 19,       // g_bUpdateCancel := 1
    ACT_START_UPDATER = 1u << 20,    // history line, updater started, program ended
    ACT_DESTROY_CHECKING = 1u << 21,
};

struct UpdateTransition {
    int state;
    unsigned actions;
};

// The next state and the actions for `event` in `state`. Events that do not
// apply to the state leave it unchanged with no action.
UpdateTransition NextUpdateState(int state, UpdateEvent event);

// The menu text of Check for Updates: by state while both flags are set;
// empty otherwise, for the menu's own text (a stage's text is not left on
// the menu once its stage is over).
std::string UpdateMenuText(int state, bool internetConnected, bool updateInProgress);
