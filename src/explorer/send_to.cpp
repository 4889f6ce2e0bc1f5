/*
 * Hands files to desktop tools: the mail composer with the files attached, and lp for printing.
 * Each tool is found on the system, then spawned with an argument vector and its output discarded.
 * Before printing, each path is checked through GIO's content type, so only the kinds lp handles
 * are sent.
 */
#include "explorer/send_to.h"

#include <gio/gio.h>

#include <chrono>
#include <vector>

#include "explorer/path_list.h"
#include "platform/process.h"

namespace {
SpawnOptions QuietOptions() {
    SpawnOptions o;
    o.stdoutTo = OutputTo::Null;
    o.stderrTo = OutputTo::Null;
    return o;
}
}  // namespace

std::string SendToMailBody(const std::string& makerAddress) {
    return "Sent using Tarsk Video Download and Conversion Software\n\nVisit " + makerAddress + " Today";
}

bool SendFilesByMail(const std::string& pathList, const std::string& subject, const std::string& body) {
    const std::string tool = FindSystemTool("xdg-email");
    if (tool.empty()) return false;
    // Each path becomes its own "--attach" pair, so the list "a;b" yields --attach a --attach b,
    // and no shell ever sees the arguments.
    std::vector<std::string> args = {"--utf8", "--subject", subject, "--body", body};
    for (const auto& p : SplitPathList(pathList)) {
        args.push_back("--attach");
        args.push_back(p);
    }
    ChildProcess child = SpawnProcess(tool, args, QuietOptions());
    if (!child.Started()) return false;
    // A composer still running after three seconds counts as success; only an exit within the wait
    // is judged by its code.
    if (!child.Wait(std::chrono::milliseconds(3000))) return true;  // the composer is open
    return child.ExitCode() == 0;
}

bool IsPrintableFile(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    // One query fetches both attributes; a missing or unreadable file yields no info and so counts
    // as not printable.
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE "," G_FILE_ATTRIBUTE_STANDARD_TYPE,
                                        G_FILE_QUERY_INFO_NONE, nullptr, nullptr);
    g_object_unref(file);
    if (!info) return false;
    bool printable = false;
    if (g_file_info_get_file_type(info) == G_FILE_TYPE_REGULAR) {
        const char* type = g_file_info_get_content_type(info);
        if (type) {
            gchar* mime = g_content_type_get_mime_type(type);
            const std::string m = mime ? mime : "";
            g_free(mime);
            printable = m == "application/pdf" || m == "application/postscript" || m.rfind("text/", 0) == 0 ||
                        m.rfind("image/", 0) == 0;
        }
    }
    g_object_unref(info);
    return printable;
}

int PrintFiles(const std::string& pathList) {
    const std::string lp = FindSystemTool("lp");
    if (lp.empty()) return 0;
    int n = 0;
    for (const auto& p : SplitPathList(pathList)) {
        // Only absolute paths are considered. Each accepted file gets its own lp run, waited on
        // for up to five seconds, and is counted once started, whatever lp reports.
        if (p[0] != '/' || !IsPrintableFile(p)) continue;
        ChildProcess child = SpawnProcess(lp, {p}, QuietOptions());
        if (child.Started()) {
            child.Wait(std::chrono::milliseconds(5000));
            ++n;
        }
    }
    return n;
}
