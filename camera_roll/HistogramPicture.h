#pragma once
// The picture the metadata panel counts its histogram on, taken from what is at hand rather than
// decoded again from the original (a 12-megapixel HEIF takes about half a second to decode): the
// small picture the library keeps for the grid, else the picture the page already shows, reduced.

#include "platform/gfx/Bitmap.h"
#include "platform/imaging/Image.h"
#include "platform/photos/Asset.h"

#include <memory>
#include <optional>

namespace imaging {
class ImageSource;
}

class HistogramPicture {
public:
    // The picture's longer side at most: a histogram needs no more.
    static constexpr int kMaxSide = 1024;

    // Off the main queue (the kept picture is read from its file). Nothing when the asset keeps no
    // picture and the page shows none yet.
    static std::shared_ptr<imaging::Image> atHand(const photos::Asset& asset, const std::optional<gfx::Bitmap>& shown);
    // The last resort, for a photo that keeps no picture before its page shows it: the original
    // decoded at the reduced size.
    static std::shared_ptr<imaging::Image> decoded(const imaging::ImageSource& source);
};
