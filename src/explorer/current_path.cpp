#include "explorer/current_path.h"

#include <mutex>

namespace {
std::mutex g_mutex;
std::string g_strCurrentPath = "$$$";
}  // namespace

void SetCurrentPath(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_strCurrentPath = path;
}

std::string GetCurrentPath() {
    std::lock_guard lock(g_mutex);
    return g_strCurrentPath;
}

std::string SelectionKey(const std::string& path, const std::string& displayName) {
    return path.empty() ? displayName : path;
}
