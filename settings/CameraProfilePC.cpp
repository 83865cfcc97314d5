/*
 * Shows one sheet per camera in a horizontal pager and keeps the camera screen on the camera of
 * the sheet in view. The list of cameras is gathered first, then the pager is built and set up
 * around it. Pages are made on demand from an index into that list, so a sheet's index links the
 * pager, its dots and the neighbour lookups. When a swipe settles, the sheet now shown decides the
 * marked dot, the lens picker's position and the capture camera, the last two through a weakly
 * held delegate.
 */
#include "settings/CameraProfilePC.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "platform/capture/Device.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewAnimation.h"
#include "settings/CameraProfilePCDelegate.h"
#include "settings/CameraProfileVC.h"
#include "common/OrientationMapping.h"
#include "common/SettingsKey.h"
#include "platform/gfx/AffineTransform.h"

#include <algorithm>

namespace camera_profile_pc {

using D = capture::DeviceType;

bool storedTrue(const SettingsKey<bool>& key) {
    const auto store = defaults::UserDefaults::standard();
    return store && key.read(*store);
}

bool isBackWide(const capture::Device& device) {
    return device.deviceType() == D::builtInWideAngleCamera() && device.position() == capture::DevicePosition::back;
}

}  // namespace camera_profile_pc

// The order built here is the page order, and the other indexes count in it. For example, one
// front camera and back ultra-wide, wide and telephoto cameras, listed in that order, take indexes
// 0 to 3; doubling the wide camera at 2 puts its copy at 3 and moves the telephoto to 4.
CameraProfilePC::CameraList CameraProfilePC::cameraList() {
    CameraList list;
    const capture::DiscoverySession front({camera_profile_pc::D::builtInWideAngleCamera()},
                                          capture::MediaType::video,
                                          capture::DevicePosition::front);
    const capture::DiscoverySession back({camera_profile_pc::D::builtInUltraWideCamera(),
                                          camera_profile_pc::D::builtInWideAngleCamera(),
                                          camera_profile_pc::D::builtInTelephotoCamera()},
                                         capture::MediaType::video, capture::DevicePosition::back);
    for (const auto& device : front.devices()) list.cameras.push_back(device);
    for (const auto& device : back.devices()) list.cameras.push_back(device);
    // The back wide camera's page is shown twice, the second right after the first; a phone with a
    // single back lens has no second place for it (nor a second telephoto to offer).
    if (back.devices().size() >= 2 && camera_profile_pc::storedTrue(settings_key::ultraResolutionCapable)) {
        const auto wide = std::find_if(list.cameras.begin(), list.cameras.end(),
                                       [](const auto& device) { return device && camera_profile_pc::isBackWide(*device); });
        if (wide != list.cameras.end()) {
            // Inserting may move the vector's storage and invalidate the old iterator, so the
            // position is taken from the one that insert returns. The copy is a second pointer to
            // the same device, and only the index tells the two pages apart.
            const auto at = list.cameras.insert(wide + 1, *wide);
            if (camera_profile_pc::storedTrue(settings_key::secondTelephotoAvailable))
                list.secondTelephotoIndex = static_cast<int>(at - list.cameras.begin());
        }
    }
    return list;
}

std::shared_ptr<CameraProfilePC> CameraProfilePC::make(bool isNotchPhone, int selectedCameraIndex, gfx::Rect selfBounds,
                                                       std::weak_ptr<CameraProfilePCDelegate> cameraController) {
    auto list = cameraList();
    if (list.cameras.empty()) return nullptr;
    const auto pager = std::make_shared<CameraProfilePC>(isNotchPhone, selectedCameraIndex, selfBounds);
    pager->cameraArray_ = std::move(list.cameras);
    pager->secondTelephotoIndex_ = list.secondTelephotoIndex;
    pager->cameraController_ = std::move(cameraController);
    // Set-up asks for a shared pointer to the pager and reads the camera list. Neither is there
    // yet while the constructor runs, so this step comes last.
    pager->setUp();
    return pager;
}

CameraProfilePC::CameraProfilePC(bool notchPhone, int selectedIndex, gfx::Rect bounds)
    : selfBounds_(bounds),
      isNotchPhone_(notchPhone),
      selectedCameraIndex_(selectedIndex),
      pageController_(std::make_shared<layers::Layer>()),
      closeButton_(ui::Button::make()) {}

CameraProfilePC::~CameraProfilePC() = default;

