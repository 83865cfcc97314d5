#pragma once
// The first-launch permissions screen: three rows, camera, photo library and location, each asking
// for its access when tapped and showing the answer with a symbol; once all three are answered a
// CONTINUE button springs in, which hands the camera answer to the delegate.

#include "onboarding/PermissionsVCDelegate.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>

namespace location {
class LocationManager;
}
namespace ui {
class Button;
class ImageView;
}  // namespace ui

class PermissionsVC : public ui::ViewController {
public:
    PermissionsVC();
    ~PermissionsVC() override;

    std::weak_ptr<PermissionsVCDelegate> delegate;
    // The rows, top to bottom, in their container, and the CONTINUE button.
    std::shared_ptr<ui::View> mainPermissionsStack;
    std::shared_ptr<ui::Button> cameraPermissionButton;
    std::shared_ptr<ui::Button> photoPermissionButton;
    std::shared_ptr<ui::Button> locationPermissionButton;
    std::shared_ptr<ui::Button> nextButton;
    // The answer symbols at the rows' right ends.
    std::shared_ptr<ui::ImageView> cameraPermissionIndicator;
    std::shared_ptr<ui::ImageView> photosPermissionIndicator;
    std::shared_ptr<ui::ImageView> locationPermissionIndicator;
    // The camera answer given here: 3 granted, 2 refused, 0 not yet answered.
    std::int64_t cameraPermission = 0;
    // The manager whose authorisation the location step asks for.
    std::shared_ptr<location::LocationManager> locationManager;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    // The row actions: each row asks once.
    void cameraPermissionPressed();
    void photosPermissionPressed();
    void locationPermissionPressed();
    // CONTINUE: a success tick, then the delegate hears the camera answer.
    void nextPressed();
    // A location authorisation status (the platform's raw value), as the camera controller
    // forwards it. Main queue.
    void locationPermissionStatus(int status);
    // Stops what the screen runs before it is dismissed: the rows and CONTINUE go.
    void tearDown();

private:
    void applyCameraAnswer(bool granted);
    void applyPhotoAnswer(int status);
    // CONTINUE springs in from 1 % of its size.
    void revealNextButton();
    int locationStatus() const;
};
