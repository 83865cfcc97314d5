/*
 * Chooses one format badge for a photo library asset and draws it as a small bitmap. The choice is
 * a fixed chain of tests, capture subtypes first, then the media type, then the file type and the
 * asset's resources. It stops at the first test that holds, so the order of the tests is the
 * priority of the badges. Drawing is a separate step that needs just the chosen value and a scale,
 * so one picture can serve many cells.
 */
#include "camera_roll/CameraRollGBadge.h"

#include "artwork/FormatBadges.h"
#include "artwork/MediaTypeBadges.h"
#include "platform/gfx/ImageContext.h"
#include "platform/imaging/TypeIdentifier.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace camera_roll_badge {

namespace camera_roll_g_badge {

bool isRawType(const std::string& type) { return imaging::type::isRaw(type); }

// The text after the last dot in upper case: "public.jpeg" gives "JPEG". A type without a dot is
// taken whole, and an empty one stays empty.
std::string lastComponent(const std::string& type) {
    const auto dot = type.rfind('.');
    std::string component = dot == std::string::npos ? type : type.substr(dot + 1);
    // std::toupper is undefined for negative values, hence the unsigned char parameter.
    std::transform(component.begin(), component.end(), component.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return component;
}

}  // namespace camera_roll_g_badge

std::optional<CameraRollGBadge> fromRaw(int raw) {
    // The range repeats the enum's first and last values and has to grow with it: 12 gives jpeg,
    // 13 gives nullopt.
    if (raw >= 0 && raw <= 12) return static_cast<CameraRollGBadge>(raw);
    return std::nullopt;
}

CameraRollGBadge forAsset(const photos::Asset& asset) {
    using photos::MediaSubtype;
    const auto subtypes = asset.mediaSubtypes();
    if (photos::contains(subtypes, MediaSubtype::photoLive)) return CameraRollGBadge::livePhoto;
    if (photos::contains(subtypes, MediaSubtype::photoHDR)) return CameraRollGBadge::hdr;
    if (photos::contains(subtypes, MediaSubtype::photoPanorama)) return CameraRollGBadge::panorama;
    if (photos::contains(subtypes, MediaSubtype::videoTimelapse)) return CameraRollGBadge::timelapse;
    if (photos::contains(subtypes, MediaSubtype::photoDepthEffect)) return CameraRollGBadge::depthEffect;
    // Tested after the subtypes, so a time-lapse video gets the timelapse badge and not this one.
    if (asset.mediaType() == photos::MediaType::video) return CameraRollGBadge::video;
    const auto component = camera_roll_g_badge::lastComponent(asset.uniformTypeIdentifier());
    if (component == "PNG") return CameraRollGBadge::png;
    if (component == "GIF") return CameraRollGBadge::gif;
    if (component == "TIFF") return CameraRollGBadge::tiff;
    if (component == "DNG" || component.find("RAW") != std::string::npos) return CameraRollGBadge::raw;
    const auto& resources = asset.resources();
    // A JPEG or HEIC with a RAW companion counts as raw, which is why this search runs before
    // those two tests.
    if (resources.size() >= 2 && std::any_of(resources.begin(), resources.end(), [](const auto& resource) {
            return camera_roll_g_badge::isRawType(resource.uniformTypeIdentifier());
        })) {
        return CameraRollGBadge::raw;
    }
    if (component == "HEIC") return CameraRollGBadge::heic;
    if (component == "JPEG") return CameraRollGBadge::jpeg;
    return CameraRollGBadge::none;
}

gfx::Bitmap picture(CameraRollGBadge badge, double scale) {
    if (badge == CameraRollGBadge::none) return {};
    const gfx::Rect frame{0, 0, 56, 28};
    return gfx::renderImage({56, 28}, scale, false, [&] {
        switch (badge) {
            case CameraRollGBadge::livePhoto: drawFormatBadgeLivePhoto(frame, 5); break;
            case CameraRollGBadge::hdr: drawFormatBadgeHDR(frame, 0.5, 5); break;
            case CameraRollGBadge::panorama: drawFormatBadgePanorama(frame, 5); break;
            case CameraRollGBadge::timelapse: drawFormatBadgeTimelapse(frame, 5); break;
            case CameraRollGBadge::depthEffect: drawFormatBadgeDepthEffect(frame, 5); break;
            case CameraRollGBadge::video: drawFormatBadgeVideo(frame, 5); break;
            case CameraRollGBadge::png: drawFormatBadgePNG(frame, 0.5, 5); break;
            case CameraRollGBadge::gif: drawFormatBadgeGIF(frame, 0.5, 5); break;
            case CameraRollGBadge::tiff: drawFormatBadgeTIFF(frame, 0.5, 5); break;
            case CameraRollGBadge::raw: drawFormatBadgeRAW(frame, 0.5, 5); break;
            case CameraRollGBadge::heic: drawFormatBadgeHEIC(frame, 0.5, 5); break;
            case CameraRollGBadge::jpeg: drawFormatBadgeJPEG(frame, 0.5, 5); break;
            // Already answered by the early return; listed so that the switch names the whole
            // enum.
            case CameraRollGBadge::none: break;
        }
    });
}

}  // namespace camera_roll_badge
