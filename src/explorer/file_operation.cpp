/*
 * Copies, moves and trashes files, links and folders. The public entry points strip trailing
 * slashes and pass through Checked before CopyRec or MoveRec recurse. Checked refuses missing
 * sources, "." and ".." names, a target that is the source, and a folder into itself. Copies are
 * written under hidden names made by TempSibling and renamed into place by Place or PlaceFolder,
 * so an interrupted copy leaves only names that RemoveCopyDebris can clear. Collision asks the
 * AskReplace callback about each existing target, and Stops folds each child's outcome into its
 * folder's.
 */
#include "explorer/file_operation.h"

#include <dirent.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/staging_files.h"

namespace {
FileOpOutcome Outcome(FileOpResult r, const std::string& target, int error = 0) { return {r, error, target, {}}; }
FileOpOutcome Failed(const std::string& target, int error) { return Outcome(FileOpResult::Failed, target, error); }

std::string WithoutTrailingSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The text before the last "/": "/a/b" gives "/a", "/a" gives "/", and a name without "/" gives
// ".".
std::string ParentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Child(const std::string& folder, const std::string& name) { return WithTrailingSlash(folder) + name; }

// realpath resolves links and "." or ".." parts and mallocs its result, which the unique_ptr
// frees; an empty string means the path could not be resolved.
std::string Canonical(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> p(realpath(path.c_str(), nullptr), &std::free);
    return p ? std::string(p.get()) : std::string();
}

// True when `target` (which may not exist yet) is `folder` or lies inside it.
bool IsSameOrInside(const std::string& target, const std::string& folder) {
    // Only the target's parent is resolved, since the target itself may not exist yet.
    const std::string f = Canonical(folder);
    std::string parent = Canonical(ParentOf(target));
    if (f.empty() || parent.empty()) return false;
    const std::string t = Child(parent, GetFileNameFromPath(target));
    // The "/" appended to the folder keeps "/x" from matching "/xy". Example: folder "/x" and
    // target "/x/y/z" resolve the parent to "/x/y", which starts with "/x/", so the target is
    // inside.
    return t == f || t.compare(0, f.size() + 1, f + "/") == 0 || parent == f ||
           parent.compare(0, f.size() + 1, f + "/") == 0;
}

// On opendir failure the errno is left in `error` and the list is empty.
std::vector<std::string> ChildNames(const std::string& folder, int& error) {
    std::vector<std::string> names;
    error = 0;
    DIR* d = opendir(folder.c_str());
    if (!d) {
        error = errno;
        return names;
    }
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    return names;
}

constexpr const char* kStagingMark = ".qv-part-";

// A fresh hidden name beside `target` for building it before it is placed.
std::string TempSibling(const std::string& target) {
    // Candidates join the name cut to 180 bytes, the process id and a counter shared by all calls;
    // the first one lstat finds free is taken. Example: target "/d/a.txt", process 412 and counter
    // 3 give "/d/.a.txt.qv-part-412-3".
    static unsigned counter = 0;
    const std::string folder = ParentOf(target);
    for (;;) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, "%s%d-%u", kStagingMark, static_cast<int>(getpid()), ++counter);
        const std::string name = Child(folder, "." + GetFileNameFromPath(target).substr(0, 180) + suffix);
        struct stat st;
        if (lstat(name.c_str(), &st) != 0) return name;
    }
}

// Puts the finished `temp` at `target`: replacing only when asked to.
int Place(const std::string& temp, const std::string& target, bool replace) {
    // With `replace` a plain rename overwrites the target; otherwise RenameNoReplace's nonzero
    // result reports a taken name or another failure.
    if (replace) return rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
    return RenameNoReplace(temp, target);
}

// Renames the folder `from` to the free name `to`, never replacing.
int PlaceFolder(const std::string& from, const std::string& to) {
    const int e = RenameNoReplace(from, to);
    if (e != EPERM) return e;
    // A file system without no-replace renames cannot link a folder: an
    // empty folder claims the name, then the rename replaces only that.
    if (mkdir(to.c_str(), 0700) != 0) return errno;
    if (rename(from.c_str(), to.c_str()) == 0) return 0;
    const int r = errno;
    rmdir(to.c_str());
    return r;
}

