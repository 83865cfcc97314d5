#pragma once
// A video's facts in a dictionary of the shape of a photo's properties, for the metadata panel
// and the page's peek strip: pixel size, recording device, running time, frame and data rates,
// codec, colour primaries, HDR, sound layout, an "{Exif}" with the date and length, and a "{GPS}"
// with the asset's place.

#include "platform/foundation/ValueDictionary.h"
#include "platform/media/MovieProbe.h"
#include "platform/photos/Asset.h"

#include <cstdint>
#include <optional>

class VideoMetadata {
public:
    // What the library knows of the video beside its movie.
    struct AssetFacts {
        foundation::Date creationDate;
        std::optional<location::Coordinate2D> place;
        int pixelWidth = 0, pixelHeight = 0;  // 0 when unknown: the movie's shown size is taken
        static AssetFacts of(const photos::Asset& asset);
    };

    // The dictionary for a probe that read its movie (an empty one for a probe that failed).
    static foundation::ValueDictionary dictionary(const media::MovieProbe& probe, const AssetFacts& asset);
    static foundation::ValueDictionary dictionary(const media::MovieProbe& probe, const photos::Asset& asset) {
        return dictionary(probe, AssetFacts::of(asset));
    }
};
