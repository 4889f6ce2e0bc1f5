/*
 * Tests LoadedLibrary, which opens a library only from an absolute path and resolves symbols in
 * it. It also tests CanLoadLibrary and LibraryProbe, which take a bare name through the system
 * search order. InstalledPath asks the dynamic loader where it found libm, which gives the
 * absolute-path test a real file.
 */
#include <dlfcn.h>
#include <link.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/library_loader.h"

namespace {
// Absolute path of an installed library, as the loader found it.
std::string InstalledPath(const char* soname) {
    // A bare soname makes dlopen search as the loader does. An empty result means the library was
    // not found.
    void* h = dlopen(soname, RTLD_NOW);
    if (!h) return {};
    link_map* map = nullptr;
    std::string path;
    // RTLD_DI_LINKMAP yields the link map of the handle, and its l_name holds the path the loader
    // used. It is copied into a string before dlclose, since the map belongs to the handle.
    if (dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map) path = map->l_name;
    dlclose(h);
    return path;
}
}  // namespace

TEST(LoadedLibrary, LoadsByAbsolutePathOnly) {
    const std::string libm = InstalledPath("libm.so.6");
    ASSERT_FALSE(libm.empty());
    ASSERT_EQ(libm[0], '/');

    LoadedLibrary lib;
    std::string error;
    ASSERT_TRUE(lib.Load(libm, &error)) << error;
    auto cosine = lib.Function<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(lib.Symbol("qv_no_such_symbol"), nullptr);

    // After the move the source holds nothing, so it is reused below for the loads that must be
    // refused.
    LoadedLibrary moved = std::move(lib);
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_TRUE(moved.IsLoaded());
    moved.Unload();
    EXPECT_EQ(moved.Symbol("cos"), nullptr);

    // A bare name, a relative path and an empty string are all refused with the same message.
    for (const std::string& refused : {std::string("libm.so.6"), std::string("./libm.so.6"),
                                       std::string()}) {
        error.clear();
        EXPECT_FALSE(lib.Load(refused, &error)) << refused;
        EXPECT_NE(error.find("not an absolute path"), std::string::npos) << refused;
    }
    error.clear();
    // A missing absolute file fails, and the error text names the path.
    EXPECT_FALSE(lib.Load("/nonexistent/Wexmorl.so", &error));
    EXPECT_NE(error.find("/nonexistent/Wexmorl.so"), std::string::npos) << error;
}

TEST(CanLoadLibrary, UsesTheSystemSearchOrder) {
    EXPECT_TRUE(CanLoadLibrary("libm.so.6"));
    EXPECT_FALSE(CanLoadLibrary("libqv-not-installed.so.1"));
    EXPECT_FALSE(CanLoadLibrary(""));  // would be the program itself
}

TEST(LibraryProbe, KeepsWhatItLoadedAndRefusesTheRest) {
    LibraryProbe probe;
    EXPECT_TRUE(probe.CanLoad("libm.so.6"));
    EXPECT_FALSE(probe.CanLoad("libqv-not-installed.so.1"));
    EXPECT_FALSE(probe.CanLoad(""));  // would be the program itself
}
