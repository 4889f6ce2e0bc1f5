// The file list with the desktop's text at 150 %: its columns grow with the
// text, so that sizes, types and dates are shown whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;

namespace {

// Read by the toolkit when it starts, after this.
const bool kLargeText = setenv("GDK_DPI_SCALE", "1.5", 1) == 0;

class LargeText : public RunningProgram {};

TEST_F(LargeText, TheListColumnsShowSizesTypesAndDatesWhole) {
    ASSERT_TRUE(kLargeText);
    TempDir dir;
    dir.write("clip.mp4", std::string(2105000, 'x'));  // 2,056 KB
    dir.write("film.mkv", "x");
    Show(g_pLeftView, dir, 2);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ASSERT_EQ(list->GetView(), CShellListCtrl::Details);
    ASSERT_EQ(list->GetItemText(0, 1), "2,056 KB");
    for (long row = 0; row < list->GetItemCount(); ++row) {
        for (int column = 1; column <= 3; ++column) {
            const wxString text = list->GetItemText(row, column);
            SCOPED_TRACE(text.utf8_string());
            // The cell's text with the margins the list draws beside it.
            EXPECT_LE(list->GetTextExtent(text).x + 8, list->GetColumnWidth(column));
        }
    }
}

}  // namespace
