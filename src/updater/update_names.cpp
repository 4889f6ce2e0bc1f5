/*
 * Maps a program executable name to its updater's name, strips a download address to a bare file
 * name, and checks the names an update may store. UpdateNamesProblem runs UpdateNameProblem on
 * each name and adds a case-insensitive duplicate test; all name comparisons go through Lower.
 */
#include "updater/update_names.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace {

// Each char goes to tolower as unsigned char, since a negative char value would be outside the
// range tolower accepts.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

std::string UpdaterNameFor(const std::string& programFileName) {
    struct Row { const char* program; const char* updater; };
    static const Row kTable[] = {
        {"Solquin", "TarskupdateSolquin"},     {"SolquinPro", "TarskupdateSolquinPro"},
        {"Brimvex", "TarskupdateBrimvex"},     {"BrimvexPro", "TarskupdateBrimvexPro"},
        {"Pravolet", "TarskupdatePravolet"},   {"Halvergent", "TarskupdatePravolet"},
    };
    const std::string wanted = Lower(programFileName);
    // A linear case-insensitive search. More than one program may map to the same updater, and a
    // name not in the table gives empty.
    for (const Row& row : kTable)
        if (Lower(row.program) == wanted) return row.updater;
    return {};
}

std::string BareNameFromUrl(const std::string& url) {
    const std::size_t slash = url.rfind('/');
    // Trailing underscores go; a name made only of them ends empty, which UpdateNameProblem
    // refuses.
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

std::string UpdateNameProblem(const std::string& name) {
    if (name.empty()) return "an empty file name";
    if (name.size() > kMaxUpdateNameBytes) return "a file name longer than 255 bytes";
    // A leading dot also refuses "." and "..".
    if (name.front() == '.') return "a file name starting with \".\": " + name;
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "a file name holding a folder: " + name;
        if (c < 0x20 || c == 0x7f) return "a file name holding a control character";
    }
    static const char* kReserved[] = {kUpdateListFile,  kUpdateListCopyFile, kUpdateManifestFile,
                                      kUpdateVersionFile, kUpdateFeedFile,   kAlertFeedFile,
                                      kAlertPictureFile,  kUpdateJournalFile, kUpdateHandOffFile,
                                      kUpdateOutcomeFile, kUpdatePendingFile};
    const std::string lower = Lower(name);
    for (const char* reserved : kReserved)
        if (lower == Lower(reserved)) return "a reserved file name: " + name;
    return {};
}

std::string UpdateNamesProblem(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::string problem = UpdateNameProblem(name);
        if (!problem.empty()) return problem;
        // The set holds lower-cased names, so two names differing only in case clash.
        if (!seen.insert(Lower(name)).second) return "a file named twice: " + name;
    }
    return {};
}
