#pragma once
// Pictures of the library's assets: a still made to a size, and the bytes of the asset's still.
//
// Requests are answered on the calling thread before they return, so a handler runs exactly once
// per request, with one picture of full quality made to the exact size asked for (no quick first
// picture, no cache). Reading needs read access to the library (see Library); without it, or for an
// asset whose still is gone or cannot be decoded, the handler receives nothing.

#include "platform/foundation/Bytes.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/photos/Asset.h"

#include <functional>
#include <memory>
#include <optional>

namespace photos {

class Library;

enum class ContentMode : int {
    // The whole picture inside the target size.
    aspectFit = 0,
    // The target size covered by the picture; one side may reach beyond it.
    aspectFill = 1,
};

class ImageManager {
public:
    using ImageHandler = std::function<void(std::optional<gfx::Bitmap> image)>;
    using DataHandler = std::function<void(std::optional<foundation::Bytes> data)>;

    // A manager of the shared library.
    static std::shared_ptr<ImageManager> defaultManager();

    explicit ImageManager(std::shared_ptr<Library> library);

    // The asset's still, upright, scaled (keeping its proportions) to fit or to fill
    // `targetSize`, in pixels. Videos have no still here: the handler receives nothing.
    void requestImage(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                      const ImageHandler& handler) const;

    // The file bytes of the asset's still (its photo, or its proxy while that is all it has);
    // nothing for a video or when the file cannot be read.
    void requestImageData(const Asset& asset, const DataHandler& handler) const;

    // The pixel size a picture of `width` × `height` takes to fit or to fill `target`, at least
    // 1 × 1; nothing for an empty picture or target.
    static std::optional<gfx::Size> scaledSize(int width, int height, gfx::Size target, ContentMode contentMode);

private:
    std::optional<foundation::Bytes> stillData(const Asset& asset) const;

    std::shared_ptr<Library> library_;
};

}  // namespace photos
