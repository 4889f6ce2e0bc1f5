/*
 * Keeps at most one prefetching thumbnail child, paired with the video it was started for. Start,
 * SelectionMoved and Take replace that pair, end it, or hand it over.
 */
#include "explorer/thumbnail_prefetch.h"

#include "explorer/run_thumbnailer.h"

CThumbnailPrefetch::~CThumbnailPrefetch() { End(); }

void CThumbnailPrefetch::End() {
    // Going away, the object leaves the ended child to be reaped in the background.
    if (m_child.Started() && !m_child.HasEnded()) m_child.Signal(SIGTERM);
    m_child = ChildProcess();
    m_video.clear();
}

void CThumbnailPrefetch::SelectionMoved(const std::string& selection) {
    if (selection != m_video) End();
}

void CThumbnailPrefetch::Start(const std::string& video) {
    if (video == m_video && m_child.Started()) return;
    End();
    m_child = StartThumbnailer(video);
    // The video is recorded only for a child that started, so after a failed start Take hands back
    // a child that never started.
    if (m_child.Started()) m_video = video;
}

ChildProcess CThumbnailPrefetch::Take(const std::string& video) {
    if (video != m_video) return ChildProcess();
    m_video.clear();
    return std::move(m_child);
}

bool CThumbnailPrefetch::Running() { return m_child.Started() && !m_child.HasEnded(); }