// Writes `source` into the new staging file `temp`, held by `hold` (open on
// success) until the caller has put it in place.
int CopyFileData(const std::string& source, const std::string& temp, const struct stat& st, int& hold) {
    hold = -1;
    const int in = open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return errno;
    const int out = CreateHeldStagingFile(temp, 0600);
    if (out < 0) {
        const int e = errno;
        close(in);
        return e;
    }
    int error = 0;
    for (;;) {
        // Null offsets make the kernel advance both file offsets, so when copy_file_range gives up
        // with one of the listed errors, the read and write loop below resumes where it stopped.
        // Each call moves at most 1 GiB, and 0 means end of file.
        const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0) continue;
        if (n == 0) break;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            error = errno;
            break;
        }
        char buf[1 << 16];  // the plain way for what copy_file_range cannot do
        for (;;) {
            const ssize_t r = read(in, buf, sizeof buf);
            if (r == 0) break;
            if (r < 0) {
                if (errno == EINTR) continue;
                error = errno;
                break;
            }
            for (ssize_t done = 0; done < r && !error;) {
                const ssize_t w = write(out, buf + done, static_cast<size_t>(r - done));
                // EINTR retries the same bytes; a short write advances `done`, and the rest is
                // written next.
                if (w < 0 && errno != EINTR) error = errno;
                if (w > 0) done += w;
            }
            if (error) break;
        }
        break;
    }
    // The staging file takes the source's permission bits and access and modification times before
    // it is placed.
    if (!error) fchmod(out, st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!error) futimens(out, times);
    // The lock stays with a second descriptor until the file is in place;
    // closing this one reports what writing back failed to store.
    if (!error && (hold = dup(out)) < 0) error = errno;
    if (close(out) != 0 && !error) error = errno;
    close(in);
    // On failure the partly written staging file is unlinked, so no half copy stays beside the
    // target.
    if (error) {
        unlink(temp.c_str());
        if (hold >= 0) close(hold);
        hold = -1;
    }
    return error;
}

// Asks about an existing target; Replace only when both are of one kind.
FileOpOutcome Collision(const std::string& source, const std::string& target, const struct stat& srcSt,
                        const struct stat& dstSt, const AskReplace& ask, bool& replace) {
    replace = false;
    // The same device and inode means source and target are one item, reported as SameItem without
    // asking. With no asker, every collision is skipped.
    if (srcSt.st_dev == dstSt.st_dev && srcSt.st_ino == dstSt.st_ino) return Outcome(FileOpResult::SameItem, target);
    const CollisionAnswer a = ask ? ask(source, target) : CollisionAnswer::Skip;
    if (a == CollisionAnswer::Skip) return Outcome(FileOpResult::Skipped, target);
    if (a == CollisionAnswer::Cancel) return Outcome(FileOpResult::Cancelled, target);
    // Replace is refused between a folder and a non-folder: EISDIR when the target is the folder,
    // ENOTDIR when the source is.
    if (S_ISDIR(srcSt.st_mode) != S_ISDIR(dstSt.st_mode)) return Failed(target, S_ISDIR(dstSt.st_mode) ? EISDIR : ENOTDIR);
    replace = true;
    return Outcome(FileOpResult::Done, target);
}

// Merges the results of the items of a folder: a cancel or failure ends it.
bool Stops(const FileOpOutcome& r, FileOpOutcome& total) {
    // A Skipped child turns the folder's total into Skipped but lets the loop go on; Missing,
    // SameItem and IntoItself leave the total unchanged.
    if (r.result == FileOpResult::Cancelled || r.result == FileOpResult::Failed) {
        total = r;
        return true;
    }
    if (r.result == FileOpResult::Skipped) total.result = FileOpResult::Skipped;
    return false;
}

FileOpOutcome CopyRec(const std::string& source, const std::string& target, const AskReplace& ask,
                      bool inStaging = false);

// Copies the entries of the folder `source` into the folder `target`. Goes
// on past items that cannot be copied (listed in notCopied); a cancel ends it.
FileOpOutcome CopyFolderEntries(const std::string& source, const std::string& target, const AskReplace& ask,
                                bool inStaging, int& readError) {
    const std::vector<std::string> names = ChildNames(source, readError);
    FileOpOutcome total = Outcome(FileOpResult::Done, target);
    if (readError) return total;
    std::vector<FileOpOutcome> notCopied;
    for (const auto& name : names) {
        FileOpOutcome r = CopyRec(Child(source, name), Child(target, name), ask, inStaging);
        if (r.result == FileOpResult::Failed) {
            // Go on with the rest; remember what is missing.
            if (r.notCopied.empty()) notCopied.push_back(std::move(r));
            else for (auto& inner : r.notCopied) notCopied.push_back(std::move(inner));
            continue;
        }
        // Failed results were handled above, so here only Cancelled stops the loop, keeping the
        // failures gathered so far.
        if (Stops(r, total)) {
            total.notCopied = std::move(notCopied);
            return total;
        }
    }
    if (!notCopied.empty()) {
        // The folder still exists with the copied part; its result becomes Failed with the first
        // missing item's error.
        total.result = FileOpResult::Failed;
        total.error = notCopied.front().error;
        total.notCopied = std::move(notCopied);
    }
    return total;
}

