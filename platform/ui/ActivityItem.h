#pragma once
// One thing a share sheet offers: bytes (an image's data) or a file, by its path.

#include "platform/foundation/Bytes.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ui {

struct ActivityItem {
    std::optional<foundation::Bytes> data;
    std::optional<std::filesystem::path> file;

    static ActivityItem withData(foundation::Bytes bytes) { return {std::move(bytes), std::nullopt}; }
    static ActivityItem withFile(std::filesystem::path path) { return {std::nullopt, std::move(path)}; }

    // The name the item is shown and saved under: a file's own name; for bytes, "Shared Item"
    // with the extension their first bytes tell (".jpg", ".heic", ".png", ".dng", ".tiff", else
    // none).
    std::string displayName() const;
};

}  // namespace ui
