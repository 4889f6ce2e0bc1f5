// File names that need escaping, through the running program's clipboard:
// Ctrl+C in a pane read back by another program (xclip), and a file list
// written by another program pasted with Ctrl+V.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "explorer/ui/shell_list_ctrl.h"
#include "explorer/ui/vs_left_view.h"
#include "platform/process.h"
#include "support/gui_panes.h"
#include "support/gui_support.h"
#include "support/gui_user.h"
#include "support/temp_dir.h"

using namespace testsupport;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A name, and how a file manager writes it in a file address.
struct Name {
    std::string name;
    std::string escaped;
};
const std::vector<Name> kNames = {
    {"semi;colon.mp4", "semi%3Bcolon.mp4"},
    {"100% #1.mp4", "100%25%20%231.mp4"},
    {"a b.mp4", "a%20b.mp4"},
    {"new\nline.mp4", "new%0Aline.mp4"},
    {"bad\xFF.mp4", "bad%FF.mp4"},
    {"caf\xC3\xA9.mp4", "caf%C3%A9.mp4"},
};

std::set<std::string> NamesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

std::set<std::string> AllNames() {
    std::set<std::string> names;
    for (const auto& n : kNames) names.insert(n.name);
    return names;
}

class ClipboardNames : public RunningProgram {
protected:
    void SetUp() override {
        m_xclip = FindSystemTool("xclip");
        if (m_xclip.empty()) GTEST_SKIP() << "xclip is not installed";
        RunningProgram::SetUp();
    }
    void TearDown() override {
        if (m_owner.Started()) {
            m_owner.Signal();
            m_owner.Wait(2s);
        }
        RunningProgram::TearDown();
    }

    // Runs xclip while our event loop answers the clipboard requests.
    std::string ReadClipboard(const std::string& target) {
        SpawnOptions o;
        o.stdoutTo = OutputTo::File;
        o.stdoutFile = m_work.file("xclip.out");
        ChildProcess child = SpawnProcess(m_xclip, {"-selection", "clipboard", "-t", target, "-o"}, o);
        PumpUntil([&] { return child.HasEnded(); }, 5s);
        return ReadFile(m_work.file("xclip.out"));
    }
    // Another program takes the clipboard with this content.
    void OfferClipboard(const std::string& target, const std::string& content) {
        const std::string data = m_work.write("offer.txt", content);
        m_owner = SpawnProcess(m_xclip, {"-quiet", "-selection", "clipboard", "-t", target, "-i", data});
        PumpFor(500ms);
    }

    std::string m_xclip;
    TempDir m_work;
    ChildProcess m_owner;
};

