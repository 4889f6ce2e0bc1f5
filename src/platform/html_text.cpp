#include "platform/html_text.h"

#include <gumbo.h>

namespace {

void AppendText(const GumboNode* node, std::string& out) {
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
        out += node->v.text.text;
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT) return;
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i) AppendText(static_cast<const GumboNode*>(children.data[i]), out);
}

}  // namespace

std::string DecodeHtmlText(const std::string& utf8) {
    if (utf8.find('&') == std::string::npos) return utf8;
    // Parsed as the content of a body element, with every "<" written as a
    // reference: the parser's own table decodes the references, and no text
    // can open a tag or a comment.
    std::string escaped;
    escaped.reserve(utf8.size() + 16);
    for (const char c : utf8) {
        if (c == '<') escaped += "&lt;";
        else escaped += c;
    }
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_BODY;
    options.max_errors = 0;
    GumboOutput* output = gumbo_parse_with_options(&options, escaped.data(), escaped.size());
    if (!output) return utf8;
    std::string out;
    AppendText(output->root, out);
    gumbo_destroy_output(&options, output);
    return out;
}
