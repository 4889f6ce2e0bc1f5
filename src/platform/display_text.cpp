/*
 * Lets GLib replace invalid UTF-8 sequences; a null result gives an empty string.
 */
#include "platform/display_text.h"

#include <glib.h>

std::string DisplayText(const std::string& bytes) {
    gchar* valid = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
    std::string text = valid ? valid : "";
    g_free(valid);
    return text;
}
