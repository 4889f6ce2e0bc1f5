/*
 * Exercises the explorer's copy, move, paste, trash and drop-decision helpers against real folders
 * built in a temporary directory. Each test builds a small tree with TempDir and runs one helper
 * with a collision callback made by Answer. It then checks the returned result code and the files
 * left on disk. SetMtime and Mtime compare modification times to the whole second, and NoLeftovers
 * scans a tree for the hidden working names the helpers write under. The last test forks and drops
 * to an unprivileged user when run as root, and passes its report back through a pipe.
 */
#include "explorer/file_operation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <dirent.h>
#include <grp.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "explorer/file_batch.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;

namespace {
// Builds a collision callback that ignores both paths and returns the fixed answer a. When asked
// is given, the callback counts each call, so a test can check how often the helper prompted. The
// pointer is captured by value, so the counter must outlive the returned callable.
AskReplace Answer(CollisionAnswer a, int* asked = nullptr) {
    return [a, asked](const std::string&, const std::string&) {
        if (asked) ++*asked;
        return a;
    };
}

void SetMtime(const std::string& path, time_t when) {
    // utimes takes the access time, then the modification time. Both are set to when with zero
    // microseconds, so Mtime reads back exactly when. The return value is not checked, so a
    // failure shows up only as a later time mismatch.
    const struct timeval tv[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), tv);
}

time_t Mtime(const std::string& path) {
    struct stat st;
    // A failed stat yields 0 instead of an error, so a missing file simply fails the comparison
    // with the expected time.
    return stat(path.c_str(), &st) == 0 ? st.st_mtime : 0;
}

// Our hidden working names must never be left behind.
bool NoLeftovers(const fs::path& folder) {
    // recursive_directory_iterator throws on a missing or unreadable folder, so callers pass a
    // folder that exists and can be walked. The marker anywhere in any name in the tree makes the
    // result false.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.path().filename().string().find(".qv-part-") != std::string::npos) return false;
    return true;
}
}  // namespace

TEST(FileOperation, PasteNamesAreFree) {
    TempDir t;
    t.write("dst/a.mp4", "1");
    t.write("dst/a (2).mp4", "2");
    t.write("src/a.mp4", "new");
    t.write("src/b.avi", "b");
    // dst already holds a.mp4 and a (2).mp4, so the first free counter name is a (3).mp4. b.avi
    // has no clash and keeps its name, and the trailing slash on dst/ makes no difference to the
    // joined path.
    EXPECT_EQ(FreePasteTarget(t.file("dst"), t.file("src/a.mp4")), t.file("dst/a (3).mp4"));
    EXPECT_EQ(FreePasteTarget(t.file("dst/"), t.file("src/b.avi")), t.file("dst/b.avi"));
    // A paste into the file's own folder makes a copy named with (2).
    auto r = PastePathList(t.file("src/a.mp4") + ";", t.file("src"), false, Answer(CollisionAnswer::Cancel));
    // The path list ends with a semicolon. Cancel is the only answer on offer, so a non-empty done
    // list shows the copy went ahead under the free name instead of stopping on a collision.
    EXPECT_EQ(r.done, std::vector<std::string>{t.file("src/a (2).mp4")});
    // Both the copy and the source hold "new", so the paste into the same folder left the original
    // untouched.
    EXPECT_EQ(ReadFile(t.file("src/a (2).mp4")), "new");
    EXPECT_EQ(ReadFile(t.file("src/a.mp4")), "new");
}