TEST_F(ClipboardNames, CtrlCPutsEveryNameExactlyOnTheClipboard) {
    TempDir src, other;
    for (const auto& n : kNames) src.write(n.name, n.name);
    Show(g_pLeftView, src, static_cast<int>(kNames.size()));
    Show(g_pRightView, other, 0);
    ClickRow(g_pLeftView->m_wndList, 0);
    Type('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return g_pLeftView->m_wndList->GetSelectedItemCount() == int(kNames.size()); }));
    Type('C', wxMOD_CONTROL);

    const std::string base = "file://" + src.path().string() + "/";
    std::string expectUris, expectCopied = "copy";
    std::vector<std::string> rows;
    for (int r = 0; r < g_pLeftView->m_wndList->GetItemCount(); ++r) {
        rows.push_back(*g_pLeftView->m_wndList->GetItemPath(r));
        EXPECT_FALSE(g_pLeftView->m_wndList->GetItemText(r).empty()) << rows.back();  // every name shows
    }
    for (const auto& path : rows) {
        const auto it = std::find_if(kNames.begin(), kNames.end(),
                                     [&](const Name& n) { return src.file(n.name) == path; });
        ASSERT_NE(it, kNames.end()) << path;
        expectUris += base + it->escaped + "\r\n";
        expectCopied += "\n" + base + it->escaped;
    }
    EXPECT_EQ(ReadClipboard("text/uri-list"), expectUris);
    EXPECT_EQ(ReadClipboard("x-special/gnome-copied-files"), expectCopied);
    EXPECT_TRUE(Asked().empty());
}

// A file manager's copy of these names (";" left unescaped, as it may)
// pasted into the other pane's folder: the same names, the same content.
TEST_F(ClipboardNames, CtrlVOfAnotherProgramsListCopiesEveryName) {
    TempDir src, dst;
    std::string uris = "# from another program\r\n";
    for (const auto& n : kNames) {
        src.write(n.name, n.name);
        const std::string escaped = n.name == "semi;colon.mp4" ? n.name : n.escaped;
        uris += "file://" + src.path().string() + "/" + escaped + "\r\n";
    }
    Show(g_pLeftView, src, static_cast<int>(kNames.size()));
    Show(g_pRightView, dst, 0);
    OfferClipboard("text/uri-list", uris);

    Click(g_pRightView->m_wndList->GetItemArea(), wxPoint(40, 40));
    Type('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return NamesIn(dst.path()).size() == kNames.size(); }, 10s));
    EXPECT_EQ(NamesIn(dst.path()), AllNames());
    for (const auto& n : kNames) EXPECT_EQ(ReadFile(dst.file(n.name)), n.name);
    EXPECT_EQ(NamesIn(src.path()), AllNames());
    EXPECT_TRUE(Asked().empty());
}

// Entries that name no file here are said, the usable ones still pasted.
TEST_F(ClipboardNames, CtrlVSaysWhichEntriesCannotBeUsed) {
    TempDir src, dst;
    src.write("ok.mp4", "ok");
    Show(g_pLeftView, src, 1);
    Show(g_pRightView, dst, 0);
    OfferClipboard("text/uri-list", "http://example.org/v.mp4\r\nfile://" + src.path().string() +
                                        "/ok.mp4\r\nfile://elsewhere.example/x.mp4\r\n");
    Click(g_pRightView->m_wndList->GetItemArea(), wxPoint(40, 40));
    Type('V', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return !Asked().empty(); }, 10s));
    const std::string said = Asked()[0];
    EXPECT_NE(said.find("http://example.org/v.mp4"), std::string::npos) << said;
    EXPECT_NE(said.find("file://elsewhere.example/x.mp4"), std::string::npos) << said;
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(dst.file("ok.mp4")); }));
}

