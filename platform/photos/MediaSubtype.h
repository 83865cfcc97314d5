#pragma once
// Kinds of image and video an asset may also be, as a set of flags.

#include <cstdint>

namespace photos {

enum class MediaSubtype : std::uint32_t {
    none = 0,
    photoPanorama = 1u << 0,
    photoHDR = 1u << 1,
    photoScreenshot = 1u << 2,
    photoLive = 1u << 3,
    photoDepthEffect = 1u << 4,
    videoStreamed = 1u << 16,
    videoHighFrameRate = 1u << 17,
    videoTimelapse = 1u << 18,
};

constexpr MediaSubtype operator|(MediaSubtype a, MediaSubtype b) {
    return static_cast<MediaSubtype>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

constexpr MediaSubtype operator&(MediaSubtype a, MediaSubtype b) {
    return static_cast<MediaSubtype>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

// Whether every flag of `flags` is in `set`.
constexpr bool contains(MediaSubtype set, MediaSubtype flags) { return (set & flags) == flags; }

}  // namespace photos
