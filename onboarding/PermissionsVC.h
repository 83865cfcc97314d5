#pragma once
// The first-launch permissions screen: the animated application icon above three rows, camera,
// photo library and location, each asking for its access when tapped and showing the answer with
// a symbol; once every question has been answered (or, for location, asked) a CONTINUE button
// springs in, which hands the camera answer to the delegate.

#include "onboarding/PermissionsVCDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>

class IconView;
class PermissionsButton;
namespace location {
class LocationManager;
}
namespace ui {
class ImageView;
class StackView;
}  // namespace ui

class PermissionsVC : public ui::ViewController {
public:
    PermissionsVC();
    ~PermissionsVC() override;

    // The camera controller, told the camera answer on CONTINUE.
    void setDelegate(std::weak_ptr<PermissionsVCDelegate> delegate) { delegate_ = std::move(delegate); }
    // The manager whose authorisation the location row asks for; the camera controller hands it
    // over right after presenting the screen. Without one the location row asks nothing.
    void setLocationManager(std::shared_ptr<location::LocationManager> manager) { locationManager_ = std::move(manager); }
    const std::shared_ptr<location::LocationManager>& locationManager() const { return locationManager_; }

    // The rows, top to bottom, and the CONTINUE button.
    const std::shared_ptr<PermissionsButton>& cameraPermissionButton() const { return cameraPermissionButton_; }
    const std::shared_ptr<PermissionsButton>& photoPermissionButton() const { return photoPermissionButton_; }
    const std::shared_ptr<PermissionsButton>& locationPermissionButton() const { return locationPermissionButton_; }
    const std::shared_ptr<PermissionsButton>& nextButton() const { return nextButton_; }
    // The camera answer given here: 3 granted, 2 refused, 0 not yet answered.
    std::int64_t cameraPermission() const { return cameraPermission_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }
    unsigned supportedInterfaceOrientations() const override;

    // The row actions: each row asks once.
    void cameraPermissionPressed();
    void photosPermissionPressed();
    void locationPermissionPressed();
    // CONTINUE: a success tick, then the delegate hears the camera answer.
    void nextPressed();
    // A location authorisation status (the platform's raw value: 0 not determined, 1 restricted,
    // 2 denied, 3 always, 4 when in use), as the camera controller forwards it. Main queue.
    void locationPermissionStatus(int status);
    // Before the screen is dismissed: the manager is let go and the icon, rows, CONTINUE and
    // indicators leave the view (the stack stays, empty).
    void tearDown();

private:
    enum class Answer { open, granted, refused };
    void show(ui::ImageView& indicator, Answer answer) const;
    void applyCameraAnswer(bool granted);
    void applyPhotoAnswer(int status);
    // Reveals CONTINUE when each question has been answered, the location one also when it was
    // asked and no answer can come back to this screen.
    void revealIfAllAnswered();
    // CONTINUE springs in from 1 % of its size.
    void revealNextButton();
    int locationStatus() const;
    bool locationAsked_ = false;

    std::weak_ptr<PermissionsVCDelegate> delegate_;
    std::shared_ptr<IconView> iconView_;
    // The rows, top to bottom, in their stack, and the CONTINUE button.
    std::shared_ptr<ui::StackView> mainPermissionsStack_;
    std::shared_ptr<PermissionsButton> cameraPermissionButton_;
    std::shared_ptr<PermissionsButton> photoPermissionButton_;
    std::shared_ptr<PermissionsButton> locationPermissionButton_;
    std::shared_ptr<PermissionsButton> nextButton_;
    // The answer symbols at the rows' right ends.
    std::shared_ptr<ui::ImageView> cameraPermissionIndicator_;
    std::shared_ptr<ui::ImageView> photosPermissionIndicator_;
    std::shared_ptr<ui::ImageView> locationPermissionIndicator_;
    // The camera answer given here: 3 granted, 2 refused, 0 not yet answered.
    std::int64_t cameraPermission_ = 0;
    std::shared_ptr<location::LocationManager> locationManager_;
    // The configuration of every answer symbol.
    ui::Image::SymbolConfiguration imageConfig_{12, gfx::FontWeight::semibold, ui::Image::SymbolScale::small};
};
