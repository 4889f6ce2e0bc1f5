/*
 * Installs a GLib structured-log writer that swallows messages containing a listed text and passes
 * every other one to GLib's default writer.
 */
#include "platform/ui/toolkit_messages.h"

#include <glib.h>

#include <cstring>

namespace {

constexpr const char* kKnownMessages[] = {
    "gtk_box_gadget_distribute: assertion 'size >= 0' failed in GtkScrollbar",
};

bool IsKnown(const GLogField* fields, gsize count) {
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "MESSAGE") != 0 || !fields[i].value) continue;
        const auto* text = static_cast<const char*>(fields[i].value);
        // Only nul-terminated values (length below zero) are searched, and the listed text may sit
        // anywhere in the message.
        for (const char* known : kKnownMessages)
            if (fields[i].length < 0 && std::strstr(text, known)) return true;
    }
    return false;
}

GLogWriterOutput Writer(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    // Reported as handled, so GLib prints nothing for it.
    if (IsKnown(fields, count)) return G_LOG_WRITER_HANDLED;
    return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void QuietKnownToolkitMessages() {
    // GLib allows one writer per process and ends the program at a second.
    static const bool installed = [] {
        // Runs once only: the static's initialiser is not repeated on later calls.
        g_log_set_writer_func(Writer, nullptr, nullptr);
        return true;
    }();
    (void)installed;
}
