/*
 * Turns a folder on disk into list rows, and reads folders off the user-interface thread. Read
 * opens the folder once as a descriptor and checks once whether it can be written to. It then
 * passes each name that a caller-supplied enumerator yields to ReadEntry, which stats the name
 * relative to that descriptor and keeps or drops it by the enumeration flags. The two
 * ReadFolderEntries differ only in where the names come from: the folder's own listing, or a
 * caller's list. CFolderReadWorker keeps one pending request under a mutex; its thread takes the
 * latest, reads it without the lock and hands the result to the callback with the request's
 * number.
 */
#include "explorer/folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "explorer/file_operation.h"

namespace {

// True only for "." and ".."; a name such as "..x" or ".a" is an ordinary hidden entry.
bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

std::string LinkTarget(int dfd, const char* name) {
    char buf[PATH_MAX];
    const ssize_t n = readlinkat(dfd, name, buf, sizeof buf);
    // readlinkat ends the text with no null byte, so the returned length sizes the string; an
    // error (-1) or an empty result gives "".
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The row of one entry of the open folder `dfd`; none when the flags leave it
// out or (when `mustExist`) it is gone.
std::optional<ShellRow> ReadEntry(int dfd, const char* name, bool writable, unsigned flags, bool mustExist) {
    if (IsDotOrDotDot(name)) return std::nullopt;
    // Any name starting with "." counts as hidden and is left out unless INCLUDEHIDDEN is set.
    if (name[0] == '.' && !(flags & shcontf::INCLUDEHIDDEN)) return std::nullopt;
    ShellRow row;
    row.item = {ShellItem::Kind::Entry, name, ""};
    uint32_t a = sfgao::FILESYSTEM | sfgao::CANRENAME | sfgao::CANDELETE;
    if (name[0] == '.') a |= sfgao::HIDDEN | sfgao::GHOSTED;
    // `writable` belongs to the folder, not the entry, so every row of a folder that cannot be
    // written to is read-only.
    if (!writable) a |= sfgao::READONLY;
    struct stat lst {}, st {};
    const bool exists = fstatat(dfd, name, &lst, AT_SYMLINK_NOFOLLOW) == 0;
    // Without mustExist, a name that vanished between listing and stat still gets a row, with
    // found left false and no folder attribute.
    if (!exists && mustExist) return std::nullopt;
    if (exists) {
        // A link shows its target's size and time; a broken one its own.
        if (S_ISLNK(lst.st_mode)) a |= sfgao::LINK;
        if (!S_ISLNK(lst.st_mode) || fstatat(dfd, name, &st, 0) != 0) st = lst;
        else row.linkTarget = LinkTarget(dfd, name);
        row.found = true;
        row.size = static_cast<uint64_t>(st.st_size);
        row.sizeless = IsSizelessEntry(st.st_mode);
        row.modified = st.st_mtime;
        // Taken from st, so a link to a folder counts as a folder.
        if (S_ISDIR(st.st_mode)) a |= sfgao::FOLDER | sfgao::HASSUBFOLDER | sfgao::FILESYSANCESTOR;
    }
    const bool isFolder = a & sfgao::FOLDER;
    // The kind is known only after the stat, so the FOLDERS/NONFOLDERS filter runs last.
    if (isFolder ? !(flags & shcontf::FOLDERS) : !(flags & shcontf::NONFOLDERS)) return std::nullopt;
    row.attributes = a;
    return row;
}

template <typename EachName>
FolderEntries Read(const std::string& path, unsigned flags, bool mustExist, EachName eachName) {
    FolderEntries out;
    const int dfd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened gives ok false and no rows.
    if (dfd < 0) return out;
    out.ok = true;
    // One check for the whole folder, not one per entry.
    const bool writable = faccessat(dfd, ".", W_OK, 0) == 0;
    eachName(dfd, [&](const char* name) {
        if (auto row = ReadEntry(dfd, name, writable, flags, mustExist)) out.rows.push_back(std::move(*row));
    });
    close(dfd);
    return out;
}

}  // namespace

bool IsSizelessEntry(mode_t mode) { return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode) || S_ISBLK(mode); }

FolderEntries ReadFolderEntries(const std::string& path, unsigned enumFlags) {
    return Read(path, enumFlags, false, [&](int dfd, auto add) {
        const int own = dup(dfd);  // closedir closes the descriptor it was given
        DIR* dir = own >= 0 ? fdopendir(own) : nullptr;
        if (!dir) {
            if (own >= 0) close(own);
            return;
        }
        // Names that IsCopyStagingName picks out are held back and added only after
        // RemoveCopyDebris has run, and only if they still exist then.
        std::vector<std::string> staging;
        while (const dirent* e = readdir(dir)) {
            if (IsCopyStagingName(e->d_name)) staging.push_back(e->d_name);
            else add(e->d_name);
        }
        closedir(dir);
        if (staging.empty()) return;
        // A folder that is shown loses what copies killed mid-way left in it;
        // what copies still running hold stays, and is shown.
        RemoveCopyDebris(path);
        struct stat st;
        for (const std::string& name : staging)
            if (fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) add(name.c_str());
    });
}

FolderEntries ReadFolderEntries(const std::string& path, unsigned enumFlags, const std::vector<std::string>& names) {
    return Read(path, enumFlags, true, [&](int, auto add) {
        for (const std::string& name : names)
            if (name.find('/') == std::string::npos) add(name.c_str());
    });
}

CFolderReadWorker::CFolderReadWorker(Done done) : m_done(std::move(done)) {
    // Started in the body, after every member is initialized, because Run reads them at once.
    m_thread = std::thread([this] { Run(); });
}

CFolderReadWorker::~CFolderReadWorker() { Stop(); }

void CFolderReadWorker::Request(unsigned number, const std::string& path, unsigned enumFlags) {
    {
        std::lock_guard lock(m_mutex);
        // There is one slot: a request not yet taken is overwritten, so only the latest one waits.
        m_have = true;
        m_number = number;
        m_path = path;
        m_flags = enumFlags;
    }
    m_wake.notify_one();
}

void CFolderReadWorker::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    // joinable is false after the first join, so a second Stop, such as the destructor's after an
    // explicit one, does not join again.
    if (m_thread.joinable()) m_thread.join();
}

void CFolderReadWorker::Run() {
    for (;;) {
        unsigned number, flags;
        std::string path;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_have; });
            // Stop is checked before a pending request, so a request still waiting when Stop is
            // called is dropped.
            if (m_stop) return;
            m_have = false;
            number = m_number;
            path = m_path;
            flags = m_flags;
        }
        // Runs outside the lock, so Request may post a newer folder while this one is read; the
        // number is passed back so the result can be matched to its request.
        m_done(number, std::make_shared<FolderEntries>(ReadFolderEntries(path, flags)));
    }
}
