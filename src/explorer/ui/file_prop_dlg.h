#pragma once
#include <wx/bitmap.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "explorer/details_jobs.h"
#include "explorer/info_field.h"
#include "explorer/thumbnail_prefetch.h"
#include "explorer/ui/slide_show_files.h"
#include "explorer/ui/thumbnail_frame.h"

class wxCheckBox;
class wxStaticBitmap;
class wxStaticBox;
class wxStaticText;
class CPictureCtrl;
class CShellListCtrl;

// The details pane's content (pane 131, "File Properties"): name, type, dates
// and size of the item last chosen in an explorer pane, with its icon or
// picture, and for a video one frame of its thumbnail strip, its media
// information and the slide-show switch.
//
// Threads: every widget is touched on the user-interface thread only. A
// details job works out what to show on its own thread (images, the
// thumbnail executable) and hands the widget work over with RunOnUi, which it
// waits for; the user-interface thread never waits for a job.
class CFilePropDlg : public wxPanel {
public:
    explicit CFilePropDlg(wxWindow* parent);
    ~CFilePropDlg() override;

    // Starts a details job for an item (see the callers in the file list and
    // the folder tree). Takes the icon; drops the request while
    // g_bDetailsBusy is set.
    void RequestDetails(std::string name, std::string type, std::string modified,
                        std::string size, std::string created, std::string path,
                        const wxBitmap& icon, CShellListCtrl* list);

    // Removes the picture and empties the frame time and the media values.
    void ClearDetails();

    // Draws an image (mode 0), frame m_nSlideFrame of a strip (1) or that frame
    // sliding in (2) into the picture; false when the picture, or the third the
    // frame index selects, is blank. User-interface thread.
    bool DrawThumbnailFrame(const std::string& path, int mode, int widthLimit);

    // The file-icon display. User-interface thread.
    void ShowFileIcon(const std::string& path);

    // A list's rows changed (a folder shown, refreshed, or changed on disk):
    // the folder count on view, when it came from that list, is counted
    // again. User-interface thread.
    void OnListRowsChanged(CShellListCtrl* list);

    // At close: ends the jobs (a job waiting for the thumbnail executable or
    // for this thread gives up) before the window goes away.
    void StopJobs();

    // State for the frame and for tests.
    const std::string& GetFilePath() const { return m_strFilePath; }
    // The folder of the shown video's strip and information file.
    std::string StripFolder() const;
    int GetSlideFrame() const { return m_nSlideFrame.load(); }
    bool IsSlideShowRunning() const { return m_slideTimer.IsRunning(); }
    bool IsExpandable() const { return m_bExpandable; }
    bool IsBusy() const { return m_jobs.Pending() > 0; }
    wxString GetControlText(int id) const;
    bool IsControlShown(int id) const;
    wxWindow* GetControl(int id) const;
    const wxBitmap& GetPicture() const { return m_pPicture; }

private:
    // The worker side of a job.
    void Rebuild(DETAILSREQUEST& request);
    // Runs fn on the user-interface thread and waits for it; false when the
    // pane is closing (fn then does not run).
    bool RunOnUi(const std::function<void()>& fn);

    void BeginRebuild(DETAILSREQUEST& request);
    void ShowOther(const DETAILSREQUEST& request, bool isFolderPath, const PreparedFrame& picture);
    void ShowVideoThumbnail(const std::string& path, int code, const PreparedFrame& frame,
                            const InfoFile* info);
    bool ApplyFrame(const PreparedFrame& frame, bool slideIn);

    // The theme's jumbo icon of a file's type and the picture drawn from it
    // over the pane's background; both invalid when the theme has no such
    // icon or it is blank. Made once for each type and background: the icon
    // depends on the type alone.
    struct JumboIcon {
        wxBitmap icon, picture;
    };
    const JumboIcon& JumboIconFor(const std::string& path);

