/*
 * Turns an asset's stored files into bitmaps of a requested size, and keeps some of them ahead of
 * need. A picture is taken from the nearest source that will do: a cached bitmap, the small kept
 * picture on disk, the original still, or a video's first frame. Asynchronous requests wait in a
 * shared list, newest first, and go through `answer`, which may send a degraded picture before the
 * final one and looks for cancellation between its slow steps. The caching manager fills its cache
 * on a serial queue. Mutexes guard the request lists and the caches, and are released before
 * pictures are made or handlers called.
 */
#include "platform/photos/ImageManager.h"

#include "platform/foundation/NumericConversion.h"
#include "platform/gfx/ImageContext.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/MovieFrameReader.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/KeptPictureMaker.h"
#include "platform/photos/Library.h"

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <utility>

namespace photos {

namespace image_manager {

std::shared_ptr<imaging::Image> videoPoster(const std::shared_ptr<Library>& library, const Asset& asset);

// The caches of the caching managers alive, which every manager's quick answers may draw on.
struct HeldCaches {
    // Guards the list alone; the pictures inside a cache are guarded by that cache's own mutex.
    std::mutex mutex;
    // Weak, so that being listed keeps no cache alive. The type is erased here and `heldImage`
    // casts it back to `Cache`, so nothing else may be put in the list.
    std::vector<std::weak_ptr<void>> caches;
};

HeldCaches& heldCaches() {
    // One list for the whole process, built on first use; the language makes that first use safe
    // from several threads.
    static HeldCaches held;
    return held;
}

// An upright picture drawn at the size that fits or fills the target: reduced by whole-area
// averaging as far as the size allows, then drawn to the exact size.
std::optional<gfx::Bitmap> bitmapAt(const imaging::Image& upright, gfx::Size targetSize, ContentMode contentMode) {
    const auto size = ImageManager::scaledSize(upright.width(), upright.height(), targetSize, contentMode);
    if (!size) return std::nullopt;
    // The reduction is bound by the longer side, so both sides come out close to the wanted size
    // before the exact drawing.
    const int longer = static_cast<int>(std::max(size->width, size->height));
    const auto reduced = imaging::Image::make(imaging::scaledToFit(upright.sharedPixelBuffer(), longer));
    // When the reduction yields no image, the unreduced picture is converted and the drawing below
    // does all the scaling.
    auto bitmap = imaging::bitmapFromImage(reduced ? *reduced : upright);
    if (!bitmap) return std::nullopt;
    // Rounding in the reduction can leave a side off by a pixel, and a picture smaller than the
    // target is not yet enlarged; both are settled by drawing once more. A bitmap that already
    // fits is returned as it is.
    if (bitmap->pixelWidth() != static_cast<int>(size->width) ||
        bitmap->pixelHeight() != static_cast<int>(size->height)) {
        // Moved out first, because `bitmap` is about to receive the drawn result while the old
        // picture is still the one being drawn.
        const gfx::Bitmap picture = std::move(*bitmap);
        bitmap = gfx::renderImage(*size, 1.0, false, [&] {
            if (const auto context = gfx::currentContext()) {
                context->drawImage(picture, gfx::Rect{{0, 0}, *size});
            }
        });
    }
    return bitmap;
}

}  // namespace image_manager

// Each call makes a new manager over the shared library.
std::shared_ptr<ImageManager> ImageManager::defaultManager() {
    return std::make_shared<ImageManager>(Library::shared());
}

ImageManager::ImageManager(std::shared_ptr<Library> library) : library_(std::move(library)) {}

// Keeps the picture's proportions and crops nothing, so a filling size may exceed the target. For
// 4000 by 3000 in a target of 200 by 200 the scales are 0.05 and 0.067: fitting gives 200 by 150,
// filling 267 by 200.
std::optional<gfx::Size> ImageManager::scaledSize(int width, int height, gfx::Size target, ContentMode contentMode) {
    // Written as `!(x >= 1)` so that a NaN, which fails every comparison, is refused along with
    // sizes below one.
    if (width <= 0 || height <= 0 || !(target.width >= 1) || !(target.height >= 1) || !std::isfinite(target.width) ||
        !std::isfinite(target.height)) {
        return std::nullopt;
    }
    const double sx = target.width / width;
    const double sy = target.height / height;
    const double scale = contentMode == ContentMode::aspectFill ? std::max(sx, sy) : std::min(sx, sy);
    // A very long picture would round to nothing on its short side: 10000 by 10 fitted into 100 by
    // 100 gives 100 by 0.1, which is raised to 1.
    return gfx::Size{std::max(1.0, std::round(width * scale)), std::max(1.0, std::round(height * scale))};
}

// The pointer leads into the asset's own resources, so it must not outlive the asset. It is null
// when the asset has no still.
const AssetResource* ImageManager::stillResource(const Asset& asset) {
    // The finished photo wins over a proxy that came before it.
    const AssetResource* chosen = nullptr;
    for (const auto& resource : asset.resources()) {
        if (resource.type() == ResourceType::photo) return &resource;
        // Remembers the first still of another kind and goes on looking, since a photo may come
        // later in the list.
        if (!chosen && resource_type::isStill(resource.type())) chosen = &resource;
    }
    return chosen;
}

// Empty when there is no library, no still resource, or no readable data; `makeImage` takes that
// as its cue to try a video's poster.
std::optional<foundation::Bytes> ImageManager::stillData(const std::shared_ptr<Library>& library, const Asset& asset) {
    if (!library) return std::nullopt;
    const AssetResource* chosen = stillResource(asset);
    if (!chosen) return std::nullopt;
    return library->resourceData(*chosen).optional();
}

namespace image_manager {

// A video's poster: its first frame, upright.
std::shared_ptr<imaging::Image> videoPoster(const std::shared_ptr<Library>& library, const Asset& asset) {
    if (!library || asset.mediaType() != MediaType::video) return nullptr;
    for (const auto& resource : asset.resources()) {
        if (resource.type() != ResourceType::video) continue;
        const auto url = library->resourceFileURL(resource);
        // The first video resource decides; a later one is not tried when its file cannot be
        // reached.
        if (!url) return nullptr;
        const auto still = media::MovieFrameReader::still(*url, 0);
        return still ? imaging::Image::make(still->picture) : nullptr;
    }
    return nullptr;
}

}  // namespace image_manager

// Reads the kept picture, reduced to `maxPixelSize`. When none can be read, `makeIfMissing`
// decides between making it from the original, which costs a decode, and answering null so that
// the caller can turn to another source.
std::shared_ptr<imaging::Image> ImageManager::keptPicture(const std::shared_ptr<Library>& library, const Asset& asset,
                                                          int maxPixelSize, bool makeIfMissing) {
    // An empty `keptSize` means that a picture of these dimensions has no kept one.
    if (asset.mediaType() != MediaType::image || !AssetThumbnail::keptSize(asset.pixelWidth(), asset.pixelHeight())) {
        return nullptr;
    }
    if (!library || asset.resources().empty()) return nullptr;
    // Only what the application may read of the library, as for the original.
    if (!library->resourceFileURL(asset.resources().front())) return nullptr;
    const auto file = AssetThumbnail::fileFor(library->folder(), asset.localIdentifier());
    if (auto kept = AssetThumbnail::read(file, maxPixelSize)) return kept;
    if (!makeIfMissing) return nullptr;
    // Saved without one (an older library): made now from the original, at the smallest size its
    // codec can decode, and kept for every later need.
    auto data = stillData(library, asset);
    if (!data) return nullptr;
    const auto source = imaging::ImageSource::create(std::move(*data)).valueOr(nullptr);
    const auto made = source ? AssetThumbnail::make(*source) : std::nullopt;
    if (!made) return nullptr;
    // The outcome of keeping is not looked at: the bytes just made serve this call even when they
    // could not be stored.
    if (!library->isReadOnly()) AssetThumbnail::keep(file, *made);
    // Decoded from the bytes in memory rather than from the file, so a read-only library gets its
    // picture too.
    const auto picture = imaging::ImageSource::create(*made).valueOr(nullptr);
    return picture ? picture->thumbnail(0, std::max(1, maxPixelSize)).valueOr(nullptr) : nullptr;
}

// Tries the kept picture first, then the original still, then a video's poster. An empty result
// means that none could be decoded or that the target size is unusable.
std::optional<gfx::Bitmap> ImageManager::makeImage(const std::shared_ptr<Library>& library, const Asset& asset,
                                                   gfx::Size targetSize, ContentMode contentMode) {
    // A picture no larger than the kept one (a grid's cell) comes from it, never the original.
    const auto kept = AssetThumbnail::keptSize(asset.pixelWidth(), asset.pixelHeight());
    const auto shown = kept ? scaledSize(asset.pixelWidth(), asset.pixelHeight(), targetSize, contentMode) : std::nullopt;
    // Both sides must fit, so that the kept picture is never enlarged. Were it 400 by 300, a cell
    // showing 200 by 150 would come from it, and a view showing 800 by 600 from the original.
    if (kept && shown && shown->width <= kept->width && shown->height <= kept->height) {
        const int needed = static_cast<int>(std::max(shown->width, shown->height));
        // No kept picture to be had is not a failure: control falls through to the original below.
        if (const auto picture = keptPicture(library, asset, needed, true)) return image_manager::bitmapAt(*picture, targetSize, contentMode);
    }
    auto data = stillData(library, asset);
    if (!data) {
        // Only a video gets a poster, so a photo whose data cannot be read ends here with nothing.
        const auto poster = image_manager::videoPoster(library, asset);
        if (!poster) return std::nullopt;
        const auto size = scaledSize(poster->width(), poster->height(), targetSize, contentMode);
        if (!size) return std::nullopt;
        auto bitmap = imaging::bitmapFromImage(*poster);
        if (!bitmap) return std::nullopt;
        const gfx::Bitmap picture = std::move(*bitmap);
        return gfx::renderImage(*size, 1.0, false, [&] {
            if (const auto context = gfx::currentContext()) context->drawImage(picture, gfx::Rect{{0, 0}, *size});
        });
    }
    const auto source = imaging::ImageSource::create(std::move(*data)).valueOr(nullptr);
    if (!source || source->count() == 0) return std::nullopt;
    // The upright picture at the size it is needed (its stored size and orientation tell which),
    // which lets a codec use a quicker path (an embedded thumbnail or preview, a reduced decode),
    // reduced by whole-area averaging as far as the size allows, then drawn to the exact size.
    int needed = 1 << 30;
    // Without properties, or with a size that cannot be used, `needed` stays far above any
    // ordinary side; the picture is then not reduced here, and `bitmapAt` does the scaling.
    if (const auto properties = source->properties(0)) {
        const auto width = properties->find(imaging::property::pixelWidth);
        const auto height = properties->find(imaging::property::pixelHeight);
        const auto orientation = properties->find(imaging::property::orientation);
        // A size no int holds is a damaged file's: treated as unknown.
        const auto side = [](const foundation::Value* value) {
            const auto raw = value ? value->intValue() : std::nullopt;
            return raw ? foundation::exactCast<int>(*raw).value_or(0) : 0;
        };
        int w = side(width);
        int h = side(height);
        const auto turn = orientation && orientation->intValue()
                              ? imaging::orientationFromRaw(static_cast<std::uint32_t>(*orientation->intValue()))
                              : std::nullopt;
        // The stored sides are swapped to match the upright picture. Stored as 4000 by 3000 and
        // turned, it is 3000 by 4000 and fits 300 by 600 as 300 by 400, so 400 is needed.
        // Unswapped, it would come out as 300 by 225, and a decode at 300 would be too small.
        if (turn && imaging::swapsSides(*turn)) std::swap(w, h);
        // An unknown side counts as 0, which `scaledSize` refuses, so `needed` keeps its large
        // value.
        if (const auto fitted = scaledSize(w, h, targetSize, contentMode)) {
            needed = static_cast<int>(std::max(fitted->width, fitted->height));
        }
    }
    const auto upright = source->thumbnail(0, needed).valueOr(nullptr);
    if (!upright) return std::nullopt;
    return image_manager::bitmapAt(*upright, targetSize, contentMode);
}

// Goes from the cheapest source to the dearest: a bitmap held in memory, the kept picture on disk,
// the thumbnail inside the file, then a small JPEG decode. The result may have any size, since it
// is not drawn to the target; empty means that nothing quick is at hand.
std::optional<gfx::Bitmap> ImageManager::makeDegradedImage(const std::shared_ptr<Library>& library,
                                                           const Asset& asset, gfx::Size targetSize) {
    if (auto held = heldImage(asset)) return held;
    // The grid's kept picture is the best quick one: larger than any the file stores. Not made
    // here: that would decode the original once more before the final picture's decode.
    if (const auto kept = keptPicture(library, asset, 1 << 30, false)) {
        if (auto bitmap = imaging::bitmapFromImage(*kept)) return bitmap;
    }
    auto data = stillData(library, asset);
    if (!data) return std::nullopt;
    const auto source = imaging::ImageSource::create(std::move(*data)).valueOr(nullptr);
    if (!source || source->count() == 0) return std::nullopt;
    if (const auto stored = source->storedThumbnail(0)) {
        if (auto bitmap = imaging::bitmapFromImage(*stored)) return bitmap;
    }
    // A reduced decode is quick only where the codec reads a reduced picture (a JPEG's scaled
    // decode); elsewhere it decodes the whole picture, which the final answer does again.
    if (source->type() != imaging::type::jpeg) return std::nullopt;
    // A quarter of the target's longer side, but at least 16: a target of 800 by 600 asks for 200,
    // while one of 40 by 40 would ask for 10 and gets 16.
    const int side = std::max(16, static_cast<int>(std::max(targetSize.width, targetSize.height) / 4));
    const auto quick = source->thumbnail(0, side).valueOr(nullptr);
    if (!quick) return std::nullopt;
    return imaging::bitmapFromImage(*quick);
}

// Finds the largest bitmap of this asset in any living cache, whatever size or content mode it was
// made for.
std::optional<gfx::Bitmap> ImageManager::heldImage(const Asset& asset) {
    std::vector<std::shared_ptr<Cache>> caches;
    {
        auto& held = image_manager::heldCaches();
        std::lock_guard lock(held.mutex);
        // Caches whose managers are gone are dropped here, as their weak pointers are met, so no
        // destructor has to take them off the list.
        std::erase_if(held.caches, [](const auto& cache) { return cache.expired(); });
        for (const auto& cache : held.caches) {
            // The cast holds because the caching manager's constructor lists `Cache` objects. The
            // shared pointers keep the caches alive after the list's mutex is released, so no two
            // of these mutexes are held together.
            if (auto live = cache.lock()) caches.push_back(std::static_pointer_cast<Cache>(live));
        }
    }
    std::optional<gfx::Bitmap> best;
    for (const auto& cache : caches) {
        std::lock_guard lock(cache->mutex);
        for (const auto& [key, image] : cache->images) {
            if (std::get<0>(key) != asset.localIdentifier()) continue;
            if (!best || image.pixelWidth() * image.pixelHeight() > best->pixelWidth() * best->pixelHeight()) best = image;
        }
    }
    return best;
}

// Works on the calling thread and hands over one picture before it returns. It has no number, so
// it cannot be cancelled, and it does not look in the cache.
void ImageManager::requestImage(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                                const ImageHandler& handler) const {
    auto image = makeImage(library_, asset, targetSize, contentMode);
    if (handler) handler(std::move(image));
}

// Sizes are rounded to whole pixels, so 199.6 and 200.2 share an entry. Looking up, starting and
// stopping must all build their keys here, or they would miss each other's entries.
ImageManager::Cache::Key ImageManager::cacheKey(const Asset& asset, gfx::Size targetSize, ContentMode contentMode) {
    return {asset.localIdentifier(), static_cast<int>(std::lround(targetSize.width)),
            static_cast<int>(std::lround(targetSize.height)), static_cast<int>(contentMode)};
}

// A synchronous request calls the handler once, before returning. An asynchronous one is queued
// and may call it twice, with a degraded picture and then the final one.
ImageRequestID ImageManager::requestImage(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                                          const ImageRequestOptions& options, ResultHandler handler) {
    ImageRequestID id = 0;
    {
        std::lock_guard lock(requests_->mutex);
        id = requests_->next++;
        // Marked open before any work is queued, so that a cancellation is accepted from the
        // moment the caller has the number.
        requests_->open.insert(id);
    }
    // The cached picture, when the caching manager made one for this size.
    std::optional<gfx::Bitmap> cached;
    if (cache_) {
        std::lock_guard lock(cache_->mutex);
        const auto found = cache_->images.find(cacheKey(asset, targetSize, contentMode));
        // Copied out under the lock, since the entry may be erased by a stop as soon as the lock
        // is released.
        if (found != cache_->images.end()) cached = found->second;
    }
    ImageRequestInfo info;
    info.requestID = id;
    // The quick format's one picture is the one an opportunistic request shows first (the full
    // picture only when nothing quicker is at hand).
    const bool fastFormat = options.deliveryMode == ImageRequestDeliveryMode::fastFormat;
    const auto make = [fastFormat, asset, targetSize, contentMode](const std::shared_ptr<Library>& from) {
        auto image = fastFormat ? makeDegradedImage(from, asset, targetSize) : std::nullopt;
        // When nothing quick is found, the fast format falls back to the full picture rather than
        // answering with nothing.
        return image ? image : makeImage(from, asset, targetSize, contentMode);
    };
    if (options.isSynchronous) {
        auto image = cached ? std::move(cached) : make(library_);
        {
            std::lock_guard lock(requests_->mutex);
            requests_->open.erase(id);
        }
        if (handler) handler(std::move(image), info);
        return id;
    }
    // Worked out before `cached` is moved into the block below. A cached picture is already final,
    // so no degraded one goes before it.
    const bool degradedFirst = !cached && options.deliveryMode == ImageRequestDeliveryMode::opportunistic;
    queueTurn(requests_, [requests = requests_, library = library_, asset, targetSize, contentMode, degradedFirst,
                          fastFormat, cached = std::move(cached), handler = std::move(handler), info]() mutable {
        answer(requests, library, asset, targetSize, contentMode, degradedFirst, fastFormat, std::move(cached),
               std::move(handler), info, false);
    });
    return id;
}

// Each call adds one piece of work and one block to run it, but a block takes whatever is newest,
// not the work it came with. With 1, 2 and 3 waiting before any block starts, they are taken as 3,
// 2, 1.
void ImageManager::queueTurn(const std::shared_ptr<Requests>& requests, std::function<void()> work) {
    // The newest request is answered first: a grid asks for its cells from the top down, and opens
    // on the bottom rows, which are the last asked for.
    {
        std::lock_guard lock(requests->mutex);
        requests->waiting.push_back(std::move(work));
    }
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async([requests] {
        std::function<void()> next;
        {
            std::lock_guard lock(requests->mutex);
            if (requests->waiting.empty()) return;
            next = std::move(requests->waiting.back());
            requests->waiting.pop_back();
        }
        // Run with the mutex released: `answer` takes the same mutex, and its work may queue
        // another turn.
        next();
    });
}

// True when a kept picture would be large enough for the size shown, could be stored, and is not
// on disk yet. The size test matches the one in `makeImage`, so a wait is asked for only where the
// kept picture would then be used.
bool ImageManager::waitsForKeptPicture(const std::shared_ptr<Library>& library, const Asset& asset,
                                       gfx::Size targetSize, ContentMode contentMode) {
    const auto kept = AssetThumbnail::keptSize(asset.pixelWidth(), asset.pixelHeight());
    const auto shown = kept ? scaledSize(asset.pixelWidth(), asset.pixelHeight(), targetSize, contentMode) : std::nullopt;
    if (!kept || !shown || shown->width > kept->width || shown->height > kept->height) return false;
    // A read-only library can store nothing, so waiting for the file would gain nothing.
    if (asset.mediaType() != MediaType::image || !library || library->isReadOnly() || asset.resources().empty() ||
        !library->resourceFileURL(asset.resources().front())) {
        return false;
    }
    const auto file = AssetThumbnail::fileFor(library->folder(), asset.localIdentifier());
    std::error_code ignored;
    // An error while looking counts as a missing file, since `exists` then answers false.
    return !file.empty() && !std::filesystem::exists(file, ignored);
}

// Carries one asynchronous request to its end, or hands it to the kept pictures' makers and
// returns; their completion queues a second pass with `keptPictureAsked` set. The request stays
// open between the two passes, so it can still be cancelled.
void ImageManager::answer(const std::shared_ptr<Requests>& requests, const std::shared_ptr<Library>& library,
                          const Asset& asset, gfx::Size targetSize, ContentMode contentMode, bool degradedFirst,
                          bool fastFormat, std::optional<gfx::Bitmap> cached, ResultHandler handler,
                          const ImageRequestInfo& info, bool keptPictureAsked) {
    // Answers once that the request was cancelled; true when it was.
    const auto cancelled = [&] {
        bool was = false;
        {
            std::lock_guard lock(requests->mutex);
            // Taking the mark away tells whether it was there, in one step under the lock, so one
            // cancellation is reported once. The handler is called after the lock is released.
            was = requests->cancelled.erase(info.requestID) > 0;
            if (was) requests->open.erase(info.requestID);
        }
        if (was && handler) {
            ImageRequestInfo told = info;
            told.isCancelled = true;
            handler(std::nullopt, told);
        }
        return was;
    };
    // The second pass skips this, as the first has already had its chance to show a quick picture.
    if (degradedFirst && !keptPictureAsked) {
        if (cancelled()) return;
        if (auto quick = makeDegradedImage(library, asset, targetSize)) {
            ImageRequestInfo told = info;
            told.isDegraded = true;
            if (handler) handler(std::move(quick), told);
        }
    }
    // Looked at again because the quick picture may have taken a while, and before the costlier
    // work starts.
    if (cancelled()) return;
    // A grid's picture of a photo saved without its kept one (an older library): made by the
    // kept pictures' makers, behind the interface, then answered as any other. Asked once: a
    // library that cannot keep it (a full disk) has it made from the original here.
    if (!cached && !keptPictureAsked && waitsForKeptPicture(library, asset, targetSize, contentMode)) {
        KeptPictureMaker::shared().make(
            library, asset, KeptPictureMaker::Priority::shown,
            [requests, library, asset, targetSize, contentMode, fastFormat, handler, info]() mutable {
                // Goes back through the waiting list instead of answering on the maker's thread,
                // so that it takes its turn among the newest requests.
                queueTurn(requests, [requests, library, asset, targetSize, contentMode, fastFormat,
                                     handler = std::move(handler), info]() mutable {
                    // The last argument stops a loop: if the picture could not be kept, its file
                    // is still missing and the request would otherwise wait again.
                    answer(requests, library, asset, targetSize, contentMode, false, fastFormat, std::nullopt,
                           std::move(handler), info, true);
                });
            });
        return;
    }
    auto image = cached ? std::move(cached) : std::nullopt;
    if (!image && fastFormat) image = makeDegradedImage(library, asset, targetSize);
    if (!image) image = makeImage(library, asset, targetSize, contentMode);
    // The last look: a request cancelled during the decode is told so and its picture is dropped.
    if (cancelled()) return;
    {
        std::lock_guard lock(requests->mutex);
        // Closed before the handler runs, so a cancellation made from inside the handler finds the
        // request no longer open and leaves no mark.
        requests->open.erase(info.requestID);
    }
    if (handler) handler(std::move(image), info);
}

// Leaves a mark and returns; the work notices it at its next look, and the handler is told from
// there. Numbers that are not open are ignored, so answered requests leave no marks behind.
void ImageManager::cancelImageRequest(ImageRequestID requestID) {
    std::lock_guard lock(requests_->mutex);
    if (requests_->open.contains(requestID)) requests_->cancelled.insert(requestID);
}

void ImageManager::requestImageData(const Asset& asset, const DataHandler& handler) const {
    auto data = stillData(library_, asset);
    if (handler) handler(std::move(data));
}

// Chooses the resource as `stillData` does, so the URL and the data of `requestImageData` belong
// to the same still.
std::optional<foundation::URL> ImageManager::imageDataFileURL(const Asset& asset) const {
    const AssetResource* chosen = library_ ? stillResource(asset) : nullptr;
    if (!chosen) return std::nullopt;
    return library_->resourceFileURL(*chosen).optional();
}

// Adds up all the asset's resources, not just the still one shown.
std::int64_t ImageManager::filesSize(const Asset& asset) const {
    std::int64_t total = 0;
    for (const auto& resource : asset.resources()) {
        const auto url = library_ ? library_->resourceFileURL(resource).optional() : std::nullopt;
        std::error_code error;
        const auto size = url ? std::filesystem::file_size(url->path(), error) : 0;
        // The size on disk counts when it can be read, otherwise the recorded one: a file of
        // 3000000 bytes and an unreachable one recorded as 500 give 3000500.
        total += url && !error ? static_cast<std::int64_t>(size) : resource.fileSize();
    }
    return total;
}

// ---- Caching ----------------------------------------------------------------------------------

CachingImageManager::CachingImageManager(std::shared_ptr<Library> library)
    : ImageManager(std::move(library)),
      queue_(dispatch::Queue::serial("photos.caching", dispatch::QualityOfService::utility)) {
    // Pictures made ahead of their showing come after those asked for while shown.
    queue_->async([] { KeptPictureMaker::lowerCurrentThreadPriority(); });
    cache_ = std::make_shared<Cache>();
    auto& held = image_manager::heldCaches();
    std::lock_guard lock(held.mutex);
    // Listed so that other managers' quick answers can draw on this cache; the list holds it
    // weakly, and it goes when its last owner does.
    held.caches.push_back(cache_);
}

std::shared_ptr<CachingImageManager> CachingImageManager::make() {
    return std::make_shared<CachingImageManager>(Library::shared());
}

void CachingImageManager::startCachingImages(const std::vector<Asset>& assets, gfx::Size targetSize,
                                             ContentMode contentMode, const std::optional<ImageRequestOptions>&) {
    {
        std::lock_guard lock(cache_->mutex);
        // Marked as wanted before the work is queued, so that a stop called right after this one
        // takes the marks away and the queued work finds nothing to do.
        for (const auto& asset : assets) cache_->wanted.insert(cacheKey(asset, targetSize, contentMode));
    }
    // Holds the cache and the library rather than the manager, so the work can finish after the
    // manager is gone.
    queue_->async([cache = cache_, library = library_, assets, targetSize, contentMode] {
        for (const auto& asset : assets) {
            const auto key = cacheKey(asset, targetSize, contentMode);
            {
                std::lock_guard lock(cache->mutex);
                // Stopped meanwhile, or made already.
                if (!cache->wanted.contains(key) || cache->images.contains(key)) continue;
            }
            // A photo without its kept picture yet has it made behind the pictures shown, and is
            // cached once it is there.
            if (waitsForKeptPicture(library, asset, targetSize, contentMode)) {
                KeptPictureMaker::shared().make(library, asset, KeptPictureMaker::Priority::ahead,
                                                [cache, library, asset, key, targetSize, contentMode] {
                                                    cacheImage(*cache, library, asset, key, targetSize, contentMode);
                                                });
                // Goes on to the next asset without waiting, so one missing kept picture does not
                // hold up the rest.
                continue;
            }
            cacheImage(*cache, library, asset, key, targetSize, contentMode);
        }
    });
}

// Called from the caching queue or on a kept picture's completion. The cache is passed by
// reference, so the caller must hold it for the length of the call.
void CachingImageManager::cacheImage(Cache& cache, const std::shared_ptr<Library>& library, const Asset& asset,
                                     const Cache::Key& key, gfx::Size targetSize, ContentMode contentMode) {
    {
        std::lock_guard lock(cache.mutex);
        // Stopped meanwhile, or made already.
        if (!cache.wanted.contains(key) || cache.images.contains(key)) return;
    }
    // Made without the lock, so that requests looking for a cached picture need not wait for a
    // decode.
    auto image = makeImage(library, asset, targetSize, contentMode);
    if (!image) return;
    std::lock_guard lock(cache.mutex);
    // Checked again because a stop may have come during the decode; its picture would otherwise
    // stay in the cache unasked for. If another call stored one first, `emplace` leaves that one
    // in place.
    if (cache.wanted.contains(key)) cache.images.emplace(key, std::move(*image));
}

// Size and content mode must match those given at the start, as they are part of the key. Erasing
// the wanted mark also makes work under way drop its result.
void CachingImageManager::stopCachingImages(const std::vector<Asset>& assets, gfx::Size targetSize,
                                            ContentMode contentMode, const std::optional<ImageRequestOptions>&) {
    std::lock_guard lock(cache_->mutex);
    for (const auto& asset : assets) {
        const auto key = cacheKey(asset, targetSize, contentMode);
        cache_->wanted.erase(key);
        cache_->images.erase(key);
    }
}

void CachingImageManager::stopCachingImagesForAllAssets() {
    std::lock_guard lock(cache_->mutex);
    // Both sets are emptied under one lock: with the marks left in place, work still queued would
    // fill the cache again.
    cache_->wanted.clear();
    cache_->images.clear();
}

// Counts the pictures made so far, not those still wanted.
std::size_t CachingImageManager::cachedImageCount() const {
    std::lock_guard lock(cache_->mutex);
    return cache_->images.size();
}

}  // namespace photos
