#include "host/ShownFrames.h"

#include "platform/capture/Connection.h"
#include "platform/capture/PreviewLayer.h"

namespace host {

namespace shown_frames {
namespace {

// A picture drawn from the frames at the preview's size (aspect fill), shown above it.
bool isFramePicture(const layers::Layer& layer) {
    return !layer.isHidden() && layer.opacity() > 0 && layer.contentsGravity() == layers::ContentsGravity::resizeAspectFill &&
           layer.bounds().size.width > 0 && layer.bounds().size.height > 0;
}

// The frontmost picture of the frames laid over the preview: a sibling above it.
const layers::Layer* pictureOver(const capture::PreviewLayer& preview) {
    const auto parent = preview.superlayer();
    if (!parent) return nullptr;
    const layers::Layer* found = nullptr;
    bool above = false;
    for (const auto& sibling : parent->sublayers()) {
        if (sibling.get() == &preview) above = true;
        else if (above && sibling && isFramePicture(*sibling)) found = sibling.get();
    }
    return found;
}

}  // namespace
}  // namespace shown_frames

std::uint64_t ShownFrames::count(const capture::PreviewLayer& preview) {
    const auto connection = preview.connection();
    if (!connection || !connection->isEnabled()) {
        if (const auto* picture = shown_frames::pictureOver(preview)) {
            const auto contents = picture->contents();
            if (contents && contents != lastPicture_) {
                lastPicture_ = contents;
                ++pictures_;
            }
        }
    }
    return preview.frameCount() + pictures_;
}

}  // namespace host
