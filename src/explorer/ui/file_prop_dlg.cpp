#include "explorer/ui/file_prop_dlg.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/toplevel.h>
#include <wx/stattext.h>

#include <condition_variable>
#include <mutex>

#include "explorer/current_path.h"
#include "explorer/details_hooks.h"
#include "explorer/details_rules.h"
#include "explorer/run_thumbnailer.h"
#include "explorer/shell_text_format.h"
#include "explorer/thumbnail_cache.h"
#include "explorer/thumbnail_names.h"
#include "explorer/ui/image_preview.h"
#include "explorer/ui/picture_ctrl.h"
#include "explorer/ui/shell_list_ctrl.h"
#include "platform/file_type.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/ui/shell_file_icon.h"
#include "platform/ui/text_scale.h"
#include "resources/string_table.h"

CFilePropDlg* g_pFilePropDlg = nullptr;

namespace {

enum {
    kPicture = 1000, kIcon = 1003, kName = 1006, kType = 1007, kLabelModified = 1008,
    kLabelSize = 1009, kLabelCreated = 1010, kModified = 1011, kSize = 1012, kCreated = 1013,
    kLogo = 1014, kFrameTime = 1016, kIconFrame = 1017, kSlideShow = 1018,
};
constexpr int kSlideTimerId = 100;
constexpr int kSlideShowMs = 5000;
constexpr int kPrefetchTimerId = 101;
constexpr int kReapTimerId = 102;
constexpr int kReapEveryMs = 250;
// How long the selection rests on a video before its thumbnailer starts:
// longer than the gap between repeated keys, shorter than the details' own
// rest, so the strip is ready when they come.
constexpr int kPrefetchRestMs = 200;
constexpr unsigned kClickToExpand = 139;

const wxColour kLabelColour(90, 103, 121);
const wxColour kValueColour(30, 57, 91);

// Media labels and values: id, text, dialog-unit position.
struct MediaControl {
    int id;
    const char* text;
    int x, y;
    bool label;
};
const MediaControl kMedia[] = {
    {1019, "Title:", 109, 63, true},         {1020, "Title:", 176, 63, false},
    {1021, "Length:", 109, 73, true},        {1022, "Title:", 175, 73, false},
    {1023, "Frame width:", 228, 28, true},   {1024, "Title:", 297, 29, false},
    {1027, "Frame height:", 228, 39, true},  {1028, "Title:", 298, 39, false},
    {1029, "Frame rate:", 228, 50, true},    {1030, "Title:", 298, 50, false},
    {1031, "Video:", 228, 59, true},         {1032, "Title:", 298, 59, false},
    {1033, "Avg. Bitrate:", 227, 68, true},  {1034, "Title:", 297, 68, false},
    {1035, "Audio:", 227, 79, true},         {1036, "Title:", 297, 79, false},
};
const int kMediaValues[] = {1020, 1022, 1024, 1028, 1030, 1032, 1034, 1036};

// The pane's icons: 180 folder, 181 folder with items, 185 the logo, 1032
// audio file. A folder without a path shows its own theme icon.
wxBitmap PaneIcon(int id, int w, int h) {
    wxArtID art = wxART_NORMAL_FILE;
    switch (id) {
        case 180: art = wxART_FOLDER; break;
        case 181: art = wxART_FOLDER_OPEN; break;
        case 185: art = wxART_INFORMATION; break;
        case 1032: art = wxART_CDROM; break;
    }
    wxBitmap b = wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(h, h));
    if (b.IsOk() && (b.GetWidth() != w || b.GetHeight() != h)) {
        wxImage img = b.ConvertToImage();
        img.Resize(wxSize(w, h), wxPoint((w - b.GetWidth()) / 2, (h - b.GetHeight()) / 2));
        b = wxBitmap(img);
    }
    return b;
}

// An icon drawn at size x size over a background colour, as plain pixels.
RgbImage IconPixels(const wxBitmap& icon, int size, const wxColour& background, int offset) {
    RgbImage out{size, size, std::vector<uint8_t>(size_t(size) * size * 3)};
    for (size_t i = 0; i < out.rgb.size(); i += 3)
        out.rgb[i] = background.Red(), out.rgb[i + 1] = background.Green(),
        out.rgb[i + 2] = background.Blue();
    if (!icon.IsOk()) return out;
    wxImage img = icon.ConvertToImage();
    const int drawn = size - offset;
    if (img.GetWidth() != drawn || img.GetHeight() != drawn)
        img = img.Scale(drawn, drawn, wxIMAGE_QUALITY_BILINEAR);
    const bool alpha = img.HasAlpha();
    for (int y = 0; y < drawn; ++y)
        for (int x = 0; x < drawn; ++x) {
            const unsigned a = alpha ? img.GetAlpha(x, y) : 255;
            uint8_t* p = &out.rgb[(size_t(y + offset) * size + x + offset) * 3];
            const unsigned char src[3] = {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y)};
            for (int c = 0; c < 3; ++c) p[c] = uint8_t((src[c] * a + p[c] * (255 - a)) / 255);
        }
    return out;
}

