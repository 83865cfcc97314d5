/*
 * Runs a settings row whose switch writes straight to the user defaults. The table gives the cell
 * a key through showRow and a position through showSwitch; a flip then goes through
 * switchValueChanged, which stores the value and passes it to the model that depends on that key.
 * Turning the RAW preview off also puts up a notice, presented from the view controller found
 * above the cell in the responder chain.
 */
#include "settings/SettingsSwitchCell.h"

#include "common/AlertVC.h"
#include "common/CameraFileFormats.h"
#include "common/Label+Kerning.h"
#include "common/ScreenBrightness.h"
#include "common/StoredPhotoQuality.h"
#include "artwork/QuickSettingsBadgeIcons.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/gfx/ImageContext.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "common/SettingsKey.h"

namespace settings_switch_cell {

// The view controller nearest above the view in the responder chain.
std::shared_ptr<ui::ViewController> presenterAbove(const ui::View& view) {
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder())
        if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(responder)) return controller;
    return nullptr;
}

void showRawNotice(const ui::View& cell) {
    const auto presenter = presenterAbove(cell);
    // Without a controller above the cell, or with its view outside a window, the notice is
    // skipped; the setting has been stored by then.
    if (!presenter || !presenter->view()->window()) return;
    const double scale = ui::Screen::main()->scale();
    auto icon = ui::Image::withBitmap(gfx::renderImage({64, 64}, scale, false, [] {
        drawControlCenterQuickSettingsRAWIcon({0, 0, 64, 64});
    }));
    const auto body = resources::localizedString(
        "Turning this option off results in significantly lower resolution previews. This does not affect the overall quality of captured RAW images.",
        "Alert message displayed when RAW only file format is selected.");
    auto alert = app::AlertVC::make(icon, std::nullopt, body, resources::localizedString("CONTINUE", "Alert button title."),
                               std::nullopt, 72, 0);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    // The alert acts as its own transitioning delegate, which the custom presentation style set
    // above calls for.
    alert->setTransitioningDelegate(alert);
    presenter->present(alert, true);
}

}  // namespace settings_switch_cell

std::shared_ptr<SettingsSwitchCell> SettingsSwitchCell::make() {
    auto cell = std::make_shared<SettingsSwitchCell>();
    // Building is kept apart from construction because buildViews calls sharedView(), which needs
    // a shared pointer that already owns the cell.
    cell->build();
    return cell;
}

void SettingsSwitchCell::buildViews() {
    SettingsCell::buildViews();
    toggleSwitch_ = ui::Switch::make();
    toggleSwitch_->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
    toggleSwitch_->setOnTintColor(gfx::Color::named("Tint").value_or(gfx::Color(0.9, 0.53, 0)).withAlphaComponent(0.8));
    // The cell owns the switch and the switch keeps this action, so a strong reference here would
    // form a cycle and neither would be freed.
    std::weak_ptr<SettingsSwitchCell> weak = std::static_pointer_cast<SettingsSwitchCell>(sharedView());
    toggleSwitch_->addTarget([weak](ui::Control&) {
        if (const auto self = weak.lock()) self->switchValueChanged();
    }, ui::ControlEvent::valueChanged);
    contentView()->addSubview(toggleSwitch_);
}

double SettingsSwitchCell::trailingAccessoryWidth() const { return kIconSize + 8 + ui::Switch::kWidth; }

void SettingsSwitchCell::layoutSubviews() {
    SettingsCell::layoutSubviews();
    const auto arrow = arrowView_->frame();
    // The centre is worked out from the arrow's frame, so the base class lays out first. With the
    // arrow at x 300 and a switch 50 wide, it would be 300 - 8 - 25 = 267. The 0.9 scale shrinks
    // the switch around that centre, so the visible gap is a little over 8.
    toggleSwitch_->setCenter({arrow.origin.x - 8 - ui::Switch::kWidth / 2, firstRowHeight() / 2});
}

void SettingsSwitchCell::showSwitch(bool shown, bool on) {
    // Hiding works through alpha alone, so the switch keeps its place in the layout and its
    // position is still updated.
    toggleSwitch_->setAlpha(shown ? 1 : 0);
    toggleSwitch_->setOn(on, false);
}

void SettingsSwitchCell::showOpenState(bool open) {
    SettingsCell::showOpenState(open);
    app::setKerning(*descriptionLabel_, 0);
}

void SettingsSwitchCell::prepareForReuse() {
    SettingsCell::prepareForReuse();
    arrowView_->removeAnimations();
}

void SettingsSwitchCell::showRow(SettingsIconViewIconType icon, const std::string& title, const std::string& description,
                                 std::optional<SettingsKey<bool>> settingKey) {
    SettingsCell::showRow(icon, title, description);
    settingKey_ = settingKey;
}

void SettingsSwitchCell::switchValueChanged() {
    // A row shown without a key has nowhere to store its state, so a flip changes only the switch
    // itself.
    if (!settingKey_) return;
    const auto settings = defaults::UserDefaults::standard();
    const bool on = toggleSwitch_->isOn();
    // The value is written before any of the branches below, so the models they call already find
    // the new state in the defaults.
    settingKey_->write(*settings, on);
    if (*settingKey_ == settings_key::maxScreenBrightness) {
        ScreenBrightness::maxBrightnessSwitched(*settings, on);
    } else if (*settingKey_ == settings_key::maxImageProcessing) {
        StoredPhotoQuality(*settings).maxImageProcessingSwitched(on);
    } else if (*settingKey_ == settings_key::rawJPEG) {
        settings->synchronize();
        CameraFileFormats(*settings).rawPreviewSwitched(on);
        if (!on) settings_switch_cell::showRawNotice(*this);
    } else {
        settings->synchronize();
    }
}
