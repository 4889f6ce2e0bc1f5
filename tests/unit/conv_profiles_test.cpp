/*
 * Tests conversion profile names and files. IsValidProfileName and ContainsInvalidNameChar check a
 * name. SaveProfileFile, ReadProfileFile, ListProfiles and DeleteProfileFile keep one "<name>.dat"
 * file per profile in a folder given as a path ending in "/". Listing creates the folder when it
 * is missing, and the last test checks that folders created this way are private.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "conversion/conv_profiles.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

TEST(ConvProfileNames, OnlyLettersDigitsAndBlanksUpToFiftyCharacters) {
    struct Case {
        std::string name;
        bool valid;
        int firstInvalid;
    } cases[] = {
        {"My profile 2", true, -1},
        {std::string(50, 'a'), true, -1},
        {std::string(51, 'a'), false, -1},
        {"", false, -1},
        {"a#b", false, 1},
        {"50%", false, 2},
        {"it's", false, 2},
        {"a\"b", false, 1},
        {"../x", false, 0},
        {"a/b", false, 1},
        {"Grüße", true, -1},                    // non-ASCII letters count as letters
        {std::string(50, 'a') + "\xc3\xbc", false, -1},  // 51 characters, 52 bytes
        {"\xc3\xbc" + std::string(49, 'a'), true, -1},   // 50 characters, 51 bytes
    };
    // Length limits count characters, not bytes. A name that is too long or empty is invalid yet
    // has no bad character, so ContainsInvalidNameChar gives -1; otherwise it gives the position
    // of the first offending character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(conv::IsValidProfileName(c.name), c.valid);
        EXPECT_EQ(conv::ContainsInvalidNameChar(c.name), c.firstInvalid);
    }
}

TEST(ConvProfileFiles, SaveListReadAndDelete) {
    testsupport::TempDir dir;
    const std::string folder = dir.file("Config/Profiles") + "/";

    EXPECT_TRUE(conv::ListProfiles(folder).empty());
    // Listing runs before any save here, so the first save finds the folder already made.
    EXPECT_TRUE(std::filesystem::is_directory(folder));  // created on first listing

    ASSERT_TRUE(conv::SaveProfileFile(folder, "mp4 small", "4 0x0 5 0 9 9"));
    ASSERT_TRUE(conv::SaveProfileFile(folder, "Alpha", "2 0x0 2 4 1 1"));
    EXPECT_EQ(testsupport::ReadFile(folder + "mp4 small.dat"), "4 0x0 5 0 9 9");  // no line end

    // Saving under an existing name replaces it; nothing else is left behind.
    ASSERT_TRUE(conv::SaveProfileFile(folder, "Alpha", "6 0x0 4 0 9 9"));
    EXPECT_EQ(conv::ReadProfileFile(folder, "Alpha"), "6 0x0 4 0 9 9");

    dir.write("Config/Profiles/.hidden.dat", "1");
    dir.write("Config/Profiles/notes.txt", "1");
    std::filesystem::create_directory(folder + "folder.dat");
    // Only visible regular files ending in ".dat" are listed, by name without the extension. The
    // hidden file, the .txt file and the folder named folder.dat are left out.
    EXPECT_EQ(conv::ListProfiles(folder), (std::vector<std::string>{"Alpha", "mp4 small"}));

    conv::DeleteProfileFile(folder, "Alpha");
    // Deleting a name that was never saved is harmless, and reading a deleted profile gives an
    // empty string.
    conv::DeleteProfileFile(folder, "never saved");
    EXPECT_EQ(conv::ListProfiles(folder), (std::vector<std::string>{"mp4 small"}));
    EXPECT_EQ(conv::ReadProfileFile(folder, "Alpha"), "");
}

TEST(ConvProfileFiles, InvalidNamesAreNeverWritten) {
    testsupport::TempDir dir;
    const std::string folder = dir.path().string() + "/";
    EXPECT_FALSE(conv::SaveProfileFile(folder, "../escape", "4 0x0 5 0 9 9"));
    EXPECT_FALSE(conv::SaveProfileFile(folder, "", "4 0x0 5 0 9 9"));
    // A rejected name must not create any file or folder, so the folder stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace

// The profiles folder and the data folders above it are created private,
// whatever the umask lets through.
TEST(ConvProfileFiles, CreatedFoldersArePrivate) {
    testsupport::FreshHome home;
    // Under umask 022 new folders would get 0755, so 0700 shows the mode is set explicitly. The
    // old umask is restored straight away so other tests keep it.
    const mode_t old = umask(022);
    conv::ListProfiles(GetProfilesFolder());
    umask(old);
    for (const std::string& folder : {GetDataFolder(), GetConfigFolder(), GetProfilesFolder()}) {
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}
