// The long-press menus of the camera screen: FOCUS, EXPOSURE and WHITE BALANCE on the control
// centre's buttons (quick choices of mode, lock, fixed focus ends, bias reset and white-balance
// presets, each lifted in place as the controls are turned), and the camera-roll button's menu on
// the newest photo (delete, favourite, the outside editor, share) with the photo as its preview,
// which opens the roll when tapped.
#include "capture/MainViewController.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/OrientationMapping.h"
#include "artwork/ButtonGlyphs.h"
#include "artwork/ContextMenuIcons.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/ExifViewVC.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/CameraRollTransition.h"
#include "capture/HistogramFeeds.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/URL.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuInteractionAnimator.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/Window.h"
#include "common/SettingsKey.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Path.h"

#include <algorithm>
#include <cmath>

namespace main_view_controller_context_menus {

using Icon = void (*)(const gfx::Rect&);

// An action image drawn at run time at the screen's scale; the automatic modes' as templates.
std::shared_ptr<ui::Image> menuImage(Icon icon, double side, bool isTemplate) {
    // The icon draws into a square bitmap of the given side in points; at a screen scale of 3, a
    // side of 40 gives 120 by 120 pixels. A template image takes the menu's tint in place of the
    // drawn colours.
    auto image = ui::Image::withBitmap(gfx::renderImage({side, side}, ui::Screen::main()->scale(), false, [&] { icon({0, 0, side, side}); }));
    return isTemplate ? image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate) : image;
}

std::string actionTitle(std::string_view key) { return resources::localizedString(key, "Context Menu action"); }
std::string menuTitle(std::string_view key) { return resources::localizedString(key, "Context Menu title"); }

void playSelection() {
    ui::SelectionFeedbackGenerator generator;
    app::hapticSelection(generator);
}

// An action that plays the selection tick, then does its work on the controller (held weakly).
std::shared_ptr<ui::Action> controlAction(const std::weak_ptr<MainViewController>& weak, std::string_view key, Icon icon,
                                          bool isTemplate, std::function<void(MainViewController&)> work, double side = 40) {
    // The image is rendered when the action is made, while the work waits for the tap. The tick
    // sounds even if the controller has gone by then; the work is then skipped.
    return ui::Action::make(actionTitle(key), menuImage(icon, side, isTemplate), [weak, work = std::move(work)](ui::Action&) {
        playSelection();
        if (const auto self = weak.lock()) work(*self);
    });
}

// Leaves the state untouched when on is false, so an action starts unmarked.
std::shared_ptr<ui::Action> markedIf(std::shared_ptr<ui::Action> action, bool on) {
    if (on) action->setState(ui::Action::State::on);
    return action;
}

// The menu: the extra group first (inline, untitled) when there is one, then the two actions.
std::shared_ptr<ui::Menu> titledMenu(std::string title, std::vector<std::shared_ptr<ui::MenuElement>> extras,
                                     std::shared_ptr<ui::Action> automatic, std::shared_ptr<ui::Action> lock) {
    std::vector<std::shared_ptr<ui::MenuElement>> children;
    // An empty group is left out altogether, so such a menu holds just its two actions. With
    // extras it holds three elements, the first being the inline group.
    if (!extras.empty()) children.push_back(ui::Menu::make("", std::move(extras), ui::MenuOptions{true, false}));
    children.push_back(std::move(automatic));
    children.push_back(std::move(lock));
    return ui::Menu::make(std::move(title), std::move(children));
}

// The number is what goes into whiteBalancePresetNumber. It runs against the menu's order, from 4
// for Shade down to 0 for Tungsten, so a preset's place in the table must not be used in its
// stead.
struct WhiteBalancePreset {
    const char* title;
    Icon icon;
    float temperature;
    int number;
};
// In the menu's order; the marking tests them in the same order.
constexpr WhiteBalancePreset kPresets[] = {
    {"Shade", drawContextMenuShadeIcon, 7000, 4},       {"Cloudy", drawContextMenuCloudyIcon, 6000, 3},
    {"Daylight", drawContextMenuDaylightIcon, 5200, 2}, {"Fluorescent", drawContextMenuFluorescentIcon, 4000, 1},
    {"Tungsten", drawContextMenuTungstenIcon, 3200, 0},
};

