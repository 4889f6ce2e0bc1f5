#include "platform/ui/message_box_wrap.h"

#include <gtk/gtk.h>

namespace {

// Runs whenever a widget joins a window. A wrapping label of a message box
// (its message texts; button captions do not wrap) is told to break inside
// a word as well, before the box takes its size and place on the screen.
gboolean OnAnchored(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
    if (count == 0 || !G_VALUE_HOLDS_OBJECT(&params[0])) return TRUE;
    auto* object = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (!GTK_IS_LABEL(object)) return TRUE;
    GtkLabel* label = GTK_LABEL(object);
    if (GTK_IS_MESSAGE_DIALOG(gtk_widget_get_toplevel(GTK_WIDGET(label))) && gtk_label_get_line_wrap(label))
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
    return TRUE;  // stay installed
}

}  // namespace

void WrapMessageBoxText() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    g_signal_add_emission_hook(g_signal_lookup("hierarchy-changed", GTK_TYPE_WIDGET), 0, OnAnchored, nullptr,
                               nullptr);
}