// Settles the first page, then builds the button, that page and the dots. Dots are appended
// without clearing the array, so a second run would double them.
void CameraProfilePC::setUp() {
    const auto self = std::static_pointer_cast<CameraProfilePC>(sharedThis());
    setDataSource(self);
    setDelegate(self);
    const int count = static_cast<int>(cameraArray_.size());
    if (selectedCameraIndex_ < 0) selectedCameraIndex_ = 0;
    // If no back wide camera is listed, the index is clamped to the last page: a list of 4 opened
    // at 7 then opens page 3. Either way the delayed switch is queued, and it holds the pager
    // weakly because the pager may be gone by then.
    if (selectedCameraIndex_ >= count) {
        for (int i = count - 1; i >= 0; --i) {
            if (cameraArray_[i] && camera_profile_pc::isBackWide(*cameraArray_[i])) {
                selectedCameraIndex_ = i;
                break;
            }
        }
        if (selectedCameraIndex_ >= count) selectedCameraIndex_ = count - 1;
        std::weak_ptr<CameraProfilePC> weak = self;
        dispatch::Queue::main()->after(0.5, [weak] {
            if (const auto pager = weak.lock()) pager->switchToWideCameraIfVisible();
        });
    }

    closeButton_->setImage(ui::Image::systemImage(
        "xmark.circle", ui::Image::SymbolConfiguration{20, gfx::FontWeight::light, ui::Image::SymbolScale::large}));
    closeButton_->setTintColor(gfx::Color::fromWhite(1, 0.4));
    std::weak_ptr<CameraProfilePC> weak = self;
    closeButton_->addTarget([weak](ui::Control&) {
        if (const auto pager = weak.lock()) pager->closeButtonPressed();
    }, ui::ControlEvent::touchUpInside);
    closeButton_->setAccessibilityLabel("Close");

    setViewControllers({makePage(selectedCameraIndex_)}, ui::PageViewControllerNavigationDirection::forward, false);

    // Each dot has a 20-point slot and sits in its middle, so 4 cameras give an 80-point row with
    // centres at 10, 30, 50 and 70.
    pageController_->setBounds({0, 0, count * 20.0, 12});
    pageController_->setBackgroundColor(gfx::Color::clear());
    pageController_->setContentsScale(app::screenScale());
    for (int i = 0; i < count; ++i) {
        const auto dot = std::make_shared<layers::Layer>();
        dot->setBounds({0, 0, 8, 8});
        dot->setPosition({10 + 20.0 * i, 6});
        dot->setBackgroundColor(gfx::Color::white());
        dot->setOpacity(0.2f);
        dot->setContentsScale(app::screenScale());
        // The first dot is a rounded square, the others circles.
        dot->setCornerRadius(i == 0 ? 2 : 4);
        if (i == 0) dot->setCornerCurve(layers::CornerCurve::continuous);
        pageController_->addSublayer(dot);
        pageIndicatorArray_.push_back(dot);
    }
    highlightDot(selectedCameraIndex_);
}

void CameraProfilePC::loadView() {
    ui::PageViewController::loadView();
    const auto root = view();
    root->setInsetsLayoutMarginsFromSafeArea(false);
    // The sheets' texts grow with the text size up to the largest size below the accessibility sizes.
    if (ui::Device::current()->isSystemVersionAtLeast(15))
        root->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
    root->addSubview(closeButton_);
    closeButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activate({
        closeButton_->trailingAnchor().constraintEqualTo(root->trailingAnchor(), -8),
        closeButton_->topAnchor().constraintEqualTo(root->topAnchor(), 8),
        closeButton_->widthAnchor().constraintEqualToConstant(48),
        closeButton_->heightAnchor().constraintEqualToConstant(48),
    });
    root->layer()->addSublayer(pageController_);
}

std::shared_ptr<CameraProfileVC> CameraProfilePC::makePage(int index) {
    if (index < 0 || index >= static_cast<int>(cameraArray_.size())) return nullptr;
    const auto page = std::make_shared<CameraProfileVC>(cameraArray_[index], index, selfBounds_);
    // The mark has to be set before the sheet loads its view, because the sheet picks its name,
    // icon and figures at that moment. The device alone can't tell, since the wide page and its
    // copy share it.
    page->setSecondaryTele(secondTelephotoIndex_ && *secondTelephotoIndex_ == index);
    page->setCameraController(cameraController_);
    return page;
}

std::shared_ptr<CameraProfileVC> CameraProfilePC::currentPage() const {
    const auto pages = viewControllers();
    return pages.empty() ? nullptr : std::dynamic_pointer_cast<CameraProfileVC>(pages.front());
}

void CameraProfilePC::highlightDot(int index) {
    layers::Transaction::begin();
    // The dots are bare layers, whose opacity would otherwise fade by itself; with actions off the
    // mark jumps at once. All are dimmed before one is raised, so an index outside the array
    // leaves no dot marked.
    layers::Transaction::setDisableActions(true);
    for (const auto& dot : pageIndicatorArray_) dot->setOpacity(0.2f);
    if (index >= 0 && index < static_cast<int>(pageIndicatorArray_.size())) pageIndicatorArray_[index]->setOpacity(0.8f);
    layers::Transaction::commit();
}

void CameraProfilePC::viewWillAppear(bool animated) {
    ui::PageViewController::viewWillAppear(animated);
    // The pager can appear while the phone is already turned, with no transition to announce it,
    // so the orientation is applied here as well.
    turnWithInterface();
}

void CameraProfilePC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::PageViewController::viewWillTransition(size, coordinator);
    if (!coordinator || !app::isPhone()) return;
    std::weak_ptr<CameraProfilePC> weak = std::static_pointer_cast<CameraProfilePC>(sharedThis());
    // Alongside the turn the window already has its new orientation.
    coordinator->animate([weak](ui::TransitionCoordinator&) {
        if (const auto pager = weak.lock(); pager && pager->viewIfLoaded()) pager->turnWithInterface();
    });
}