std::optional<photos::Asset> newestAsset() {
    photos::FetchOptions options;
    // Newest first by creation date and limited to one, so the first object is the latest asset;
    // an empty library gives nullopt.
    options.sortDescriptors = {{"creationDate", false}};
    options.fetchLimit = 1;
    return photos::Library::shared()->fetchAssets(options).firstObject();
}


}  // namespace main_view_controller_context_menus

// Gives each of the four buttons an interaction of its own, with the controller as the delegate of
// them all. The delegate methods below therefore tell the buttons apart by the interaction's view.
void MainViewController::installContextMenus() {
    const auto self = std::static_pointer_cast<ui::ContextMenuInteractionDelegate>(weakSelf().lock());
    for (const std::shared_ptr<ui::View>& button :
         {std::static_pointer_cast<ui::View>(focusButton), std::static_pointer_cast<ui::View>(exposureButton),
          std::static_pointer_cast<ui::View>(whiteBalanceButton), std::static_pointer_cast<ui::View>(cameraRollButton)}) {
        // A button that has not been created is passed over.
        if (button) ui::ContextMenuInteraction::make(self)->addTo(button);
    }
}

// Decides what a long press opens; nullptr means no menu. The camera-roll button is handled first,
// with its library checks and a preview, and the three control buttons follow, without a preview.
std::shared_ptr<ui::ContextMenuConfiguration> MainViewController::contextMenuConfiguration(ui::ContextMenuInteraction& interaction,
                                                                                           gfx::Point) {
    const auto view = interaction.view();
    const auto weak = weakSelf();
    // Wraps one of the menu-building methods, given as a member pointer, into the callback the
    // configuration expects. The menu is built when that callback runs, so its marks show the
    // device's state at that moment and not at installation.
    const auto builder = [weak](std::shared_ptr<ui::Menu> (MainViewController::*build)()) {
        return [weak, build](const std::vector<std::shared_ptr<ui::MenuElement>>&) -> std::shared_ptr<ui::Menu> {
            const auto self = weak.lock();
            return self ? ((*self).*build)() : nullptr;
        };
    };
    // An interaction can be left without a view, and then there is no button to match.
    if (!view) return nullptr;
    if (view == cameraRollButton) {
        const auto library = photos::Library::shared();
        const auto status = library->authorizationStatus();
        if (status == photos::AuthorizationStatus::notDetermined) {
            // Never asked yet: ask, as a tap on the button does.
            requestPhotoLibraryAccess();
            return nullptr;
        }
        if (status != photos::AuthorizationStatus::authorized) {
            showPermissionsDeniedAlert();
            return nullptr;
        }
        // Fetched once and copied into both callbacks, so the preview and the actions concern the
        // same photo even if a newer one arrives while the menu is open.
        const auto asset = main_view_controller_context_menus::newestAsset();
        // An empty library opens no menu and shows no alert, unlike a call to openCameraRoll.
        if (!asset) return nullptr;
        return ui::ContextMenuConfiguration::make(
            std::nullopt,
            [weak, asset = *asset]() -> std::shared_ptr<ui::ViewController> {
                const auto self = weak.lock();
                return self ? self->cameraRollPreviewController(asset) : nullptr;
            },
            [weak, asset = *asset](const std::vector<std::shared_ptr<ui::MenuElement>>&) -> std::shared_ptr<ui::Menu> {
                const auto self = weak.lock();
                return self ? self->cameraRollContextMenu(asset) : nullptr;
            });
    }
    // This test has to come before the builders, which read videoDevice directly and rely on it
    // being set.
    if (!opensControlMenu(view)) return nullptr;
    if (view == focusButton)
        return ui::ContextMenuConfiguration::make(std::nullopt, nullptr, builder(&MainViewController::focusContextMenu));
    if (view == exposureButton)
        return ui::ContextMenuConfiguration::make(std::nullopt, nullptr, builder(&MainViewController::exposureContextMenu));
    // Only the white-balance button is left here, since opensControlMenu refuses every view other
    // than the three control buttons.
    return ui::ContextMenuConfiguration::make(std::nullopt, nullptr, builder(&MainViewController::whiteBalanceContextMenu));
}

