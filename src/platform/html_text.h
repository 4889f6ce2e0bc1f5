#pragma once
#include <string>

// Text taken from a web page or a feed as it is meant to read: every named
// character reference of HTML (the whole HTML5 table, "&eacute;", "&nbsp;"),
// every decimal and hexadecimal one ("&#39;", "&#x2014;") decoded, as a
// browser decodes text between tags; anything that is no reference stays as
// it is ("AT&T", "&bogus;", "<b>"). UTF-8 in and out; bytes that are not
// UTF-8 come out as U+FFFD.
std::string DecodeHtmlText(const std::string& utf8);
