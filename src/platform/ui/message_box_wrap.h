#pragma once

// Every message box of the process (the toolkit's, on GTK a GtkMessageDialog)
// breaks its lines inside a word too when a word is longer than a line, so a
// long path or address wraps within the screen instead of widening the box.
// Each box also shows its type's icon (information, warning, question,
// error) from the desktop's icon theme, which GTK 3 no longer draws itself.
// Installed once, before the first box; later calls do nothing.
void WrapMessageBoxText();
