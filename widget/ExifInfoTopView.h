// The top row of the metadata widget: the capture date, the location symbol and the place name, in
// white with a soft black shadow, aligned on the texts' last baseline.
#pragma once

#include "platform/widgets/Views.h"
#include "widget/MetadataSummary.h"

namespace widget {

struct ExifInfoTopView {
    MetadataSummary::Summary exif;
    widgets::Font mainFont;

    explicit ExifInfoTopView(MetadataSummary::Summary summary);

    // SofiaSansSemiCondensed-Regular_Bold at 14 points, scaled like body text; the font of both
    // rows.
    static widgets::Font makeMainFont();

    widgets::View body() const;
};

}  // namespace widget
