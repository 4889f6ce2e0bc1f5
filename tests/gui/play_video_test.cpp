// File > Play Video with and without a program that plays the selected video.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/ui/main_frame.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

class PlayVideo : public RunningProgram {
protected:
    // File > Play Video... from the keyboard.
    void ChoosePlayVideo() {
        Type('F', wxMOD_ALT);
        for (int i = 0; i < 5; ++i) Type(WXK_DOWN);
        Type(WXK_RETURN);
        PumpFor(300ms);
    }
    // A desktop entry for a player of MP4 videos that writes what it was
    // given into `played`, made the default for the type.
    void InstallPlayer(const std::string& played) {
        const std::filesystem::path apps = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "applications";
        std::filesystem::create_directories(apps);
        const std::string script = m_tools.write("player.sh", "#!/bin/sh\necho \"$1\" > '" + played + "'\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        std::ofstream(apps / "test-player.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test Player\nExec=" << script
            << " %f\nMimeType=video/mp4;\n";
        std::ofstream(apps / "mimeapps.list") << "[Default Applications]\nvideo/mp4=test-player.desktop\n";
    }
    TempDir m_tools;
};

}  // namespace

// With nothing installed that plays MP4 videos, Play says why; once a player
// is installed, Play starts it with the file.
TEST_F(PlayVideo, WithoutAPlayerItSaysWhyAndWithOneItStartsIt) {
    TempDir dir;
    const std::string clip = dir.write("clip.mp4", "not really a video");
    Show(g_pLeftView, dir, 1);
    ClickRow(g_pLeftView->m_wndList, 0);
    ASSERT_EQ(g_pLeftView->m_wndList->GetFirstSelectedPath(), clip);

    ChoosePlayVideo();
    ASSERT_EQ(Asked().size(), 1u);
    EXPECT_NE(Asked()[0].find("\"clip.mp4\" cannot be played: no program that plays this type of file is installed."),
              std::string::npos)
        << Asked()[0];

    const std::string played = m_tools.file("played");
    InstallPlayer(played);
    PumpFor(1500ms);  // the desktop's list of programs follows its folder
    ClickRow(g_pLeftView->m_wndList, 0);
    ChoosePlayVideo();
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(played); }, 10s));
    EXPECT_EQ(Asked().size(), 1u);
}
