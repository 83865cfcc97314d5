#pragma once
// Which format badge a grid cell shows for an asset.

#include "platform/gfx/Bitmap.h"
#include "platform/photos/Asset.h"

#include <optional>

enum class CameraRollGBadge : int {
    none = 0,
    livePhoto = 1,
    hdr = 2,
    panorama = 3,
    timelapse = 4,
    depthEffect = 5,
    video = 6,
    png = 7,
    gif = 8,
    tiff = 9,
    raw = 10,
    heic = 11,
    jpeg = 12,
};

namespace camera_roll_badge {
std::optional<CameraRollGBadge> fromRaw(int raw);
// The first badge whose test the asset meets.
CameraRollGBadge forAsset(const photos::Asset& asset);
// The 56 × 28 pt picture of a badge at the scale; empty for none.
gfx::Bitmap picture(CameraRollGBadge badge, double scale);
}  // namespace camera_roll_badge
