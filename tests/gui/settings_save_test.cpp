// Closing when the settings cannot be written: the disk of the config folder
// is full, or read-only. The file on disk stays as it was, and the user is
// told that what changed in this run is not kept.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <wx/uiaction.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "platform/profile_store.h"
#include "support/gui_dialog_answer.h"
#include "support/gui_program.h"
#include "support/gui_support.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// A small file system of its own mounted over a folder, for as long as the
// object lives.
class SmallDisk {
public:
    explicit SmallDisk(std::string folder) : m_folder(std::move(folder)) {
        if (::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) m_error = errno;
    }
    ~SmallDisk() {
        if (!m_error) ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return m_error == 0; }
    std::string Error() const { return std::strerror(m_error); }
    // Writes a file until the disk has no room left.
    void Fill() const {
        std::ofstream out(m_folder + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size()) && out.flush()) {
        }
    }
    bool MakeReadOnly() const {
        return ::mount("tmpfs", m_folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k,mode=0700") == 0;
    }

private:
    std::string m_folder;
    int m_error = 0;
};

}  // namespace

struct DiskTrouble {
    const char* what;
    bool readOnly;  // else full
    int error;
};

void PrintTo(const DiskTrouble& trouble, std::ostream* out) { *out << trouble.what; }

class SettingsSave : public ::testing::TestWithParam<DiskTrouble> {};

INSTANTIATE_TEST_SUITE_P(Disks, SettingsSave,
                         ::testing::Values(DiskTrouble{"Full", false, ENOSPC}, DiskTrouble{"ReadOnly", true, EROFS}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_P(SettingsSave, AtCloseItIsSaidAndTheSettingsFileStaysWhole) {
    ASSERT_TRUE(StartWindowManager());
    const std::string ini = CProfileStore::DefaultPath();
    const std::string folder = std::filesystem::path(ini).parent_path().string();
    std::filesystem::create_directories(folder);

    SmallDisk disk(folder);
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system over the config folder: " << disk.Error();
    std::ofstream(ini) << "[MainFrame]\nStartup=0\nConfirmExit=0\nm_bConvertAndCopy=0\n";

    DialogAnswerer answer{[](wxDialog*) { return static_cast<int>(wxID_OK); }};
    CMainFrame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return frame->IsActive(); }));
    PumpFor(300ms);
    // A change of this run: F3 turns the conversion mode on.
    wxUIActionSimulator().Char(WXK_F3);
    ASSERT_TRUE(PumpUntil([] { return g_bConvertAndCopy; }));
    PumpFor(300ms);

    if (GetParam().readOnly) ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
    else disk.Fill();
    const std::string before = ReadFile(ini);  // with what the start itself saved
    frame->Close();  // as the window manager's close does
    ASSERT_TRUE(PumpUntil([] { return GetMainFrame() == nullptr; }));

    bool told = false;
    for (const std::string& message : answer.titles())
        told = told || (message.find("settings could not be saved") != std::string::npos &&
                        message.find(ini) != std::string::npos &&
                        message.find(std::strerror(GetParam().error)) != std::string::npos);
    EXPECT_TRUE(told) << "no message said that the settings were not saved";
    EXPECT_EQ(ReadFile(ini), before);
    EXPECT_NE(before.find("m_bConvertAndCopy=0"), std::string::npos);
}
