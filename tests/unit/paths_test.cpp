/*
 * Checks the path helpers: splitting a path into name, extension and stem, the program's own
 * location, the data, config, temp and user folders derived from the home folder and the XDG
 * variables, and EnsureFolder's creation of private folders. FreshHome, ScopedEnv and TempDir from
 * the test support set up the home, the environment and scratch folders, and the expected folders
 * are built from FreshHome's path rather than from the real user's. Only GetTempFolder and
 * EnsureFolder are expected to create anything; the other getters only compute paths.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

using testsupport::FreshHome;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {

// Appends a trailing '/', since the folder getters return paths that end in one.
std::string Slash(const std::filesystem::path& p) { return p.string() + "/"; }

// One row: the path and its expected name, extension and stem, where an empty string means none.
struct SplitCase {
    const char* path;
    const char* name;
    const char* extension;
    const char* stem;
};

}  // namespace

TEST(PathSplitting, NameExtensionAndStem) {
    // The name needs a '/' before it while extension and stem do not, so "a.mp4" has no name yet
    // has stem "a"; a name that begins with its only dot is all extension, as ".hidden" shows.
    const SplitCase cases[] = {
        {"/home/u/Videos/a.mp4", "a.mp4", ".mp4", "a"},
        {"a.mp4", "", ".mp4", "a"},                 // no folder: no name, but an extension
        {"/", "", "", ""},                          // the root
        {"/home/u/Videos/", "", "", ""},            // a folder
        {"/x/archive.tar.gz", "archive.tar.gz", ".gz", "archive.tar"},
        {"/x.d/README", "README", "", "README"},    // dot in a folder name only
        {"/x/.hidden", ".hidden", ".hidden", ""},   // from the last dot
        {"/x/name.", "name.", ".", "name"},
        {"/x/vid\xC3\xA9o.MKV", "vid\xC3\xA9o.MKV", ".MKV", "vid\xC3\xA9o"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags every failure with the path, since the three checks share one loop.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileNameFromPath(c.path), c.name);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
        EXPECT_EQ(GetFileStem(c.path), c.stem);
    }
}

TEST(PathSplitting, LongComponentsAreCutAt255Characters) {
    std::string longStem;
    for (int i = 0; i < 300; ++i) longStem += "\xC3\xA9";  // 300 two-byte characters
    // The cut counts characters, not bytes: 300 two-byte characters keep 255, that is 510 bytes,
    // and the extension keeps its dot plus 254 characters, 509 bytes, so the dot is part of the
    // 255.
    EXPECT_EQ(GetFileStem("/x/" + longStem + ".mp4").size(), 255u * 2);
    EXPECT_EQ(GetFileExtension("/x/a." + longStem).size(), 1u + 254u * 2);
}

TEST(ProgramFolder, IsTheFolderOfThisExecutable) {
    const std::string folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_EQ(GetProgramPath(), folder + GetProgramFileName());
    // The expected name is that of this test binary, so renaming the build target breaks this
    // line.
    EXPECT_EQ(GetProgramFileName(), "unit_paths_test");
}

TEST(DataFolders, NestUnderTheXdgDataFolder) {
    FreshHome home;
    // The expected data folder is the XDG default .local/share under the fresh home plus the
    // program's own folder; the preferences file is named after the login name.
    const std::string data = Slash(home.path() / "home/.local/share") + "Quorvane/";
    EXPECT_EQ(GetDataFolder(), data);
    EXPECT_EQ(GetConfigFolder(), data + "Config/");
    EXPECT_EQ(GetProfilesFolder(), data + "Config/Profiles/");
    EXPECT_EQ(GetThumbnailsFolder(), data + "Thumbnails/");
    EXPECT_EQ(GetPreferencesFilePath(), data + "Preferences/" + GetLoginName() + ".config");
    EXPECT_FALSE(GetLoginName().empty());
    EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is created";

    // Without XDG_DATA_HOME (or with a relative one) the default is ~/.local/share.
    ScopedEnv relative("XDG_DATA_HOME", "relative/share");
    EXPECT_EQ(GetDataFolder(), data);
}

TEST(EnsureFolder, CreatesParentsPrivately) {
    TempDir dir;
    const std::string deep = dir.file("a/b/c/");
    // EnsureFolder takes a path ending in '/' and makes each missing parent; all three levels must
    // come out with mode 0700.
    ASSERT_TRUE(EnsureFolder(deep));
    for (const char* sub : {"a", "a/b", "a/b/c"}) {
        struct stat st;
        ASSERT_EQ(stat(dir.file(sub).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << sub;
    }
    EXPECT_TRUE(EnsureFolder(deep)) << "an existing folder is fine";
    dir.write("file", "x");
    // A regular file in the way makes creation fail, reported as false.
    EXPECT_FALSE(EnsureFolder(dir.file("file/sub/")));
}

TEST(TempFolder, IsCreatedPrivateUnderTheCache) {
    FreshHome home;
    const std::string expected = Slash(home.path() / "home/.cache") + "Quorvane/tmp/";
    // Unlike the data getters, GetTempFolder creates its folder under the XDG cache default; lstat
    // then checks that it is a real folder of mode 0700.
    EXPECT_EQ(GetTempFolder(), expected);
    struct stat st;
    ASSERT_EQ(lstat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(TempFolder, IsRefusedWhenNotPrivate) {
    FreshHome home;
    const auto tmp = home.path() / "home/.cache/Quorvane/tmp";
    // Only the parent is made here, so each case below builds tmp itself.
    std::filesystem::create_directories(tmp.parent_path());

    // A symbolic link to a folder that is otherwise fine.
    TempDir elsewhere;
    chmod(elsewhere.path().c_str(), 0700);
    // The target has mode 0700, so only the link itself can be why the folder is refused.
    std::filesystem::create_directory_symlink(elsewhere.path(), tmp);
    EXPECT_EQ(GetTempFolder(), "");

    // A real folder that others may read or write.
    std::filesystem::remove(tmp);
    std::filesystem::create_directory(tmp);
    // Each mode grants group or others some access, and any such bit gets the folder refused; only
    // 0700 is accepted afterwards.
    for (mode_t mode : {0750, 0705, 0777}) {
        chmod(tmp.c_str(), mode);
        // std::oct prints the mode in octal on failure, so it reads as written above.
        EXPECT_EQ(GetTempFolder(), "") << std::oct << mode;
    }
    chmod(tmp.c_str(), 0700);
    EXPECT_EQ(GetTempFolder(), Slash(tmp));
}

TEST(UserFolders, FollowUserDirsDirs) {
    FreshHome home;
    const std::string h = Slash(home.path() / "home");
    // No file: the home folder.
    EXPECT_EQ(GetMyDocumentsFolder(), h);
    EXPECT_EQ(GetMyVideosFolder(), h);
    EXPECT_EQ(GetDesktopFolder(), h);

    // The lines follow the user-dirs.dirs form: quoted values starting with $HOME/ or '/', later
    // lines overriding earlier ones, spaces allowed before the name and around '=', and backslash
    // escapes inside the quotes undone.
    const std::string file = (home.path() / "home/.config/user-dirs.dirs").string();
    std::ofstream(file) << "# written by xdg-user-dirs-update\n"
                           "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                           "XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n"
                           "  XDG_DOCUMENTS_DIR = \"$HOME/My \\\"Docs\\\"\"\n"  // the last one wins
                           "XDG_VIDEOS_DIR=\"/srv/videos\"\n"
                           "XDG_MUSIC_DIR=\"relative/music\"\n"
                           "#XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    EXPECT_EQ(GetDesktopFolder(), h + "Schreibtisch/");
    EXPECT_EQ(GetMyDocumentsFolder(), h + "My \"Docs\"/");
    // An absolute value is taken as it is, with a '/' appended.
    EXPECT_EQ(GetMyVideosFolder(), "/srv/videos/");
    EXPECT_EQ(GetXdgUserFolder("XDG_MUSIC_DIR"), h) << "an unsupported form is ignored";
    EXPECT_EQ(GetXdgUserFolder("XDG_PICTURES_DIR"), h) << "comments are ignored";
}
