#pragma once
#include <string>

#include <wx/bitmap.h>

// The icon sizes the callers ask for, by the image-list kind they pass.
enum ShellIconSize {
    kShellIconLarge = 0,       // 32 x 32
    kShellIconSmall = 1,       // 16 x 16
    kShellIconExtraLarge = 2,  // 48 x 48
    kShellIconSysSmall = 3,    // 16 x 16
    kShellIconJumbo = 4,       // 256 x 256
};

// The edge length in pixels of a size kind; 32 for a kind not listed.
int ShellIconPixels(int sizeKind);

// The icon of the file type of `path` (guessed from the name: the file need
// not exist) from the desktop's icon theme, `sizeKind` pixels square, with a
// link arrow drawn in its lower-left corner when `linkOverlay` is set. An
// invalid bitmap when the theme has no icon for the type. User-interface
// thread only.
wxBitmap GetShellFileIcon(const std::string& path, int sizeKind, bool linkOverlay);
