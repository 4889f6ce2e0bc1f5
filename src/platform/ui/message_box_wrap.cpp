#include "platform/ui/message_box_wrap.h"

#include <gtk/gtk.h>

namespace {

void BreakLongWords(GtkWidget* widget, gpointer) {
    if (GTK_IS_LABEL(widget)) {
        gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
        gtk_label_set_line_wrap_mode(GTK_LABEL(widget), PANGO_WRAP_WORD_CHAR);
    }
    if (GTK_IS_CONTAINER(widget)) gtk_container_foreach(GTK_CONTAINER(widget), BreakLongWords, nullptr);
}

// Runs on every "show" of a widget, before the box takes its final size.
gboolean OnShow(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
    if (count > 0 && G_VALUE_HOLDS_OBJECT(&params[0])) {
        auto* object = static_cast<GObject*>(g_value_get_object(&params[0]));
        if (GTK_IS_MESSAGE_DIALOG(object))
            BreakLongWords(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(object)), nullptr);
    }
    return TRUE;  // stay installed
}

}  // namespace

void WrapMessageBoxText() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, OnShow, nullptr, nullptr);
}