void CameraProfilePC::turnWithInterface() {
    const auto area = selfBounds_.value_or(gfx::Rect{}).size;
    // On a tablet the camera-information panel around the pager turns instead.
    const auto orientation = app::isPhone() ? orientation_mapping::currentInterfaceOrientation() : ui::InterfaceOrientation::portrait;
    // The bounds are derived from the stored area and not from the view's present bounds, so
    // repeated turns can't swap the sides back and forth. An area 390 wide and 420 high becomes
    // 420 by 390 in landscape.
    const auto bounds = orientation_mapping::turnedBounds(area, orientation);
    const auto root = view();
    root->setTransform(orientation_mapping::screenRotation(orientation));
    // The size is set through the bounds because a view's frame can't be relied on once its
    // transform is a rotation.
    root->setBounds(bounds);
    // The sheet lays itself out by the rectangle it was last given, so it has to be told of the
    // new size.
    if (const auto page = currentPage()) page->layOutWithin(bounds);
    updatePageIndicatorPosition();
}

void CameraProfilePC::updatePageIndicatorPosition() {
    if (!viewIfLoaded()) return;
    const auto root = view();
    const double height = root->bounds().size.height;
    // On a phone, a view 400 points high puts the dots at 356, while one of exactly 358 gets the
    // smaller inset and puts them at 334.
    const double inset = app::isPhone() && height > 358 ? 44 : 24;
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    pageController_->setPosition({root->frame().size.width / 2, height - inset});
    layers::Transaction::commit();
}

void CameraProfilePC::switchToWideCameraIfVisible() {
    if (!viewIfLoaded() || !view()->window()) return;
    if (const auto camera = cameraController_.lock()) camera->switchCamera(ControlCenterButtonType::cameraChangeButtonWide);
}

void CameraProfilePC::closeButtonPressed() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    app::hapticImpact(generator);
    // The action comes last, since it may lead to the pager's removal. With none set, the press
    // gives only its haptic.
    if (didPressCloseButton_) didPressCloseButton_();
}

std::shared_ptr<ui::ViewController> CameraProfilePC::viewControllerBefore(ui::PageViewController&,
                                                                          ui::ViewController& page) {
    const auto sheet = dynamic_cast<CameraProfileVC*>(&page);
    // A page that is no camera sheet gives null, as does the first page, which tells the page
    // controller there is nothing to swipe to on that side.
    if (!sheet || sheet->deviceIndex() < 1) return nullptr;
    return makePage(sheet->deviceIndex() - 1);
}

std::shared_ptr<ui::ViewController> CameraProfilePC::viewControllerAfter(ui::PageViewController&,
                                                                         ui::ViewController& page) {
    const auto sheet = dynamic_cast<CameraProfileVC*>(&page);
    if (!sheet || sheet->deviceIndex() >= static_cast<int>(cameraArray_.size()) - 1) return nullptr;
    return makePage(sheet->deviceIndex() + 1);
}

void CameraProfilePC::pageViewControllerWillTransition(ui::PageViewController&,
                                                       const std::vector<std::shared_ptr<ui::ViewController>>& pending) {
    if (!pending.empty()) {
        if (const auto sheet = std::dynamic_pointer_cast<CameraProfileVC>(pending.front())) {
            // A newly made sheet holds the unturned area, so the incoming one gets the pager's
            // present size before it slides in. The origin is zero because the sheet works out its
            // middle from this rectangle.
            const auto bounds = view()->bounds();
            sheet->layOutWithin(gfx::Rect{0, 0, bounds.size.width, bounds.size.height});
        }
    }
    // The button vanishes at once when a swipe starts and stays hidden until the end of the paging
    // animation fades it back in.
    ui::View::performWithoutAnimation([this] { closeButton_->setAlpha(0); });
}

void CameraProfilePC::pageViewControllerDidFinishAnimating(ui::PageViewController&, bool /*finished*/,
                                                           const std::vector<std::shared_ptr<ui::ViewController>>&,
                                                           bool /*completed*/) {
    ui::SelectionFeedbackGenerator generator;
    app::hapticSelection(generator);
    // The two flags are left unread and the page on show is asked instead, so a swipe that falls
    // back marks and selects the page that stayed.
    const auto sheet = currentPage();
    if (sheet) {
        highlightDot(sheet->deviceIndex());
        sheet->updateCameraPickerSelection();
        if (const auto camera = cameraController_.lock()) camera->switchCamera(sheet->cameraButtonType());
    }
    // The animation block copies the button's pointer and doesn't capture the pager, so it stays
    // valid if the pager is destroyed during the delay.
    const auto button = closeButton_;
    ui::ViewAnimation::Parameters parameters;
    parameters.duration = 0.3;
    parameters.delay = 0.5;
    parameters.options = ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState;
    ui::ViewAnimation::run(parameters, [button] { button->setAlpha(1); }, {});
}
