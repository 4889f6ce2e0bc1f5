#pragma once

// How the library-check helper answers, by its exit status: 0 when every
// library named on its command line loaded, else the 1-based position of the
// first that did not. Positions beyond kLibraryCheckLastPosition share it.

inline constexpr int kLibraryCheckLastPosition = 250;

inline int LibraryCheckStatusFor(int failedPosition) {
    return failedPosition < kLibraryCheckLastPosition ? failedPosition : kLibraryCheckLastPosition;
}

// The helper's file name in the program folder.
inline constexpr const char* kLibraryCheckProgram = "qv-library-check";
