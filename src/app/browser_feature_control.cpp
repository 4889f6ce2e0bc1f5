/*
 * Writes a per-program value into six feature-control rows for three browser features, one
 * current-user and one machine-wide row for each.
 */
#include "app/browser_feature_control.h"

#include "platform/paths.h"
#include "platform/registry_key.h"

void SetBrowserFeatureControl() {
    struct Row {
        const char* feature;
        RegistryRoot root;
        std::uint32_t value;
    };
    static const Row rows[] = {
        {"FEATURE_GPU_RENDERING", RegistryRoot::CurrentUser, 1},
        {"FEATURE_GPU_RENDERING", RegistryRoot::LocalMachine, 1},
        {"FEATURE_MAXCONNECTIONSPER1_0SERVER", RegistryRoot::CurrentUser, 16},
        {"FEATURE_MAXCONNECTIONSPER1_0SERVER", RegistryRoot::LocalMachine, 16},
        {"FEATURE_MAXCONNECTIONSPERSERVER", RegistryRoot::CurrentUser, 16},
        {"FEATURE_MAXCONNECTIONSPERSERVER", RegistryRoot::LocalMachine, 16},
    };
    // The value name is this executable's file name, so each entry is keyed by the program.
    const std::string valueName = GetProgramFileName();
    CRegistryKey key;
    for (const Row& row : rows) {
        const std::string path =
            std::string("Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\") + row.feature;
        // A key that cannot be opened for writing skips its row without any report. The key object
        // is reused, so it is closed before the next Open.
        if (key.Open(row.root, path, RegistryAccess::Write)) {
            key.SetDWordValue(valueName, row.value);
            key.Close();
        }
    }
}
