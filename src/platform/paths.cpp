/*
 * Resolves the program's own location and the per-user folders. The executable comes from the
 * /proc/self/exe link. The home folder comes from $HOME when it is absolute, else from the
 * effective user's password entry. The data, config and cache bases follow XDG variables with
 * fallbacks under home. User folders are read from user-dirs.dirs; the remaining functions split
 * path names and create folders.
 */
#include "platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

const char kAppFolder[] = "Quorvane/";
constexpr size_t kMaxComponentChars = 255;

// An environment value, when set to an absolute path (XDG ignores relative ones).
std::string AbsoluteEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || v[0] != '/') return {};
    return v;
}

std::string PasswdEntry(bool wantName) {
    // sysconf gives -1 when no limit is known, and 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result) return {};
    const char* v = wantName ? result->pw_name : result->pw_dir;
    return v ? v : "";
}

// $NAME if absolute, else the home folder + fallback ("/.local/share").
std::string XdgBase(const char* name, const char* fallback) {
    std::string v = AbsoluteEnv(name);
    // The home folder already ends with "/", so the fallback is joined without a slash, as in
    // "/home/u/" + ".config/". The result is empty when there is no home.
    if (!v.empty()) return WithTrailingSlash(v);
    std::string home = GetHomeFolder();
    if (home.empty()) return {};
    return home + fallback;
}

std::string ReadExeLink() {
    std::vector<char> buf(4096);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        // readlink writes no terminator and fills the whole buffer when the target is too long.
        // Only a result shorter than the buffer is taken; otherwise the buffer doubles (4096,
        // 8192, ...) and the read repeats.
        if (static_cast<size_t>(n) < buf.size()) {
            std::string path(buf.data(), static_cast<size_t>(n));
            // After the executable was replaced (an update), the link reads
            // "<path> (deleted)".
            const std::string deleted = " (deleted)";
            struct stat st;
            // The suffix is removed only when no file exists by the full name, so a program really
            // named "x (deleted)" keeps its name.
            if (path.size() > deleted.size() &&
                path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0 &&
                lstat(path.c_str(), &st) != 0)
                path.resize(path.size() - deleted.size());
            return path;
        }
        buf.resize(buf.size() * 2);
    }
}

// The first `maxChars` UTF-8 characters of s.
std::string TruncateChars(const std::string& s, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Continuation bytes are not counted, and the cut falls on a lead byte, so no character is
        // split. For "aéb" with maxChars 2, the bytes a, C3, A9, b count 1, 2, skip and then stop
        // at b, which gives "aé".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (chars == maxChars) return s.substr(0, i);
        ++chars;
    }
    return s;
}

std::string LastComponent(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One value of user-dirs.dirs: "$HOME/sub", "$HOME" or "/absolute", between
// double quotes, with shell backslash escapes. Empty when the form is another.
std::string ParseUserDirValue(const std::string& raw, const std::string& home) {
    if (raw.size() < 2 || raw.front() != '"') return {};
    std::string value;
    size_t i = 1;
    for (; i < raw.size() && raw[i] != '"'; ++i) {
        // A backslash makes the next character literal. A backslash in the last position is kept
        // as it is.
        if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
        value += raw[i];
    }
    if (i == raw.size()) return {};  // no closing quote
    const std::string homeVar = "$HOME";
    if (value.compare(0, homeVar.size(), homeVar) == 0) {
        std::string rest = value.substr(homeVar.size());
        // "$HOMEx" is refused and "$HOME" alone gives home. With home "/home/u/", "$HOME//Videos"
        // loses its leading slashes and becomes "/home/u/Videos/".
        if (!rest.empty() && rest[0] != '/') return {};
        if (home.empty()) return {};
        while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
        return WithTrailingSlash(home + rest);
    }
    if (!value.empty() && value[0] == '/') return WithTrailingSlash(value);
    return {};
}

}  // namespace

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string GetProgramPath() { return ReadExeLink(); }

