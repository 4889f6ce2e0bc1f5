#pragma once
#include <atomic>

// Set while PumpPendingMessages runs; one guard for the whole process.
extern std::atomic<bool> g_bPumpingMessages;

// Keeps the window alive during long work on the user-interface thread: handles
// every event waiting there (a request to quit stays for the main loop). Returns
// at once when a pump is already running (also when called from a handler the
// pump dispatched) and does nothing on any other thread.
void PumpPendingMessages();
