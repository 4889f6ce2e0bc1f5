#pragma once

// True when the user's session message bus can be found without starting
// one: its address is in DBUS_SESSION_BUS_ADDRESS, or the bus's socket is in
// XDG_RUNTIME_DIR, where a per-user bus keeps it.
bool SessionBusFindable();
