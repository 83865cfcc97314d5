#pragma once
// Lets the caller of Photo::fileDataRepresentation change what goes into the encoded file.

#include "platform/foundation/ValueDictionary.h"

#include <optional>

namespace capture {

class Photo;

class PhotoFileDataRepresentationCustomizer {
public:
    virtual ~PhotoFileDataRepresentationCustomizer() = default;

    // Metadata to write in place of the photo's own (Photo::metadata): the "{TIFF}", "{Exif}",
    // "{GPS}" and "{ExifAux}" dictionaries as imaging's property keys name them. The file's
    // pixel size and orientation stay the photo's. Nothing keeps the photo's metadata.
    virtual std::optional<foundation::ValueDictionary> replacementMetadata(const Photo& photo) {
        (void)photo;
        return std::nullopt;
    }

protected:
    PhotoFileDataRepresentationCustomizer() = default;
};

}  // namespace capture
