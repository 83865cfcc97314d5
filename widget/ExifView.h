// The content of the metadata widget, laid out relative to the widget's size (w × h points, origin
// top left): the picture filling the widget (or a grey photo symbol in its place), the top bar with
// date and place over a gradient when both are known, the application icon at the top right, and
// the bottom bar with the exposure values over a gradient (or, without photo access, the red
// access-denied text). A tap anywhere opens the application on its newest photo.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/widgets/Environment.h"
#include "platform/widgets/Views.h"
#include "widget/MetadataSummary.h"

#include <memory>

namespace widget {

struct ExifView {
    static constexpr const char* kURL = "orvela://showLastPhoto";

    // The thumbnail, or placeholderImage() when there is none.
    std::shared_ptr<const gfx::Bitmap> lastImage;
    MetadataSummary::Summary exif;
    bool hasPermission = true;

    // The stand-in picture for an entry without thumbnail: the "photo.fill" symbol, one object for
    // the process, so that the view knows it by identity.
    static std::shared_ptr<const gfx::Bitmap> placeholderImage();

    // The colour scheme is read from the environment; no choice depends on it.
    widgets::View body(const widgets::Environment& environment) const;

    // The parts of the layout for a widget of `size`.
    widgets::View content(gfx::Size size) const;
};

}  // namespace widget
