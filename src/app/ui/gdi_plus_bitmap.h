#pragma once
#include <wx/bitmap.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// Holds one picture loaded from an image file (PNG, BMP, ICO, JPEG...) for a
// dialog to draw. Every Load first releases what the holder held; after a
// failed Load it holds nothing and drawing it draws nothing.
class CGdiPlusBitmap {
public:
    CGdiPlusBitmap() = default;
    explicit CGdiPlusBitmap(const wxString& path) { Load(path); }
    virtual ~CGdiPlusBitmap() = default;
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;

    // True when the file was read as a picture.
    bool Load(const wxString& path);
    // Releases the picture.
    void Empty() { m_pBitmap.reset(); }

    // The picture for drawing, or nullptr.
    operator const wxBitmap*() const { return m_pBitmap.get(); }

    std::unique_ptr<wxBitmap> m_pBitmap;
};

// A picture loaded from the program's image resources (resources/image_resources.h).
// The holder keeps its own copy of the resource's bytes while it holds the picture.
class CGdiPlusBitmapResource : public CGdiPlusBitmap {
public:
    CGdiPlusBitmapResource() = default;
    CGdiPlusBitmapResource(int id, const wxString& type) { Load(id, type); }

    // Releases what was held, then loads resource id of type ("PNG"). False,
    // holding nothing, when there is no such resource, it is empty or it is
    // not a picture.
    bool Load(int id, const wxString& type = "PNG");
    // Releases the picture and the bytes.
    void Empty();

    std::vector<unsigned char> m_hBuffer;
};
