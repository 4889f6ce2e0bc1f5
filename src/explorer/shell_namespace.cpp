/*
 * Builds the explorer's item tree from a Config of home, user folders and mounts, and turns item
 * lists into file-system paths, display names, children and attribute bits. FromSystem reads that
 * config from the environment, the XDG user-dirs file and /proc/self/mounts; Get keeps one
 * instance for the program. Path-based answers go through PathOf, so only lists that start at
 * Home, a user folder, or Computer followed by a mount reach the file system; Desktop, Computer
 * and Internet are answered from fixed data.
 */
#include "explorer/shell_namespace.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Drops every trailing slash but keeps a lone "/": "/a//" gives "/a", and "/" stays "/".
std::string StripTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// stat follows links, so a link to a directory counts as one; a missing path is not a directory.
bool IsDir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Unescapes the octal escapes of /proc/self/mounts ("\040" for a blank).
std::string UnescapeMountField(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a backslash followed by three octal digits is replaced, by the character of that
        // value ("\040" gives a blank); any other backslash is copied as is.
        if (s[i] == '\\' && i + 3 < s.size()) {
            const std::string oct = s.substr(i + 1, 3);
            if (oct.size() == 3 && std::all_of(oct.begin(), oct.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(oct, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// XDG_<KEY>_DIR from ~/.config/user-dirs.dirs ("$HOME/Videos").
std::string XdgUserDir(const std::string& home, const std::string& key) {
    // The file lies in $XDG_CONFIG_HOME when that is set and not empty, else in home/.config; a
    // missing file reads as no lines and yields empty.
    const char* cfg = getenv("XDG_CONFIG_HOME");
    const std::string file = (cfg && *cfg ? std::string(cfg) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    const std::string prefix = "XDG_" + key + "_DIR=";
    while (std::getline(in, line)) {
        // The first line that starts with the key and holds an absolute path, after unquoting and
        // replacing a leading $HOME, wins; relative values are skipped.
        if (line.rfind(prefix, 0) != 0) continue;
        std::string v = line.substr(prefix.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
        if (!v.empty() && v[0] == '/') return StripTrailingSlash(v);
    }
    return {};
}

}  // namespace

// Paths are normalised so that the comparisons in MountOf and Parse are exact; "/" and empty mount
// paths are dropped because Enumerate lists the root on its own. Duplicate mounts are kept.
ShellNamespace::ShellNamespace(Config config) : m_config(std::move(config)) {
    m_config.home = StripTrailingSlash(m_config.home);
    for (auto& m : m_config.mounts) m.path = StripTrailingSlash(m.path);
    m_config.mounts.erase(std::remove_if(m_config.mounts.begin(), m_config.mounts.end(),
                                         [](const Mount& m) { return m.path == "/" || m.path.empty(); }),
                          m_config.mounts.end());
}

ShellNamespace ShellNamespace::FromSystem() {
    Config c;
    const char* home = getenv("HOME");
    // An unset or empty HOME makes the root the home folder.
    c.home = home && *home ? home : "/";
    static const std::pair<const char*, const char*> kFolders[] = {
        {"DESKTOP", "Desktop"}, {"DOCUMENTS", "Documents"}, {"DOWNLOAD", "Downloads"},
        {"MUSIC", "Music"},     {"PICTURES", "Pictures"},   {"VIDEOS", "Videos"}};
    for (const auto& [key, name] : kFolders) {
        std::string p = XdgUserDir(c.home, key);
        if (p.empty()) p = c.home + "/" + name;
        // A user folder that resolves to home itself, such as XDG_DESKTOP_DIR="$HOME/", is left
        // out; a key missing from the user-dirs file falls back to home/<name>.
        if (p != StripTrailingSlash(c.home)) c.userFolders.push_back({name, p});
    }
    std::ifstream in("/proc/self/mounts");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string dev, dir;
        // Each line starts with the device and the escaped mount point. Only mounts of a /dev/
        // device under /media/, /run/media/ or /mnt/ are kept, and those outside /mnt/ are marked
        // removable.
        fields >> dev >> dir;
        dir = UnescapeMountField(dir);
        const bool userVisible = dir.rfind("/media/", 0) == 0 || dir.rfind("/run/media/", 0) == 0 ||
                                 dir.rfind("/mnt/", 0) == 0;
        if (!userVisible || dev.rfind("/dev/", 0) != 0) continue;
        c.mounts.push_back({dir, dir.rfind("/mnt/", 0) != 0});
    }
    return ShellNamespace(std::move(c));
}

const ShellNamespace& ShellNamespace::Get() {
    // Built on the first call and kept for the program's life; C++ initialises the local static
    // once, even when first calls race.
    static const ShellNamespace ns = FromSystem();
    return ns;
}

// Matches a Mount item's name exactly against the configured paths; the root "/" was removed by
// the constructor, so it gets null.
const ShellNamespace::Mount* ShellNamespace::MountOf(const ShellItem& item) const {
    for (const auto& m : m_config.mounts)
        if (m.path == item.name) return &m;
    return nullptr;
}

std::optional<std::string> ShellNamespace::PathOf(const IdList& list) const {
    if (list.empty()) return std::nullopt;
    std::string path;
    // The first item decides the base: home, a user folder's stored path, or, under Computer, the
    // mount path of the second item. Lists that start otherwise have no path.
    switch (list[0].kind) {
    case ShellItem::Kind::Home: path = m_config.home; break;
    case ShellItem::Kind::UserFolder: path = list[0].path; break;
    case ShellItem::Kind::Computer:
        if (list.size() < 2 || list[1].kind != ShellItem::Kind::Mount) return std::nullopt;
        path = list[1].name;
        // The "/" test keeps a root base from doubling the slash: Computer, Mount "/", Entry "etc"
        // gives "/etc".
        for (size_t i = 2; i < list.size(); ++i) path += (path == "/" ? "" : "/") + list[i].name;
        return path;
    default: return std::nullopt;
    }
    for (size_t i = 1; i < list.size(); ++i) path += (path == "/" ? "" : "/") + list[i].name;
    return path;
}

std::string ShellNamespace::DisplayName(const IdList& list) const {
    if (list.empty()) return "Desktop";
    const ShellItem& last = list.back();
    switch (last.kind) {
    case ShellItem::Kind::Home: return "Home";
    case ShellItem::Kind::Computer: return "Computer";
    case ShellItem::Kind::Internet: return "Internet";
    case ShellItem::Kind::Mount:
        if (last.name == "/") return "File System";
        // A mount shows the last part of its path: "/media/usb" gives "usb".
        return last.name.substr(last.name.rfind('/') + 1);
    default: return last.name;
    }
}

std::optional<IdList> ShellNamespace::Parse(const std::string& raw) const {
    if (raw.empty() || raw[0] != '/') return std::nullopt;
    const std::string path = StripTrailingSlash(raw);
    struct stat st {};
    // lstat does not follow a final link, so a link whose target is gone still parses.
    if (lstat(path.c_str(), &st) != 0) return std::nullopt;
    // The deepest mount that holds the path.
    std::string mount = "/";
    // The longest configured mount that equals or holds the path wins over "/": with mount
    // "/media/usb", "/media/usb/docs" gives Computer, Mount "/media/usb", Entry "docs".
    for (const auto& m : m_config.mounts)
        if ((path == m.path || path.rfind(m.path + "/", 0) == 0) && m.path.size() > mount.size()) mount = m.path;
    IdList list{{ShellItem::Kind::Computer, "", ""}, {ShellItem::Kind::Mount, mount, ""}};
    // For the root only the leading slash is cut; for a mount its whole path is cut, leaving a
    // leading slash that the empty-part skip absorbs.
    std::string rest = path.substr(mount == "/" ? 1 : mount.size());
    std::istringstream parts(rest);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return std::nullopt;  // only plain absolute paths
        list.push_back({ShellItem::Kind::Entry, part, ""});
    }
    return list;
}

std::vector<IdList> ShellNamespace::SpecialFolders() const {
    // The Desktop, as the empty list, comes first; user folders are listed whether or not they
    // exist, unlike in Enumerate.
    std::vector<IdList> out{{},
                            {{ShellItem::Kind::Home, "", ""}},
                            {{ShellItem::Kind::Computer, "", ""}},
                            {{ShellItem::Kind::Internet, "", ""}}};
    for (const auto& f : m_config.userFolders) out.push_back({{ShellItem::Kind::UserFolder, f.name, f.path}});
    return out;
}

std::vector<ShellItem> ShellNamespace::Enumerate(const IdList& folder, unsigned flags, bool* ok) const {
    std::vector<ShellItem> out;
    // ok starts true, so the Desktop and Computer, read from fixed data, always succeed.
    if (ok) *ok = true;
    if (folder.empty()) {
        out.push_back({ShellItem::Kind::Home, "", ""});
        out.push_back({ShellItem::Kind::Computer, "", ""});
        out.push_back({ShellItem::Kind::Internet, "", ""});
        for (const auto& f : m_config.userFolders)
            if (IsDir(f.path)) out.push_back({ShellItem::Kind::UserFolder, f.name, f.path});
        return out;
    }
    if (folder.size() == 1 && folder[0].kind == ShellItem::Kind::Computer) {
        out.push_back({ShellItem::Kind::Mount, "/", ""});
        for (const auto& m : m_config.mounts) out.push_back({ShellItem::Kind::Mount, m.path, ""});
        return out;
    }
    // Any other list, Internet included, needs a path; without one, or when the directory cannot
    // be opened, the result is empty with ok false. Entries come in readdir order, unsorted.
    const auto path = PathOf(folder);
    DIR* dir = path ? opendir(path->c_str()) : nullptr;
    if (!dir) {
        if (ok) *ok = false;
        return out;
    }
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // Dot names are skipped unless INCLUDEHIDDEN is set.
        if (name[0] == '.' && !(flags & shcontf::INCLUDEHIDDEN)) continue;
        bool isDir = e->d_type == DT_DIR;
        // When d_type gives no answer or names a link, stat decides, so a link to a directory is
        // listed as a folder.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) isDir = IsDir(*path + "/" + name);
        if (isDir ? !(flags & shcontf::FOLDERS) : !(flags & shcontf::NONFOLDERS)) continue;
        out.push_back({ShellItem::Kind::Entry, name, ""});
    }
    closedir(dir);
    return out;
}

uint32_t ShellNamespace::Attributes(const IdList& list, uint32_t mask) const {
    uint32_t a = 0;
    // Desktop and Computer answer a fixed folder set, cut down by the mask.
    if (list.empty()) return (sfgao::FOLDER | sfgao::HASSUBFOLDER | sfgao::FILESYSANCESTOR) & mask;
    const ShellItem& last = list.back();
    if (last.kind == ShellItem::Kind::Internet) return 0;
    if (last.kind == ShellItem::Kind::Computer)
        return (sfgao::FOLDER | sfgao::HASSUBFOLDER | sfgao::FILESYSANCESTOR) & mask;
    if (last.kind == ShellItem::Kind::Mount) {
        const Mount* m = MountOf(last);
        // For a removable mount, a mask that asks any SLOW_QUERY bit returns REMOVABLE_ANSWER at
        // once, before any stat of the medium.
        if (m && m->removable) {
            // Removable media are not touched: they answer as folders with sub-folders.
            if (mask & sfgao::SLOW_QUERY) return sfgao::REMOVABLE_ANSWER;
            a |= sfgao::REMOVABLE;
        }
    }
    const auto path = PathOf(list);
    if (!path) return 0;
    struct stat lst {}, st {};
    // A path that does not exist answers 0, whatever was gathered so far.
    if (lstat(path->c_str(), &lst) != 0) return 0;
    // The link bit comes from lstat and the folder bits from stat, so a link to a directory
    // carries both.
    if (S_ISLNK(lst.st_mode)) a |= sfgao::LINK;
    const bool dir = stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    a |= sfgao::FILESYSTEM;
    if (dir) a |= sfgao::FOLDER | sfgao::HASSUBFOLDER | sfgao::FILESYSANCESTOR;
    if (last.kind == ShellItem::Kind::Entry) {
        a |= sfgao::CANRENAME | sfgao::CANDELETE;
        // A dot name is hidden and ghosted; GetShellItemState shows ghosted items with the cut
        // look.
        if (last.name[0] == '.') a |= sfgao::HIDDEN | sfgao::GHOSTED;
    }
    // access checks write permission for the running process, so READONLY reflects the running
    // user rather than the mode bits alone.
    if (access(path->c_str(), W_OK) != 0) a |= sfgao::READONLY;
    return a & mask;
}

bool ShellNamespace::IsInternet(const IdList& list) const {
    return list.size() == 1 && list[0].kind == ShellItem::Kind::Internet;
}

bool IsPrefix(const IdList& prefix, const IdList& list) {
    // The empty list, the Desktop, is a prefix of every list.
    return prefix.size() <= list.size() && std::equal(prefix.begin(), prefix.end(), list.begin());
}

IdList Join(const IdList& parent, const ShellItem& child) {
    IdList out = parent;
    out.push_back(child);
    return out;
}

IdList ParentOf(const IdList& list) {
    // The Desktop is its own parent.
    if (list.empty()) return list;
    return IdList(list.begin(), list.end() - 1);
}