TEST(FileOperation, CopyKeepsContentModesAndTimes) {
    TempDir t;
    t.write("src/f/clip.mp4", std::string(300000, 'x'));
    t.write("src/f/sub/note.txt", "note");
    chmod(t.file("src/f/sub/note.txt").c_str(), 0640);
    SetMtime(t.file("src/f/clip.mp4"), 1000000000);
    // The folder's time is set after its contents were written. Adding entries to a folder changes
    // its modification time, so the copy has to restore the time after filling dst/f/sub for the
    // later check to pass.
    SetMtime(t.file("src/f/sub"), 1100000000);
    // The link target is relative text. The copy is expected to recreate a link with that same
    // text, not copy clip.mp4's bytes or rewrite the target.
    ASSERT_EQ(symlink("clip.mp4", t.file("src/f/link").c_str()), 0);
    fs::create_directories(t.file("dst"));

    // Copying src/f into dst creates dst/f. No name clashes, so the Cancel answer should not come
    // into play.
    auto r = CopyIntoFolder(t.file("src/f"), t.file("dst"), Answer(CollisionAnswer::Cancel));
    ASSERT_EQ(r.result, FileOpResult::Done);
    EXPECT_EQ(ReadFile(t.file("dst/f/clip.mp4")), std::string(300000, 'x'));
    EXPECT_EQ(Mtime(t.file("dst/f/clip.mp4")), 1000000000);
    EXPECT_EQ(Mtime(t.file("dst/f/sub")), 1100000000);
    // Masking with perms::all drops the file-type and special bits, so the 0640 mode compares as
    // owner read-write plus group read.
    EXPECT_EQ(fs::status(t.file("dst/f/sub/note.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::read_symlink(t.file("dst/f/link")), "clip.mp4");
    // The whole temp tree is scanned, covering both source and target, for working names that were
    // not renamed or removed.
    EXPECT_TRUE(NoLeftovers(t.path()));
}

// Nothing is overwritten without an answer: Skip keeps the target, Replace
// replaces it, Cancel stops before the remaining items.
TEST(FileOperation, CollisionsAsk) {
    TempDir t;
    t.write("src/a.mp4", "new a");
    t.write("dst/a.mp4", "old a");
    int asked = 0;
    // Skip leaves both sides as they were, and the callback was consulted once, for the single
    // clashing file.
    auto skip = MoveIntoFolder(t.file("src/a.mp4"), t.file("dst"), Answer(CollisionAnswer::Skip, &asked));
    EXPECT_EQ(skip.result, FileOpResult::Skipped);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(t.file("dst/a.mp4")), "old a");
    EXPECT_EQ(ReadFile(t.file("src/a.mp4")), "new a");

    // The source is still present after the skipped move, so it can now be copied with Replace.
    // The copy leaves the source in place.
    auto copy = CopyIntoFolder(t.file("src/a.mp4"), t.file("dst"), Answer(CollisionAnswer::Replace));
    EXPECT_EQ(copy.result, FileOpResult::Done);
    EXPECT_EQ(ReadFile(t.file("dst/a.mp4")), "new a");

    // The target is rewritten so that the move has an old file to replace. After the move the
    // source is gone.
    t.write("dst/a.mp4", "old a");
    auto move = MoveIntoFolder(t.file("src/a.mp4"), t.file("dst"), Answer(CollisionAnswer::Replace));
    EXPECT_EQ(move.result, FileOpResult::Done);
    EXPECT_EQ(ReadFile(t.file("dst/a.mp4")), "new a");
    EXPECT_FALSE(fs::exists(t.file("src/a.mp4")));

    // A folder merge stops at the first Cancel.
    t.write("src/f/1.txt", "n1");
    t.write("src/f/2.txt", "n2");
    t.write("dst/f/1.txt", "o1");
    t.write("dst/f/2.txt", "o2");
    std::vector<std::string> seen;
    // The first question is about the folder f itself, and Replace there lets the copy go into the
    // existing dst/f. The second question is about the first clashing file and gets Cancel.
    auto cancel = CopyIntoFolder(t.file("src/f"), t.file("dst"), [&](const std::string& s, const std::string&) {
        seen.push_back(s);
        return seen.size() == 1 ? CollisionAnswer::Replace : CollisionAnswer::Cancel;  // folder: merge
    });
    EXPECT_EQ(cancel.result, FileOpResult::Cancelled);
    // Two prompts, for the folder and the first file, show that Cancel stopped the walk before the
    // second file was asked about.
    EXPECT_EQ(seen.size(), 2u);
    // Concatenating both targets shows that neither old file was replaced, not even the one asked
    // about before Cancel.
    EXPECT_EQ(ReadFile(t.file("dst/f/1.txt")) + ReadFile(t.file("dst/f/2.txt")), "o1o2");

    // A file never replaces a folder, even when told to.
    t.write("src/g", "file");
    t.write("dst/g/keep", "k");
    // Replace is answered, yet the result is Failed, and the existing folder's content survives.
    EXPECT_EQ(CopyIntoFolder(t.file("src/g"), t.file("dst"), Answer(CollisionAnswer::Replace)).result,
              FileOpResult::Failed);
    EXPECT_EQ(ReadFile(t.file("dst/g/keep")), "k");
    EXPECT_TRUE(NoLeftovers(t.path()));
}

TEST(FileOperation, NeverIntoItselfNorOntoItself) {
    TempDir t;
    t.write("f/sub/x.txt", "x");
    t.write("f2/y.txt", "y");
    // Both helpers share one signature, so the same three checks run against each of them through
    // a function pointer.
    for (auto* op : {&CopyIntoFolder, &MoveIntoFolder}) {
        // Copying or moving f into its own subfolder, or into f itself, reports IntoItself
        // whatever the answer says.
        EXPECT_EQ(op(t.file("f"), t.file("f/sub"), Answer(CollisionAnswer::Replace)).result, FileOpResult::IntoItself);
        EXPECT_EQ(op(t.file("f"), t.file("f"), Answer(CollisionAnswer::Replace)).result, FileOpResult::IntoItself);
        // A file sent onto itself is left as it is.
        EXPECT_EQ(op(t.file("f/sub/x.txt"), t.file("f/sub"), Answer(CollisionAnswer::Replace)).result,
                  FileOpResult::SameItem);
    }
    // The content is unchanged after all six refused attempts.
    EXPECT_EQ(ReadFile(t.file("f/sub/x.txt")), "x");
    // "f2" is not inside "f" although its name starts with it.
    EXPECT_EQ(MoveIntoFolder(t.file("f2"), t.file("f"), Answer(CollisionAnswer::Cancel)).result, FileOpResult::Done);
    // Through the paste path the same refusal shows up as one entry in problems, not as a returned
    // result.
    auto r = PastePathList(t.file("f") + ";", t.file("f/sub"), false, Answer(CollisionAnswer::Replace));
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].result, FileOpResult::IntoItself);
}

