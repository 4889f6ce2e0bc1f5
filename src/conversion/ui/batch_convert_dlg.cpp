#include "conversion/ui/batch_convert_dlg.h"
#include "explorer/path_list.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>

#include "conversion/ui/conv_icons.h"
#include "conversion/ui/conv_prop_dlg.h"
#include "conversion/ui/conv_ui_services.h"
#include "conversion/ui/progress_cell_renderer.h"

namespace {
constexpr int kCollapsedHeight = 230;
constexpr int kExpandedHeight = 398;
constexpr int kWidth = 406;

// Report columns: the icon keeps its width; the name and the result share
// the rest in the proportion of their widths, and the result column is never
// narrower than the longest caption it shows (a reason why a file failed is
// read whole; the name then gives way down to kMinNameColumn, and beyond that
// the list scrolls sideways).
constexpr int kIconColumn = 22;
constexpr int kNameColumn = 290;
constexpr int kResultColumn = 150;
constexpr int kMinNameColumn = 100;
constexpr int kCaptionMargin = 16;
// The lists' place at the dialog's own expanded size, and how many rows the
// lists grow to show when they are opened.
constexpr int kListWidth = 380;
constexpr int kTabHeight = 135;
constexpr int kRowsShown = 10;

// `widestCaption`: the widest caption the list has shown, so the result
// column never cuts one.
void FitColumns(wxDataViewListCtrl* list, int widestCaption) {
    if (list->GetColumnCount() < 3) return;
    // The list's own size: its inner view's (the client size) is known only
    // later, and the columns would follow the size before.
    const int rest = list->GetSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list) - kIconColumn - 4;
    if (rest <= 0) return;
    const int result = std::max(rest * kResultColumn / (kNameColumn + kResultColumn), widestCaption + kCaptionMargin);
    const int name = std::max(rest - result, kMinNameColumn);
    if (list->GetColumn(1)->GetWidth() != name) list->GetColumn(1)->SetWidth(name);
    if (list->GetColumn(2)->GetWidth() != result) list->GetColumn(2)->SetWidth(result);
}

// An error row's icon: images 0 (pending) and 1 (completed) only, so an
// empty, see-through one.
wxBitmap EmptyIcon() {
    wxImage image(16, 16);
    image.InitAlpha();
    memset(image.GetAlpha(), 0, 16 * 16);
    return wxBitmap(image);
}

