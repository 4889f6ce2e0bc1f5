#pragma once
#include <string>

#include "platform/process.h"

// The thumbnail executable started for a video while the selection is still
// settling on it, so its strip is ready, or nearly, when the details job for
// it comes. At most one runs; it is ended as soon as the selection leaves its
// video (a strip it finished stays in the cache for a revisit). Used on the
// user-interface thread only: the child starts at that thread's normal
// priority.
class CThumbnailPrefetch {
public:
    CThumbnailPrefetch() = default;
    ~CThumbnailPrefetch();
    CThumbnailPrefetch(const CThumbnailPrefetch&) = delete;
    CThumbnailPrefetch& operator=(const CThumbnailPrefetch&) = delete;

    // The selection is now on `selection`: a child for another video ends.
    void SelectionMoved(const std::string& selection);
    // Starts the executable for `video` unless it already runs for it.
    void Start(const std::string& video);
    // Hands over the child started for `video`, running or ended, for the
    // details job to wait for; a child that never started when there is none.
    ChildProcess Take(const std::string& video);
    // True while the child runs; one that has ended is reaped here (its
    // exit code stays for Take).
    bool Running();

private:
    void End();

    std::string m_video;
    ChildProcess m_child;
};