wxBitmap ToBitmap(const RgbImage& pixels) {
    wxImage img(pixels.width, pixels.height, false);
    std::copy(pixels.rgb.begin(), pixels.rgb.end(), img.GetData());
    return wxBitmap(img);
}

// The request's icon. Bitmaps are reference-counted without atomics, so the
// worker never copies or frees one: the bitmap is made and, when the request
// drops it, freed on the user-interface thread.
struct BitmapIcon : DetailsIcon {
    explicit BitmapIcon(const wxBitmap& b) : bitmap(new wxBitmap(b)) {}
    ~BitmapIcon() override {
        if (wxTheApp)
            wxTheApp->CallAfter([b = bitmap] { delete b; });
        else
            delete bitmap;
    }
    wxBitmap* bitmap;
};

// A sans serif 14 pixels high, 16 for the name, at the desktop's usual text
// size; larger as the desktop's text is.
wxFont DetailsTextFont(bool name) {
    const int pixels = static_cast<int>(std::lround((name ? 16 : 14) * DesktopTextScale()));
    return wxFont(wxFontInfo(wxSize(0, pixels)).Family(wxFONTFAMILY_SWISS));
}

constexpr int kDetailsPaneHeight = 152;

}  // namespace

double DetailsTextScale(const wxWindow*) { return DesktopTextScale(); }

int DetailsPaneHeight(const wxWindow* window) {
    return static_cast<int>(kDetailsPaneHeight * DetailsTextScale(window) + 0.5);
}

