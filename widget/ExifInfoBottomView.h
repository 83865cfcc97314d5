// The bottom row of the metadata widget: focal length, aperture, ISO and exposure time from the
// left end, the file type at the right end, in white with a soft black shadow.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/MetadataSummary.h"

namespace widget {

struct ExifInfoBottomView {
    MetadataSummary::Summary exif;
    widgets::Font mainFont;

    // The font is the top row's (ExifInfoTopView::makeMainFont).
    explicit ExifInfoBottomView(MetadataSummary::Summary summary);

    widgets::View body() const;
};

}  // namespace widget