// Cut then paste moves; the same list pasted again finds nothing to copy.
TEST(FileOperation, CutPasteMovesAndASecondPasteCopiesNothing) {
    TempDir t;
    t.write("src/a.mp4", "a");
    t.write("src/b b.avi", "b");
    fs::create_directories(t.file("dst"));
    // Each path, including one with a blank, is followed by a semicolon, which is the list format
    // PastePathList splits on.
    const std::string list = t.file("src/a.mp4") + ";" + t.file("src/b b.avi") + ";";
    // The true flag makes this paste a cut, so the items are moved rather than copied.
    auto first = PastePathList(list, t.file("dst"), true, Answer(CollisionAnswer::Cancel));
    EXPECT_EQ(first.done.size(), 2u);
    EXPECT_EQ(ReadFile(t.file("dst/b b.avi")), "b");
    EXPECT_FALSE(fs::exists(t.file("src/a.mp4")));
    // The sources no longer exist after the move, so a copy-paste of the same list finds nothing
    // and done stays empty.
    auto second = PastePathList(list, t.file("dst"), false, Answer(CollisionAnswer::Cancel));
    EXPECT_TRUE(second.done.empty());
    // dst still holds exactly the two moved files, so the second paste added neither duplicates
    // nor counter-named copies.
    EXPECT_EQ(std::distance(fs::directory_iterator(t.file("dst")), fs::directory_iterator()), 2);
    // Text that is no path (a web address) pastes nothing.
    EXPECT_TRUE(PastePathList("http://example.org/v.mp4", t.file("dst"), false, nullptr).done.empty());
}

