// One moment of the metadata widget's timeline: the thumbnail of the library's newest item (none
// when there is none to show), its metadata summary, and whether the timeline was asked for with
// photo-library access.
#pragma once

#include "platform/foundation/Date.h"
#include "platform/gfx/Bitmap.h"
#include "widget/MetadataSummary.h"

#include <memory>

namespace widget {

struct ExifEntry {
    foundation::Date date;
    std::shared_ptr<const gfx::Bitmap> image;
    MetadataSummary::Summary exif;
    bool hasPermission = true;
};

}  // namespace widget
