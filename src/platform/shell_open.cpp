/*
 * Opens web addresses and local files by turning each into a URI for LaunchUri. LaunchUri tries
 * GIO's default handler first and falls back to a detached xdg-open with its output discarded.
 */
#include "platform/shell_open.h"

#include <gio/gio.h>

#include "platform/process.h"

namespace {

bool LaunchUri(const std::string& uri) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return true;
    g_clear_error(&error);

    // GIO's error is dropped, and the fallback runs only when xdg-open is found.
    std::string tool = FindSystemTool("xdg-open");
    if (tool.empty()) return false;
    SpawnOptions options;
    options.stdoutTo = OutputTo::Null;
    options.stderrTo = OutputTo::Null;
    // Not waited for: the child is reaped in the background when it ends.
    return SpawnProcess(tool, {uri}, options).Started();
}

}  // namespace

bool IsWebAddress(const std::string& url) {
    GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    const char* scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    bool ok = scheme && (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
              host && *host;
    g_uri_unref(uri);
    return ok;
}

std::string FilePathToUri(const std::string& path) {
    // GLib gives null for a relative path; that becomes an empty string, and OpenDocument then
    // fails.
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (!uri) return {};
    std::string result = uri;
    g_free(uri);
    return result;
}

bool OpenWebPage(const std::string& url) {
    if (!IsWebAddress(url)) return false;
    return LaunchUri(url);
}

bool OpenDocument(const std::string& path) {
    std::string uri = FilePathToUri(path);
    if (uri.empty()) return false;
    return LaunchUri(uri);
}
