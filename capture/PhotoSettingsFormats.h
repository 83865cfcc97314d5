#pragma once
// The pieces the photo-settings builders share: the processed format of each file-format number,
// the RAW pixel formats chosen from what the photo output offers, and the preview and RAW
// thumbnail formats every settings object gets.

#include "common/FileFormat.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace capture {
class Device;
class PhotoOutput;
class PhotoSettings;
}  // namespace capture

namespace photo_settings_formats {

// The console line naming the builder's branch for the file format ("JPEG FILE SETTING" for JPG).
const char* builderTraceLine(FileFormat fileFormatNumber);

// {Codec: codec}, with {CompressionProperties: {Quality: quality}} when a quality is given.
foundation::ValueDictionary codecFormat(const std::string& codec, std::optional<double> quality = std::nullopt);
// {PixelFormatType: BGRA}: the uncompressed photo of TIFF and PNG.
foundation::ValueDictionary uncompressedFormat();
// The processed format of the processed file formats: JPEG (JPG and any other format), JPEG at
// quality 1 (JPG HI), uncompressed BGRA (TIFF, PNG), HEVC (HEIF), HEVC at quality 1 (HEIF HI).
foundation::ValueDictionary processedFormat(FileFormat fileFormatNumber);

// Whether the output encodes HEVC (HEIF photos).
bool offersHEVC(const capture::PhotoOutput& output);
// The file format a camera takes when none is kept for it: HEIF where the output encodes HEVC,
// else JPG.
FileFormat heifOrJPG(const capture::PhotoOutput& output);

// HEVC when the output offers it, else JPEG: the processed companion of RAW+.
std::string companionCodec(const capture::PhotoOutput& output);
// The processed companion of ProRAW+: HEVC as HEIC where the output offers HEVC, else JPEG as
// JPEG (an output without HEVC refuses an HEVC companion).
struct Companion {
    foundation::ValueDictionary format;
    std::string fileType;
};
Companion proRawCompanion(const capture::PhotoOutput& output);

// The first Bayer RAW format the output offers (on systems before the processed RAW formats: the
// first format of its first RAW file type); nothing when it offers none.
std::optional<std::uint32_t> bayerRawPixelFormat(const capture::PhotoOutput& output);
// The first processed (ProRAW) RAW format the output offers; nothing before the system has them
// or when the output offers none.
std::optional<std::uint32_t> proRawPixelFormat(const capture::PhotoOutput& output);

// The preview delivered with the photo: the settings' first preview pixel format at the
// thumbnail size (square, in pixels). Nothing is set when the settings offer no pixel format.
void applyPreviewFormat(capture::PhotoSettings& settings, gfx::Size thumbnailSize);
// The thumbnail embedded in the DNG: the settings' first RAW thumbnail codec at the full size of
// the device's high-resolution still. Nothing is set without a codec or a device.
void applyRawThumbnailFormat(capture::PhotoSettings& settings, const std::shared_ptr<capture::Device>& device);

}  // namespace photo_settings_formats
