#pragma once
// "Burn to Disc": choose a writer, then xorriso appends the staged files as a
// new session while a progress window pulses.
class wxWindow;

// 0 written, 1 failed or cancelled before writing, 2 no writer or nothing staged.
int BurnDiscWithDialog(wxWindow* parent);
