#pragma once

// Drops the one message GTK prints, harmlessly, for a layout of the toolkit's
// own help window (its Index page sizes a list's scroll bar below zero before
// the page is first shown); every other message is printed as GTK would.
// Installed once, before the toolkit starts.
void QuietKnownToolkitMessages();