// A control button has a menu when its own adjusting screen is not the one showing and the device
// supports the automatic mode tested for it. With focusVC active, for example, the focus button
// opens nothing while the exposure button still can.
bool MainViewController::opensControlMenu(const std::shared_ptr<ui::View>& view) const {
    if (!videoDevice || !view) return false;
    if (view == focusButton)
        return activePreviewVC != ActivePreviewViewController::focusVC &&
               videoDevice->isFocusModeSupported(capture::FocusMode::autoFocus);
    if (view == exposureButton)
        return activePreviewVC != ActivePreviewViewController::exposureVC &&
               videoDevice->isExposureModeSupported(capture::ExposureMode::autoExpose);
    if (view == whiteBalanceButton)
        return activePreviewVC != ActivePreviewViewController::whiteBalanceVC &&
               videoDevice->isWhiteBalanceModeSupported(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    return false;
}

// Describes how the pressed button is lifted: its own view, cut to its rounded shape, placed in
// the control centre at the same spot and angle. With nullopt the system falls back to its default
// preview.
std::optional<ui::TargetedPreview> MainViewController::previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                                  const ui::ContextMenuConfiguration&) {
    const auto button = interaction.view();
    if (!button || !controlCenterView) return std::nullopt;
    ui::TargetedPreview preview;
    preview.view = button;
    preview.parameters.backgroundColor = gfx::Color::fromWhite(0.3, 0.4);
    // Taken from the button's current bounds and corner radius, and used for the shadow too, so
    // the lifted piece and its shadow keep the button's outline.
    const auto shape = gfx::Path::roundedRect(button->bounds(), button->layer()->cornerRadius());
    preview.parameters.visiblePath = shape;
    preview.parameters.shadowPath = shape;
    // Turned as the controls are turned: the button's own rotation on a phone, the tablet's turn
    // of the controls on a tablet.
    const double angle = app::isPhone()
                             ? button->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0)
                             : orientation_mapping::tabletControlsAngle();
    // The centre is in the superview's coordinates, but the target's container is
    // controlCenterView; without the conversion a button in a nested view would be lifted in the
    // wrong place.
    const auto superview = button->superview();
    const auto centre = superview ? superview->convertPointTo(button->center(), controlCenterView.get()) : button->center();
    preview.target = ui::PreviewTarget{controlCenterView, centre, gfx::AffineTransform::rotation(angle)};
    return preview;
}

std::optional<ui::TargetedPreview> MainViewController::previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                                const ui::ContextMenuConfiguration& configuration) {
    // Worked out afresh at dismissal, so the button settles at its present place and angle even if
    // the controls have turned while the menu was open.
    return previewForHighlightingMenu(interaction, configuration);
}

void MainViewController::willPerformPreviewAction(ui::ContextMenuInteraction& interaction, const ui::ContextMenuConfiguration&,
                                                  ui::ContextMenuInteractionAnimator& animator) {
    // Only the camera-roll menu is given a preview controller, so a tap on a preview matters for
    // that button alone.
    if (interaction.view() != cameraRollButton) return;
    const auto weak = weakSelf();
    // The roll opens within the animator's animations, alongside the preview's own departure.
    animator.addAnimations([weak] {
        if (const auto self = weak.lock()) self->commitCameraRollPreview();
    });
}

