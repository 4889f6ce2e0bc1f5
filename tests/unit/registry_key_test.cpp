/*
 * Checks CRegistryKey on top of a CProfileStore: only a current-user key under the profile key
 * path that names an existing section can be opened, and DWORD values written through it land in
 * that section as profile ints once the key is closed.
 */
#include <gtest/gtest.h>

#include "platform/profile_store.h"
#include "platform/registry_key.h"
#include "support/temp_dir.h"

namespace {
// A key outside the profile key path, which must not open under either root.
const std::string kFeature =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_GPU_RENDERING";
const std::string kMainFrame = std::string(CRegistryKey::kProfileKeyPath) + "\\MainFrame";
}  // namespace

// None of the opens succeeds, so SetDWordValue and Close fail on the unopened key, and neither the
// section nor the file is created.
TEST(RegistryKey, KeysThatDoNotExistAreNeitherOpenedNorCreated) {
    testsupport::TempDir dir;
    const std::string path = dir.file("Quorvane.ini");
    CProfileStore store(path);
    CRegistryKey key(store);
    for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
        EXPECT_FALSE(key.Open(root, kFeature, RegistryAccess::Write));
        EXPECT_FALSE(key.SetDWordValue("Halvergent", 1));
    }
    // The profile section is not there yet, so its key does not exist either.
    EXPECT_FALSE(key.Open(RegistryRoot::CurrentUser, kMainFrame, RegistryAccess::Write));
    EXPECT_FALSE(key.Close());
    EXPECT_FALSE(store.HasSection("MainFrame"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RegistryKey, WritesIntoAnExistingProfileSection) {
    testsupport::TempDir dir;
    const std::string path = dir.write("Quorvane.ini", "[MainFrame]\nTheme=6\n");
    CProfileStore store(path);
    {
        CRegistryKey key(store);
        // The None and LocalMachine roots are refused even for the profile's own key path.
        EXPECT_FALSE(key.Open(RegistryRoot::None, kMainFrame, RegistryAccess::Write));
        EXPECT_FALSE(key.Open(RegistryRoot::LocalMachine, kMainFrame, RegistryAccess::Write));
        ASSERT_TRUE(key.Open(RegistryRoot::CurrentUser, kMainFrame, RegistryAccess::Write));
        EXPECT_EQ(key.GetPath(), kMainFrame);
        // The largest DWORD is stored and comes back from GetProfileInt as -1.
        EXPECT_TRUE(key.SetDWordValue("Theme", 4294967295u));
        EXPECT_TRUE(key.SetDWordValue("RibbonStyle", 32806));
    }  // the destructor closes and flushes
    CProfileStore again(path);
    EXPECT_EQ(again.GetProfileInt("MainFrame", "Theme", 0), -1);
    EXPECT_EQ(again.GetProfileInt("MainFrame", "RibbonStyle", 0), 32806);
}