// The part of the window's screen that windows may take.
wxRect ScreenArea(const wxWindow* window) {
    const int display = wxDisplay::GetFromWindow(window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

bool PaneSettings(CONVERSIONSETTINGS& s) {
    if (!g_pConvPropDlg) return false;
    s = g_pConvPropDlg->GetConversionSettings();
    return true;
}
}  // namespace

CBatchConvert::CBatchConvert(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Conversion in progress...", wxDefaultPosition, wxSize(kWidth, kCollapsedHeight),
               wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER),
      m_settings(PaneSettings),
      m_timer(this) {
    OnInitDialog();
}

CBatchConvert::~CBatchConvert() { m_timer.Stop(); }

void CBatchConvert::OnInitDialog() {
    m_staticTitle = new wxStaticText(this, 1006, "", wxPoint(52, 12));
    wxFont bold = m_staticTitle->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_staticTitle->SetFont(bold);
    SetHeadline("Converting video... please wait");
    new wxStaticBitmap(this, wxID_ANY, ConvIcon(1017, 32), wxPoint(10, 6));
    m_progress = new wxGauge(this, wxID_ANY, 100, wxPoint(10, 44), wxSize(kListWidth, 18));
    m_fileName = new wxStaticText(this, 1009, "", wxPoint(10, 66), wxSize(kListWidth, -1));
    m_timeLeftLabel = new wxStaticText(this, 1011, "Estimated Time Left:", wxPoint(10, 88));
    m_timeLeft = new wxStaticText(this, 1014, "", wxPoint(150, 88));
    m_remainingLabel = new wxStaticText(this, 1012, "Videos Remaining:", wxPoint(10, 108));
    m_remaining = new wxStaticText(this, 1015, "", wxPoint(150, 108));
    m_chkCloseOnComplete =
        new wxCheckBox(this, 1013, "Close this dialog when conversion completes", wxPoint(10, 132));
    m_moreIcon = new wxStaticBitmap(this, wxID_ANY, ConvIcon(1002, 16), wxPoint(10, 168));
    m_moreText = new wxStaticText(this, wxID_ANY, "More Information", wxPoint(30, 168));
    m_btnCancel = new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(315, 165), wxSize(75, 26));
    m_lessIcon = new wxStaticBitmap(this, wxID_ANY, ConvIcon(1001, 16), wxPoint(10, 340));
    m_lessText = new wxStaticText(this, wxID_ANY, "Less Information", wxPoint(30, 340));
    SetEscapeId(wxID_CANCEL);

    m_bCloseOnComplete = conv::ReadMainFrameInt("CloseOnComplete", 0) != 0;
    m_chkCloseOnComplete->SetValue(m_bCloseOnComplete);

    CreateReports();

    m_btnCancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); });
    m_chkCloseOnComplete->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCloseOnComplete(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
    Bind(wxEVT_CHAR_HOOK, &CBatchConvert::OnCharHook, this);
    for (wxWindow* w : {static_cast<wxWindow*>(m_moreIcon), static_cast<wxWindow*>(m_moreText)})
        w->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { ShowDetails(true); });
    for (wxWindow* w : {static_cast<wxWindow*>(m_lessIcon), static_cast<wxWindow*>(m_lessText)})
        w->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { ShowDetails(false); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        LayoutForSize();
        e.Skip();
    });
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& e) {
        // The list is known only now: the caller sets it after construction.
        m_conversions.clear();
        m_reportConversions->DeleteAllItems();
        for (const std::string& path : SplitPathList(m_strSourceFiles)) {
            m_conversions.emplace_back(CConvRecord::kIconPending, path, std::string(), 0);
            ShowRow(m_reportConversions, m_conversions, m_conversions.size() - 1);
        }
        m_nRemaining = static_cast<int>(m_conversions.size());
        m_remaining->SetLabel(wxString::Format("%d", m_nRemaining));
        ShowDetails(false);
        m_tab->SetSelection(0);
        Centre();
        // The batch starts as soon as the dialog has been drawn once (the
        // timer only lets that happen first); should no drawing come, it
        // starts after half a second all the same.
        m_timer.StartOnce(500);
        e.Skip();
    });
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        if (!m_bPainted) {
            m_bPainted = true;
            if (m_timer.IsRunning()) m_timer.StartOnce(1);
        }
    });
}

void CBatchConvert::SetHeadline(const wxString& text) {
    // GTK measures the label before the bold font applies: size it by the
    // bold text itself, so it shows whole.
    m_staticTitle->SetLabel(text);
    const wxSize need = m_staticTitle->GetTextExtent(text);
    m_staticTitle->SetSize(std::max(need.x + 4, m_staticTitle->GetBestSize().x),
                           std::max(need.y, m_staticTitle->GetBestSize().y));
}

