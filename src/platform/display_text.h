#pragma once
// Outside bytes (file names, clipboard entries) shown to the user: bytes that
// are not UTF-8 become U+FFFD, the rest stays, so nothing is dropped whole.
#include <string>

std::string DisplayText(const std::string& bytes);
