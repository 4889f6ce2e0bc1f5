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
// (U+200B to U+200D, U+2060, U+FEFF) and the line and paragraph separators
// (U+2028, U+2029). A page title with them could show a name reversed
// ("Funny cat \u202Eexe.mp4") or two names that look alike.
std::string RemoveInvisibleMarks(const std::string& text);
