// The drop confirmations as the user sees them: the move prompt for real
// destination folders, every line of its message on screen and clear of the
// question below it, answered with the mouse.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <filesystem>

#include "app/ui/wx_ids.h"
#include "explorer/file_batch.h"
#include "explorer/ui/mode_prompt_dlg.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;

TEST(DropPrompts, EveryLineOfTheDestinationShowsApartFromTheQuestion) {
    TempDir dir;
    const std::string accented = dir.file("Vidéos à déplacer — Größe Ünïcødé ñ");
    const std::string longName = dir.file(std::string(125, 'a') + " " + std::string(124, 'b'));
    const std::string longAccented = dir.file(std::string(60, 'x') + "é" + std::string(100, 'y'));
    for (const std::string& folder : {accented, longName, longAccented}) {
        std::filesystem::create_directories(folder);
        CPromptForFileMove prompt(nullptr);
        prompt.m_strMessage = MoveConfirmationText(3, folder);
        bool checked = false;
        auto check = [&] {
            ASSERT_TRUE(PumpUntil([&] { return prompt.IsShownOnScreen(); }));
            PumpFor(std::chrono::milliseconds(300));
            checked = true;
            wxStaticText* message = prompt.MessageControl();
            auto* question = wxDynamicCast(prompt.FindWindow(wxids::ToWx(57922)), wxStaticText);
            auto* cancel = wxDynamicCast(prompt.FindWindow(wxID_CANCEL), wxButton);
            ASSERT_TRUE(question && cancel);

            // The whole destination is there, character for character.
            const wxString shown = message->GetLabel();
            wxString joined = shown;
            joined.Replace("\n", "");
            wxString expected = wxString::FromUTF8(folder);
            expected.Replace(" ", "");
            joined.Replace(" ", "");
            EXPECT_NE(joined.Find(expected), wxNOT_FOUND) << folder;

            // Each line fits the message's rectangle, which ends above the
            // question; everything lies inside the dialog and on the screen.
            const wxRect text = message->GetRect();
            int height = 0;
            for (const wxString& line : wxSplit(shown, '\n', '\0')) {
                const wxSize extent = message->GetTextExtent(line.empty() ? wxString("Wy") : line);
                EXPECT_LE(extent.x, text.width) << line;
                height += extent.y;
            }
            EXPECT_LE(height, text.height) << folder;
            EXPECT_LE(text.GetBottom(), question->GetRect().GetTop()) << folder;
            const wxRect client(prompt.GetClientSize());
            for (wxWindow* w : prompt.GetChildren())
                EXPECT_TRUE(client.Contains(w->GetRect())) << w->GetId() << " " << folder;
            const wxRect screen = wxDisplay(0u).GetGeometry();
            EXPECT_TRUE(screen.Contains(prompt.GetScreenRect())) << folder;

            ClickAt(cancel);
        };
        wxTheApp->CallAfter([&] {
            check();
            if (prompt.IsModal()) prompt.EndModal(wxID_OK);  // not closed: fail, don't hang
        });
        EXPECT_EQ(prompt.ShowModal(), wxID_CANCEL) << folder;
        EXPECT_TRUE(checked);
    }
}