// Dragged from one pane onto the other, the same names arrive.
TEST_F(ClipboardNames, DraggedBetweenPanesEveryNameArrives) {
    if (FindSystemTool("xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
    TempDir src, dst;
    for (const auto& n : kNames) src.write(n.name, n.name);
    Show(g_pLeftView, src, static_cast<int>(kNames.size()));
    Show(g_pRightView, dst, 0);
    ClickRow(g_pLeftView->m_wndList, 0);
    Type('A', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([&] { return g_pLeftView->m_wndList->GetSelectedItemCount() == int(kNames.size()); }));

    m_reply = wxID_OK;  // the move question
    wxRect row;
    ASSERT_TRUE(g_pLeftView->m_wndList->GetItemRect(0, row));
    const wxPoint from = g_pLeftView->m_wndList->ClientToScreen(wxPoint(row.x + 30, row.y + row.height / 2));
    const wxPoint to = g_pRightView->m_wndList->GetItemArea()->GetScreenRect().GetPosition() + wxPoint(80, 120);
    Drag(from, to);
    ASSERT_TRUE(PumpUntil([&] { return NamesIn(dst.path()).size() == kNames.size(); }, 10s)) << NamesIn(dst.path()).size();
    EXPECT_EQ(NamesIn(dst.path()), AllNames());
    EXPECT_TRUE(NamesIn(src.path()).empty());
}

}  // namespace

namespace {

// A path that ends in "." or ".." names a folder by way of itself or its
// parent: pasted in any of the clipboard's formats it is refused and named,
// and nothing of it lands in the folder, hidden or not.
TEST_F(ClipboardNames, CtrlVRefusesPathsThatEndInADotEntry) {
    const struct {
        const char* target;
        const char* head;
        bool addresses;
    } formats[] = {{"text/uri-list", "", true},
                   {"x-special/gnome-copied-files", "copy\n", true},
                   {"UTF8_STRING", "", false}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.target);
        TempDir src, dst;
        src.write("sub/inner.mp4", "i");
        src.write("ok.mp4", "ok");
        Show(g_pLeftView, src, 2);
        Show(g_pRightView, dst, 0);
        const std::string base = (f.addresses ? "file://" : "") + src.path().string();
        const std::string sep = f.addresses ? "\n" : ";";
        OfferClipboard(f.target, std::string(f.head) + base + "/sub/.." + sep + base + "/sub/." + sep + base +
                                     "/sub/../" + sep + base + "/ok.mp4" + sep);
        const size_t before = Asked().size();
        Click(g_pRightView->m_wndList->GetItemArea(), wxPoint(40, 40));
        Type('V', wxMOD_CONTROL);
        ASSERT_TRUE(PumpUntil([&] { return Asked().size() > before; }, 10s));
        const std::string said = Asked()[before];
        for (const char* entry : {"/sub/..", "/sub/.", "/sub/../"})
            EXPECT_NE(said.find(base + entry + " ("), std::string::npos) << entry << " in " << said;
        ASSERT_TRUE(PumpUntil([&] { return fs::exists(dst.file("ok.mp4")); }));
        PumpFor(300ms);
        EXPECT_EQ(NamesIn(dst.path()), std::set<std::string>{"ok.mp4"});
        EXPECT_EQ(NamesIn(src.path()), (std::set<std::string>{"ok.mp4", "sub"}));
        m_owner.Signal();
        m_owner.Wait(2s);
    }
}

// Cut and Paste in the same pane leave the file where and as it is; the cut
// ends there, so a second Paste copies.
TEST_F(ClipboardNames, CutPastedIntoItsOwnFolderStaysAsItIs) {
    TempDir dir;
    dir.write("clip.mov", "movie");
    Show(g_pLeftView, dir, 1);
    CShellListCtrl* list = g_pLeftView->m_wndList;
    ClickRow(list, 0);
    Type('X', wxMOD_CONTROL);
    PumpFor(500ms);
    Type('V', wxMOD_CONTROL);
    PumpFor(1500ms);
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"clip.mov"});
    EXPECT_EQ(ReadFile(dir.file("clip.mov")), "movie");
    EXPECT_EQ(Panes::Names(list), std::vector<std::string>{"clip.mov"});
    EXPECT_TRUE(Asked().empty());

    Type('V', wxMOD_CONTROL);
    EXPECT_TRUE(PumpUntil([&] { return NamesIn(dir.path()).size() == 2; }, 10s));
    EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"clip (2).mov", "clip.mov"}));
}

// A folder dropped onto a pane that shows that very folder (the drop handler
// as the drop target calls it once the drag has ended): the refusal and its
// reason come first, and no move is asked about.
TEST_F(ClipboardNames, ADropOfAFolderIntoItselfIsRefusedBeforeAnythingIsAsked) {
    TempDir parent;
    parent.write("Videos/sub/a.mp4", "a");
    Show(g_pLeftView, parent, 1);
    ASSERT_TRUE(g_pRightView->SelectPath(wxString::FromUTF8(parent.file("Videos"))));
    ASSERT_TRUE(PumpUntil([&] { return g_pRightView->m_wndList->GetItemCount() == 1; }, 10s));
    m_reply = wxID_OK;  // were the move asked about, it would go ahead

    CShellListCtrl* target = g_pRightView->m_wndList;
    wxRect sub;
    ASSERT_TRUE(target->GetItemRect(0, sub));
    // Onto the empty part (the pane's folder) and onto the row of its sub-folder.
    for (const wxPoint at : {wxPoint(80, 120), wxPoint(sub.x + 30, sub.y + sub.height / 2)}) {
        const size_t before = Asked().size();
        target->OnDropFiles(at, {parent.file("Videos")});
        PumpFor(300ms);
        ASSERT_EQ(Asked().size(), before + 1) << Asked().back();
        EXPECT_NE(Asked()[before].find("Videos: a folder cannot be copied or moved into itself."), std::string::npos)
            << Asked()[before];
    }
    EXPECT_EQ(NamesIn(parent.path()), std::set<std::string>{"Videos"});
    EXPECT_EQ(NamesIn(parent.file("Videos")), std::set<std::string>{"sub"});
}
}  // namespace