// Builds FOCUS. The Scene and Macro choices need a lens that can be locked at a chosen position;
// Autofocus and Lock Focus are offered without it. The marks combine the device's focus mode with
// the stored number, since the mode alone cannot tell one lock from another.
std::shared_ptr<ui::Menu> MainViewController::focusContextMenu() {
    const auto weak = weakSelf();
    const auto device = videoDevice;
    const bool extras = device->isLockingFocusWithCustomLensPositionSupported();
    const bool locked = device->focusMode() == capture::FocusMode::locked;
    const auto stored = settings_key::focusLockedModeNumber.stored(*settings);
    // Action subtitles exist from system version 15 on.
    const bool subtitles = ui::Device::current()->isSystemVersionAtLeast(15);

    std::vector<std::shared_ptr<ui::MenuElement>> group;
    if (extras) {
        auto scene = main_view_controller_context_menus::controlAction(weak, "Scene",
            drawContextMenuSceneIcon, false, [](MainViewController& self) {
            // The number is kept so that the next opening can tell this lock from the others: 2
            // here for the far end, 1 for Macro at the near end.
            settings_key::focusLockedModeNumber.write(*self.settings, std::int64_t{2});
            self.lockFocusAtFarthest();
        });
        auto macro = main_view_controller_context_menus::controlAction(weak, "Macro",
            drawContextMenuMacroIcon, false, [](MainViewController& self) {
            settings_key::focusLockedModeNumber.write(*self.settings, std::int64_t{1});
            self.lockFocusAtNearest();
        });
        if (subtitles) {
            scene->setSubtitle("\u221E");
            // The device gives the distance in millimetres, and a tenth of it, rounded, is shown
            // in centimetres: 150 becomes 15 cm. The no-break space keeps the number and its unit
            // on one line.
            macro->setSubtitle(std::to_string(std::llround(device->minimumFocusDistance() * 0.1)) + "\u00A0cm");
        }
        // Any stored number other than 1 counts as Scene, and 1 as Macro; with nothing stored
        // neither is marked. The locked test matters because the number may still be there after
        // the device has left the locked mode.
        group.push_back(main_view_controller_context_menus::markedIf(scene,
            locked && stored && *stored != 1));
        group.push_back(main_view_controller_context_menus::markedIf(macro,
            locked && stored && *stored == 1));
    }
    auto automatic = main_view_controller_context_menus::controlAction(weak, "Autofocus",
        drawContextMenuAutoIcon, true, [](MainViewController& self) {
        self.setContinuousAutoFocus();
        // With the number removed, a later lock is not taken for Scene or Macro unless one of them
        // is chosen again.
        settings_key::focusLockedModeNumber.remove(*self.settings);
    });
    auto lock = main_view_controller_context_menus::controlAction(weak, "Lock Focus",
        drawContextMenuLockIcon, false, [](MainViewController& self) { self.lockFocus(); });
    // Autofocus and Lock Focus are marked as opposites, exactly one at a time. Scene or Macro can
    // be marked together with Lock Focus: a locked lens with 2 stored marks both Scene and Lock
    // Focus.
    return main_view_controller_context_menus::titledMenu(main_view_controller_context_menus::menuTitle("FOCUS"), std::move(group), main_view_controller_context_menus::markedIf(automatic, !locked), main_view_controller_context_menus::markedIf(lock, locked));
}

