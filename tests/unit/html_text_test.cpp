/*
 * Checks DecodeHtmlText against a table of inputs and expected UTF-8 outputs. Named and numeric
 * references are decoded, while tags, comments, whitespace and malformed references pass through
 * as plain text.
 */
#include "platform/html_text.h"

#include <gtest/gtest.h>

// One table-driven test. The input is streamed into each failure message to name the failing case.
TEST(HtmlText, DecodesReferencesAsABrowserShowsTextAndKeepsTheRest) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"caf\u00E9 &amp; cr\u00E8me", "caf\u00E9 & cr\u00E8me"},  // a feed's text
        {"no references at all", "no references at all"},
        {"&eacute;&Eacute;&hellip;&euro;&nbsp;", "\u00E9\u00C9\u2026\u20AC\u00A0"},
        {"&#65;&#x42;&#X43;&#0067;", "ABCC"},
        {"&#128512;", "\U0001F600"},
        {"&#x80;", "\u20AC"},  // the windows-1252 remapping of HTML
        {"&unknown; &#xG1; &#; & alone", "&unknown; &#xG1; &#; & alone"},
        {"&amp;amp;", "&amp;"},
        // markup is text here, also when a reference spells it
        {"<b>bold</b> <!-- c --> &lt;i&gt;", "<b>bold</b> <!-- c --> <i>"},
        {"</body></html>&amp;", "</body></html>&"},
        {"  blanks\tand\nlines &amp; ", "  blanks\tand\nlines & "},
        {"bad \xFF byte &amp;", "bad \uFFFD byte &"},
        {"", ""},
    };
    // Each reference is decoded only once, so nested text such as "&amp;amp;" keeps one level of
    // escaping.
    for (const auto& c : cases) EXPECT_EQ(DecodeHtmlText(c.in), c.out) << c.in;
}
