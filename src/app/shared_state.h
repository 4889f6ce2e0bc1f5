#pragma once
#include <atomic>

// Flags that several subsystems and threads share.

// Set when the user refuses a critical update or a download cannot create its
// file; while set, the update loops stop and closing asks no exit question.
extern std::atomic<bool> g_bUpdateCancel;

// While set, a folder-tree selection requests no details; on from start until
// the start folders are restored.
extern std::atomic<bool> g_bSuppressDetails;
