#pragma once
// The camera profiles: one data sheet (CameraProfileVC) per camera of the device, swiped
// horizontally, with a row of page dots and a close button. Paging is also choosing a camera:
// when a swipe ends, the camera screen switches to the camera of the page now shown and its lens
// picker follows. The control-centre popup makes the pager when camera information opens and
// removes it when it closes. Main queue.

#include "platform/gfx/Geometry.h"
#include "platform/ui/PageViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CameraProfileVC;
class CameraProfilePCDelegate;
namespace capture {
class Device;
}
namespace layers {
class Layer;
}
namespace ui {
class Button;
}

class CameraProfilePC : public ui::PageViewController,
                        public ui::PageViewControllerDataSource,
                        public ui::PageViewControllerDelegate {
public:
    // The cameras, one a page: the front wide cameras, then the back ultra-wide, wide and
    // telephoto cameras. With the ultra-resolution key the back wide camera is listed twice (the
    // second entry right after the first), which is the second telephoto when that key is set too.
    struct CameraList {
        std::vector<std::shared_ptr<capture::Device>> cameras;
        // The index of the entry that stands for the second telephoto, if any.
        std::optional<int> secondTelephotoIndex;
    };
    static CameraList cameraList();

    // Null for a device without cameras. An index below 0 opens the first page; one past the end
    // opens the back wide camera's page and switches to that camera 0.5 s later.
    static std::shared_ptr<CameraProfilePC> make(
        bool isNotchPhone, int selectedCameraIndex, gfx::Rect selfBounds,
        std::weak_ptr<CameraProfilePCDelegate> cameraController = std::weak_ptr<CameraProfilePCDelegate>());
    CameraProfilePC(bool isNotchPhone, int selectedCameraIndex, gfx::Rect selfBounds);
    ~CameraProfilePC() override;

    // Run when the close button is pressed (after its haptic); the pager does not remove itself.
    void setDidPressCloseButton(std::function<void()> action) { didPressCloseButton_ = std::move(action); }
    // The cameras, one a page, in page order.
    const std::vector<std::shared_ptr<capture::Device>>& cameraArray() const { return cameraArray_; }
    // The index of the page that stands for the second telephoto, if any.
    std::optional<int> secondTelephotoIndex() const { return secondTelephotoIndex_; }
    // The dots' container and the dots, one per camera.
    const std::shared_ptr<layers::Layer>& pageController() const { return pageController_; }
    const std::vector<std::shared_ptr<layers::Layer>>& pageIndicatorArray() const { return pageIndicatorArray_; }

    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    // The sheet shown now, if any.
    std::shared_ptr<CameraProfileVC> currentPage() const;
    // A new sheet for an index of cameraArray, or null outside it.
    std::shared_ptr<CameraProfileVC> makePage(int index);

    void updatePageIndicatorPosition();
    void switchToWideCameraIfVisible();
    void closeButtonPressed();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    // Keeps the sheets upright while the interface turns (the camera screen around the pager stays
    // portrait).
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    std::shared_ptr<ui::ViewController> viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    std::shared_ptr<ui::ViewController> viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    void pageViewControllerWillTransition(ui::PageViewController&,
                                          const std::vector<std::shared_ptr<ui::ViewController>>& pending) override;
    void pageViewControllerDidFinishAnimating(ui::PageViewController&, bool finished,
                                              const std::vector<std::shared_ptr<ui::ViewController>>& previous,
                                              bool completed) override;

private:
    void setUp();
    void highlightDot(int index);
    // Turns the pager's view upright for the interface orientation on a phone, with its sides
    // swapped in landscape, and lays its current sheet out for that size.
    void turnWithInterface();

    std::function<void()> didPressCloseButton_;
    std::vector<std::shared_ptr<capture::Device>> cameraArray_;
    std::optional<int> secondTelephotoIndex_;
    std::optional<gfx::Rect> selfBounds_;
    bool isNotchPhone_ = true;
    int selectedCameraIndex_ = 0;
    std::shared_ptr<layers::Layer> pageController_;
    std::vector<std::shared_ptr<layers::Layer>> pageIndicatorArray_;
    std::shared_ptr<ui::Button> closeButton_;
    std::weak_ptr<CameraProfilePCDelegate> cameraController_;
};
