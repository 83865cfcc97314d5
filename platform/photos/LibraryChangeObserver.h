#pragma once
// Told of every change saved to the library, on a background queue.

#include "platform/photos/LibraryChange.h"

namespace photos {

class LibraryChangeObserver {
public:
    virtual ~LibraryChangeObserver() = default;
    virtual void photoLibraryDidChange(const LibraryChange& change) = 0;
};

}  // namespace photos
