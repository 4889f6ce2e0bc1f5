#pragma once

class wxWindow;

// Gives a scrolling window scrollbars that stay in place instead of GTK's
// overlay ones, whose fade-in and fade-out after every scroll repaint the
// whole window on each animation frame (a key that scrolls a long list then
// costs half a second of drawing).
void UseStillScrollbars(wxWindow* window);