CFilePropDlg::CFilePropDlg(wxWindow* parent)
    : wxPanel(parent, wxID_ANY),
      m_slideTimer(this, kSlideTimerId),
      m_prefetchTimer(this, kPrefetchTimerId),
      m_reapTimer(this, kReapTimerId),
      m_jobs(DetailsJobHooks{[this](DETAILSREQUEST& r) { Rebuild(r); }, {}, {}, {}}) {
    // The theme's background without an erase event, which nothing here
    // handles: its drawing context would be made at every step of the slide show.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    auto du = [this](int x, int y, int w, int h) {
        const wxPoint p = ConvertDialogToPixels(wxPoint(x, y));
        const wxSize s = ConvertDialogToPixels(wxSize(w, h));
        return wxRect(p, s);
    };
    auto text = [&](int id, const char* label, wxRect r, long style, bool shown) {
        auto* t = new wxStaticText(this, id, label, r.GetPosition(), r.GetSize(),
                                   style | wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
        t->Show(shown);
        m_controls[id] = t;
    };
    m_wndPicture = new CPictureCtrl(this, kPicture);
    m_wndPicture->SetSize(du(20, 11, 75, 52));
    m_controls[kPicture] = m_wndPicture;
    m_wndIcon = new wxStaticBitmap(this, kIcon, wxNullBitmap, wxPoint(20, 11), wxSize(128, 128));
    m_controls[kIcon] = m_wndIcon;
    text(kName, "File name", du(96, 7, 105, 8), wxALIGN_LEFT, false);
    text(kType, "File type", du(97, 18, 165, 8), wxALIGN_LEFT, false);
    text(kLabelModified, "Date modified:", du(99, 28, 61, 8), wxALIGN_RIGHT, false);
    text(kLabelSize, "Size:", du(99, 39, 61, 8), wxALIGN_RIGHT, false);
    text(kLabelCreated, "Date created:", du(99, 49, 61, 8), wxALIGN_RIGHT, false);
    // The values show nothing until an item's facts come.
    text(kModified, "", du(170, 28, 71, 8), wxALIGN_LEFT, true);
    text(kSize, "", du(170, 39, 76, 8), wxALIGN_LEFT, true);
    text(kCreated, "", du(170, 49, 58, 8), wxALIGN_LEFT, true);
    m_wndLogo = new wxStaticBitmap(this, kLogo, PaneIcon(185, 172, 128), wxDefaultPosition,
                                   wxSize(172, 128));
    m_controls[kLogo] = m_wndLogo;
    // Shown with a video's strip only, where that lays it out.
    text(kFrameTime, "00:00", du(13, 80, 41, 8), wxALIGN_LEFT, false);
    const wxRect frame = du(16, 7, 48, 40);
    m_wndIconFrame = new wxStaticBox(this, kIconFrame, "", frame.GetPosition(), frame.GetSize());
    m_wndIconFrame->Hide();
    m_controls[kIconFrame] = m_wndIconFrame;
    const wxRect box = du(56, 80, 49, 10);
    m_btnSlideShow = new wxCheckBox(this, kSlideShow, "Slide show", box.GetPosition(), box.GetSize());
    m_btnSlideShow->Hide();
    m_controls[kSlideShow] = m_btnSlideShow;
    for (const auto& m : kMedia)
        text(m.id, m.text, du(m.x, m.y, 61, 8), m.label ? wxALIGN_RIGHT : wxALIGN_LEFT, false);

    // Fonts: a sans serif 14 pixels high everywhere, 16 for the name, at the
    // desktop's usual text size, growing with the desktop's text.
    m_textFont = DetailsTextFont(false);
    m_nameFont = DetailsTextFont(true);
    m_textScale = DetailsTextScale(this);
    m_pictureScale = GetContentScaleFactor();
    for (wxWindow* child : GetChildren()) child->SetFont(m_textFont);
    m_controls[kName]->SetFont(m_nameFont);
    for (int id : {kType, kLabelModified, kLabelSize, kLabelCreated})
        m_controls[id]->SetForegroundColour(kLabelColour);
    for (int id : {kModified, kSize, kCreated}) m_controls[id]->SetForegroundColour(kValueColour);
    for (const auto& m : kMedia)
        m_controls[m.id]->SetForegroundColour(m.label ? kLabelColour : kValueColour);
    SetNameHighlight(false);

    ClearDetails();
    Place(kIcon, 20, 11, 128, 128);
    m_btnSlideShow->SetValue(AppProfile().GetProfileInt("MainFrame", "SlideShow", 1) != 0);

    Bind(wxEVT_SIZE, &CFilePropDlg::OnSize, this);
    Bind(wxEVT_CHECKBOX, &CFilePropDlg::OnSlideShow, this, kSlideShow);
    Bind(wxEVT_TIMER, &CFilePropDlg::OnSlideTimer, this, kSlideTimerId);
    Bind(wxEVT_TIMER, &CFilePropDlg::OnPrefetchTimer, this, kPrefetchTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (!m_prefetch.Running()) m_reapTimer.Stop();
    }, kReapTimerId);
    SetCurrentPathListener([this](const std::string& path) {
        m_prefetch.SelectionMoved(path);  // an item left behind: its thumbnailer ends
        m_prefetchTimer.StartOnce(kPrefetchRestMs);
    });
    Bind(wxEVT_BUTTON, &CFilePropDlg::OnPictureClicked, this, kPicture);
    // The docking pane, the window and the window's minimised state decide
    // whether the slide show can be seen.
    for (wxWindow* w = this; w; w = w->IsTopLevel() ? nullptr : w->GetParent()) {
        w->Bind(wxEVT_SHOW, &CFilePropDlg::OnVisibilityChanged, this);
        if (w->IsTopLevel()) w->Bind(wxEVT_ICONIZE, &CFilePropDlg::OnVisibilityChanged, this);
    }
}

CFilePropDlg::~CFilePropDlg() {
    // The lists outlive the pane at close and still report their rows.
    if (g_pFilePropDlg == this) g_pFilePropDlg = nullptr;
    SetCurrentPathListener(nullptr);
    m_prefetchTimer.Stop();
    m_reapTimer.Stop();
    StopJobs();
    m_slideTimer.Stop();
}

void CFilePropDlg::StopJobs() { m_jobs.Stop(); }

wxWindow* CFilePropDlg::GetControl(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

wxString CFilePropDlg::GetControlText(int id) const {
    wxWindow* w = GetControl(id);
    return w ? w->GetLabel() : wxString();
}

bool CFilePropDlg::IsControlShown(int id) const {
    wxWindow* w = GetControl(id);
    return w && w->IsShown();
}

// ---------------------------------------------------------------- requests

void CFilePropDlg::RequestDetails(std::string name, std::string type, std::string modified,
                                  std::string size, std::string created, std::string path,
                                  const wxBitmap& icon, CShellListCtrl* list) {
    if (g_bDetailsBusy) return;  // the icon goes with this call
    const std::string current = GetCurrentPath();
    // An item that is no longer the selection (another list's selection
    // settling after the user chose elsewhere) gets no job: it would show
    // its facts under the selected item's name.
    if (!path.empty() && path != current) return;
    // The root has no name of its own in its path: it keeps the list's ("File System").
    if (current != name && !GetFileNameFromPath(current).empty()) name = current;
    auto request = std::make_unique<DETAILSREQUEST>();
    request->strSelection = current;
    request->pPane = this;
    request->strName = std::move(name);
    request->strPath = std::move(path);
    request->pList = list;
    request->strType = std::move(type);
    request->strModified = std::move(modified);
    request->strSize = std::move(size);
    request->strCreated = std::move(created);
    if (icon.IsOk()) {
        request->hIcon = std::make_unique<BitmapIcon>(icon);
        request->bListed = true;
    }
    m_jobs.Start(std::move(request));
}

bool CFilePropDlg::RunOnUi(const std::function<void()>& fn) {
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool started = false, done = false, cancelled = false;
    };
    auto state = std::make_shared<State>();
    CallAfter([state, &fn] {
        {
            std::lock_guard l(state->m);
            if (state->cancelled) return;
            state->started = true;
        }
        try {
            fn();
        } catch (...) {
        }
        std::lock_guard l(state->m);
        state->done = true;
        state->cv.notify_all();
    });
    std::unique_lock l(state->m);
    while (!state->done) {
        if (!state->started && m_jobs.Stopping()) {
            state->cancelled = true;
            return false;
        }
        state->cv.wait_for(l, std::chrono::milliseconds(50));
    }
    return true;
}