std::shared_ptr<ui::Menu> MainViewController::exposureContextMenu() {
    const auto weak = weakSelf();
    const auto device = videoDevice;
    const auto mode = device->exposureMode();
    std::vector<std::shared_ptr<ui::MenuElement>> group;
    // Resetting is offered only when there is a bias to reset, exposure is not custom, and the
    // active preview screen is not defaultVC. A bias of 0.5 under continuous exposure with focusVC
    // active shows the entry; the same bias under custom exposure does not.
    if (device->exposureTargetBias() != 0 && mode != capture::ExposureMode::custom && activePreviewVC != ActivePreviewViewController::defaultVC) {
        group.push_back(main_view_controller_context_menus::controlAction(weak, "Reset Bias",
            drawContextMenuResetBiasIcon, false,
                                      [](MainViewController& self) { self.resetExposure(); }, 48));
    }
    // Custom exposure counts as locked, since duration and ISO then stay where they were set; the
    // menu marks Lock Exposure for it and not Auto Exposure.
    const bool locked = mode == capture::ExposureMode::locked || mode == capture::ExposureMode::custom;
    auto automatic = main_view_controller_context_menus::controlAction(weak, "Auto Exposure",
        drawContextMenuAutoIcon, true,
                                   [](MainViewController& self) { self.setExposureMode(capture::ExposureMode::continuousAutoExposure); });
    auto lock = main_view_controller_context_menus::controlAction(weak, "Lock Exposure",
        drawContextMenuLockIcon, false,
                              [](MainViewController& self) { self.setExposureMode(capture::ExposureMode::locked); });
    return main_view_controller_context_menus::titledMenu(main_view_controller_context_menus::menuTitle("EXPOSURE"), std::move(group), main_view_controller_context_menus::markedIf(automatic, !locked), main_view_controller_context_menus::markedIf(lock, locked));
}

// Builds WHITE BALANCE. The presets appear only where the device accepts custom gains, while the
// automatic and lock actions are there in any case.
std::shared_ptr<ui::Menu> MainViewController::whiteBalanceContextMenu() {
    const auto weak = weakSelf();
    const auto device = videoDevice;
    const bool locked = device->whiteBalanceMode() == capture::WhiteBalanceMode::locked;
    std::vector<std::shared_ptr<ui::MenuElement>> group;
    if (device->isLockingWhiteBalanceWithCustomDeviceGainsSupported()) {
        std::optional<int> marked;
        if (locked) {
            // The conversion to a temperature accepts gains from 1 up to the device's maximum
            // only, so each channel is brought into that range first. The inner max keeps the
            // upper limit from falling below the lower one, which std::clamp does not allow.
            auto gains = device->deviceWhiteBalanceGains();
            const float most = device->maxWhiteBalanceGain();
            for (float* gain : {&gains.redGain, &gains.greenGain, &gains.blueGain}) *gain = std::clamp(*gain, 1.0f, std::max(1.0f, most));
            const double temperature = device->temperatureAndTintValues(gains).temperature;
            for (const auto& preset : main_view_controller_context_menus::kPresets) {
                // The temperature comes back from gains and need not be exact, hence the margin:
                // 5203 marks Daylight at 5200, 5205 marks nothing. The presets lie at least 800
                // apart, so no more than one can match.
                if (std::abs(temperature - preset.temperature) < 4) {
                    marked = preset.number;
                    break;
                }
            }
        }
        for (const auto& preset : main_view_controller_context_menus::kPresets) {
            auto action = main_view_controller_context_menus::controlAction(weak, preset.title,
                preset.icon, false, [preset](MainViewController& self) {
                self.setWhiteBalanceTemperature(preset.temperature);
                // Kept for others to read; the mark in this menu comes from the device's measured
                // gains and not from this number, so a temperature set by hand near a preset is
                // marked as well.
                settings_key::whiteBalancePresetNumber.write(*self.settings, std::int64_t{preset.number});
            });
            // While marked is empty the comparison is false for every number, so under automatic
            // white balance no preset carries a mark.
            group.push_back(main_view_controller_context_menus::markedIf(action,
                marked == preset.number));
        }
    }
    auto automatic = main_view_controller_context_menus::controlAction(weak, "Auto White Balance",
        drawContextMenuAutoIcon, true, [](MainViewController& self) {
        self.setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
        // Automatic white balance follows no preset, so the stored number goes.
        settings_key::whiteBalancePresetNumber.remove(*self.settings);
    });
    auto lock = main_view_controller_context_menus::controlAction(weak, "Lock White Balance",
        drawContextMenuLockIcon, false,
                              [](MainViewController& self) { self.setWhiteBalanceMode(capture::WhiteBalanceMode::locked); });
    return main_view_controller_context_menus::titledMenu(main_view_controller_context_menus::menuTitle("WHITE BALANCE"), std::move(group), main_view_controller_context_menus::markedIf(automatic, !locked), main_view_controller_context_menus::markedIf(lock, locked));
}

