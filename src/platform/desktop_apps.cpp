/*
 * Asks GIO for the programs registered for a file's guessed content type, then lists or launches
 * them, and asks the file manager on the session bus to show item properties. AppsFor builds a
 * fresh list of owned references on every call, with the default program first, and Release drops
 * them. ProgramsForFile and OpenFileWithProgram each pair the two, so both see the same order.
 */
#include "platform/desktop_apps.h"

#include <gio/gio.h>

#include "platform/file_type.h"
#include "platform/shell_open.h"

namespace {
// The programs for the file's content type, the default one first.
std::vector<GAppInfo*> AppsFor(const std::string& path) {
    std::vector<GAppInfo*> apps;
    const std::string type = GuessContentType(path);
    if (type.empty()) return apps;
    GAppInfo* preferred = g_app_info_get_default_for_type(type.c_str(), FALSE);
    if (preferred) apps.push_back(preferred);
    GList* all = g_app_info_get_all_for_type(type.c_str());
    for (GList* l = all; l; l = l->next) {
        auto* app = G_APP_INFO(l->data);
        // The default program also appears in the full list, so that copy's reference is dropped
        // and the program is listed once, in front.
        if (preferred && g_app_info_equal(app, preferred)) {
            g_object_unref(app);
            continue;
        }
        apps.push_back(app);
    }
    g_list_free(all);
    return apps;
}

void Release(std::vector<GAppInfo*>& apps) {
    for (GAppInfo* a : apps) g_object_unref(a);
    apps.clear();
}
}  // namespace

std::vector<std::string> ProgramsForFile(const std::string& path) {
    std::vector<GAppInfo*> apps = AppsFor(path);
    std::vector<std::string> names;
    for (GAppInfo* a : apps) names.emplace_back(g_app_info_get_display_name(a));
    Release(apps);
    return names;
}

bool OpenFileWithProgram(const std::string& path, std::size_t index) {
    // The list is built anew here, so an index from ProgramsForFile holds only while the installed
    // programs stay the same.
    std::vector<GAppInfo*> apps = AppsFor(path);
    bool ok = false;
    if (index < apps.size()) {
        GFile* file = g_file_new_for_path(path.c_str());
        GList files{file, nullptr, nullptr};
        ok = g_app_info_launch(apps[index], &files, nullptr, nullptr);
        g_object_unref(file);
    }
    Release(apps);
    return ok;
}

bool ShowItemPropertiesInFileManager(const std::vector<std::string>& paths) {
    if (paths.empty()) return false;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariantBuilder uris;
    g_variant_builder_init(&uris, G_VARIANT_TYPE("as"));
    for (const auto& p : paths) {
        const std::string uri = FilePathToUri(p);
        if (!uri.empty()) g_variant_builder_add(&uris, "s", uri.c_str());
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItemProperties", g_variant_new("(ass)", &uris, ""), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, 3000,
        nullptr, nullptr);
    g_object_unref(bus);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}
