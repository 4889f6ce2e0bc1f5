#pragma once
#include <wx/bitmap.h>

// The program's icons by resource id, drawn from the desktop's icon theme.
wxBitmap ResourceBitmap(int iconId, int size);
