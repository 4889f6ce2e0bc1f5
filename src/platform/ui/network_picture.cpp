/*
 * Turns picture bytes from the network into a scaled wxImage: the header check runs first, then
 * the bytes picked for the format are decoded from memory with logging silenced, checked against
 * maxSide again and rescaled to fit the box. EncodePng goes the other way, writing an image to PNG
 * bytes in memory.
 */
#include "platform/ui/network_picture.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>

#include "platform/picture_header.h"

wxImage DecodeNetworkPicture(const std::string& bytes, int maxSide, wxSize box, std::string* problem) {
    const auto refuse = [problem](const std::string& why) {
        if (problem) *problem = why;
        return wxImage();
    };
    PictureHeader header;
    // The header check gets the box's shorter side; any non-empty reason refuses the picture
    // before decoding starts.
    const std::string why = PictureProblem(bytes, maxSide, &header, std::min(box.x, box.y));
    if (!why.empty()) return refuse(why);

    std::string data;
    wxBitmapType type = wxBITMAP_TYPE_ANY;
    // -1 leaves the choice of image to the toolkit; a GIF and a non-PNG icon entry set a frame or
    // entry instead.
    int index = -1;
    switch (header.format) {
    case PictureFormat::Png: type = wxBITMAP_TYPE_PNG; break;
    case PictureFormat::Bmp: type = wxBITMAP_TYPE_BMP; break;
    case PictureFormat::Jpeg: type = wxBITMAP_TYPE_JPEG; break;
    case PictureFormat::Gif:
        // The toolkit reads every frame of a GIF into memory: it sees the first one only.
        data = bytes.substr(0, header.gifFirstFrameEnd) + '\x3B';
        type = wxBITMAP_TYPE_GIF;
        index = 0;
        break;
    case PictureFormat::Ico:
        if (header.icoEntryIsPng) {
            // An icon entry stored as PNG is cut out and decoded as a PNG on its own.
            data = bytes.substr(header.icoEntryOffset, header.icoEntryLength);
            type = wxBITMAP_TYPE_PNG;
        } else {
            type = wxBITMAP_TYPE_ICO;
            index = header.icoEntry;
        }
        break;
    case PictureFormat::Unknown: return refuse("not a picture");
    }
    // data stays empty for PNG, BMP, JPEG and non-PNG icon entries, which decode from the original
    // bytes.
    const std::string& input = data.empty() ? bytes : data;

    wxLogNull quiet;  // a damaged picture is said by the caller, not in a message box
    wxMemoryInputStream in(input.data(), input.size());
    wxImage image;
    image.SetLoadFlags(image.GetLoadFlags() & ~wxImage::Load_Verbose);
    if (!image.LoadFile(in, type, index) || !image.IsOk()) return refuse("the picture cannot be decoded");
    // The decoded size is checked again, since the header's stated size can differ from what
    // actually decodes.
    if (image.GetWidth() > maxSide || image.GetHeight() > maxSide) return refuse("the picture is larger than it says");

    const PictureSize fit = FitPicture({image.GetWidth(), image.GetHeight()}, {box.x, box.y});
    if (fit.width <= 0) return refuse("the picture has no size");
    // Rescaled only when the fit differs, so a picture already fitting the box comes back at its
    // own size.
    if (fit.width != image.GetWidth() || fit.height != image.GetHeight())
        image.Rescale(fit.width, fit.height, wxIMAGE_QUALITY_HIGH);
    return image;
}

std::string EncodePng(const wxImage& image) {
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, wxBITMAP_TYPE_PNG)) return {};
    std::string png(out.GetSize(), '\0');
    out.CopyTo(png.data(), png.size());
    return png;
}
