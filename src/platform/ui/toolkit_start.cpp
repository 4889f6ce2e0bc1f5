#include "platform/ui/toolkit_start.h"

#include <cstdlib>

#include "platform/session_bus.h"

namespace {
bool g_withoutGl = false;
constexpr const char* kNoBusAddress = "disabled:";
}

bool StartToolkitWithoutGl(const std::function<bool()>& initialise) {
    const bool ours = std::getenv("GDK_GL") == nullptr && setenv("GDK_GL", "disable", 0) == 0;
    // With no session bus, the accessibility bridge would ask the bus library
    // for one, and the library would start one (dbus-launch, searched along
    // PATH) only to ask it where the accessibility bus is. An address the
    // library cannot use makes that question fail at once. The bridge still
    // finds an accessibility bus named in AT_SPI_BUS_ADDRESS or on the display.
    const bool noBus = !SessionBusFindable() && setenv("DBUS_SESSION_BUS_ADDRESS", kNoBusAddress, 1) == 0;
    const bool ok = initialise();
    if (ours) unsetenv("GDK_GL");
    if (noBus) unsetenv("DBUS_SESSION_BUS_ADDRESS");
    g_withoutGl = ours;
    return ok;
}

bool ToolkitStartedWithoutGl() { return g_withoutGl; }
