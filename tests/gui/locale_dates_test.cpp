// Dates in the file list as the user's locale writes them, whole in their
// column at the default layout.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>
#include <wx/app.h>

#include <ctime>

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

// A file in dir last written at the given local time.
void WriteDated(const TempDir& dir, const std::string& name, int year, int month, int day) {
    const std::string path = dir.write(name, "data");
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 15;
    t.tm_min = 4;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const utimbuf times{when, when};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// The Modified text of each row of the left pane showing dir, and whether
// every one fits its column.
std::vector<std::string> ShownDates(const TempDir& dir, int rows, bool& fit) {
    DialogAnswerer answer([](wxDialog*) { return wxID_OK; });
    CMainFrame* frame = StartProgram();
    std::vector<std::string> dates;
    fit = false;
    if (!frame) return dates;
    CShellListCtrl* list = g_pLeftView->m_wndList;
    EXPECT_TRUE(g_pLeftView->SelectPath(wxString::FromUTF8(dir.path().string())));
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemCount() == rows; }, 20s));
    PumpFor(300ms);
    fit = true;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        const wxString text = list->GetItemText(i, 3);
        dates.push_back(text.utf8_string());
        // The cell's text and its margins within the column.
        if (list->GetTextExtent(text).x + 8 > list->GetColumnWidth(3)) fit = false;
    }
    frame->Destroy();
    return dates;
}

}  // namespace

TEST(LocaleDates, GermanListShowsTheLocalesLongDateWhole) {
    ScopedEnv german("LC_ALL", "de_DE.UTF-8");
    TempDir dir;
    WriteDated(dir, "clip.mp4", 2026, 12, 12);
    WriteDated(dir, "long.mp4", 2028, 9, 28);  // Donnerstag, September: a long date
    bool fit = false;
    const auto dates = ShownDates(dir, 2, fit);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0], "Samstag, 12. Dezember 2026 15:04");
    EXPECT_EQ(dates[1], "Donnerstag, 28. September 2028 15:04");
    EXPECT_TRUE(fit);
}

TEST(LocaleDates, EnglishLongDateFitsItsColumn) {
    ScopedEnv english("LC_ALL", "en_US.UTF-8");
    TempDir dir;
    WriteDated(dir, "clip.mp4", 2027, 9, 22);  // Wednesday, September
    bool fit = false;
    const auto dates = ShownDates(dir, 1, fit);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0], "Wednesday, September 22, 2027 3:04 PM");
    EXPECT_TRUE(fit);
}