void CFilePropDlg::Rebuild(DETAILSREQUEST& r) {
    // Each step on the user-interface thread first checks that the request is
    // still about the selected item; when the user has moved on, the rest is
    // dropped (the new selection has its own request) and the same item may
    // be shown again later.
    bool current = true;
    auto stillCurrent = [&] { return current = current && GetCurrentPath() == r.strSelection; };
    if (!RunOnUi([&] {
            if (stillCurrent()) BeginRebuild(r);
        }) ||
        !current) {
        g_strLastDetailsKey.clear();
        return;
    }
    const std::string folder = GetThumbnailsFolder();
    mkdir(folder.c_str(), 0700);  // one level; a failure shows later as a missing strip

    if (IsVideoPath(r.strPath)) {
        // The executable is ended as soon as the user moves on: nobody would
        // see its strip. One it finished stays in the cache for a revisit.
        const auto leftBehind = [&] { return m_jobs.Stopping() || GetCurrentPath() != r.strSelection; };
        int code = 0;
        if (!IsStripCurrentFor(folder, r.strPath, std::time(nullptr))) {
            // Started from the user-interface thread: the executable runs at
            // normal priority, not at this worker's lower one.
            ChildProcess child;
            RunOnUi([&] {
                child = m_prefetch.Take(r.strPath);
                if (!child.Started()) child = StartThumbnailer(r.strPath);
                m_strJobVideo = r.strPath;
            });
            code = WaitForThumbnailer(child, kThumbnailerLimit, leftBehind);
            CallAfter([this] { m_strJobVideo.clear(); });
        }
        if (leftBehind()) {
            g_strLastDetailsKey.clear();
            return;
        }
        // A strip the thumbnail folder could not take is shown from the spare folder.
        const std::string stripFolder = code == kThumbnailStoredAside ? SpareThumbnailsFolder() : folder;
        const PreparedFrame frame =
            PrepareThumbnailFrame(StripPathFor(stripFolder, r.strPath), kDrawStripFrame, 0, 0, m_pictureScale);
        InfoFile info;
        const bool haveInfo = frame.ok && ReadInfoFile(InfoPathFor(stripFolder, r.strPath), info);
        RunOnUi([&] {
            if (!stillCurrent()) return;
            m_strStripFolder = stripFolder;
            SetText(kName, ItemNameShown(r.strName));
            SetNameHighlight(false);
            ShowControl(kFrameTime, true);
            ShowControl(kName, true);
            ShowControl(kIconFrame, false);
            m_wndIcon->SetBitmap(wxNullBitmap);
            ShowControl(kIcon, false);
            ShowControl(kPicture, true);
            ShowVideoThumbnail(r.strPath, code, frame, haveInfo ? &info : nullptr);
        });
    } else {
        const bool isFolder = IsFolderPath(r.strPath);
        const ItemKind kind = ClassifyItem(r.strName, r.strPath, r.bListed, isFolder);
        PreparedFrame picture;
        if (kind == ItemKind::File)
            picture = PrepareThumbnailFrame(r.strPath, kDrawWholeImage, 128, m_nSlideFrame, m_pictureScale);
        RunOnUi([&] {
            if (stillCurrent()) ShowOther(r, isFolder, picture);
        });
    }
    if (!current) g_strLastDetailsKey.clear();
    RunOnUi([&] {
        Refresh(true);
        Update();
    });
}

