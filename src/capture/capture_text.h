#pragma once
#include <string>

// Text helpers of the capture subsystem. All text is UTF-8.

// Outside bytes as valid UTF-8: every byte that starts no valid sequence
// becomes U+FFFD; nothing else is dropped.
std::string Utf8Lenient(const std::string& bytes);

// At most maxBytes bytes, cut before a character that would not fit whole.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);

// White space (blank, tab, CR, LF, VT, FF) removed at both ends.
std::string TrimSpace(const std::string& text);

// ASCII letters in lower case; other bytes unchanged.
std::string LowerAscii(std::string text);

// Every occurrence of `from` replaced by `to`, in one left-to-right pass.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to);

// The text without the characters that change how the rest of it shows but
// show nothing themselves: every bidirectional control (U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069), the zero-width characters
// (U+200B to U+200D, U+2060, U+FEFF), the invisible operators (U+2061 to
// U+2064), the soft hyphen (U+00AD), the Mongolian vowel separator
// (U+180E), the Hangul fillers (U+115F, U+1160, U+3164, U+FFA0), the tag
// characters (U+E0000 to U+E007F) and the line and paragraph separators
// (U+2028, U+2029). A page title with them could show a name reversed
// ("Funny cat \u202Eexe.mp4"), carry text nobody sees, or make two names
// that look alike.
std::string RemoveInvisibleMarks(const std::string& text);

// The text on one line: tabs and line breaks (CR, LF, VT, FF and U+0085)
// become blanks; every other control character (C0 with NUL, DEL, C1) goes.
std::string ControlsToBlanks(const std::string& text);

// The longest page title kept, in bytes (whole characters): the window
// caption and the file name made from it are cut alike.
inline constexpr std::size_t kMaxTitleBytes = 200;