void CopyFolderLook(const std::string& target, const struct stat& st) {
    chmod(target.c_str(), st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// A new folder is built under a hidden staging name, held while it is
// built, and takes its name only once everything in it is copied: a copy
// cut short leaves a staging folder that a later clean-up removes, never a
// folder that looks whole. One that is cancelled or cannot be read is
// removed at once.
FileOpOutcome CopyNewFolder(const std::string& source, const std::string& target, const struct stat& st,
                            const AskReplace& ask) {
    // Everything is built under one staging name, and children are copied with inStaging set, so
    // nested folders are made with plain mkdir inside it.
    const std::string staging = TempSibling(target);
    const int hold = CreateHeldStagingFolder(staging);
    if (hold < 0) return Failed(target, errno);
    int readError = 0;
    FileOpOutcome total = CopyFolderEntries(source, staging, ask, true, readError);
    int error = readError;
    // The folder takes the source's mode and times only after its content is written, and it is
    // placed without replacing.
    if (!error && total.result != FileOpResult::Cancelled) {
        CopyFolderLook(staging, st);
        error = PlaceFolder(staging, target);
    }
    if (error || total.result == FileOpResult::Cancelled) RemoveOwnFolderTree(staging);
    close(hold);
    if (error) return Failed(target, error);
    total.target = target;
    // Failures were recorded under staging paths and are renamed to the placed path:
    // "/d/.pics.qv-part-412-7/a.jpg" becomes "/d/pics/a.jpg".
    for (FileOpOutcome& r : total.notCopied)
        if (r.target.compare(0, staging.size() + 1, staging + "/") == 0) r.target = target + r.target.substr(staging.size());
    return total;
}

FileOpOutcome CopyRec(const std::string& source, const std::string& target, const AskReplace& ask, bool inStaging) {
    struct stat st, dst;
    // lstat, not stat: a link is copied as a link, never followed.
    if (lstat(source.c_str(), &st) != 0) return Outcome(FileOpResult::Missing, target);
    bool replace = false;
    const bool exists = lstat(target.c_str(), &dst) == 0;
    if (exists) {
        FileOpOutcome c = Collision(source, target, st, dst, ask, replace);
        // Only a Replace answer reaches the copy below; Skip, Cancel, SameItem and kind mismatches
        // return here.
        if (!replace) return c;
    }
    if (S_ISDIR(st.st_mode)) {
        if (!exists && !inStaging) return CopyNewFolder(source, target, st, ask);
        // Inside a staging folder a new folder is made with mode 0700 so it can be filled;
        // CopyFolderLook gives it the source's mode afterwards.
        if (!exists && mkdir(target.c_str(), 0700) != 0) return Failed(target, errno);
        if (exists) RemoveCopyDebris(target);  // merging into a folder a killed copy may have left
        int readError = 0;
        FileOpOutcome total = CopyFolderEntries(source, target, ask, inStaging, readError);
        if (readError) {
            if (!exists) rmdir(target.c_str());  // no empty stand-in for what was not read
            return Failed(target, readError);
        }
        // A cancelled folder keeps its partial content but does not take the source's mode and
        // times.
        if (total.result == FileOpResult::Cancelled) return total;
        CopyFolderLook(target, st);
        return total;
    }
    const std::string temp = TempSibling(target);
    int error = 0, hold = -1;
    if (S_ISLNK(st.st_mode)) {
        // st_size is the length of the link text; one extra byte leaves room beyond it. A size of
        // 0 falls back to PATH_MAX.
        std::vector<char> buf(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = readlink(source.c_str(), buf.data(), buf.size());
        if (n < 0) return Failed(target, errno);
        if (symlink(std::string(buf.data(), static_cast<size_t>(n)).c_str(), temp.c_str()) != 0) error = errno;
    } else if (S_ISREG(st.st_mode)) {
        error = CopyFileData(source, temp, st, hold);
    } else {
        // Items that are neither folder, link nor regular file fail with ENOTSUP.
        return Failed(target, ENOTSUP);
    }
    if (error) return Failed(target, error);
    error = Place(temp, target, replace);
    if (error) unlink(temp.c_str());
    // `hold` is closed only after Place, so the staging file stays held until it has its final
    // name or is gone.
    if (hold >= 0) close(hold);
    return error ? Failed(target, error) : Outcome(FileOpResult::Done, target);
}

FileOpOutcome MoveRec(const std::string& source, const std::string& target, const AskReplace& ask) {
    struct stat st, dst;
    if (lstat(source.c_str(), &st) != 0) return Outcome(FileOpResult::Missing, target);
    bool replace = false;
    if (lstat(target.c_str(), &dst) == 0) {
        FileOpOutcome c = Collision(source, target, st, dst, ask, replace);
        if (!replace) return c;
        // A folder onto a folder merges: each child is moved with the same asker, then the source
        // is removed if it is empty.
        if (S_ISDIR(st.st_mode)) {  // merge into the existing folder
            int error = 0;
            FileOpOutcome total = Outcome(FileOpResult::Done, target);
            for (const auto& name : ChildNames(source, error))
                if (Stops(MoveRec(Child(source, name), Child(target, name), ask), total)) return total;
            if (error) return Failed(target, error);
            rmdir(source.c_str());  // stays when something inside was skipped
            return total;
        }
        if (rename(source.c_str(), target.c_str()) == 0) return Outcome(FileOpResult::Done, target);
        if (errno != EXDEV) return Failed(target, errno);
        // Across file systems the file is copied with an asker that always answers Replace, since
        // Replace was already answered for this target; the source is then unlinked.
        FileOpOutcome r = CopyRec(source, target, [](const std::string&, const std::string&) { return CollisionAnswer::Replace; });
        if (r.result == FileOpResult::Done && unlink(source.c_str()) != 0) return Failed(target, errno);
        return r;
    }
    // With no target, folders go through PlaceFolder and other items through RenameNoReplace, so a
    // name taken in the meantime is not overwritten.
    const int e = S_ISDIR(st.st_mode) ? PlaceFolder(source, target) : RenameNoReplace(source, target);
    if (e == 0) return Outcome(FileOpResult::Done, target);
    if (e != EXDEV) return Failed(target, e);
    // Another file system: copy, then remove what was copied.
    if (S_ISDIR(st.st_mode)) {
        // The folder gets the source's bits plus owner read, write and search, so its children can
        // be moved in.
        if (mkdir(target.c_str(), (st.st_mode & 07777) | 0700) != 0) return Failed(target, errno);
        int error = 0;
        FileOpOutcome total = Outcome(FileOpResult::Done, target);
        for (const auto& name : ChildNames(source, error))
            if (Stops(MoveRec(Child(source, name), Child(target, name), ask), total)) return total;
        if (error) return Failed(target, error);
        // Times are set after the children arrive, because adding entries changes a folder's
        // modification time.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
        // rmdir fails, and the source stays, when a child was skipped or left behind.
        rmdir(source.c_str());
        return total;
    }
    FileOpOutcome r = CopyRec(source, target, ask);
    if (r.result == FileOpResult::Done && unlink(source.c_str()) != 0) return Failed(target, errno);
    return r;
}

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

bool Checked(const std::string& source, const std::string& target, FileOpOutcome& refusal) {
    struct stat st, dst;
    // Only absolute sources that exist are accepted; a relative one counts as Missing.
    if (source.empty() || source[0] != '/' || lstat(source.c_str(), &st) != 0) {
        refusal = Outcome(FileOpResult::Missing, target);
        return false;
    }
    // "a/.." is a folder by way of another: never an item to copy under that name.
    if (IsDotEntry(GetFileNameFromPath(source)) || IsDotEntry(GetFileNameFromPath(target))) {
        refusal = Failed(target, EINVAL);
        return false;
    }
    // Tested before the into-itself check, which would also match when source and target are one
    // folder.
    if (lstat(target.c_str(), &dst) == 0 && st.st_dev == dst.st_dev && st.st_ino == dst.st_ino) {
        refusal = Outcome(FileOpResult::SameItem, target);
        return false;
    }
    if (S_ISDIR(st.st_mode) && IsSameOrInside(target, source)) {
        refusal = Outcome(FileOpResult::IntoItself, target);
        return false;
    }
    return true;
}
}  // namespace

bool ItemExists(const std::string& path) {
    struct stat st;
    // A path with an embedded NUL would be cut short by c_str and test another path, so it counts
    // as absent.
    return !path.empty() && path.find('\0') == std::string::npos && lstat(path.c_str(), &st) == 0;
}

bool LiesDirectlyIn(const std::string& path, const std::string& folder) {
    struct stat parent, f;
    // stat follows links on both sides and compares device and inode, so the parent "/a/." of
    // "/a/./b" matches "/a".
    return stat(ParentOf(WithoutTrailingSlash(path)).c_str(), &parent) == 0 && stat(folder.c_str(), &f) == 0 &&
           parent.st_dev == f.st_dev && parent.st_ino == f.st_ino;
}

bool MovesIntoItself(const std::string& source, const std::string& folder) {
    const std::string s = WithoutTrailingSlash(source);
    struct stat st;
    // Builds the path the move would give the source inside `folder` and asks whether that path is
    // the source or lies inside it.
    return lstat(s.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           IsSameOrInside(Child(folder, GetFileNameFromPath(s)), s);
}

bool IsCopyStagingName(const std::string& name) {
    // "." name ".qv-part-" pid "-" number, as TempSibling makes them.
    const size_t mark = name.rfind(kStagingMark);
    // mark < 2 requires at least one name byte between the leading "." and the mark. rfind takes
    // the last mark, so a name that already holds one still parses. Each number has 1 to 10
    // digits. Example: ".a.qv-part-412-3" gives mark 2 and tail "412-3", and both parts are
    // digits.
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark < 2) return false;
    const std::string tail = name.substr(mark + std::char_traits<char>::length(kStagingMark));
    const size_t dash = tail.find('-');
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.size() <= 10 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
}

void RemoveCopyDebris(const std::string& folder) {
    RemoveAbandonedStagingFiles(folder, IsCopyStagingName);
    RemoveAbandonedStagingFolders(folder, IsCopyStagingName);
}

FileOpOutcome CopyItem(const std::string& source, const std::string& target, const AskReplace& ask) {
    const std::string s = WithoutTrailingSlash(source), t = WithoutTrailingSlash(target);
    FileOpOutcome refusal;
    // Trailing slashes are dropped first, so "/d/pics/" and "/d/pics" name one item and
    // GetFileNameFromPath sees the last name.
    if (!Checked(s, t, refusal)) return refusal;
    return CopyRec(s, t, ask);
}

FileOpOutcome MoveItem(const std::string& source, const std::string& target, const AskReplace& ask) {
    const std::string s = WithoutTrailingSlash(source), t = WithoutTrailingSlash(target);
    FileOpOutcome refusal;
    if (!Checked(s, t, refusal)) return refusal;
    return MoveRec(s, t, ask);
}

FileOpOutcome CopyIntoFolder(const std::string& source, const std::string& folder, const AskReplace& ask) {
    return CopyItem(source, Child(folder, GetFileNameFromPath(WithoutTrailingSlash(source))), ask);
}

FileOpOutcome MoveIntoFolder(const std::string& source, const std::string& folder, const AskReplace& ask) {
    return MoveItem(source, Child(folder, GetFileNameFromPath(WithoutTrailingSlash(source))), ask);
}

std::string FreePasteTarget(const std::string& folder, const std::string& source) {
    const std::string name = GetFileNameFromPath(WithoutTrailingSlash(source));
    const std::string stem = GetFileStem(name), ext = GetFileExtension(name);
    std::string candidate = Child(folder, stem + ext);
    // Tries the plain name, then "(2)", "(3)" and so on, taking the first name ItemExists reports
    // free: with "a.txt" and "a (2).txt" taken, "a (3).txt" is returned.
    for (int n = 2; ItemExists(candidate); ++n) candidate = Child(folder, stem + " (" + std::to_string(n) + ")" + ext);
    return candidate;
}

FileOpOutcome TrashItem(const std::string& path) {
    const std::string p = WithoutTrailingSlash(path);
    if (!ItemExists(p)) return Outcome(FileOpResult::Missing, p);
    GFile* file = g_file_new_for_path(p.c_str());
    GError* error = nullptr;
    const gboolean ok = g_file_trash(file, nullptr, &error);
    g_object_unref(file);
    if (ok) return Outcome(FileOpResult::Done, p);
    // GIO error codes other than the three mapped below are reported as EIO, as is a failure with
    // no GError.
    int e = EIO;
    if (error) {
        if (error->code == G_IO_ERROR_NOT_SUPPORTED) e = ENOTSUP;
        else if (error->code == G_IO_ERROR_PERMISSION_DENIED) e = EACCES;
        else if (error->code == G_IO_ERROR_NOT_FOUND) e = ENOENT;
        g_error_free(error);
    }
    return Failed(p, e);
}