void CFilePropDlg::BeginRebuild(DETAILSREQUEST& r) {
    if (m_hIcon.IsOk()) {
        m_wndIcon->SetBitmap(wxNullBitmap);
        m_hIcon = wxNullBitmap;
    }
    if (auto* icon = dynamic_cast<BitmapIcon*>(r.hIcon.get())) m_hIcon = *icon->bitmap;
    r.hIcon.reset();
    m_strFilePath = r.strPath;
    m_strStripFolder.clear();
    m_slideFiles.Clear();
    m_pictureScale = GetContentScaleFactor();
    m_count = {};
    ClearDetails();
    SetSlideTimer(false);
    // The name goes with the facts below, so the pane never pairs one item's
    // name with another's facts while the rest is made.
    SetText(kName, ItemNameShown(r.strName));
    SetText(kType, r.strType);
    SetText(kModified, r.strModified);
    SetText(kSize, r.strSize);
    SetText(kCreated, r.strCreated);
}

void CFilePropDlg::ShowOther(const DETAILSREQUEST& r, bool isFolderPath,
                             const PreparedFrame& picture) {
    SetExpandable(false);
    ShowControl(kFrameTime, false);
    ShowControl(kIconFrame, false);
    ShowControl(kSlideShow, false);
    Place(kIcon, 20, 10, 128, 128);
    LayoutItemHeader();
    for (int id = kLabelModified; id <= kCreated; ++id) ShowControl(id, false);
    for (const auto& m : kMedia) ShowControl(m.id, false);
    m_nTextRight = 0;
    PlaceLogo();

    switch (const ItemKind kind = ClassifyItem(r.strName, r.strPath, r.bListed, isFolderPath)) {
        case ItemKind::UnlistedFolder:
        case ItemKind::ListedFolder:
            m_count = {r.pList, ItemNameShown(r.strName), kind == ItemKind::ListedFolder};
            ShowFolderCount();
            SetNameHighlight(true);
            return;
        case ItemKind::FolderWithoutPath:
            ShowBigIcon(PathlessFolderIcon(ItemNameShown(r.strName)));
            SetText(kName, ItemNameShown(r.strName));
            SetNameHighlight(true);
            return;
        case ItemKind::File:
            break;
    }
    SetText(kName, ItemNameShown(r.strName));
    if (ApplyFrame(picture, false)) {
        LayoutFileFacts();
        return;
    }
    SetNameHighlight(false);
    std::string ext = GetFileExtension(r.strPath);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".mp3") {
        LayoutFileFacts();
        ShowBigIcon(1032);
    } else {
        ShowFileIcon(r.strPath);
    }
}

// ---------------------------------------------------------------- drawing

bool CFilePropDlg::ApplyFrame(const PreparedFrame& f, bool slideIn) {
    m_nSlideFrame = f.slideFrame;
    if (!f.ok) return false;
    SetExpandable(true);
    SetNameHighlight(false);
    ShowControl(kPicture, true);
    ShowControl(kIcon, false);
    Place(kPicture, 20, 10, f.geometry.controlWidth, f.geometry.controlHeight);
    const wxBitmap bitmap = f.image.IsOk() ? wxBitmap(f.image, wxBITMAP_SCREEN_DEPTH, f.scale) : wxBitmap();
    if (slideIn && f.slideInAllowed && bitmap.IsOk())
        m_wndPicture->SlideIn(bitmap);
    else
        m_wndPicture->SetBitmap(bitmap);
    m_pPicture = bitmap;
    return true;
}

bool CFilePropDlg::DrawThumbnailFrame(const std::string& path, int mode, int widthLimit) {
    return ApplyFrame(PrepareThumbnailFrame(path, mode, widthLimit, m_nSlideFrame, GetContentScaleFactor()),
                      mode == kDrawSlideIn);
}

