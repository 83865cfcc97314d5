/*
 * Turns a camera into its settings key and passes the format through that key as a raw number, so
 * reads and writes of one camera meet at the same entry.
 */
#include "common/CameraFileFormats.h"

#include "common/SettingsKey.h"
#include "platform/defaults/UserDefaults.h"

namespace camera_file_formats {

const SettingsKey<int>& keyOf(FormatCamera camera) {
    switch (camera) {
        case FormatCamera::front: return settings_key::fileFormatFrontCamera;
        case FormatCamera::ultraWide: return settings_key::fileFormatUltraWideCamera;
        case FormatCamera::back: break;
    }
    // The back camera shares this return with any value outside the enumerators, so a key always
    // comes back.
    return settings_key::fileFormatBackCamera;
}

}  // namespace camera_file_formats

std::optional<FileFormat> CameraFileFormats::kept(FormatCamera camera) const {
    const auto stored = camera_file_formats::keyOf(camera).stored(settings_);
    if (!stored) return std::nullopt;
    return file_format::fromNumber(*stored);
}

void CameraFileFormats::keep(FileFormat format, FormatCamera camera) {
    camera_file_formats::keyOf(camera).write(settings_, file_format::rawValue(format));
}

// A camera with nothing kept stays that way, and formats other than the RAW pair are left alone:
// switching on turns raw into rawPlus, but jpg stays jpg.
void CameraFileFormats::rawPreviewSwitched(bool withPreview) {
    for (const FormatCamera camera : {FormatCamera::back, FormatCamera::front}) {
        const auto format = kept(camera);
        if (!format) continue;
        if (withPreview && *format == FileFormat::raw) keep(FileFormat::rawPlus, camera);
        if (!withPreview && *format == FileFormat::rawPlus) keep(FileFormat::raw, camera);
    }
}