void CBatchConvert::CreateReports() {
    m_tab = new wxNotebook(this, 1007, wxPoint(10, 195), wxSize(kListWidth, kTabHeight));
    auto make = [this](const char* third) {
        auto* list = new wxDataViewListCtrl(m_tab, 1008, wxDefaultPosition, wxDefaultSize,
                                            wxDV_SINGLE | wxDV_ROW_LINES);
        list->AppendBitmapColumn("", 0, wxDATAVIEW_CELL_INERT, kIconColumn);
        list->AppendTextColumn("Name", wxDATAVIEW_CELL_INERT, kNameColumn, wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
        auto* column = new wxDataViewColumn(third, new CProgressCellRenderer, 2, kResultColumn, wxALIGN_CENTER,
                                            wxDATAVIEW_COL_RESIZABLE);
        list->AppendColumn(column, "string");
        list->Bind(wxEVT_SIZE, [this, list](wxSizeEvent& e) {
            e.Skip();
            // Widths set while GTK lays the list out take effect only with
            // its next layout: set them once this one is over.
            list->CallAfter([this, list] { FitColumns(list, WidestCaption(list)); });
        });
        return list;
    };
    m_reportConversions = make("Progress");
    m_reportErrors = make("Result");
    m_tab->AddPage(m_reportConversions, "Conversions");
    m_tab->AddPage(m_reportErrors, "Errors");
}

void CBatchConvert::ShowRow(wxDataViewListCtrl* list, const std::vector<CConvRecord>& rows, size_t index,
                           bool progressOnly) {
    const CConvRecord& r = rows[index];
    const wxVariant progress(CProgressCellRenderer::ProgressCellValue(r.m_progress));
    if (progressOnly && index < static_cast<size_t>(list->GetItemCount())) {
        // A running attempt's cycle: the icon and the name stay as they are.
        list->SetValue(progress, static_cast<unsigned>(index), 2);
    } else {
        // Images 0 (pending) and 1 (completed) only: an error row shows no icon.
        wxBitmap icon = r.m_nIcon == 0 ? ConvIcon(169, 16) : r.m_nIcon == 1 ? ConvIcon(168, 16) : EmptyIcon();
        wxVector<wxVariant> values;
        values.push_back(wxVariant(icon));
        values.push_back(wxVariant(wxString::FromUTF8(r.m_strName)));
        values.push_back(progress);
        if (index < static_cast<size_t>(list->GetItemCount())) {
            for (unsigned col = 0; col < values.size(); ++col)
                list->SetValue(values[col], static_cast<unsigned>(index), col);
        } else {
            list->AppendItem(values);
        }
    }
    // Only a caption wider than any before changes the columns: a row's
    // progress measures its own caption, not the whole list's.
    int& widest = WidestCaption(list);
    const int width = list->GetTextExtent(wxString::FromUTF8(r.m_progress.GetCaption())).x;
    if (width > widest) {
        widest = width;
        FitColumns(list, widest);
    }
}

int& CBatchConvert::WidestCaption(wxDataViewListCtrl* list) {
    int& widest = list == m_reportErrors ? m_widestErrorCaption : m_widestConversionCaption;
    if (widest == 0) widest = list->GetTextExtent(conv::kTextErrorConverting).x;
    return widest;
}

wxSize CBatchConvert::ExpandedSizeWanted() const {
    // Room for up to kRowsShown rows and for the longest reason beside a
    // name, as the list's font lays them out; never less than the dialog's
    // own expanded size, never more than the screen holds.
    const int rows = std::min<int>(static_cast<int>(m_conversions.size()), kRowsShown);
    const int line = m_reportConversions->GetCharHeight();
    const int listHeight = (line + 8) + rows * (line + 6) + 8;
    const int tabHeight = listHeight + 2 * line + 8;
    int widestName = 0, widestCaption = m_reportConversions->GetTextExtent(conv::kTextErrorConverting).x;
    for (const std::vector<CConvRecord>* rowsOf : {&m_conversions, &m_errors})
        for (const CConvRecord& r : *rowsOf) {
            widestName = std::max(widestName, m_reportConversions->GetTextExtent(wxString::FromUTF8(r.m_strName)).x);
            widestCaption = std::max(
                widestCaption, m_reportConversions->GetTextExtent(wxString::FromUTF8(r.m_progress.GetCaption())).x);
        }
    const int nameColumn = std::clamp(widestName + kCaptionMargin, kMinNameColumn, kNameColumn);
    const int listWidth = kIconColumn + nameColumn + widestCaption + kCaptionMargin + 2 * line;
    wxSize want(std::max(kWidth, listWidth + (kWidth - kListWidth)),
                std::max(kExpandedHeight, kExpandedHeight + tabHeight - kTabHeight));
    const wxRect screen = ScreenArea(this);
    want.x = std::max(kWidth, std::min(want.x, screen.width - 40));
    want.y = std::max(kExpandedHeight, std::min(want.y, screen.height - 40));
    return want;
}

void CBatchConvert::ShowDetails(bool bExpand) {
    // The user may make the dialog wider, and taller while the lists show;
    // never smaller than its own size. The size the user gave the lists is
    // kept for the next time they are shown.
    if (IsExpanded()) m_userExpandedSize = GetSize();
    m_tab->Show(bExpand);
    m_moreIcon->Show(!bExpand);
    m_moreText->Show(!bExpand);
    if (bExpand) {
        wxSize size(GetSize().x, m_userExpandedSize.y);
        if (m_userExpandedSize.y < kExpandedHeight) {
            const wxSize want = ExpandedSizeWanted();
            size = wxSize(std::max(size.x, want.x), want.y);
        }
        // The least height is the new one until the window manager has
        // applied it: it answers the change of the hints with a size of its
        // own, which must not undo the one asked for. Then the user may
        // make the lists smaller again, down to the dialog's own size.
        SetSizeHints(kWidth, size.y, -1, -1);
        SetSize(size);
        CallAfter([this] {
            if (IsExpanded()) SetSizeHints(kWidth, kExpandedHeight, -1, -1);
        });
        // Grown downwards and to the right: moved back inside the screen.
        const wxRect screen = ScreenArea(this);
        const wxRect r = GetScreenRect();
        const int x = std::max(screen.x, std::min(r.x, screen.GetRight() - r.width));
        const int y = std::max(screen.y, std::min(r.y, screen.GetBottom() - r.height));
        if (x != r.x || y != r.y) Move(x, y);
    } else {
        SetSizeHints(kWidth, kCollapsedHeight, -1, kCollapsedHeight);
        SetSize(std::max(GetSize().x, kWidth), kCollapsedHeight);
    }
    LayoutForSize();
}

void CBatchConvert::LayoutForSize() {
    if (!m_tab || !m_btnCancel || !m_lessText) return;  // not all made yet
    // The controls lie where the dialog's own size puts them; what the user
    // adds to it goes to the bar, the file name and the lists, and the
    // button keeps its corner.
    const bool expanded = m_tab->IsShown();
    const int dx = std::max(GetSize().x - kWidth, 0);
    const int dy = expanded ? std::max(GetSize().y - kExpandedHeight, 0) : 0;
    m_progress->SetSize(kListWidth + dx, -1);
    m_fileName->SetSize(kListWidth + dx, -1);
    m_tab->SetSize(kListWidth + dx, kTabHeight + dy);
    m_lessIcon->Move(10, 340 + dy);
    m_lessText->Move(30, 340 + dy);
    m_btnCancel->Move(315 + dx, expanded ? 337 + dy : 165);
}

bool CBatchConvert::IsExpanded() const { return m_tab->IsShown(); }

void CBatchConvert::SetRowState(const std::string& source, int icon, const std::string& caption, int pos) {
    if (m_conversions.empty()) return;
    size_t index = m_conversions.size() - 1;
    for (size_t i = 0; i < m_conversions.size(); ++i)
        if (m_conversions[i].m_strSource == source) {
            index = i;
            break;
        }
    CConvRecord& r = m_conversions[index];
    // Each polling cycle reports the row; only a change is drawn.
    if (r.m_nIcon == icon && r.m_progress.GetCaption() == caption && r.m_progress.GetPos() == std::clamp(pos, 0, 100))
        return;
    const bool sameIcon = r.m_nIcon == icon;
    r.m_nIcon = icon;
    r.m_progress.SetCaption(caption);
    r.m_progress.SetRange(0, 100);
    r.m_progress.SetPos(pos);
    ShowRow(m_reportConversions, m_conversions, index, sameIcon);
}

void CBatchConvert::AddErrorRow(const std::string& source, const std::string& error, int status) {
    m_errors.emplace_back(CConvRecord::kIconError, source, error, status);
    ShowRow(m_reportErrors, m_errors, m_errors.size() - 1);
}

void CBatchConvert::ShowAttemptProgress(const std::string& caption, int percent, const std::string& timeLeft,
                                        const std::string& fileName) {
    // Called every polling cycle: only what changed is set, so an unchanged
    // text costs the toolkit no new layout.
    const wxString title = wxString::FromUTF8(caption), left = wxString::FromUTF8(timeLeft),
                   name = wxString::FromUTF8(fileName);
    if (GetTitle() != title) SetTitle(title);
    if (m_progress->GetValue() != std::clamp(percent, 0, 100)) m_progress->SetValue(std::clamp(percent, 0, 100));
    if (m_timeLeft->GetLabel() != left) m_timeLeft->SetLabel(left);
    if (m_fileName->GetLabel() != name) m_fileName->SetLabel(name);
}

void CBatchConvert::PumpEvents() {
    if (wxTheApp) wxTheApp->Yield(true);
}

void CBatchConvert::OnTimer() {
    CONVERSIONSETTINGS settings;
    if (!m_settings || !m_settings(settings) || !m_convert) return;

    conv::CBatchRunner runner(
        [&](const conv::ConvAttempt& attempt) {
            m_bRunning = true;
            const int r = m_convert(attempt, settings, *this);
            m_bRunning = false;
            return r;
        },
        [&](const std::string& name) { return m_targetName ? m_targetName(settings.nFormat, name) : name; });
    m_runner = &runner;
    m_bInBatch = true;
    m_bCancel = false;
    std::vector<std::string> sources;
    for (const CConvRecord& r : m_conversions) sources.push_back(r.m_strSource);
    // While the batch runs, the events of each polling cycle are dispatched,
    // but the windows' command states are not brought up to date with them:
    // the main window waits disabled behind this dialog, which has none.
    conv::BatchResult result;
    {
        struct NoCommandStates {
            const long interval = wxUpdateUIEvent::GetUpdateInterval();
            NoCommandStates() { wxUpdateUIEvent::SetUpdateInterval(-1); }
            ~NoCommandStates() { wxUpdateUIEvent::SetUpdateInterval(interval); }
        } during;
        result = runner.Run(sources, m_strOutputFolder, [this](int remaining) {
            m_nRemaining = remaining;
            m_remaining->SetLabel(wxString::Format("%d", remaining));
        });
    }
    m_runner = nullptr;
    m_bInBatch = false;
    m_bDone = true;

    if (m_bCancel || result.cancelled) {
        EndNow();
        return;
    }
    m_timeLeft->Hide();
    m_timeLeftLabel->Hide();
    m_fileName->Hide();
    m_progress->Hide();
    SetTitle(conv::kTextComplete);
    SetHeadline(conv::kTextHeadlineComplete);
    m_remainingLabel->SetLabel(conv::kTextConvertedLabel);
    m_remaining->SetLabel(wxString::Format("%d", result.converted));
    m_btnCancel->SetLabel(conv::kTextClose);
    if (m_chkCloseOnComplete->GetValue() || m_bEndWhenDone) {
        EndNow();
        return;
    }
    // A file that was not converted says why without a further click: the
    // lists open on the Errors page.
    if (!m_errors.empty()) {
        ShowDetails(true);
        m_tab->SetSelection(1);
    }
}

void CBatchConvert::OnCharHook(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool enter = (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers();
    // A focused button takes Enter itself (Cancel cancels, Close closes).
    if (!enter || wxDynamicCast(wxWindow::FindFocus(), wxButton)) {
        event.Skip();
        return;
    }
    // The dialog has no default button: Enter ends it, as Close does, but
    // never stops a running batch; the dialog then ends when the batch is
    // over. The key goes no further, so a focused check box is not toggled.
    if (m_bInBatch) {
        m_bEndWhenDone = true;
        return;
    }
    m_timer.Stop();
    EndNow();
}

void CBatchConvert::EndNow() {
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}

void CBatchConvert::OnCloseOnComplete() {
    m_bCloseOnComplete = m_chkCloseOnComplete->GetValue();
    conv::WriteMainFrameInt("CloseOnComplete", m_bCloseOnComplete ? 1 : 0);
}

void CBatchConvert::OnCancelButton() {
    if (m_bInBatch) {
        // The dialog ends once the current attempt has stopped (OnTimer).
        if (m_bRunning && m_stopConversion) m_stopConversion();
        m_bCancel = true;
        if (m_runner) m_runner->Cancel();
        return;
    }
    m_timer.Stop();
    EndNow();
}
