/*
 * Defines the two shared atomic flags: cancel starts clear, suppression starts set.
 */
#include "app/shared_state.h"

std::atomic<bool> g_bUpdateCancel{false};
std::atomic<bool> g_bSuppressDetails{true};
