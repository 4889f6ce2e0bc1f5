#pragma once
#include <string>

// The small tag reader of the visited-sites file and the updater's feeds.
// Finds "<tag>" and "</tag>" from `position` (exact, case-sensitive) and
// returns the text between them; `position` then moves just past the closing
// tag. When either tag is missing, or the closing one comes first, the result
// is empty and `position` is left as it was. A negative position or one
// beyond the text finds nothing. No attributes, comments, nesting of equal
// tags or entities are understood: white space between tags is text.
std::string GetXmlTagText(const std::string& text, const std::string& tag, int& position);

// The same from the start of `text`, without a position to carry.
std::string GetXmlTagText(const std::string& text, const std::string& tag);