void CFilePropDlg::ShowVideoThumbnail(const std::string& path, int code, const PreparedFrame& frame,
                                      const InfoFile* info) {
    m_nSlideFrame = 0;
    if (!ApplyFrame(frame, false)) {
        SetExpandable(false);
        ShowControl(kFrameTime, false);
        ShowControl(kIconFrame, false);
        ShowControl(kSlideShow, false);
        Place(kIcon, 20, 10, 128, 128);
        m_textOrigin = 168;
        Place(kName, 168, 20, 800, 18);
        SetText(kType, TypeWithCorruptRemark(GetControlText(kType).utf8_string(), code));
        Place(kType, 168, 38, 800, 18);
        for (const auto& m : kMedia) ShowControl(m.id, false);
        ShowFileIcon(path);
        return;
    }
    SetExpandable(true);
    Refresh();
    if (code == kThumbnailStoredAside) SetText(kType, TypeWithNotStoredRemark(GetControlText(kType).utf8_string()));
    const int X = VideoLayoutX(m_wndPicture->GetSize().x);
    SetSlideTimer(m_btnSlideShow->GetValue());
    m_textOrigin = X;
    Place(kName, X, 10, 800, 18);
    Place(kType, X, 28, 800, 18);
    // The values get the width their texts need; the media column moves
    // right to make way.
    const FactsColumnFit fit = FitFactsColumn(DesignWidth(WidestText({kSize, kCreated, kModified})));
    Place(kLabelSize, X, 82, 80, 18);
    Place(kSize, X + 85, 82, fit.width, 18);
    Place(kLabelCreated, X, 100, 80, 18);
    Place(kCreated, X + 85, 100, fit.width, 18);
    Place(kLabelModified, X - 20, 118, 100, 18);
    Place(kModified, X + 85, 118, fit.width, 18);
    m_nTextRight = TextX(X + 85 + fit.width);
    PlaceLogo();
    if (!info) return;

    const std::string text = InfoTextFromLine(info->line1);
    SetText(kFrameTime, info->stamps[0]);
    Place(kFrameTime, 20, 134, 60, 18);
    // Never below the check box's own least size: GTK complains on every
    // redraw of a check box squeezed under it.
    const wxSize box = m_btnSlideShow->GetBestSize();
    Place(kSlideShow, 80, 132 - std::max(0, box.y - 18) / 2, std::max(80, box.x), std::max(18, box.y));
    MediaInfoFields f = ParseMediaInfo(text);
    // Numbers as the lists write them, in the user's locale.
    f.frameRate = LocaleLeadingNumber(f.frameRate, LocaleData::User());
    f.bitrate = LocaleLeadingNumber(f.bitrate, LocaleData::User());
    struct Row {
        int id, dx, y, w;
        const std::string* value;
    } rows[] = {
        {1019, 0, 46, 80, nullptr},      {1020, 85, 46, 120, &f.title},
        {1021, 0, 64, 80, nullptr},      {1022, 85, 64, 128, &f.length},
        {1023, 220, 28, 70, nullptr},    {1024, 295, 28, 128, &f.width},
        {1027, 210, 46, 80, nullptr},    {1028, 295, 46, 128, &f.height},
        {1029, 220, 64, 70, nullptr},    {1030, 295, 64, 128, &f.frameRate},
        {1031, 220, 82, 70, nullptr},    {1032, 295, 82, 270, &f.video},
        {1033, 220, 100, 70, nullptr},   {1034, 295, 100, 128, &f.bitrate},
        {1035, 220, 118, 70, nullptr},   {1036, 295, 118, 270, &f.audio},
    };
    for (const Row& row : rows) {
        if (row.value) SetText(row.id, *row.value);
        const int dx = row.dx >= 210 ? row.dx + fit.shift : row.dx;
        Place(row.id, X + dx, row.y, row.w, 18);
        if (row.value)
            m_nTextRight = std::max(m_nTextRight, TextX(X + dx) + std::min(TextX(X + dx + row.w) - TextX(X + dx),
                                                                           TextWidth(row.id)));
    }
    PlaceLogo();
}

void CFilePropDlg::ShowFileIcon(const std::string& path) {
    Place(kIconFrame, 20, 10, 128, 128, false);
    LayoutFileFacts();
    Place(kPicture, 20, 10, 128, 128);
    ShowControl(kIcon, false);
    const JumboIcon& jumbo = JumboIconFor(path);
    if (jumbo.picture.IsOk()) {
        Place(kPicture, 20, 10, 128 + 2, 128 + 2);
        m_wndPicture->SetBitmap(jumbo.picture);
        m_pPicture = jumbo.picture;
        m_hIcon = jumbo.icon;
        return;
    }
    SetNameHighlight(false);
    Place(kIconFrame, 20, 10, 128, 128);
    LayoutFileFacts();
    ShowControl(kPicture, false);
    Place(kIcon, 30, 20, 111, 111);
    const wxBitmap small = GetShellFileIcon(path, kShellIconExtraLarge, false);
    m_wndIcon->SetBitmap(small);
    m_hIcon = small;
}

const CFilePropDlg::JumboIcon& CFilePropDlg::JumboIconFor(const std::string& path) {
    // GTK cannot read the window's pixels back: the pane's background colour
    // stands for pixel (5, 5).
    const wxColour background = GetBackgroundColour();
    const std::string key = GuessContentType(path) + '|' + background.GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
    if (const auto it = m_jumboIcons.find(key); it != m_jumboIcons.end()) return it->second;
    JumboIcon made;
    const wxBitmap icon = GetShellFileIcon(path, kShellIconJumbo, false);
    if (icon.IsOk() && icon.GetWidth() >= 128 && !IsJumboSlotBlank(IconPixels(icon, 128, *wxBLACK, 0))) {
        made.icon = icon;
        made.picture = ToBitmap(ReduceJumboIcon(IconPixels(icon, 256, background, 1)));
    }
    return m_jumboIcons.emplace(key, std::move(made)).first->second;
}

