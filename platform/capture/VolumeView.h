#pragma once
// The system volume control as a view: it holds one VolumeSlider as its only subview. Placed off
// screen, it lets an application set the system volume without showing anything.

#include "platform/capture/VolumeSlider.h"
#include "platform/ui/View.h"

#include <memory>

namespace capture {

class VolumeView : public ui::View {
public:
    VolumeView();
    static std::shared_ptr<VolumeView> make();

    // The slider among the subviews (null once it was removed).
    std::shared_ptr<VolumeSlider> slider() const;
};

}  // namespace capture
