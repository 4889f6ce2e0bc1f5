/*
 * Builds and checks the record text: a header line, a "names" line of tab-separated library names,
 * a "search" line with LD_LIBRARY_PATH, then one "object", identity, path line per mapped shared
 * object. MakeLibraryCheckRecord writes that order and LibraryCheckRecordHolds reads it back the
 * same way, comparing the first three lines exactly and taking each object's FileIdentity again.
 */
#include "platform/library_check_record.h"

#include <link.h>

#include <cstdlib>
#include <sstream>

#include "platform/file_identity.h"
#include "platform/paths.h"

namespace {

constexpr const char* kHeader = "quorvane library check 1";

std::string SearchPathOfEnvironment() {
    const char* value = std::getenv("LD_LIBRARY_PATH");
    // An unset and an empty LD_LIBRARY_PATH both give "", so they compare as equal.
    return value ? value : "";
}

std::string NamesLine(const std::vector<std::string>& libraries) {
    std::string line = "names";
    for (const std::string& name : libraries) line += "\t" + name;
    return line;
}

}  // namespace

std::string MakeLibraryCheckRecord(const std::vector<std::string>& libraries,
                                   const std::vector<std::string>& objects) {
    std::string record = std::string(kHeader) + "\n" + NamesLine(libraries) + "\n" +
                         "search\t" + SearchPathOfEnvironment() + "\n";
    for (const std::string& path : objects) {
        const std::string identity = FileIdentity(path);
        // An object without an identity, or with a newline in its path that would split its line,
        // yields no record at all; the helper writes nothing for an empty string.
        if (identity.empty() || path.find('\n') != std::string::npos) return "";
        record += "object\t" + identity + "\t" + path + "\n";
    }
    return record;
}

bool LibraryCheckRecordHolds(const std::string& record, const std::vector<std::string>& libraries) {
    std::istringstream in(record);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    if (!std::getline(in, line) || line != NamesLine(libraries)) return false;
    if (!std::getline(in, line) || line != "search\t" + SearchPathOfEnvironment()) return false;
    // Counts object lines: a record listing none holds only for an empty library list.
    int objects = 0;
    while (std::getline(in, line)) {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        // The first field must be exactly "object" and the path is everything after the second
        // tab, so a path containing tabs still reads back whole.
        if (tab2 == std::string::npos || line.compare(0, tab1, "object") != 0) return false;
        const std::string identity = line.substr(tab1 + 1, tab2 - tab1 - 1);
        if (FileIdentity(line.substr(tab2 + 1)) != identity) return false;
        ++objects;
    }
    // A check over libraries maps at least those libraries.
    return objects > 0 || libraries.empty();
}

std::vector<std::string> MappedSharedObjects() {
    std::vector<std::string> paths;
    // The callback returns 0 so dl_iterate_phdr goes on through every loaded object.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            // The program itself has no name here and the kernel's vDSO no path.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                static_cast<std::vector<std::string>*>(data)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

std::string LibraryCheckRecordPath() {
    const std::string folder = GetTempFolder();
    return folder.empty() ? "" : folder + "library-check";
}
