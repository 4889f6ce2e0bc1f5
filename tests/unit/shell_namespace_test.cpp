/*
 * Exercises ShellNamespace, which turns absolute paths into ID lists of ShellItems and back, names
 * them, lists a folder's children and reports attribute bits. Each test builds a Fixture whose
 * temporary tree holds a home folder, a Videos user folder, a Music user folder whose target is
 * never created, and one mount holding clips/a.mp4. Parsed lists begin with a Computer item, and
 * their second item is the mount that contains the path or the root named "/". IsPrefix, ParentOf
 * and Join are checked against lists parsed from this same tree.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "explorer/shell_namespace.h"
#include "support/temp_dir.h"

using testsupport::TempDir;
using K = ShellItem::Kind;

namespace {
struct Fixture {
    TempDir dir;
    std::string home, videos, mount;
    ShellNamespace ns;
    static ShellNamespace Make(const TempDir& d) {
        mkdir(d.file("home").c_str(), 0700);
        mkdir(d.file("home/Videos").c_str(), 0700);
        mkdir(d.file("usb").c_str(), 0700);
        mkdir(d.file("usb/clips").c_str(), 0700);
        d.write("usb/clips/a.mp4", "x");
        // Music points at a folder that is never made, which the desktop listing below expects to
        // be left out; the usb folder is the only mount and is passed with true.
        return ShellNamespace({d.file("home"), {{"Videos", d.file("home/Videos")}, {"Music", d.file("nowhere")}},
                               {{d.file("usb"), true}}});
    }
    // dir is declared before ns, so it is built first and Make can create the tree inside it;
    // swapping the two fields would hand Make an unbuilt TempDir.
    Fixture() : ns(Make(dir)) {
        home = dir.file("home");
        videos = dir.file("home/Videos");
        mount = dir.file("usb");
    }
};
}  // namespace

TEST(ShellNamespace, ParseGoesThroughComputerAndTheDeepestMount) {
    Fixture f;
    // The root parses to two items and maps back to "/".
    const auto root = f.ns.Parse("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size(), 2u);
    EXPECT_EQ(f.ns.PathOf(*root), "/");

    // Four items: Computer, the Mount item named by the mount's path, then clips and a.mp4.
    const auto clip = f.ns.Parse(f.mount + "/clips/a.mp4");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->size(), 4u);
    EXPECT_EQ((*clip)[1], (ShellItem{K::Mount, f.mount, ""}));
    EXPECT_EQ(f.ns.PathOf(*clip), f.mount + "/clips/a.mp4");
    EXPECT_EQ(f.ns.DisplayName(*clip), "a.mp4");

    // home is outside the mount, so its second item is the root named "/".
    const auto viaRoot = f.ns.Parse(f.dir.file("home"));
    ASSERT_TRUE(viaRoot);
    EXPECT_EQ((*viaRoot)[1].name, "/");
    EXPECT_EQ(f.ns.PathOf(*viaRoot), f.home);
    // A trailing slash parses to the same list as the path without it.
    EXPECT_EQ(f.ns.Parse(f.mount + "/clips/"), f.ns.Parse(f.mount + "/clips"));

    // Empty, relative and nonexistent paths fail, and so does a path with a ".." step even though
    // it names an existing folder.
    for (const char* bad : {"", "relative/path", "/no/such/thing/here"}) EXPECT_FALSE(f.ns.Parse(bad)) << bad;
    EXPECT_FALSE(f.ns.Parse(f.mount + "/clips/../clips"));
}

TEST(ShellNamespace, ComparisonIsExactAndPrefixFollowsItems) {
    Fixture f;
    // Clips beside clips shows that names compare with case: the two lists differ, and only the
    // lowercase one is a prefix of the file.
    mkdir((f.mount + "/Clips").c_str(), 0700);
    const auto lower = *f.ns.Parse(f.mount + "/clips");
    const auto upper = *f.ns.Parse(f.mount + "/Clips");
    const auto file = *f.ns.Parse(f.mount + "/clips/a.mp4");
    EXPECT_NE(lower, upper);
    EXPECT_TRUE(IsPrefix(lower, file));
    EXPECT_FALSE(IsPrefix(upper, file));
    // The empty list is a prefix of every list; a longer list is never a prefix of a shorter one.
    EXPECT_TRUE(IsPrefix({}, file));
    EXPECT_FALSE(IsPrefix(file, lower));
    EXPECT_EQ(ParentOf(file), lower);
    EXPECT_EQ(Join(lower, file.back()), file);
}

TEST(ShellNamespace, VirtualItemsHaveNoPathAndTheDesktopListsThem) {
    Fixture f;
    // The desktop is the empty list; Computer and Internet are single items with empty names.
    const IdList desktop, computer{{K::Computer, "", ""}}, internet{{K::Internet, "", ""}};
    EXPECT_FALSE(f.ns.PathOf(desktop));
    EXPECT_FALSE(f.ns.PathOf(computer));
    EXPECT_FALSE(f.ns.PathOf(internet));
    EXPECT_TRUE(f.ns.IsInternet(internet));
    EXPECT_EQ(f.ns.DisplayName(desktop), "Desktop");

    const auto top = f.ns.Enumerate(desktop, shcontf::FOLDERS);
    std::vector<std::string> names;
    for (const auto& i : top) names.push_back(f.ns.DisplayName({i}));
    // The user folder that does not exist is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Computer", "Internet", "Videos"}));
    EXPECT_EQ(f.ns.PathOf({top[3]}), f.videos);
    // The Videos path is also reached as an Entry named Videos under the Home item.
    EXPECT_EQ(f.ns.PathOf({top[0], {K::Entry, "Videos", ""}}), f.videos);

    const auto drives = f.ns.Enumerate(computer, shcontf::FOLDERS);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(f.ns.DisplayName({computer[0], drives[0]}), "File System");
    EXPECT_EQ(f.ns.DisplayName({computer[0], drives[1]}), "usb");
}

TEST(ShellNamespace, AttributesAskRemovableMediaNothingElse) {
    Fixture f;
    const IdList usb{{K::Computer, "", ""}, {K::Mount, f.mount, ""}};
    // Asked with this wide mask, the mount answers exactly REMOVABLE_ANSWER and sets no other bit.
    EXPECT_EQ(f.ns.Attributes(usb, 0x364FE000), sfgao::REMOVABLE_ANSWER);
    EXPECT_TRUE(f.ns.Attributes(usb, sfgao::REMOVABLE | sfgao::FOLDER) & sfgao::REMOVABLE);

    f.dir.write("usb/.hidden", "");
    symlink("clips", (f.mount + "/link").c_str());
    const auto hidden = *f.ns.Parse(f.mount + "/.hidden");
    const auto link = *f.ns.Parse(f.mount + "/link");
    const auto file = *f.ns.Parse(f.mount + "/clips/a.mp4");
    const uint32_t mask = 0x364FE000;
    EXPECT_EQ(f.ns.Attributes(hidden, mask) & (sfgao::HIDDEN | sfgao::GHOSTED | sfgao::FOLDER),
              sfgao::HIDDEN | sfgao::GHOSTED);
    EXPECT_EQ(f.ns.Attributes(link, mask) & (sfgao::LINK | sfgao::FOLDER), sfgao::LINK | sfgao::FOLDER);
    EXPECT_EQ(f.ns.Attributes(file, mask) & sfgao::FOLDER, 0u);

    bool ok = true;
    // ok starts true so that the failure is seen to write false: enumerating a file gives nothing.
    EXPECT_TRUE(f.ns.Enumerate(file, shcontf::FOLDERS | shcontf::NONFOLDERS, &ok).empty());
    EXPECT_FALSE(ok);
    const auto children = f.ns.Enumerate(ParentOf(hidden), shcontf::FOLDERS, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(children.size(), 2u);  // clips and link; the hidden file is neither folder nor shown
}
