#pragma once
#include <string>

// The small tag reader the update and alert feeds are read with: the text
// between the first "<tag>" at or after `position` and the first "</tag>" at
// or after `position`. Exact, case-sensitive tags without attributes; no
// nesting of equal tags, no comments, no entities; white space is kept.
//
// On a find, `position` moves just past the closing tag; otherwise the result
// is empty and `position` stays. A negative position or one beyond the text
// finds nothing.
std::string ReadXmlTagText(const std::string& text, const std::string& tag, long& position);

// The same from the start of `text`, without a position to carry.
std::string ReadXmlTagText(const std::string& text, const std::string& tag);

// `text` without leading and trailing blanks (space, tab, CR, LF, VT, FF).
std::string TrimBlanks(const std::string& text);
