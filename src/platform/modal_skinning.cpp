/*
 * A single atomic flag, on at start, is set by Begin, cleared by End and read by
 * IsModalSkinningOn.
 */
#include "platform/modal_skinning.h"

#include <atomic>

namespace {
std::atomic<bool> g_skinNewWindows{true};
}

void BeginModalSkinning() { g_skinNewWindows.store(true); }
void EndModalSkinning() { g_skinNewWindows.store(false); }
bool IsModalSkinningOn() { return g_skinNewWindows.load(); }
