#pragma once
// The square thumbnail of the newest photo; tapping it opens the camera roll.

#include "camera_screen/CameraRollButtonDelegate.h"
#include "platform/layers/Layer.h"
#include "platform/ui/View.h"

#include <memory>

class CameraRollButton : public ui::View {
public:
    CameraRollButton();
    static std::shared_ptr<CameraRollButton> make() { return std::make_shared<CameraRollButton>(); }

    std::weak_ptr<CameraRollButtonDelegate> delegate;

    // Shows the newest photo of the library.
    void loadLastPhotoThumbnail();
};