// ---------------------------------------------------------------- layout

int CFilePropDlg::DesignWidth(int pixels) const {
    return static_cast<int>(std::ceil(pixels / m_textScale));
}

int CFilePropDlg::TextX(int x) const {
    return m_textOrigin + static_cast<int>(std::lround((x - m_textOrigin) * m_textScale));
}

void CFilePropDlg::Place(int id, int x, int y, int w, int h, bool show) {
    // Edges are scaled, not sizes, so rows and columns that meet still meet.
    const auto scaled = [this](int v, int origin) {
        return origin + static_cast<int>(std::lround((v - origin) * m_textScale));
    };
    if (id == kFrameTime || id == kSlideShow) {
        // Under the picture, whose bottom is at 130.
        w = scaled(x + w, 20) - scaled(x, 20);
        h = scaled(y + h, 130) - scaled(y, 130);
        x = scaled(x, 20);
        y = scaled(y, 130);
    } else if (id != kPicture && id != kIcon && id != kIconFrame && id != kLogo) {
        w = TextX(x + w) - TextX(x);
        h = scaled(y + h, 0) - scaled(y, 0);
        x = TextX(x);
        y = scaled(y, 0);
    }
    if (wxWindow* c = GetControl(id)) {
        c->SetSize(x, y, w, h);
        c->Show(show);
    }
}

void CFilePropDlg::ShowControl(int id, bool show) {
    if (wxWindow* c = GetControl(id)) c->Show(show);
}

void CFilePropDlg::SetText(int id, const std::string& text) {
    if (wxWindow* c = GetControl(id)) c->SetLabel(wxString::FromUTF8(text));
}

void CFilePropDlg::LayoutItemHeader() {
    m_textOrigin = 168;
    Place(kName, 168, 20, 800, 18);
    Place(kType, 168, 38, 500, 18);
}

void CFilePropDlg::LayoutFileFacts() {
    const int w = FitFactsColumn(DesignWidth(WidestText({kSize, kCreated, kModified}))).width;
    m_textOrigin = 148;
    Place(kLabelModified, 148, 56, 110, 18);
    Place(kLabelSize, 148, 74, 110, 18);
    Place(kLabelCreated, 148, 92, 110, 18);
    Place(kModified, 260, 56, w, 18);
    Place(kSize, 260, 74, w, 18);
    Place(kCreated, 260, 92, w, 18);
    m_nTextRight = TextX(260 + w);
    PlaceLogo();
}

int CFilePropDlg::TextWidth(int id) const {
    const wxWindow* c = GetControl(id);
    return c ? c->GetTextExtent(c->GetLabel()).x : 0;
}

int CFilePropDlg::WidestText(std::initializer_list<int> ids) const {
    int widest = 0;
    for (int id : ids) widest = std::max(widest, TextWidth(id));
    return widest;
}

void CFilePropDlg::PlaceLogo() {
    // At the right edge; it gives way to facts that reach that far.
    const int x = GetClientSize().x - 192;
    m_wndLogo->SetSize(x, 11, 172, 128);
    m_wndLogo->Show(x >= m_nTextRight + 8);
}

void CFilePropDlg::ShowFolderCount() {
    const int count = CountFolderItemsForDetails(m_count.list, m_strFilePath);
    ShowBigIcon(m_count.listed && count > 0 ? 181 : 180);
    SetText(kName, FolderCountText(count, m_count.name));
}

void CFilePropDlg::OnListRowsChanged(CShellListCtrl* list) {
    // A job that rebuilds the pane meanwhile shows its own count.
    if (!list || list != m_count.list) return;
    // Only while the list shows that folder, or has it selected; another
    // folder there gets its own request.
    if (list->GetFolderPath() != m_strFilePath && list->GetFirstSelectedPath() != m_strFilePath) return;
    ShowFolderCount();
}

void CFilePropDlg::ShowBigIcon(int iconId) { ShowBigIcon(PaneIcon(iconId, 128, 128)); }

void CFilePropDlg::ShowBigIcon(const std::string& themeIcon) {
    const wxBitmap b = wxArtProvider::GetBitmap(wxString::FromUTF8(themeIcon), wxART_OTHER, wxSize(128, 128));
    ShowBigIcon(b.IsOk() ? b : PaneIcon(180, 128, 128));
}

void CFilePropDlg::ShowBigIcon(const wxBitmap& icon) {
    ShowControl(kPicture, false);
    Place(kIcon, 20, 10, 128, 128);
    m_wndIcon->SetBitmap(icon);
}

