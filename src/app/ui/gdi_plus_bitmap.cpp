/*
 * Loads pictures from files or from built-in image resources into the bitmap held in m_pBitmap;
 * ToBitmap rejects pictures that do not convert. The resource version keeps a copy of the bytes in
 * m_hBuffer while the bitmap is loaded.
 */
#include "app/ui/gdi_plus_bitmap.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "resources/image_resources.h"

namespace {

// A picture as a bitmap, or nullptr when it is none.
std::unique_ptr<wxBitmap> ToBitmap(const wxImage& image) {
    if (!image.IsOk()) return nullptr;
    auto bitmap = std::make_unique<wxBitmap>(image);
    return bitmap->IsOk() ? std::move(bitmap) : nullptr;
}

}  // namespace

bool CGdiPlusBitmap::Load(const wxString& path) {
    Empty();
    wxLogNull quiet;  // a file that is no picture would pop up a message
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_ANY)) return false;
    m_pBitmap = ToBitmap(image);
    return m_pBitmap != nullptr;
}

void CGdiPlusBitmapResource::Empty() {
    CGdiPlusBitmap::Empty();
    // shrink_to_fit also returns the buffer's memory.
    m_hBuffer.clear();
    m_hBuffer.shrink_to_fit();
}

bool CGdiPlusBitmapResource::Load(int id, const wxString& type) {
    Empty();
    const std::vector<unsigned char>* bytes = FindImageResource(id, type.utf8_string());
    // An id that has no resource, or an empty one, loads nothing.
    if (!bytes || bytes->empty()) return false;
    m_hBuffer = *bytes;
    wxLogNull quiet;
    wxMemoryInputStream stream(m_hBuffer.data(), m_hBuffer.size());
    wxImage image;
    if (image.LoadFile(stream, wxBITMAP_TYPE_ANY)) m_pBitmap = ToBitmap(image);
    // On failure the copied bytes are dropped too, so an object that failed to load holds nothing.
    if (!m_pBitmap) {
        Empty();
        return false;
    }
    return true;
}
