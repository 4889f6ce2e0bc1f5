// The program's message boxes on a 1280-pixel screen: a message with a word
// longer than the screen (a long file name) wraps inside the box, and the
// box shows the icon of its kind, met the way a user meets it, by renaming
// a file to a name already taken.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>

#include "app/ui/main_frame.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// What a watcher saw of the first message box shown.
struct SeenBox {
    bool seen = false;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
    int iconSize = 0;  // the largest picture shown in the box
    bool closing = false;
};

GtkWidget* ShownMessageBox() {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) found = GTK_WIDGET(w->data);
    g_list_free(windows);
    return found;
}

void CollectText(GtkWidget* widget, gpointer data) {
    if (GTK_IS_LABEL(widget)) *static_cast<std::string*>(data) += gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_CONTAINER(widget)) gtk_container_foreach(GTK_CONTAINER(widget), CollectText, data);
}

void FindIcon(GtkWidget* widget, gpointer data) {
    if (GTK_IS_IMAGE(widget) && gtk_widget_get_mapped(widget) &&
        gtk_image_get_storage_type(GTK_IMAGE(widget)) != GTK_IMAGE_EMPTY) {
        int& size = *static_cast<int*>(data);
        size = std::max(size, std::min(gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)));
    }
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), FindIcon, data);
}

// A main-loop watcher: it also runs inside the box's own modal loop. Once
// the box has been on screen a moment, it notes the box and presses Enter.
gboolean WatchForBox(gpointer data) {
    auto* seen = static_cast<SeenBox*>(data);
    GtkWidget* box = ShownMessageBox();
    if (!box) return seen->closing ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    if (seen->closing) return G_SOURCE_CONTINUE;
    static int ticks = 0;
    if (++ticks < 5) return G_SOURCE_CONTINUE;  // let it settle
    seen->seen = true;
    gtk_window_get_position(GTK_WINDOW(box), &seen->x, &seen->y);
    gtk_window_get_size(GTK_WINDOW(box), &seen->width, &seen->height);
    CollectText(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box)), &seen->text);
    gtk_container_forall(GTK_CONTAINER(box), FindIcon, &seen->iconSize);
    seen->closing = true;
    wxUIActionSimulator().Char(WXK_RETURN);
    return G_SOURCE_CONTINUE;
}

}  // namespace

TEST(MessageBoxes, ALongNameWrapsInsideTheScreen) {
    ASSERT_TRUE(StartWindowManager());
    CMainFrame* frame = nullptr;
    {
        DialogAnswerer answer([](wxDialog*) { return wxID_OK; });  // the start's own notices
        frame = StartProgram();
    }
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }, 20s));

    TempDir dir;
    const std::string taken = "b" + std::string(230, 'x') + ".mp4";
    dir.write("a.mp4", "first");
    dir.write(taken, "second");
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ASSERT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(dir.path().string())));
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 2; }, 20s));
    ASSERT_EQ(list->GetItemText(0), "a.mp4");

    // Click the first row, F2, type the taken name, Enter.
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(0, rect));
    ClickAt(list, wxPoint(rect.x + 30, rect.y + rect.height / 2));
    wxUIActionSimulator sim;
    sim.Char(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return list->GetEditControl() != nullptr; }, 10s));
    list->GetEditControl()->SelectAll();
    sim.Text(taken.c_str());
    PumpFor(300ms);
    ASSERT_EQ(list->GetEditControl()->GetValue(), wxString(taken));

    SeenBox seen;
    const guint watcher = g_timeout_add(100, WatchForBox, &seen);
    sim.Char(WXK_RETURN);
    PumpUntil([&] { return seen.closing && !ShownMessageBox(); }, 30s);
    if (!seen.closing) g_source_remove(watcher);

    ASSERT_TRUE(seen.seen) << "no message box";
    EXPECT_NE(seen.text.find("already exists"), std::string::npos) << seen.text;
    EXPECT_GE(seen.iconSize, 32) << "the box shows no icon of its kind";
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_LE(seen.width, screen.width);
    EXPECT_GE(seen.x, 0);
    EXPECT_LE(seen.x + seen.width, screen.GetRight() + 1);
    // Placed for its wrapped size: over the middle of the main window.
    const wxRect main = frame->GetScreenRect();
    EXPECT_NEAR(seen.x + seen.width / 2, main.x + main.width / 2, 60);
    EXPECT_TRUE(std::filesystem::exists(dir.file("a.mp4")));
    frame->Destroy();
}
