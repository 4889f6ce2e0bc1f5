/*
 * Lists the drives that can write CDs or DVDs from the kernel's cdrom info text, and burns a
 * staging folder's content with xorriso. GetBurnStagingFolder yields the folder to stage files in.
 * BurnStagedFiles runs xorriso with the arguments from XorrisoBurnArguments and, only when xorriso
 * exits with 0, empties the folder through ClearBurnStagingFolder.
 */
#include "explorer/disc_burn.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"
#include "platform/process.h"

namespace {
// Splits the text after the first colon on whitespace: "Can write CD-R:\t1\t0" gives {"1", "0"}; a
// line without a colon gives nothing.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return out;
    std::istringstream in(line.substr(colon + 1));
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}
}  // namespace

int GetBurnStagingFolder(std::string& folder) {
    if (FindSystemTool("xorriso").empty()) return 3;
    folder = GetDataFolder() + "Burn/";
    return EnsureFolder(folder) ? 0 : 1;
}

std::vector<BurnDrive> ParseCdromInfo(const std::string& text) {
    std::vector<BurnDrive> drives;
    std::vector<std::string> cd, dvd;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 is a starts-with test.
        if (line.rfind("drive name:", 0) == 0)
            for (const auto& n : Fields(line)) drives.push_back({"/dev/" + n});
        else if (line.rfind("Can write CD-R:", 0) == 0) cd = Fields(line);
        else if (line.rfind("Can write DVD-R:", 0) == 0) dvd = Fields(line);
    }
    // Capability columns are matched to drives by position; a drive with no value in a column
    // keeps that flag false.
    for (size_t i = 0; i < drives.size(); ++i) {
        drives[i].canWriteCd = i < cd.size() && cd[i] == "1";
        drives[i].canWriteDvd = i < dvd.size() && dvd[i] == "1";
    }
    return drives;
}

std::vector<BurnDrive> ListBurnDrives(const std::string& infoFile) {
    // A missing or unreadable file gives empty text and so no drives.
    std::ifstream in(infoFile);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<BurnDrive> writers;
    for (auto& d : ParseCdromInfo(text.str()))
        if (d.canWriteCd || d.canWriteDvd) writers.push_back(d);
    return writers;
}

std::vector<std::string> XorrisoBurnArguments(const std::string& device, const std::string& stagingFolder) {
    std::string folder = stagingFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return {"-abort_on", "FAILURE", "-dev", device, "-joliet", "on", "-map", folder, "/", "-commit"};
}

int BurnStagedFiles(const std::string& device, const std::string& stagingFolder, std::string* log) {
    const std::string tool = FindSystemTool("xorriso");
    std::error_code ec;
    // A staging folder that cannot be checked, for example because it is missing, sets ec and also
    // yields 2.
    if (tool.empty() || std::filesystem::is_empty(stagingFolder, ec) || ec) return 2;
    SpawnOptions options;
    options.stdoutTo = OutputTo::Pipe;
    // Standard error is merged into the pipe, so the log holds all of xorriso's messages in one
    // text.
    options.stderrTo = OutputTo::Stdout;
    ChildProcess child = SpawnProcess(tool, XorrisoBurnArguments(device, stagingFolder), options);
    if (!child.Started()) {
        if (log) *log = child.SpawnErrorText();
        return 1;
    }
    std::string out;
    // Output is read before Wait, since a child that fills an unread pipe could block and never
    // exit.
    child.ReadOutput(&out, nullptr);
    child.Wait();
    if (log) *log = out;
    if (child.ExitCode() != 0) return 1;
    // The result of clearing is ignored; the burn still counts as written.
    ClearBurnStagingFolder(stagingFolder);
    return 0;
}

bool ClearBurnStagingFolder(const std::string& stagingFolder) {
    std::error_code ec;
    std::vector<std::filesystem::path> entries;
    // Entries are gathered first and removed afterwards, so nothing is removed while the directory
    // is still being iterated.
    for (const auto& entry : std::filesystem::directory_iterator(stagingFolder, ec)) entries.push_back(entry.path());
    for (const auto& entry : entries) std::filesystem::remove_all(entry, ec);
    // ec is reused, so the result is true only when the final emptiness check succeeds and finds
    // no entries.
    return std::filesystem::is_empty(stagingFolder, ec) && !ec;
}
