#include "platform/ui/toolkit_start.h"

#include <cstdlib>

namespace {
bool g_withoutGl = false;
}

bool StartToolkitWithoutGl(const std::function<bool()>& initialise) {
    const bool ours = std::getenv("GDK_GL") == nullptr && setenv("GDK_GL", "disable", 0) == 0;
    const bool ok = initialise();
    if (ours) unsetenv("GDK_GL");
    g_withoutGl = ours;
    return ok;
}

bool ToolkitStartedWithoutGl() { return g_withoutGl; }
