/*
 * Holds the current path under a mutex and tells a single listener after each change. Setting the
 * same path again does nothing.
 */
#include "explorer/current_path.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::string g_strCurrentPath = "$$$";
CurrentPathListener g_listener;  // user-interface thread only
}  // namespace

void SetCurrentPath(const std::string& path) {
    {
        std::lock_guard lock(g_mutex);
        if (g_strCurrentPath == path) return;
        g_strCurrentPath = path;
    }
    // Called after the lock is released, so the listener can call GetCurrentPath without blocking
    // on the mutex.
    if (g_listener) g_listener(path);
}

void SetCurrentPathListener(CurrentPathListener listener) { g_listener = std::move(listener); }

std::string GetCurrentPath() {
    std::lock_guard lock(g_mutex);
    return g_strCurrentPath;
}

std::string SelectionKey(const std::string& path, const std::string& displayName) {
    return path.empty() ? displayName : path;
}