void CFilePropDlg::SetExpandable(bool expandable) {
    m_bExpandable = expandable;
    const char* tip = FindResourceString(kClickToExpand);
    if (expandable)
        m_wndPicture->SetToolTip(wxString::FromUTF8(tip ? tip : "Click to Expand"));
    else
        m_wndPicture->UnsetToolTip();
}

void CFilePropDlg::SetNameHighlight(bool highlight) {
    m_bNameHighlight = highlight;
    m_controls[kName]->SetForegroundColour(highlight ? kValueColour : *wxBLACK);
    m_controls[kName]->Refresh();
}

void CFilePropDlg::SetSlideTimer(bool run) {
    m_bSlideWanted = run;
    m_slideTimer.Stop();
    UpdateSlideTimer();
}

bool CFilePropDlg::IsSeen() const {
    const wxTopLevelWindow* top = wxDynamicCast(wxGetTopLevelParent(const_cast<CFilePropDlg*>(this)),
                                                wxTopLevelWindow);
    return IsShownOnScreen() && (!top || !top->IsIconized());
}

void CFilePropDlg::UpdateSlideTimer() {
    const bool run = m_bSlideWanted && IsSeen();
    if (!run)
        m_slideTimer.Stop();
    else if (!m_slideTimer.IsRunning())
        m_slideTimer.Start(kSlideShowMs);
}

void CFilePropDlg::OnVisibilityChanged(wxEvent& event) {
    event.Skip();
    // Shown and iconised states settle after the event itself.
    CallAfter([this] { UpdateSlideTimer(); });
}

void CFilePropDlg::ClearDetails() {
    m_wndPicture->SetBitmap(wxNullBitmap);
    m_pPicture = wxNullBitmap;
    SetText(kFrameTime, "");
    for (int id : kMediaValues) SetText(id, "");
}

// ---------------------------------------------------------------- events

void CFilePropDlg::OnSize(wxSizeEvent& event) {
    event.Skip();
    PlaceLogo();
}

std::string CFilePropDlg::StripFolder() const {
    return m_strStripFolder.empty() ? GetThumbnailsFolder() : m_strStripFolder;
}

void CFilePropDlg::OnSlideShow(wxCommandEvent&) {
    const bool on = m_btnSlideShow->GetValue();
    AppProfile().WriteProfileInt("MainFrame", "SlideShow", on ? 1 : 0);
    AppProfile().Flush();
    SetSlideTimer(on);
    m_nSlideFrame = 0;
}

void CFilePropDlg::OnSlideTimer(wxTimerEvent&) {
    if (!IsSeen()) {  // a way out of sight that sent no event
        m_slideTimer.Stop();
        return;
    }
    try {
        m_nSlideFrame = (m_nSlideFrame + 1) % 3;
        const std::string folder = StripFolder();
        // Both files are read again only when they changed since the last step.
        const InfoFile* info = m_slideFiles.Info(InfoPathFor(folder, m_strFilePath));
        if (!info) return;
        // The time and the frame sliding in are painted together: one redraw
        // of the pane, not one for each.
        SetText(kFrameTime, info->stamps[m_nSlideFrame]);
        ShowControl(kFrameTime, true);
        const std::string strip = StripPathFor(folder, m_strFilePath);
        const auto slideIn = [&] {
            return ApplyFrame(m_slideFiles.Frame(strip, m_nSlideFrame, GetContentScaleFactor()), true);
        };
        if (!slideIn()) slideIn();
    } catch (...) {
    }
}

void CFilePropDlg::OnPrefetchTimer(wxTimerEvent&) {
    const std::string path = GetCurrentPath();
    // Not for a video whose details job already runs the executable.
    if (g_bDetailsBusy || path == m_strJobVideo || !IsVideoPath(path) || !wxFileExists(wxString::FromUTF8(path)))
        return;
    const std::string folder = GetThumbnailsFolder();
    if (IsStripCurrentFor(folder, path, std::time(nullptr))) return;
    mkdir(folder.c_str(), 0700);
    m_prefetch.Start(path);
    if (m_prefetch.Running() && !m_reapTimer.IsRunning()) m_reapTimer.Start(kReapEveryMs);
}

void CFilePropDlg::OnPictureClicked(wxCommandEvent&) {
    const std::string path = GetActiveSelectedPath();
    std::string image = path;
    if (IsVideoPath(path)) {
        image = StripPathFor(path == m_strFilePath ? StripFolder() : GetThumbnailsFolder(), path);
        if (!wxFileExists(wxString::FromUTF8(image))) return;
    }
    CImagePreview preview(wxTheApp->GetTopWindow());
    preview.m_strImage = image;
    if (preview.Prepare()) preview.ShowModal();
}
