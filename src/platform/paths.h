#pragma once
#include <string>

// Where the program and its per-user files live, and path-name splitting.
// All paths are UTF-8 with "/" separators; folders end with "/". None of these
// functions creates anything unless it says so.

// The running executable (from /proc/self/exe): its folder ending with "/",
// its full path and its file name; empty when the link cannot be read.
std::string GetProgramFolder();
std::string GetProgramPath();
std::string GetProgramFileName();

// The user's home folder ($HOME, else the password database), with a trailing "/".
std::string GetHomeFolder();

// $XDG_DATA_HOME (default ~/.local/share) + "Quorvane/". Not created here.
// $XDG_CONFIG_HOME, or ~/.config/, with a trailing "/"; "/" with no home at all.
std::string GetXdgConfigHome();
std::string GetDataFolder();
// GetDataFolder() + "Config/": visited sites, Themes.ini, the Profiles folder.
std::string GetConfigFolder();
// GetConfigFolder() + "Profiles/": named conversion profiles.
std::string GetProfilesFolder();
// GetDataFolder() + "Thumbnails/": thumbnail strips and media information.
std::string GetThumbnailsFolder();
// GetDataFolder() + "Preferences/": the favicon cache and the update history.
std::string GetPreferencesFolder();
// GetPreferencesFolder() + login name + ".config". Never opened itself: its
// folder is the favicon cache and the path + ".log" is the update history.
std::string GetPreferencesFilePath();

// The login name of the effective user; empty when it cannot be found.
std::string GetLoginName();

// This user's private temporary folder, $XDG_CACHE_HOME (default ~/.cache) +
// "Quorvane/tmp/", created with mode 0700 when missing. Empty (refused) unless
// it is a real folder (not a symbolic link) owned by us with no group or other
// access.
std::string GetTempFolder();

// The XDG user folders as xdg-user-dir reports them (from
// $XDG_CONFIG_HOME/user-dirs.dirs), falling back to the home folder.
std::string GetMyDocumentsFolder();
std::string GetMyVideosFolder();
std::string GetDesktopFolder();
// One entry of user-dirs.dirs by its key ("XDG_VIDEOS_DIR"), with the same fallback.
std::string GetXdgUserFolder(const std::string& key);

// Creates `folder` and any missing parents with mode 0700 (existing ones are
// left as they are). True when it exists as a folder afterwards.
bool EnsureFolder(const std::string& folder);

// The nearest folder above `path` that exists, below the file system root
// (for "/a/b/" that is "/a/b" itself); empty when there is none.
std::string NearestExistingFolderAbove(const std::string& path);

// The part after the last "/"; empty when there is none, and empty for the
// root "/" itself.
std::string GetFileNameFromPath(std::string path);
// The extension with its dot, from the last dot of the last path component;
// empty when there is none. At most 255 characters.
std::string GetFileExtension(std::string path);
// The last path component without its extension. At most 255 characters.
std::string GetFileStem(std::string path);

// Appends "/" unless the text is empty or already ends with one.
std::string WithTrailingSlash(std::string folder);
