#pragma once
// One video frame as an output delivers it: a BGRA pixel buffer (rows top to bottom) and the
// frame's presentation time on the dispatch clock.

#include "platform/capture/MediaTime.h"
#include "platform/imaging/PixelBuffer.h"

#include <memory>

namespace capture {

class SampleBuffer {
public:
    SampleBuffer(std::shared_ptr<imaging::PixelBuffer> imageBuffer, MediaTime presentationTimeStamp)
        : imageBuffer_(std::move(imageBuffer)), presentationTimeStamp_(presentationTimeStamp) {}

    // Null for a buffer without image.
    const std::shared_ptr<imaging::PixelBuffer>& imageBuffer() const { return imageBuffer_; }
    MediaTime presentationTimeStamp() const { return presentationTimeStamp_; }

private:
    std::shared_ptr<imaging::PixelBuffer> imageBuffer_;
    MediaTime presentationTimeStamp_;
};

}  // namespace capture
