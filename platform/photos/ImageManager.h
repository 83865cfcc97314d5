#pragma once
// Pictures of the library's assets: a still made to a size, and the bytes of the asset's still.
//
// Requests are answered on the calling thread before they return, so a handler runs exactly once
// per request, with one picture of full quality made to the exact size asked for (no quick first
// picture, no cache). A picture no larger than the grid's comes from the small picture each photo
// keeps (see AssetThumbnail), never from the original. Reading needs read access to the library (see Library); without it, or for an
// asset whose still is gone or cannot be decoded, the handler receives nothing.

#include "platform/foundation/Bytes.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Geometry.h"
#include "platform/imaging/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/ImageRequestOptions.h"
#include "platform/photos/LivePhoto.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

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
    virtual ~ImageManager() = default;

    // The asset's still, upright, scaled (keeping its proportions) to fit or to fill
    // `targetSize`, in pixels. Videos have no still here: the handler receives nothing.
    void requestImage(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                      const ImageHandler& handler) const;

    // ---- Requests with options ----
    // Asynchronous requests are answered on a background queue, never the caller's: in the
    // opportunistic mode a degraded picture comes first, then the final one; the other modes
    // answer once. The degraded picture is the best one at hand, made without decoding the
    // picture whenever possible: the largest picture of the asset that a caching manager holds,
    // else the grid's kept picture, else the thumbnail stored in the file, else a JPEG's reduced
    // decode (about a quarter of the size); other formats, whose reduced decode reads the whole
    // picture, answer only with the final one. Synchronous requests are answered
    // once, on the calling thread, before this returns. Answers without a picture end the request.
    using ResultHandler = std::function<void(std::optional<gfx::Bitmap> image, const ImageRequestInfo& info)>;
    ImageRequestID requestImage(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                                const ImageRequestOptions& options, ResultHandler handler);
    // No picture of the request comes after this; its handler is told once that it was cancelled,
    // unless its final answer had already come.
    void cancelImageRequest(ImageRequestID requestID);

    // The file bytes of the asset's still (its photo, or its proxy while that is all it has);
    // nothing for a video or when the file cannot be read.
    void requestImageData(const Asset& asset, const DataHandler& handler) const;
    // Where the library keeps those bytes, to read them in place and only in part (a picture's
    // metadata without its pixels); nothing where requestImageData() would give nothing for want
    // of access or of the file. The file is never rewritten: a new version replaces it.
    std::optional<foundation::URL> imageDataFileURL(const Asset& asset) const;
    // The bytes all the asset's files hold on disk now (its RAW beside its processed picture, a
    // Live Photo's movie beside its still); a file that cannot be read counts as recorded.
    std::int64_t filesSize(const Asset& asset) const;

    // A Live Photo: the still made as requestImage() makes it and the paired movie, answered once
    // (nothing for an asset without both) off the caller's thread, or on it when synchronous.
    using LivePhotoHandler = std::function<void(std::optional<LivePhoto> livePhoto, const ImageRequestInfo& info)>;
    ImageRequestID requestLivePhoto(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                                    const ImageRequestOptions& options, LivePhotoHandler handler);
    // A video's movie (a Live Photo's paired movie for a photo), to be read in place; nothing for
    // an asset without one. Answered off the caller's thread.
    using VideoHandler = std::function<void(std::optional<foundation::URL> movieURL)>;
    void requestVideo(const Asset& asset, VideoHandler handler) const;

    // The pixel size a picture of `width` × `height` takes to fit or to fill `target`, at least
    // 1 × 1; nothing for an empty picture or target.
    static std::optional<gfx::Size> scaledSize(int width, int height, gfx::Size target, ContentMode contentMode);

    // The asset's kept grid picture, upright, at most `maxPixelSize` a side; when the asset has
    // none yet, made from the original and kept if `makeIfMissing`. Nothing for a video or a
    // photo too small to keep one.
    static std::shared_ptr<imaging::Image> keptPicture(const std::shared_ptr<Library>& library, const Asset& asset,
                                                       int maxPixelSize, bool makeIfMissing);

