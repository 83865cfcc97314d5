/*
 * Builds the view with its slider through make(); a view constructed directly has no slider, so
 * slider() returns null until one is added.
 */
#include "platform/capture/VolumeView.h"

namespace capture {

VolumeView::VolumeView() = default;

std::shared_ptr<VolumeView> VolumeView::make() {
    auto view = std::make_shared<VolumeView>();
    view->addSubview(std::make_shared<VolumeSlider>());
    return view;
}

std::shared_ptr<VolumeSlider> VolumeView::slider() const {
    for (const auto& subview : subviews())
        if (auto slider = std::dynamic_pointer_cast<VolumeSlider>(subview)) return slider;
    return nullptr;
}

}  // namespace capture
