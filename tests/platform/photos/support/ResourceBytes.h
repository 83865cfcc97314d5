#pragma once
// The smallest files the photo library takes as a movie and as a RAW photo: enough for it to read
// their type, nothing more.

#include "platform/foundation/Bytes.h"

namespace photos_test {

// A QuickTime movie's first box.
inline const foundation::Bytes kMovie = {0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 1, 2, 3};
// A little-endian TIFF header.
inline const foundation::Bytes kRaw = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9};

}  // namespace photos_test
