/*
 * Puts a path list on the desktop's CLIPBOARD selection in three custom formats at once, and reads
 * back any of them plus plain text. The helpers Custom and Read wrap raw bytes in toolkit data
 * objects. A successful write also records its list, so LastFileClipboardList can tell our own
 * data apart later. DragFiles offers the same address list for a drag instead of the clipboard.
 */
#include "explorer/ui/file_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "explorer/path_list.h"

namespace {
// Changed only after a successful write, so a failed write keeps the list from the earlier one.
std::string g_lastList;

// The object is heap-made because the composite that receives it through Add takes ownership.
wxCustomDataObject* Custom(const char* format, const std::string& data) {
    auto* o = new wxCustomDataObject(wxDataFormat(format));
    o->SetData(data.size(), data.data());
    return o;
}

// Yields nullopt when the format is not offered or cannot be fetched; otherwise the bytes are
// copied exactly, zero bytes included.
std::optional<std::string> Read(const char* format) {
    const wxDataFormat f(format);
    if (!wxTheClipboard->IsSupported(f)) return std::nullopt;
    wxCustomDataObject o(f);
    if (!wxTheClipboard->GetData(o)) return std::nullopt;
    return std::string(static_cast<const char*>(o.GetData()), o.GetSize());
}
}  // namespace

bool WriteFileClipboard(const std::vector<std::string>& paths, bool cut, std::string& error) {
    wxClipboard* clip = wxTheClipboard;
    // Both functions switch to CLIPBOARD rather than the primary selection before opening.
    clip->UsePrimarySelection(false);
    if (!clip->Open()) {
        error = "Cannot open the Clipboard";
        return false;
    }
    const std::string pathList = JoinPathList(paths);
    auto* all = new wxDataObjectComposite;
    // The true argument makes our own path list the preferred format of the three.
    all->Add(Custom(fileclip::kPathList, pathList), true);
    all->Add(Custom(fileclip::kGnomeCopiedFiles, MakeGnomeCopiedFiles(paths, cut)));
    all->Add(Custom(fileclip::kUriList, MakeUriList(paths)));
    const bool ok = clip->SetData(all);
    clip->Close();
    if (!ok) {
        error = "Unable to set Clipboard data, error: 0";
        return false;
    }
    g_lastList = pathList;
    return true;
}

bool ReadFileClipboard(ClipboardOffer& offer) {
    wxClipboard* clip = wxTheClipboard;
    clip->UsePrimarySelection(false);
    if (!clip->Open()) return false;
    offer.pathList = Read(fileclip::kPathList);
    offer.copiedFiles = Read(fileclip::kGnomeCopiedFiles);
    offer.uriList = Read(fileclip::kUriList);
    // Plain text is read through the toolkit's text object, not as custom bytes, and stays unset
    // when it is absent.
    if (clip->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject text;
        if (clip->GetData(text)) offer.text = text.GetText().utf8_string();
    }
    clip->Close();
    return true;
}

const std::string& LastFileClipboardList() { return g_lastList; }

void DragFiles(wxWindow* source, const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    wxDataObjectComposite data;
    data.Add(Custom(fileclip::kUriList, MakeUriList(paths)), true);
    // The marker's payload is one zero byte and only its format matters; the address list stays
    // the preferred data.
    data.Add(Custom(fileclip::kDragMarker, std::string(1, '\0')));
    wxDropSource drag(data, source);
    // Blocks until the drop or cancel; allowing a move lets the target pick move instead of copy.
    drag.DoDragDrop(wxDrag_AllowMove);
}
