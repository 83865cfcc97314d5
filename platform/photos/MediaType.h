#pragma once
// What an asset is: a still image or a video.

#include <optional>

namespace photos {

enum class MediaType : int { unknown = 0, image = 1, video = 2, audio = 3 };

namespace media_type {
std::optional<MediaType> fromRaw(int raw);
}  // namespace media_type

}  // namespace photos
