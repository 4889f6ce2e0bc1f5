#pragma once
#include <functional>
#include <memory>
#include <string>

class COptionsPage;

// What the options pages reach outside the main window's own operations.
// Each is set once by whoever owns that part; unset ones do nothing (or, for
// setRibbonStyleId, only store the colour).
struct OptionsConnections {
    // Removes one site from the web-address box's visited sites (exact match).
    std::function<void(const std::string& url)> removeVisitedSite;
    // Clears the visited sites (with their question) and refreshes the box.
    std::function<void()> clearVisitedSites;
    // Stores the ribbon colour without applying it.
    std::function<void(int id)> setRibbonStyleId;
    // The Updates page: made before the dialog runs, preset from the settings,
    // and read back into them after OK. Without it the list shows "Updates"
    // over an empty page.
    std::function<std::unique_ptr<COptionsPage>()> createUpdaterPage;
    std::function<void(COptionsPage&)> presetUpdaterPage;
    std::function<void(COptionsPage&)> copyBackUpdaterPage;
};

OptionsConnections& GetOptionsConnections();

// The frame's ribbon colour store, through the connection above.
void SetFrameRibbonStyleId(int id);
