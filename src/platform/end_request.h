#pragma once
// A request from outside to end the program: SIGTERM, as the installation of
// an update sends it to the other running copies (and a desktop session at
// its end). The signal handler only records it; the program looks for it on
// its own thread and then ends as a close does, without asking.

// Installs the handler (once; later calls do nothing).
void CatchEndRequests();

// True once SIGTERM has arrived.
bool EndRequested();
