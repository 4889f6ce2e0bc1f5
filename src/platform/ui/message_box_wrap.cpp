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

// The icon a message box of this type shows: the theme's own, else its
// symbolic one; nullptr for a box of no type or a theme with neither.
const char* MessageIconName(GtkMessageType type) {
    const char* name = nullptr;
    const char* symbolic = nullptr;
    switch (type) {
    case GTK_MESSAGE_INFO: name = "dialog-information", symbolic = "dialog-information-symbolic"; break;
    case GTK_MESSAGE_WARNING: name = "dialog-warning", symbolic = "dialog-warning-symbolic"; break;
    case GTK_MESSAGE_QUESTION: name = "dialog-question", symbolic = "dialog-question-symbolic"; break;
    case GTK_MESSAGE_ERROR: name = "dialog-error", symbolic = "dialog-error-symbolic"; break;
    default: return nullptr;
    }
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    if (gtk_icon_theme_has_icon(theme, name)) return name;
    if (gtk_icon_theme_has_icon(theme, symbolic)) return symbolic;
    return nullptr;
}

// Runs whenever a widget is shown. GTK 3 message boxes draw no icon of their
// own: a box about to appear gets its type's icon beside its text.
gboolean OnShown(GSignalInvocationHint*, guint count, const GValue* params, gpointer) {
    if (count == 0 || !G_VALUE_HOLDS_OBJECT(&params[0])) return TRUE;
    auto* object = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (!GTK_IS_MESSAGE_DIALOG(object) || g_object_get_data(object, "qv-icon")) return TRUE;
    g_object_set_data(object, "qv-icon", GINT_TO_POINTER(1));
    GtkMessageType type = GTK_MESSAGE_OTHER;
    g_object_get(object, "message-type", &type, nullptr);
    if (const char* name = MessageIconName(type)) {
        GtkWidget* image = gtk_image_new_from_icon_name(name, GTK_ICON_SIZE_DIALOG);
        gtk_widget_set_valign(image, GTK_ALIGN_START);
        gtk_widget_show(image);
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_message_dialog_set_image(GTK_MESSAGE_DIALOG(object), image);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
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
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, OnShown, nullptr, nullptr);
}