// Sizes the preview to the photo's proportions from the width of the camera's view: that width
// becomes the preview's height in landscape and its width otherwise.
std::shared_ptr<ui::ViewController> MainViewController::cameraRollPreviewController(const photos::Asset& asset) {
    auto pager = std::make_shared<CameraRollPhotoPC>(0, true, true);
    const double width = view()->bounds().size.width;
    const int pw = asset.pixelWidth();
    const int ph = asset.pixelHeight();
    const auto window = view()->window();
    // Without a window the orientation is unknown and portrait is assumed.
    const auto orientation = window ? window->interfaceOrientation() : ui::InterfaceOrientation::portrait;
    const bool landscape = orientation == ui::InterfaceOrientation::landscapeLeft || orientation == ui::InterfaceOrientation::landscapeRight;
    if (pw <= 0 || ph <= 0) {
        // A photo whose size is unknown previews as a square.
        pager->setPreferredContentSize({width, width});
    } else if (landscape) {
        // With a width of 800 and a photo of 4000 by 3000 this gives about 1067 by 800. The
        // multiplication comes first so the sum stays in floating point; pw / ph on its own would
        // be an integer division giving 1.
        pager->setPreferredContentSize({width * pw / ph, width});
    } else {
        // With a width of 390 and a photo of 3000 by 4000 this gives 390 by 520.
        pager->setPreferredContentSize({width, width * ph / pw});
    }
    return pager;
}

// Builds the untitled menu in a fixed order: delete, favourite, the outside editor when it is
// present, share. Each action carries its own copy of the asset, so it still acts on the photo
// shown when the menu was opened.
std::shared_ptr<ui::Menu> MainViewController::cameraRollContextMenu(const photos::Asset& asset) {
    const auto weak = weakSelf();
    std::vector<std::shared_ptr<ui::MenuElement>> children;
    auto remove = ui::Action::make(resources::localizedString("Delete", "Delete image."), ui::Image::systemImage("trash"),
                                   [weak, asset](ui::Action&) {
                                       if (const auto self = weak.lock()) self->deleteAsset(asset);
                                   });
    remove->setAttributes({true, false});
    children.push_back(remove);
    // Read once while the menu is built and used for the title, the icon and the change alike, so
    // a tap does what the title says even if the photo's state has changed since.
    const bool favourite = asset.isFavorite();
    children.push_back(ui::Action::make(
        favourite ? resources::localizedString("Unfavorite", "Set image as unfavorite.") : resources::localizedString("Favorite", "Set image as favorite."),
        ui::Image::systemImage(favourite ? "heart.slash" : "heart"), [asset, favourite](ui::Action&) {
            photos::Library::shared()->performChanges(
                [asset, favourite] {
                    // The tick belongs on the main queue, not the library's.
                    dispatch::Queue::main()->async(main_view_controller_context_menus::playSelection);
                    // The request has to be made inside the change block, which is where the
                    // library collects changes. It needs nothing from the controller, so this
                    // action holds no reference to it.
                    photos::AssetChangeRequest::setFavorite(asset, !favourite);
                },
                {});
        }));
    if (ExifViewVC::editorPresent()) {
        children.push_back(ui::Action::make(resources::localizedString("Open in Rederezo",
            "Rederezo"), main_view_controller_context_menus::menuImage(drawRederezoIcon, 32, true),
                                            [weak, asset](ui::Action&) {
                                                if (const auto self = weak.lock()) self->openInOutsideEditor(asset);
                                            }));
    }
    children.push_back(ui::Action::make(resources::localizedString("Share", "Share image."), ui::Image::systemImage("square.and.arrow.up"),
                                        [weak, asset](ui::Action&) {
                                            main_view_controller_context_menus::playSelection();
                                            if (const auto self = weak.lock()) self->shareAsset(asset);
                                        }));
    return ui::Menu::make("", std::move(children));
}

