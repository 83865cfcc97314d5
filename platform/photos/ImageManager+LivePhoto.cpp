// The image manager's Live Photos and movies.
#include "platform/media/MovieProbe.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

#include <utility>

namespace photos {

namespace image_manager_live_photo {

// The asset's movie: its video, or the movie paired with a Live Photo.
std::optional<foundation::URL> movieOf(const std::shared_ptr<Library>& library, const Asset& asset) {
    if (!library) return std::nullopt;
    for (const auto& resource : asset.resources()) {
        if (resource.type() != ResourceType::video && resource.type() != ResourceType::pairedVideo) continue;
        // The first video or paired movie in the list decides: when its file URL cannot be had the
        // answer is empty, and later resources are not tried.
        return library->resourceFileURL(resource).optional();
    }
    return std::nullopt;
}

}  // namespace image_manager_live_photo

// The number comes back at once; the picture follows through the handler, on the calling thread
// before the return when `isSynchronous` is set, otherwise on a global queue.
ImageRequestID ImageManager::requestLivePhoto(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                                              const ImageRequestOptions& options, LivePhotoHandler handler) {
    ImageRequestID id = 0;
    {
        std::lock_guard lock(requests_->mutex);
        id = requests_->next++;
    }
    // Everything is captured by value, the library as a shared pointer, because the block may run
    // after this call has returned.
    auto answer = [library = library_, asset, targetSize, contentMode, id, handler = std::move(handler)] {
        ImageRequestInfo info;
        info.requestID = id;
        std::optional<LivePhoto> livePhoto;
        const auto movie = image_manager_live_photo::movieOf(library, asset);
        // The still is made only once a movie is found, which spares a decode for an asset that
        // cannot become a Live Photo.
        auto still = movie ? makeImage(library, asset, targetSize, contentMode) : std::nullopt;
        if (movie && still) {
            const auto probe = media::MovieProbe::probe(*movie);
            if (probe.ok()) {
                // A movie that names no still time gets its midpoint: a duration of 3 gives 1.5.
                // The size is the asset's, not that of the scaled still.
                livePhoto = LivePhoto{std::move(*still), *movie, probe.stillDisplayTime.value_or(probe.duration / 2),
                                      asset.pixelWidth(), asset.pixelHeight()};
            }
        }
        // The handler is told either way; an empty Live Photo means that the movie, the still or
        // the probe failed.
        if (handler) handler(std::move(livePhoto), info);
    };
    if (options.isSynchronous) {
        answer();
    } else {
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->async(std::move(answer));
    }
    return id;
}

// Runs on a global queue and hands over the movie's file URL, or nothing when the asset has none.
void ImageManager::requestVideo(const Asset& asset, VideoHandler handler) const {
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)
        ->async([library = library_, asset, handler = std::move(handler)] {
            if (handler) handler(image_manager_live_photo::movieOf(library, asset));
        });
}

}  // namespace photos