TEST(FileOperation, MoveAcrossFileSystems) {
    TempDir t;
    struct stat a, b;
    // /dev/shm is used only when it exists and has a device number different from the temp dir.
    // Otherwise the move would not cross file systems, and the test skips.
    if (stat("/dev/shm", &b) != 0 || stat(t.path().c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system";
    // mkdtemp replaces the six X characters in place, so the template must be a writable array.
    char tmpl[] = "/dev/shm/qv-move-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string other = tmpl;
    t.write("f/clip.mp4", "clip");
    t.write("f/sub/n.txt", "n");
    SetMtime(t.file("f/clip.mp4"), 1200000000);
    std::ofstream(other + "/f2.txt") << "existing";
    t.write("f2.txt", "incoming");

    // rename cannot cross devices. Success here therefore means the tree was copied with its times
    // and the source removed, as the following checks confirm.
    EXPECT_EQ(MoveIntoFolder(t.file("f"), other, Answer(CollisionAnswer::Cancel)).result, FileOpResult::Done);
    EXPECT_EQ(ReadFile(other + "/f/clip.mp4"), "clip");
    EXPECT_EQ(ReadFile(other + "/f/sub/n.txt"), "n");
    EXPECT_EQ(Mtime(other + "/f/clip.mp4"), 1200000000);
    EXPECT_FALSE(fs::exists(t.file("f")));
    // The collision path also holds across file systems: Skip leaves both files as they were.
    EXPECT_EQ(MoveIntoFolder(t.file("f2.txt"), other, Answer(CollisionAnswer::Skip)).result, FileOpResult::Skipped);
    EXPECT_EQ(ReadFile(other + "/f2.txt"), "existing");
    EXPECT_EQ(ReadFile(t.file("f2.txt")), "incoming");
    // The folder in /dev/shm lies outside TempDir, so the test removes it by hand.
    fs::remove_all(other);
}

TEST(FileOperation, TrashKeepsTheFileAndWritesItsInfo) {
    TempDir t;
    // XDG_DATA_HOME points the trash into the temp dir, so the item lands in data/Trash. ScopedEnv
    // restores the variable when the test ends.
    ScopedEnv data("XDG_DATA_HOME", t.file("data"));
    fs::create_directories(t.file("data"));
    t.write("docs/old clip.mp4", "clip");
    auto r = TrashItem(t.file("docs/old clip.mp4"));
    ASSERT_EQ(r.result, FileOpResult::Done) << r.error;
    EXPECT_FALSE(fs::exists(t.file("docs/old clip.mp4")));
    EXPECT_EQ(ReadFile(t.file("data/Trash/files/old clip.mp4")), "clip");
    const std::string info = ReadFile(t.file("data/Trash/info/old clip.mp4.trashinfo"));
    // The blank in the original path is stored as %20 in the Path line, as the freedesktop trash
    // info format encodes paths.
    EXPECT_NE(info.find("Path=" + t.file("docs/old%20clip.mp4")), std::string::npos) << info;
    EXPECT_NE(info.find("DeletionDate="), std::string::npos);
    // Trashing a path that no longer exists reports Missing, not a failure.
    EXPECT_EQ(TrashItem(t.file("docs/old clip.mp4")).result, FileOpResult::Missing);
}

TEST(FileOperation, DropDecisions) {
    const std::vector<std::string> files = {"/v/a.mp4", "/w/b.mp4"};
    // With the first flag false, or with an empty file list, the decision is Nothing.
    EXPECT_EQ(DecideDrop(false, false, files, "/x"), DropAction::Nothing);
    EXPECT_EQ(DecideDrop(true, false, {}, "/x"), DropAction::Nothing);
    // With both flags true the drop converts, even onto the folder that holds a dropped file.
    EXPECT_EQ(DecideDrop(true, true, files, "/v/"), DropAction::Convert);
    // The target /v gives Nothing, while /V/ and /x/ give Move, so the decision depends on the
    // exact text of the target, including case and the trailing slash.
    EXPECT_EQ(DecideDrop(true, false, files, "/v"), DropAction::Nothing);
    EXPECT_EQ(DecideDrop(true, false, files, "/V/"), DropAction::Move);
    EXPECT_EQ(DecideDrop(true, false, files, "/x/"), DropAction::Move);
    // Both texts put a newline between the count phrase and the folder.
    EXPECT_EQ(MoveConfirmationText(3, "/v/Videos"), "You are going to move 3 file(s) to\n/v/Videos");
    EXPECT_EQ(ConvertConfirmationText(2, "/o"), "You are going to convert 2 media file(s) to\n/o");
}

// A folder holding a sub-folder its user cannot read: the paste copies all
// the rest, leaves no empty stand-in for the unread folder, and reports it.
// Permission bits stop nobody as root, so the paste runs in a child process as
// the user "nobody" then.
TEST(FileOperation, AFolderCopyGoesOnPastAnUnreadableSubFolderAndListsIt) {
    TempDir t;
    t.write("src/a.txt", "a");
    t.write("src/locked/secret.txt", "s");
    t.write("src/open/b.txt", "b");
    t.write("src/z.txt", "z");
    fs::create_directory(t.path() / "dst");
    const std::string src = t.file("src"), dst = t.file("dst");
    // As root, permission bits do not block reads, so the tree is handed to nobody and the paste
    // later runs under that uid.
    const bool root = geteuid() == 0;
    const uid_t nobody = 65534;
    if (root) {
        // The temp dir itself must be searchable by others, so the unprivileged child can reach
        // the tree.
        chmod(t.path().c_str(), 0755);
        for (const auto& e : fs::recursive_directory_iterator(t.path())) lchown(e.path().c_str(), nobody, nobody);
    }
    // Mode 0 removes every permission on locked, including search, so neither listing it nor
    // opening secret.txt works.
    chmod(t.file("src/locked").c_str(), 0);

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    // Only root forks. Otherwise pid 0 makes this same process run the child branch inline.
    const pid_t pid = root ? fork() : 0;
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Supplementary groups are dropped first, and the gid is set before the uid, because after
        // setuid the process can no longer change its groups or gid. Exit code 77 marks a setup
        // that cannot test this case and becomes a skip in the parent.
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(77);
        if (opendir(t.file("src/locked").c_str()) != nullptr) _exit(77);  // permissions do not apply here
        const FileBatchReport report = PastePathList(src + ";", dst, false, Answer(CollisionAnswer::Skip));
        std::string lines;
        for (const auto& p : report.problems) lines += DescribeProblem(p) + "\n";
        for (const auto& d : report.done) lines += "done " + d + "\n";
        if (write(out[1], lines.data(), lines.size()) != static_cast<ssize_t>(lines.size()) && root) _exit(1);
        // Only a forked child exits here. Run inline, the code falls through to the reading side,
        // which reads what was just written.
        if (root) _exit(0);
    }
    // The write end is closed here so that read sees end of file once the child's copy of it is
    // closed too.
    close(out[1]);
    std::string lines;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) lines.append(buf, static_cast<size_t>(n));
    close(out[0]);
    if (root) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        // 77 comes from the child's own checks: the privilege drop failed or the permission bits
        // had no effect.
        if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot run as an unprivileged user here";
        ASSERT_EQ(WEXITSTATUS(status), 0);
    }
    // The mode is restored before NoLeftovers, because the recursive walk would otherwise throw on
    // the unreadable folder.
    chmod(t.file("src/locked").c_str(), 0755);

    // One problem is reported, named by the folder's own name with the system error text. The
    // top-level item still counts as done, although part of it was left out.
    EXPECT_EQ(lines, "locked: Permission denied\ndone " + dst + "/src\n");
    EXPECT_EQ(ReadFile(dst + "/src/a.txt"), "a");
    EXPECT_EQ(ReadFile(dst + "/src/open/b.txt"), "b");
    EXPECT_EQ(ReadFile(dst + "/src/z.txt"), "z");
    EXPECT_FALSE(fs::exists(dst + "/src/locked"));
    EXPECT_TRUE(NoLeftovers(t.path()));
}