void MainViewController::openInOutsideEditor(const photos::Asset& asset) {
    // Tested again although the menu entry depends on the same check, because the action runs
    // later, when the editor may have gone.
    if (!ExifViewVC::editorPresent()) return;
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    // No URL for the asset means that nothing is opened.
    if (const auto url = ExifViewVC::editorURL(asset.localIdentifier())) ui::Application::shared()->open(*url);
}

void MainViewController::deleteAsset(const photos::Asset& asset) {
    const auto weak = weakSelf();
    photos::Library::shared()->performChanges(
        [asset] {
            // The warning tick goes with the request, not with its outcome: it is queued before
            // the deletion is known to succeed or be refused. It hops to the main queue because
            // the change block runs on the library's.
            dispatch::Queue::main()->async([] {
                ui::NotificationFeedbackGenerator generator;
                app::hapticWarning(generator);
            });
            photos::AssetChangeRequest::deleteAssets({asset});
        },
        [weak](const photos::Outcome&) {
            // Deleted, refused or failed: the thumbnail is reloaded a second later.
            dispatch::Queue::main()->after(1.0, [weak] {
                if (const auto self = weak.lock()) self->cameraRollButton->loadLastPhotoThumbnail();
            });
        });
}

// Opens the roll from the tapped preview with much the same set-up as openCameraRoll. It repeats
// neither the access check nor the empty-library check, since contextMenuConfiguration gives the
// button no menu, and so no preview to tap, unless both have passed.
void MainViewController::commitCameraRollPreview() {
    // A roll that is already up keeps its place; a second one would replace the only reference
    // held here.
    if (cameraRollVC) return;
    volumeSnapPossible = false;
    const auto roll = std::make_shared<CameraRollVC>();
    // Stored before presenting, so that openCameraRoll turns away any request that arrives while
    // this roll is coming in.
    cameraRollVC = roll;
    roll->setDelegate2(weakSelf().lock());
    roll->setSafeAreaEdgeInsets(view()->safeAreaInsets());
    const auto superview = cameraRollButton->superview();
    roll->setCameraRollButton(superview ? superview->convertRectTo(cameraRollButton->frame(), view().get()) : cameraRollButton->frame(),
                              cameraRollButton->layer()->cornerRadius());
    if (!cameraRollTransition) cameraRollTransition = std::make_shared<CameraRollTransition>(weakSelf());
    roll->setTransitioningDelegate(cameraRollTransition);
    roll->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    roll->modalPresentationCapturesStatusBarAppearance = true;
    roll->setHideStatusBar(false);
    present(roll, true);
    // Called right after the presentation begins and not in a completion as in openCameraRoll, so
    // the camera pauses at once. The three flags pause it, hold the last preview frame and stop
    // the session.
    setCameraPaused(true, true, true);
    removeMagnifierIfPresent();
    if (histogramFeeds().isHistogramVisible && histogramFeeds().histogramUpdateTimer) histogramFeeds().histogramUpdateTimer->invalidate();
    const auto weak = weakSelf();
    // By the time this runs the roll may have closed again or be showing another kind of screen;
    // each case is tested, and the information cell is refreshed only if a photo pager with its
    // information view is visible.
    dispatch::Queue::main()->after(0.2, [weak] {
        const auto self = weak.lock();
        if (!self || !self->cameraRollVC) return;
        if (const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(self->cameraRollVC->visibleViewController())) {
            if (pager->exifView()) pager->exifView()->updateBasicInfoCell();
        }
    });
    // Hidden while the roll takes its place; showCameraRollButton brings it back.
    cameraRollButton->setAlpha(0);
    // Both ways of closing the roll, closeCameraRoll and finishInteractiveCameraRollClose, take
    // this blur away again.
    addPreviewBlur();
}