    // Pictures go where they are placed; texts are laid out from the text
    // font's size: their rectangles grow by m_textScale away from the left
    // edge of their column, m_textOrigin (the time stamp and the slide-show
    // box, under the picture, from its bottom left corner).
    void Place(int id, int x, int y, int w, int h, bool show = true);
    int TextX(int x) const;
    // A width measured in the text font, in the layout's own units.
    int DesignWidth(int pixels) const;
    void ShowControl(int id, bool show);
    void SetText(int id, const std::string& text);
    void LayoutItemHeader();
    void LayoutFileFacts();
    void ShowBigIcon(int iconId);
    void ShowBigIcon(const std::string& themeIcon);
    void ShowBigIcon(const wxBitmap& icon);
    // The width of a control's text in its font; the widest of several.
    int TextWidth(int id) const;
    int WidestText(std::initializer_list<int> ids) const;
    void PlaceLogo();
    void ShowFolderCount();
    void SetExpandable(bool expandable);
    void SetNameHighlight(bool highlight);
    // The slide show is wanted (a strip on view, the box ticked); its timer
    // runs only while the pane can be seen: not while the window is
    // minimised or hidden, nor while the pane itself is hidden.
    void SetSlideTimer(bool run);
    void UpdateSlideTimer();
    bool IsSeen() const;
    void OnVisibilityChanged(wxEvent& event);

    void OnSize(wxSizeEvent& event);
    void OnSlideShow(wxCommandEvent& event);
    void OnSlideTimer(wxTimerEvent& event);
    void OnPictureClicked(wxCommandEvent& event);

    std::map<int, wxWindow*> m_controls;
    CPictureCtrl* m_wndPicture = nullptr;
    wxStaticBitmap* m_wndIcon = nullptr;
    wxStaticBitmap* m_wndLogo = nullptr;
    wxStaticBox* m_wndIconFrame = nullptr;
    wxCheckBox* m_btnSlideShow = nullptr;
    wxFont m_nameFont, m_textFont;
    double m_textScale = 1.0;
    int m_textOrigin = 0;
    // Pixels per logical pixel of the screen the pane is on: the strip is
    // drawn at that many, so it stays sharp on a scaled screen. Written on
    // the user-interface thread before each job reads it.
    double m_pictureScale = 1.0;

    std::string m_strFilePath;           // item of the last rebuild
    std::string m_strStripFolder;        // where that video's strip is (empty: the thumbnail folder)
    wxBitmap m_hIcon;                    // the icon the pane owns
    std::map<std::string, JumboIcon> m_jumboIcons;  // by type and background
    wxBitmap m_pPicture;                 // what the picture shows
    std::atomic<int> m_nSlideFrame{0};   // frame of the strip on view, 0-2
    bool m_bNameHighlight = false;
    bool m_bExpandable = false;
    // The right end of the facts laid out; the logo keeps clear of it.
    int m_nTextRight = 0;
    // The folder count on view: the list it was asked of (none when the pane
    // shows no count), the folder's name, and whether the request was listed.
    struct FolderCount {
        CShellListCtrl* list = nullptr;
        std::string name;
        bool listed = false;
    } m_count;
    wxTimer m_slideTimer;
    bool m_bSlideWanted = false;
    CSlideShowFiles m_slideFiles;
    // A video the selection rests on briefly gets its thumbnailer started
    // before the details job comes for it.
    void OnPrefetchTimer(wxTimerEvent& event);
    wxTimer m_prefetchTimer;
    CThumbnailPrefetch m_prefetch;
    // Looks every moment whether the started thumbnailer has ended, so an
    // ended one never waits unreaped for the next selection.
    wxTimer m_reapTimer;
    std::string m_strJobVideo;  // the video whose job waits for the executable
    CDetailsJobs m_jobs;
};

// How much taller than the usual 14-pixel text the details pane's text is
// (at least 1): larger desktop text makes it grow, and the pane with it.
double DetailsTextScale(const wxWindow* window);
// The details pane's height for that text.
int DetailsPaneHeight(const wxWindow* window);

// The pane, once its window exists; it lives as long as the main frame.
extern CFilePropDlg* g_pFilePropDlg;
