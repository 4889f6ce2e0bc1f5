// settings_copy [--startup 0|1] [--visit <address>] [--remove <address>]
// One running copy of the program as far as its settings go: loads the
// settings and the visited sites the way the main window does at start, makes
// the given changes, prints "loaded", waits for a line on standard input, then
// saves the way the main window's close does (settings save, which writes the
// visited sites, then the close handler's second write of them). HOME and the
// XDG folders come from the environment. Exit status 0 when the save worked.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/settings.h"
#include "capture/visited_site_list.h"
#include "platform/profile_store.h"

int main(int argc, char** argv) {
    CProfileStore& profile = AppProfile();
    CVisitedSiteList sites;
    const MainWindowSettings window = ReadWindowSettings(profile);
    ReadLookSettings(profile);
    sites.LoadFromFile(kVisitedSitesFile);
    const PanePaths panes = ReadPanePaths(profile);
    ReadGeneralSettings(profile);

    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--startup") g_bStartup = value == "1";
        else if (option == "--visit") sites.AddOrUpdate(value, "Title of " + value, nullptr, "");
        else if (option == "--remove") sites.RemoveByUrl(value);
        else return 2;
    }
    std::printf("loaded\n");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);

    MainWindowSnapshot snapshot;
    snapshot.placement.showCmd = static_cast<std::uint32_t>(window.nWinState);
    snapshot.leftPath = panes.left;
    snapshot.rightPath = panes.right;
    const bool ok = SaveSettingsToProfile(profile, snapshot, [&] { sites.SaveToFile(kVisitedSitesFile); });
    sites.SaveToFile(kVisitedSitesFile);
    return ok ? 0 : 1;
}
