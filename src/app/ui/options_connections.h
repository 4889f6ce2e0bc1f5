#pragma once
#include <functional>
#include <memory>
#include <string>

class COptionsPage;

// The options dialog's fifth page, which the updater provides.
struct OptionsConnections {
    // The Updates page: made before the dialog runs, preset from the settings,
    // and read back into them after OK. Without it the list shows "Updates"
    // over an empty page.
    std::function<std::unique_ptr<COptionsPage>()> createUpdaterPage;
    std::function<void(COptionsPage&)> presetUpdaterPage;
    std::function<void(COptionsPage&)> copyBackUpdaterPage;
};

OptionsConnections& GetOptionsConnections();
