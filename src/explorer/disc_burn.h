#pragma once
// CD/DVD burning: files are staged in a folder of our data folder, then
// xorriso writes them to the disc as a new session appended to what the disc
// holds (never blanking it).
#include <string>
#include <vector>

// The staging folder (ending with "/"): 0 with `folder` set, 1 when it
// cannot be created (`folder` still set), 3 without xorriso (`folder`
// untouched).
int GetBurnStagingFolder(std::string& folder);

struct BurnDrive {
    std::string device;  // "/dev/sr0"
    bool canWriteCd = false;
    bool canWriteDvd = false;
};
// The drives of a /proc/sys/dev/cdrom/info text, in its column order.
std::vector<BurnDrive> ParseCdromInfo(const std::string& text);
// The drives of this machine that can write a CD or a DVD.
std::vector<BurnDrive> ListBurnDrives(const std::string& infoFile = "/proc/sys/dev/cdrom/info");

// xorriso's arguments that append the staging folder's content as a new
// session to `device` ("/dev/sr0" or "stdio:/path/image.iso").
std::vector<std::string> XorrisoBurnArguments(const std::string& device, const std::string& stagingFolder);

// Removes everything in the staging folder (it holds only what a burn put
// there); true when it is empty afterwards.
bool ClearBurnStagingFolder(const std::string& stagingFolder);

// Runs xorriso (blocking: call it from a worker) and, on success, empties
// the staging folder. 0 written, 1 failed (`log` holds xorriso's messages),
// 2 without xorriso or an empty staging folder.
int BurnStagedFiles(const std::string& device, const std::string& stagingFolder, std::string* log = nullptr);
