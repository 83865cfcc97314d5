#include "common/CameraFileFormats.h"

#include "common/SettingsKey.h"
#include "platform/defaults/UserDefaults.h"

namespace camera_file_formats {

const SettingsKey& keyOf(FormatCamera camera) {
    switch (camera) {
        case FormatCamera::front: return settings_key::fileFormatFrontCamera;
        case FormatCamera::ultraWide: return settings_key::fileFormatUltraWideCamera;
        case FormatCamera::back: break;
    }
    return settings_key::fileFormatBackCamera;
}

}  // namespace camera_file_formats

std::optional<FileFormat> CameraFileFormats::kept(FormatCamera camera) const {
    const auto stored = settings_.integerValue<int>(camera_file_formats::keyOf(camera));
    if (!stored) return std::nullopt;
    return file_format::fromNumber(*stored);
}

void CameraFileFormats::keep(FileFormat format, FormatCamera camera) {
    settings_.set(foundation::Value(file_format::rawValue(format)),
                  camera_file_formats::keyOf(camera));
}