protected:
    // Pictures made ahead of requests, by asset, size and content mode (the caching manager's).
    struct Cache {
        using Key = std::tuple<std::string, int, int, int>;
        std::mutex mutex;
        std::set<Key> wanted;
        std::map<Key, gfx::Bitmap> images;
    };
    static Cache::Key cacheKey(const Asset& asset, gfx::Size targetSize, ContentMode contentMode);
    // Whether a picture of that size would come from the asset's kept picture, which it does not
    // have yet and the library can keep (see KeptPictureMaker).
    static bool waitsForKeptPicture(const std::shared_ptr<Library>& library, const Asset& asset, gfx::Size targetSize,
                                    ContentMode contentMode);
    // The final picture as requestImage makes it, or nothing.
    static std::optional<gfx::Bitmap> makeImage(const std::shared_ptr<Library>& library, const Asset& asset,
                                                gfx::Size targetSize, ContentMode contentMode);
    std::shared_ptr<Cache> cache_;  // null for a plain manager
    std::shared_ptr<Library> library_;

private:
    struct Requests {
        std::mutex mutex;
        ImageRequestID next = 1;
        std::set<ImageRequestID> open;
        std::set<ImageRequestID> cancelled;
        // Requests not yet started, the newest last; each task of the global queue takes the
        // newest.
        std::vector<std::function<void()>> waiting;
    };
    // Queues a request's work; the newest is taken first.
    static void queueTurn(const std::shared_ptr<Requests>& requests, std::function<void()> work);
    // An asynchronous request's answers, on a queue of the global pool.
    static void answer(const std::shared_ptr<Requests>& requests, const std::shared_ptr<Library>& library,
                       const Asset& asset, gfx::Size targetSize, ContentMode contentMode, bool degradedFirst,
                       bool fastFormat, std::optional<gfx::Bitmap> cached, ResultHandler handler,
                       const ImageRequestInfo& info, bool keptPictureAsked);
    static std::optional<foundation::Bytes> stillData(const std::shared_ptr<Library>& library, const Asset& asset);
    // The resource stillData() reads: the finished photo, else a proxy; nothing without either.
    static const AssetResource* stillResource(const Asset& asset);
    static std::optional<gfx::Bitmap> makeDegradedImage(const std::shared_ptr<Library>& library, const Asset& asset,
                                                        gfx::Size targetSize);
    // The largest picture of the asset that any live caching manager holds, at whatever size.
    static std::optional<gfx::Bitmap> heldImage(const Asset& asset);
    std::shared_ptr<Requests> requests_ = std::make_shared<Requests>();
};

// An image manager that makes pictures ahead, for assets about to be shown, on its own queue;
// a request for a picture it holds is answered from it at once, in one final answer.
class CachingImageManager : public ImageManager {
public:
    explicit CachingImageManager(std::shared_ptr<Library> library);
    static std::shared_ptr<CachingImageManager> make();

    void startCachingImages(const std::vector<Asset>& assets, gfx::Size targetSize, ContentMode contentMode,
                            const std::optional<ImageRequestOptions>& options = std::nullopt);
    void stopCachingImages(const std::vector<Asset>& assets, gfx::Size targetSize, ContentMode contentMode,
                           const std::optional<ImageRequestOptions>& options = std::nullopt);
    void stopCachingImagesForAllAssets();
    // How many pictures it holds now (tests and the benchmarks).
    std::size_t cachedImageCount() const;

private:
    // The picture made and held while it is still wanted.
    static void cacheImage(Cache& cache, const std::shared_ptr<Library>& library, const Asset& asset,
                           const Cache::Key& key, gfx::Size targetSize, ContentMode contentMode);
    std::shared_ptr<dispatch::Queue> queue_;
};

}  // namespace photos