std::string GetProgramFolder() {
    std::string path = ReadExeLink();
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

std::string GetProgramFileName() { return LastComponent(ReadExeLink()); }

std::string GetHomeFolder() {
    std::string home = AbsoluteEnv("HOME");
    if (home.empty()) home = PasswdEntry(false);
    return WithTrailingSlash(home);
}

std::string GetXdgConfigHome() {
    const std::string base = XdgBase("XDG_CONFIG_HOME", ".config/");
    return base.empty() ? "/" : base;
}

std::string GetDataFolder() {
    // With no home at all the result is the bare application folder, as the
    // folder query's failure gives it.
    std::string base = XdgBase("XDG_DATA_HOME", ".local/share/");
    if (base.empty()) base = "/";
    return base + kAppFolder;
}

std::string GetConfigFolder() { return GetDataFolder() + "Config/"; }
std::string GetProfilesFolder() { return GetConfigFolder() + "Profiles/"; }
std::string GetThumbnailsFolder() { return GetDataFolder() + "Thumbnails/"; }
std::string GetPreferencesFolder() { return GetDataFolder() + "Preferences/"; }

std::string GetLoginName() {
    std::string name = PasswdEntry(true);
    if (name.empty())
        if (const char* user = std::getenv("USER")) name = user;
    return name;
}

std::string GetPreferencesFilePath() { return GetPreferencesFolder() + GetLoginName() + ".config"; }

bool EnsureFolder(const std::string& folder) {
    if (folder.empty()) return false;
    size_t pos = folder[0] == '/' ? 1 : 0;
    for (;;) {
        size_t slash = folder.find('/', pos);
        std::string part = folder.substr(0, slash);
        // Each prefix that ends at a slash is created in turn, so "/a/b/" tries "/a" and then
        // "/a/b". EEXIST passes even when the existing entry is a file, and the final stat catches
        // that case.
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos || slash + 1 >= folder.size()) break;
        pos = slash + 1;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetTempFolder() {
    std::string base = XdgBase("XDG_CACHE_HOME", ".cache/");
    if (base.empty()) return {};
    std::string folder = base + kAppFolder + "tmp/";
    EnsureFolder(folder);
    struct stat st;
    // lstat runs on the path without its trailing slash. A symbolic link named tmp is then seen as
    // a link and refused rather than followed.
    if (lstat(folder.substr(0, folder.size() - 1).c_str(), &st) != 0) return {};
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) return {};
    return folder;
}

std::string GetXdgUserFolder(const std::string& key) {
    const std::string home = GetHomeFolder();
    std::string result;
    std::string config = XdgBase("XDG_CONFIG_HOME", ".config/");
    // With no config base the open fails, the loop is skipped, and the home folder is returned.
    std::ifstream in(config.empty() ? std::string() : config + "user-dirs.dirs");
    std::string line;
    while (in && std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#') continue;
        // The key must be followed only by blanks and then "=", so a line such as
        // "XDG_VIDEOS_DIRX=..." is skipped.
        if (line.compare(i, key.size(), key) != 0) continue;
        i = line.find_first_not_of(" \t", i + key.size());
        if (i == std::string::npos || line[i] != '=') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos) continue;
        std::string value = ParseUserDirValue(line.substr(i), home);
        if (!value.empty()) result = value;  // the last assignment wins, as in the shell
    }
    return result.empty() ? home : result;
}

std::string GetMyDocumentsFolder() { return GetXdgUserFolder("XDG_DOCUMENTS_DIR"); }
std::string GetMyVideosFolder() { return GetXdgUserFolder("XDG_VIDEOS_DIR"); }
std::string GetDesktopFolder() { return GetXdgUserFolder("XDG_DESKTOP_DIR"); }

std::string GetFileNameFromPath(std::string path) {
    size_t slash = path.rfind('/');
    // "a/b" gives "b", while "/a/" gives an empty result because nothing follows its last slash.
    if (slash == std::string::npos || path == "/") return {};
    return path.substr(slash + 1);
}

std::string GetFileExtension(std::string path) {
    std::string name = LastComponent(path);
    size_t dot = name.rfind('.');
    // The dot is searched for only within the last component, so "/x.d/file" has no extension.
    // ".bashrc" is taken whole as an extension, which leaves an empty stem.
    if (dot == std::string::npos) return {};
    return TruncateChars(name.substr(dot), kMaxComponentChars);
}

std::string GetFileStem(std::string path) {
    std::string name = LastComponent(path);
    size_t dot = name.rfind('.');
    return TruncateChars(dot == std::string::npos ? name : name.substr(0, dot), kMaxComponentChars);
}

std::string NearestExistingFolderAbove(const std::string& path) {
    std::filesystem::path p(path);
    // The loop stops before the root, so "/" is never returned. For "/a/b/c" it checks "/a/b" and
    // then "/a", and the result carries no trailing slash.
    for (p = p.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return p.string();
    }
    return {};
}
