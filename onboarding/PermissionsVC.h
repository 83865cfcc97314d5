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

    std::weak_ptr<PermissionsVCDelegate> delegate;
    std::shared_ptr<IconView> iconView;
    // The rows, top to bottom, in their stack, and the CONTINUE button.
    std::shared_ptr<ui::StackView> mainPermissionsStack;
    std::shared_ptr<PermissionsButton> cameraPermissionButton;
    std::shared_ptr<PermissionsButton> photoPermissionButton;
    std::shared_ptr<PermissionsButton> locationPermissionButton;
    std::shared_ptr<PermissionsButton> nextButton;
    // The answer symbols at the rows' right ends.
    std::shared_ptr<ui::ImageView> cameraPermissionIndicator;
    std::shared_ptr<ui::ImageView> photosPermissionIndicator;
    std::shared_ptr<ui::ImageView> locationPermissionIndicator;
    // The camera answer given here: 3 granted, 2 refused, 0 not yet answered.
    std::int64_t cameraPermission = 0;
    // The manager whose authorisation the location row asks for; the camera controller hands it
    // over right after presenting the screen. Without one the location row asks nothing.
    std::shared_ptr<location::LocationManager> locationManager;
    // The configuration of every answer symbol.
    ui::Image::SymbolConfiguration imageConfig{12, gfx::FontWeight::semibold, ui::Image::SymbolScale::small};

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
};
