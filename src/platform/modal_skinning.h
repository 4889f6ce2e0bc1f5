#pragma once

// The modal skinning bracket: while it is on, windows created from now on (and
// windows of threads started from now on) take the current skin. On at start;
// frame creation switches it off, and modal dialogs and message boxes are
// wrapped in BeginModalSkinning / EndModalSkinning. It does not nest: an inner
// End also ends an outer bracket.

void BeginModalSkinning();
void EndModalSkinning();
bool IsModalSkinningOn();
