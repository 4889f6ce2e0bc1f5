#pragma once
#include <wx/bitmap.h>

// The pictures behind the conversion windows' icon resources, at 16 or 32 pixels.
wxBitmap ConvIcon(int resourceId, int size);
