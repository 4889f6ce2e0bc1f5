/*
 * Registers the About box face pictures as PNG resources from files in the program folder, and
 * picks the double-size picture for high content scales. AboutFaceForScale only finds double-size
 * pictures that are already registered, for instance by RegisterAboutFaceImages.
 */
#include "app/about_faces.h"

#include <vector>

#include "app/colour_file.h"
#include "resources/image_resources.h"
#include "resources/resource_ids.h"

int RegisterAboutFaceImages(const std::string& programFolder) {
    struct Face {
        int id;
        const char* file;
    };
    const Face faces[] = {{ids::IDR_PNG_ABOUT_FACE, "about_face.png"},
                          {ids::IDR_PNG_CREDITS_FACE, "credits_face.png"},
                          {ids::IDR_PNG_ABOUT_FACE_2X, "about_face@2x.png"},
                          {ids::IDR_PNG_CREDITS_FACE_2X, "credits_face@2x.png"}};
    // The pictures are a few tens of kilobytes; anything far larger is not ours.
    constexpr std::size_t kMaxFaceBytes = 4 * 1024 * 1024;
    int registered = 0;
    for (const Face& face : faces) {
        // An id that is already registered is kept, and its file is not read.
        if (!FindImageResource(face.id, "PNG")) {
            const auto bytes = ReadSmallFile(programFolder + "images/" + face.file, kMaxFaceBytes);
            // An unreadable, empty or over-cap file leaves the id unregistered.
            if (bytes && !bytes->empty())
                AddImageResource(face.id, "PNG", std::vector<unsigned char>(bytes->begin(), bytes->end()));
        }
        // Checks again after the attempt, so earlier and new registrations both count.
        if (FindImageResource(face.id, "PNG")) ++registered;
    }
    return registered;
}

AboutFacePicture AboutFaceForScale(int faceId, double contentScale) {
    // For example, 1.25 gives faceId at scale 1, while 1.5 tries the doubled id.
    if (contentScale < 1.5) return {faceId, 1};
    const int doubled = faceId == ids::IDR_PNG_ABOUT_FACE     ? ids::IDR_PNG_ABOUT_FACE_2X
                        : faceId == ids::IDR_PNG_CREDITS_FACE ? ids::IDR_PNG_CREDITS_FACE_2X
                                                              : 0;
    // Any other faceId maps to 0 and falls back to scale 1.
    if (doubled && FindImageResource(doubled, "PNG")) return {doubled, 2};
    return {faceId, 1};
}
