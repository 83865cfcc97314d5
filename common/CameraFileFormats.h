#pragma once
// The file format kept in the settings for each camera: the one place that reads and writes the
// per-camera format keys. The ultra-wide camera (and the second telephoto's zoom) keeps a format
// of its own beside the back camera's, for the time the back camera's is RAW, which it cannot take.

#include "common/FileFormat.h"

#include <optional>

namespace defaults {
class UserDefaults;
}

// The cameras a format is kept for.
enum class FormatCamera : int { back = 0, front = 1, ultraWide = 2 };

class CameraFileFormats {
public:
    explicit CameraFileFormats(defaults::UserDefaults& settings) : settings_(settings) {}

    // The format kept for the camera; nothing while none is kept, or when the stored value is no
    // integer of the stored range. A stored number that names no format reads as JPG.
    std::optional<FileFormat> kept(FormatCamera camera) const;
    void keep(FileFormat format, FormatCamera camera);
    // What the RAW-preview switch does at once: the back and front cameras' kept RAW becomes RAW
    // with a preview when it turns on, and back when it turns off.
    void rawPreviewSwitched(bool withPreview);

private:
    defaults::UserDefaults& settings_;
};
