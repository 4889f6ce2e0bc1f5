#pragma once
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>

// The program's icons by resource id, drawn from the desktop's icon theme.
wxBitmap ResourceBitmap(int iconId, int size);

// The same icon drawn for every scale of the screen (size is in logical
// pixels): on a screen at 200 % it is taken from the theme at twice the size
// instead of being doubled.
wxBitmapBundle ResourceBundle(int iconId, int size);
