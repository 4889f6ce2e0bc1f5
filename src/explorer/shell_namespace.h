#pragma once
// The explorer's namespace: a small tree of items rooted at "Desktop".
//
//   Desktop
//     Home                      $HOME
//     Computer                  (virtual)
//       /                       the root file system
//       /media/usb ...          user-visible mounts
//     Internet                  (virtual; opening it asks for the browser view)
//     Documents, Videos, ...    the XDG user folders that exist
//
// An item ID list is the run of items from the Desktop down to an item; the
// Desktop itself is the empty list. Below a file-system folder each item is
// one file name. Comparisons are exact: two lists name the same item only
// when every item is equal.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Item attribute bits, with the shell's values.
namespace sfgao {
inline constexpr uint32_t CANRENAME = 0x10;
inline constexpr uint32_t CANDELETE = 0x20;
inline constexpr uint32_t ENCRYPTED = 0x2000;
inline constexpr uint32_t ISSLOW = 0x4000;
inline constexpr uint32_t GHOSTED = 0x8000;
inline constexpr uint32_t LINK = 0x10000;
inline constexpr uint32_t SHARE = 0x20000;
inline constexpr uint32_t READONLY = 0x40000;
inline constexpr uint32_t HIDDEN = 0x80000;
inline constexpr uint32_t STREAM = 0x400000;
inline constexpr uint32_t REMOVABLE = 0x2000000;
inline constexpr uint32_t COMPRESSED = 0x4000000;
inline constexpr uint32_t FILESYSANCESTOR = 0x10000000;
inline constexpr uint32_t FOLDER = 0x20000000;
inline constexpr uint32_t FILESYSTEM = 0x40000000;
inline constexpr uint32_t HASSUBFOLDER = 0x80000000;
// Asking any of these may touch the medium: removable items are asked first.
inline constexpr uint32_t SLOW_QUERY = 0xFC000;
// What a removable item answers without being read.
inline constexpr uint32_t REMOVABLE_ANSWER = 0xA2000000;
}  // namespace sfgao

// Enumeration flags.
namespace shcontf {
inline constexpr unsigned FOLDERS = 0x20;
inline constexpr unsigned NONFOLDERS = 0x40;
inline constexpr unsigned INCLUDEHIDDEN = 0x80;
}  // namespace shcontf

struct ShellItem {
    enum class Kind { Home, Computer, Internet, UserFolder, Mount, Entry };
    Kind kind = Kind::Entry;
    // Entry: the file name. Mount: the mount point ("/", "/media/usb").
    // UserFolder: the display name ("Documents"). Others: empty.
    std::string name;
    // UserFolder: its absolute path. Others: empty.
    std::string path;

    bool operator==(const ShellItem&) const = default;
};

using IdList = std::vector<ShellItem>;

class ShellNamespace {
public:
    struct UserFolder {
        std::string name;  // "Documents"
        std::string path;  // "/home/me/Documents"
    };
    struct Mount {
        std::string path;     // "/media/usb"
        bool removable = false;
    };
    struct Config {
        std::string home;
        std::vector<UserFolder> userFolders;
        std::vector<Mount> mounts;  // besides "/", which is always there
    };

    explicit ShellNamespace(Config config);
    // From $HOME, the XDG user folders and /proc/self/mounts.
    static ShellNamespace FromSystem();
    // The one the program uses (built from the system on first use).
    static const ShellNamespace& Get();

    const Config& config() const { return m_config; }

    // The file-system path of an item, without a trailing "/"; none for the
    // Desktop, Computer and Internet.
    std::optional<std::string> PathOf(const IdList& list) const;
    // The text shown for an item.
    std::string DisplayName(const IdList& list) const;
    // A list for an absolute path of an existing file or folder, below
    // Computer and the mount that holds it; none otherwise.
    std::optional<IdList> Parse(const std::string& path) const;
    // The lists of the special folders, whose display names may be typed in
    // place of a path: Desktop, Home, Computer, Internet, the user folders.
    std::vector<IdList> SpecialFolders() const;
    // The children of a folder, in enumeration order; empty for a file or a
    // folder that cannot be read (ok false then).
    std::vector<ShellItem> Enumerate(const IdList& folder, unsigned flags, bool* ok = nullptr) const;
    // Attributes of an item for a mask (see the sfgao bits).
    uint32_t Attributes(const IdList& list, uint32_t mask) const;
    bool IsInternet(const IdList& list) const;

private:
    const Mount* MountOf(const ShellItem& item) const;
    Config m_config;
};

bool IsPrefix(const IdList& prefix, const IdList& list);
IdList Join(const IdList& parent, const ShellItem& child);
IdList ParentOf(const IdList& list);
