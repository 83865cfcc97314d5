/*
 * Builds the row of buttons for one of four camera screens and keeps it in step with device state,
 * taps, text size and rotation. viewDidLoad() adds the subviews in a fixed order that much of the
 * code relies on: the first button shows automatic or locked, the last may carry the read-outs,
 * and others are found by index. Taps return through controlStripButtonTapped(), which opens the
 * preset picker or passes them to the weakly held owner. On appearing, viewWillAppear() sets the
 * turned and possibly shrunken starting state, then viewDidAppear() animates to full size through
 * runHideShow().
 */
#include "manual_screens/ControlStripView.h"

#include "common/CatalogColors.h"
#include "common/Font+Features.h"
#include "common/PreviewButtonType.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/DurationText.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
#include "common/OrientationMapping.h"
#include "common/SettingsKey.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/DebugLog.h"
#include "platform/foundation/CFormat.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/AnimationValue.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"

#include <cmath>
#include <numbers>

namespace control_strip_view {

// The angle that keeps a button upright in the portrait camera screen, by the orientation of the
// application's first window (the camera screen's own controls turn the same way).
double interfaceAngle() {
    return orientation_mapping::screenAngleOrZero(orientation_mapping::currentInterfaceOrientation());
}

void setRotation(const std::shared_ptr<layers::Layer>& layer, double angle) {
    if (layer) layer->setValueForKeyPath(layers::AnimationValue(angle), "transform.rotation.z");
}

// Gives the turn that is set on the view now. Animations that change the scale start from it,
// because a new transform would otherwise drop the turn; the picker's quarter turn survives in
// this way.
double angleOf(const ui::View& view) {
    return view.layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
}

gfx::AffineTransform turnedAndScaled(double angle, double scale) {
    return gfx::AffineTransform::scaling(scale, scale).concatenating(gfx::AffineTransform::rotation(angle));
}

gfx::Color named(const char* name, const gfx::Color& fallback) { return gfx::Color::named(name).value_or(fallback); }

// Falls back to the bold system font of the same size when the named font can't be found, so the
// caller gets a font in either case.
gfx::Font stripFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::systemFont(size, gfx::FontWeight::bold));
}

void setString(const std::shared_ptr<layers::TextLayer>& layer, const std::string& text, const gfx::TextAttributes& attributes) {
    if (layer) layer->setAttributedString(gfx::AttributedString(text, attributes));
}

// A missing layer or one without text gives a single space, the same placeholder viewDidLoad()
// puts into the read-outs before the first values arrive.
std::string currentString(const std::shared_ptr<layers::TextLayer>& layer) {
    if (!layer || !layer->attributedString()) return " ";
    return layer->attributedString()->string();
}

// The zero duration makes the containers jump to the angle; without it the layer change could
// animate by itself while the button is still coming in.
void turnContainers(ControlStripButton& button, double angle) {
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(0);
    const auto turn = layers::Transform3D::rotation(angle, 0, 0, 1);
    if (button.leftContainer) button.leftContainer->setTransform(turn);
    if (button.rightContainer) button.rightContainer->setTransform(turn);
    layers::Transaction::commit();
}

}  // namespace control_strip_view

ControlStripView::ControlStripView(ActivePreviewViewController kind, bool animateIn, const gfx::Rect& frame)
    : activePreviewView(kind), shouldAnimateIn(animateIn), frame_(frame) {}

ControlStripView::ControlStripView() : ControlStripView(ActivePreviewViewController::none, false, {}) {}

std::shared_ptr<ControlStripView> ControlStripView::make(ActivePreviewViewController kind, bool animateIn,
                                                         const gfx::Rect& frame) {
    auto strip = std::make_shared<ControlStripView>(kind, animateIn, frame);
    // Loading waits until a shared pointer owns the strip, because viewDidLoad() hands out
    // sharedThis() as the delegate of the buttons and of the picker.
    strip->loadViewIfNeeded();
    return strip;
}

void ControlStripView::addButton(PreviewButtonType type, const gfx::Rect& frame, bool reports) {
    auto button = ControlStripButton::make();
    button->buttonType = type;
    // Runs set-up again now that the kind is known; the frame follows below.
    button->setUp();
    button->setAccessibilityLabel(preview_button_type::name(type));
    if (reports) {
        button->delegate = std::dynamic_pointer_cast<ControlStripButtonDelegate>(sharedThis());
    } else {
        // Buttons that don't report are plain icons: they get no delegate and ignore touches, so
        // they neither shrink nor tap.
        button->setUserInteractionEnabled(false);
    }
    button->setFrame(frame);
    view()->addSubview(button);
}

void ControlStripView::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto strip = view();
    strip->setFrame(frame_);
    strip->setClipsToBounds(true);
    strip->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    const double w = frame_.width();
    const double m = w / 2;
    using T = PreviewButtonType;
    // The order of the addButton() calls is a contract, since each button's place among the
    // subviews is its index elsewhere. Adding or moving one means checking showAutomatic(),
    // setIsoDurationButton(), controlStripButtonTapped() and both picker methods, as well as the
    // code that treats the last subview apart.
    switch (activePreviewView) {
        case ActivePreviewViewController::defaultVC: {
            addButton(T::exposureAutoButton, {8, 8, 40, 40});
            addButton(T::highlightShadowButton, {w - 100, 8, 40, 40});
            addButton(T::expososureHistogramButton, {w - 52, 8, 40, 40});
            // Has to stay the last button, because the label and font methods reach it through
            // buttons().back(). For a width of 390 it runs from 139 to 251, centred on 195.
            addButton(T::isoDurationButton, {m - 56, 1, 112, 54});
            const auto values = buttons().back();
            values->setUpValueLabels();
            mainLabelAttributes.foregroundColor = control_strip_view::named("GreyBright",
                gfx::Color::fromWhite(0.85, 1));
            mainLabelAttributes.kern = -0.6;
            postLabelAttributes.foregroundColor = control_strip_view::named("Subtitle",
                gfx::Color::fromWhite(0.6, 1)).withAlphaComponent(0.3);
            postLabelAttributes.kern = 0.3;
            // Comes after setUpValueLabels(), as it moves those labels, and before the strings are
            // set, as each string takes a copy of the look it is given with its attributes.
            chooseFonts();
            control_strip_view::setString(values->label1, " ", mainLabelAttributes);
            control_strip_view::setString(values->label2, " ", mainLabelAttributes);
            control_strip_view::setString(values->unitLabel1, "iso", postLabelAttributes);
            control_strip_view::setString(values->unitLabel2, "sec", postLabelAttributes);
            break;
        }
        case ActivePreviewViewController::focusVC:
            addButton(T::exposureAutoButton, {8, 8, 40, 40});
            addButton(T::focusNearButton, {m - 50, 8, 48, 40});
            addButton(T::focusFarButton, {m + 2, 8, 48, 40});
            addButton(T::focusPeakingButton, {w - 100, 8, 40, 40});
            addButton(T::focusMagnifierButton, {w - 52, 8, 40, 40});
            break;
        // The three buttons that report sit at indexes 0, 2 and 4, with the two plain icons
        // between them at 1 and 3. Taps and setIsoDurationButton() both count on these places.
        case ActivePreviewViewController::exposureVC:
            addButton(T::exposureAutoButton, {m - 20, 8, 40, 40});
            addButton(T::isoButton, {12, 8, 40, 40}, false);
            addButton(T::exposureAutoButton, {40, 8, 40, 40});
            addButton(T::durationButton, {w - 52, 8, 40, 40}, false);
            addButton(T::exposureAutoButton, {w - 80, 8, 40, 40});
            break;
        case ActivePreviewViewController::whiteBalanceVC: {
            addButton(T::exposureAutoButton, {8, 8, 40, 40});
            addButton(T::whiteBalanceManualButton, {w - 100, 8, 40, 40});
            addButton(T::whiteBalanceHistogramButton, {w - 52, 8, 40, 40});
            addButton(T::whiteBalancePresetsButton2, {m - 24, 8, 48, 40});
            // The preset picker: a wheel turned a quarter so that its rows run across the strip.
            const auto presets = buttons().back();
            const double y = frame_.height() / 2;
            // The frame describes the picker before its turn: 40 wide and w - 192 tall, centred in
            // the strip. With a width of 390 and a height of 56 it is {175, -71, 40, 198}; the
            // quarter turn about the centre then makes it span 96 to 294 across and 8 to 48 down.
            horizontalPicker = ui::PickerView::make({m - 20, y - (w - 192) / 2, 40, w - 192});
            horizontalPicker->setClipsToBounds(true);
            horizontalPicker->layer()->setCornerRadius(presets->layer()->cornerRadius());
            horizontalPicker->setBackgroundColor(gfx::Color::fromWhite(0, 0));
            const auto self = sharedThis();
            horizontalPicker->setDelegate(std::dynamic_pointer_cast<ui::PickerViewDelegate>(self));
            horizontalPicker->setDataSource(std::dynamic_pointer_cast<ui::PickerViewDataSource>(self));
            horizontalPicker->setTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2));
            horizontalPicker->setAccessibilityLabel("White Balance Presets");
            // Added after the four buttons, so the picker is the last subview and the presets
            // button the one before it. runHideShow() depends on that when it fades the presets
            // button by index.
            strip->addSubview(horizontalPicker);
            horizontalPicker->reloadAllComponents();
            const auto settings = defaults::UserDefaults::standard();
            const auto number = settings ? settings_key::whiteBalancePresetNumber.stored(*settings) : std::nullopt;
            if (number) foundation::logDebug("WhiteBalancePresetNumber ", *number);
            // Only a row of the picker selects one: anything else leaves the picker closed.
            if (number && *number >= 0 && *number <= 4) {
                // Opens directly in the picker state, without the animation of
                // showHorizontalPicker(). The flag, the picker's visibility and the disabled,
                // hidden presets button have to change together, since hideHorizontalPicker() acts
                // only when the flag is set.
                horizontalPicker->setHidden(false);
                isHorizontalPickerVisible = true;
                presets->setUserInteractionEnabled(false);
                presets->setHidden(true);
                horizontalPicker->selectRow(*number, 0, false);
            } else {
                horizontalPicker->setHidden(true);
            }
            break;
        }
        default: break;
    }
}

// Returns the buttons in the order they were added and skips other subviews such as the picker.
// Before the view is loaded the list is empty, and asking for it doesn't cause a load.
std::vector<std::shared_ptr<ControlStripButton>> ControlStripView::buttons() const {
    std::vector<std::shared_ptr<ControlStripButton>> found;
    if (const auto strip = viewIfLoaded())
        for (const auto& each : strip->subviews())
            if (auto button = std::dynamic_pointer_cast<ControlStripButton>(each)) found.push_back(button);
    return found;
}

// The first match wins. The exposure strip starts with three buttons of kind exposureAutoButton,
// so asking for that kind gives the centre one until its kind is changed; use the index where a
// particular one is meant.
std::shared_ptr<ControlStripButton> ControlStripView::button(PreviewButtonType type) const {
    for (const auto& each : buttons())
        if (each->buttonType == type) return each;
    return nullptr;
}

// ---- Text ----------------------------------------------------------------------------------------

void ControlStripView::chooseFonts() {
    const auto category = view()->traitCollection().preferredContentSizeCategory;
    // Above extraLarge the read-outs change to 18 and 15 points from 15 and 14, and the values
    // move up from 12 to 10 to make room for the taller digits.
    const bool larger = category > ui::ContentSizeCategory::extraLarge;
    const auto main = larger ? control_strip_view::stripFont("SofiaSansSemiCondensed-Regular_SemiBold", 18)
                             : control_strip_view::stripFont("SofiaSansSemiCondensed-Regular_Bold",
                                 15);
    const auto post = larger ? control_strip_view::stripFont("SofiaSansSemiCondensed-Regular_SemiBold", 15)
                             : control_strip_view::stripFont("SofiaSansSemiCondensed-Regular_Bold",
                                 14);
    // Digits of equal width keep the read-out from shifting sideways as the value changes.
    mainLabelAttributes.font = app::withMonospacedDigitsAndSmallCaps(main);
    postLabelAttributes.font = app::withSmallCaps(post);
    const auto list = buttons();
    // Only the strip with read-outs has label1 on its last button; for the others the fonts are
    // stored and no label is moved.
    if (list.empty() || !list.back()->label1) return;
    const auto& values = list.back();
    const double valueY = larger ? 10 : 12;
    for (const auto& label : {values->label1, values->label2}) {
        auto frame = label->frame();
        frame.origin.y = valueY;
        label->setFrame(frame);
    }
    for (const auto& label : {values->unitLabel1, values->unitLabel2}) {
        auto frame = label->frame();
        frame.origin.y = 27;
        label->setFrame(frame);
    }
}

// A string keeps the attributes it was made with, so a new font or colour in the two attribute
// fields shows only after each label has been set again. The text itself is read back and kept.
void ControlStripView::rewriteLabels() {
    const auto list = buttons();
    if (list.empty() || !list.back()->label1) return;
    const auto& values = list.back();
    control_strip_view::setString(values->label1, control_strip_view::currentString(values->label1),
                                  mainLabelAttributes);
    control_strip_view::setString(values->label2, control_strip_view::currentString(values->label2),
                                  mainLabelAttributes);
    control_strip_view::setString(values->unitLabel1,
                                  control_strip_view::currentString(values->unitLabel1),
                                  postLabelAttributes);
    control_strip_view::setString(values->unitLabel2,
                                  control_strip_view::currentString(values->unitLabel2),
                                  postLabelAttributes);
}

void ControlStripView::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    // Checks viewIfLoaded() before view() is used below, so a trait change can't load the view
    // early.
    if (activePreviewView != ActivePreviewViewController::defaultVC || !viewIfLoaded()) return;
    // Without previous traits there is nothing to compare, so fonts and labels are refreshed as if
    // the size had changed. chooseFonts() must run first, because rewriteLabels() applies what it
    // stored.
    if (!previous || previous->preferredContentSizeCategory != view()->traitCollection().preferredContentSizeCategory) {
        chooseFonts();
        rewriteLabels();
    }
    if (!previous || previous->accessibilityContrast != view()->traitCollection().accessibilityContrast)
        view()->setNeedsDisplay();
}

// ---- Device state --------------------------------------------------------------------------------

void ControlStripView::updateButtonStates(int mode) {
    // Modes 1 and 2 count as automatic, 0 and 3 as locked. Any other number leaves the button and
    // the colours as they are.
    const bool automatic = mode == 1 || mode == 2;
    const bool locked = mode == 0 || mode == 3;
    if (automatic || locked) showAutomatic(automatic);
}

void ControlStripView::updateButtonStates(capture::FocusMode mode) { showAutomatic(mode != capture::FocusMode::locked); }

void ControlStripView::updateButtonStates(capture::ExposureMode mode) {
    // Here the automatic modes are listed, so every other exposure mode shows the lock; the focus
    // and white balance versions work the other way round and treat everything but locked as
    // automatic.
    showAutomatic(mode == capture::ExposureMode::autoExpose || mode == capture::ExposureMode::continuousAutoExposure);
}

void ControlStripView::updateButtonStates(capture::WhiteBalanceMode mode) {
    showAutomatic(mode != capture::WhiteBalanceMode::locked);
}

void ControlStripView::showAutomatic(bool automatic) {
    const auto list = buttons();
    if (list.empty()) return;
    const auto& first = list.front();
    // Changing the kind also changes what a tap means: outside the exposure strip the tap handler
    // sends the kind's raw value, so the owner learns which state was showing when the button was
    // pressed.
    first->buttonType = automatic ? PreviewButtonType::exposureAutoButton : PreviewButtonType::expososureLockButton;
    first->updateIcon();
    if (activePreviewView != ActivePreviewViewController::defaultVC) return;
    if (automatic) {
        mainLabelAttributes.foregroundColor = control_strip_view::named("Subtitle",
            gfx::Color::fromWhite(0.6, 1));
        postLabelAttributes.foregroundColor = control_strip_view::named("Subtitle",
            gfx::Color::fromWhite(0.6, 1)).withAlphaComponent(0.3);
    } else {
        mainLabelAttributes.foregroundColor = app::orange();
        postLabelAttributes.foregroundColor = app::orange().withAlphaComponent(0.6);
    }
    // The colours above are only stored; this puts them on the labels.
    rewriteLabels();
}

void ControlStripView::updateISOLabel(float iso) {
    const auto list = buttons();
    if (list.empty() || !list.back()->label1) return;
    // Rounds to a whole number, so 124.7 is shown as "125". The current attributes are used, which
    // keeps the automatic or locked colour.
    control_strip_view::setString(list.back()->label1, foundation::CFormat::format("%0.0f",
        static_cast<double>(iso)), mainLabelAttributes);
}

void ControlStripView::updateDurationLabel(double duration) {
    const auto list = buttons();
    if (list.empty() || !list.back()->label2) return;
    control_strip_view::setString(list.back()->label2, formattedDuration(duration,
        DurationText::localeSeparator()), mainLabelAttributes);
}

std::string ControlStripView::formattedDuration(double seconds, const std::string& decimalSeparator) {
    return DurationText::format(seconds, "k", decimalSeparator);
}

void ControlStripView::setIsoDurationButton(int slot, int rawValue) {
    const auto strip = viewIfLoaded();
    if (!strip) return;
    // Maps slot 1 to subview 2, slot 2 to subview 0 and slot 3 to subview 4, the three reporting
    // buttons of the exposure strip. Slot 2 is therefore the centre button; any other slot gives
    // -1 and is ignored on the next check.
    const int position = slot == 1 ? 2 : slot == 2 ? 0 : slot == 3 ? 4 : -1;
    const auto& views = strip->subviews();
    if (position < 0 || position >= static_cast<int>(views.size())) return;
    const auto button = std::dynamic_pointer_cast<ControlStripButton>(views[static_cast<std::size_t>(position)]);
    const auto type = preview_button_type::fromRaw(rawValue);
    // An unknown raw value or something other than a button at that place is ignored, and an
    // unchanged kind returns early so that repeated updates don't restart the cross-fade.
    if (!button || !type || button->buttonType == *type) return;
    button->buttonType = *type;
    button->updateIcon();
}

// ---- Taps ----------------------------------------------------------------------------------------

void ControlStripView::controlStripButtonTapped(ControlStripButton& tapped) {
    const auto owner = delegate.lock();
    if (activePreviewView == ActivePreviewViewController::exposureVC) {
        const auto& views = view()->subviews();
        // The exposure strip tells its buttons apart by place and not by kind, because all three
        // start with the same kind and setIsoDurationButton() changes kinds later. A tap on
        // subview 4 is passed on as durationAutoButton whatever icon it shows.
        const std::pair<std::size_t, PreviewButtonType> toggles[] = {{0, PreviewButtonType::exposureAutoButton},
                                                                    {2, PreviewButtonType::isoAutoButton},
                                                                    {4, PreviewButtonType::durationAutoButton}};
        for (const auto& [position, kind] : toggles) {
            if (position >= views.size() || views[position].get() != &tapped) continue;
            if (!owner) return;
            // These taps go straight to the active ISO and duration screen; with no such screen
            // the tap is dropped.
            if (const auto screen = owner->activeIsoDurationScreen()) screen->previewScreenButtonPressed(kind);
            return;
        }
        // A tap in the exposure strip never reaches the general report at the end.
        return;
    }
    if (activePreviewView == ActivePreviewViewController::whiteBalanceVC &&
        tapped.buttonType == PreviewButtonType::whiteBalancePresetsButton2) {
        // The presets button is handled inside the strip: it opens the picker, and the owner isn't
        // told of the tap itself.
        showHorizontalPicker();
        return;
    }
    if (owner) owner->controlStripButtonPressed(preview_button_type::rawValue(tapped.buttonType));
}

// ---- Preset picker -------------------------------------------------------------------------------

int ControlStripView::numberOfRowsInComponent(ui::PickerView&, int) { return 5; }
double ControlStripView::widthForComponent(ui::PickerView&, int) { return 40; }
// After the picker's quarter turn the row height runs along the strip, so neighbouring presets sit
// 40 points apart from left to right.
double ControlStripView::rowHeightForComponent(ui::PickerView&, int) { return 40; }

std::shared_ptr<ui::View> ControlStripView::viewForRow(ui::PickerView&, int row, int, const std::shared_ptr<ui::View>& reusing) {
    if (reusing) return reusing;
    // The row number is the common index of these kinds, of kPresetTemperatures and of the stored
    // preset number. Reordering one without the others would pair an icon with the wrong
    // temperature.
    static constexpr PreviewButtonType kinds[] = {
        PreviewButtonType::whiteBalanceTungstenButton, PreviewButtonType::whiteBalanceFlourescentButton,
        PreviewButtonType::whiteBalanceDaylightButton, PreviewButtonType::whiteBalanceCloudyButton,
        PreviewButtonType::whiteBalanceShadeButton};
    auto rowView = PreviewScreenButton::make();
    if (row >= 0 && row <= 4) rowView->buttonType = kinds[row];
    // The extra quarter turn cancels the picker's own turn of minus a quarter: with an interface
    // angle of 0 the two add up to 0 and the icon stands upright.
    rowView->setTransform(gfx::AffineTransform::rotation(control_strip_view::interfaceAngle() + std::numbers::pi / 2));
    rowView->setBackgroundColor(gfx::Color(0, 0, 0, 0));
    // Remembered so that viewWillAppear() and viewWillTransition() can turn the rows again when
    // the interface angle changes.
    pickerSubviewArray.push_back(rowView);
    return rowView;
}

void ControlStripView::didSelectRow(ui::PickerView& picker, int, int) {
    const int row = picker.selectedRowInComponent(0);
    if (row >= 0 && row <= 4) {
        if (const auto owner = delegate.lock()) owner->setWhiteBalanceTemperature(static_cast<float>(kPresetTemperatures[row]));
    }
    // The number is stored even when it lies outside 0 to 4 and no temperature was sent;
    // viewDidLoad() then leaves the picker closed for such a value.
    if (const auto settings = defaults::UserDefaults::standard()) settings_key::whiteBalancePresetNumber.write(*settings, row);
}

void ControlStripView::showHorizontalPicker() {
    const auto owner = delegate.lock();
    const auto list = buttons();
    // Without an owner there is no temperature to start from, so nothing opens. Four buttons are
    // needed because the presets button is taken from index 3.
    if (!owner || !horizontalPicker || list.size() < 4) return;
    const auto presets = list[3];
    // Switched off before the animation starts, so a second tap can't open the picker again while
    // it fades in. The picker itself takes touches only once the animation has completed.
    presets->setUserInteractionEnabled(false);
    isHorizontalPickerVisible = true;
    horizontalPicker->setAlpha(0);
    horizontalPicker->setHidden(false);
    horizontalPicker->setUserInteractionEnabled(false);
    const float temperature = owner->currentWhiteBalanceTemperature();
    // Picks the preset band the current temperature falls in. The limits belong to the lower row:
    // 5000 gives row 2, 5600 still gives row 2, and 5601 gives row 3.
    const int row = temperature > 6500 ? 4 : temperature > 5600 ? 3 : temperature > 4600 ? 2 : temperature > 3600 ? 1 : 0;
    horizontalPicker->selectRow(row, 0, false);
    // Opening the picker already applies a preset: the device moves from its current temperature
    // to that of the chosen row, and the row is stored as if it had been picked by hand.
    owner->setWhiteBalanceTemperature(static_cast<float>(kPresetTemperatures[row]));
    if (const auto settings = defaults::UserDefaults::standard()) settings_key::whiteBalancePresetNumber.write(*settings, row);
    const auto picker = horizontalPicker;
    const double angle = control_strip_view::angleOf(*picker);
    // Starts at 0.7 of full size with the quarter turn kept; the animation below grows it to 1
    // while the two views cross-fade.
    picker->setTransform(control_strip_view::turnedAndScaled(angle, 0.7));
    const auto strip = view();
    ui::View::animate(0.4, 0, 0.7, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                      [presets, picker, angle] {
                          presets->setAlpha(0);
                          picker->setAlpha(1);
                          picker->setTransform(gfx::AffineTransform::rotation(angle));
                      },
                      [strip, presets, picker](bool) {
                          // When the strip has left its window by the time the animation finishes,
                          // the closing changes are skipped.
                          if (!strip->window()) return;
                          picker->setUserInteractionEnabled(true);
                          presets->setHidden(true);
                      });
}

void ControlStripView::hideHorizontalPicker() {
    if (!isHorizontalPickerVisible) return;
    // Cleared before the animation, so a second call during the fade returns at once.
    isHorizontalPickerVisible = false;
    const auto list = buttons();
    if (!horizontalPicker || list.size() < 4) return;
    const auto presets = list[3];
    const auto picker = horizontalPicker;
    // The presets button was hidden when the picker opened, so it is shown again first, at alpha 0
    // and half size, for the animation to bring it in. It stays untouchable until the end.
    presets->setHidden(false);
    presets->setAlpha(0);
    presets->setUserInteractionEnabled(false);
    const double presetsAngle = control_strip_view::angleOf(*presets);
    presets->setTransform(control_strip_view::turnedAndScaled(presetsAngle, 0.5));
    const double pickerAngle = control_strip_view::angleOf(*picker);
    const auto strip = view();
    ui::View::animate(0.3, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                      [presets, picker, presetsAngle, pickerAngle] {
                          picker->setAlpha(0);
                          picker->setTransform(control_strip_view::turnedAndScaled(pickerAngle,
                              0.7));
                          presets->setAlpha(1);
                          presets->setTransform(gfx::AffineTransform::rotation(presetsAngle));
                      },
                      [strip, presets, picker](bool) {
                          if (!strip->window()) return;
                          // Hidden only after the fade, since hiding it earlier would cut the
                          // animation short.
                          picker->setHidden(true);
                          picker->setUserInteractionEnabled(false);
                          presets->setUserInteractionEnabled(true);
                      });
}

// ---- Appearance ----------------------------------------------------------------------------------

void ControlStripView::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    const auto views = view()->subviews();
    if (views.empty()) return;
    const double angle = control_strip_view::interfaceAngle();
    // This is the starting state of the entrance: a tenth of the size and invisible, or full size
    // when no entrance is wanted. In both cases the buttons are already turned, so the animation
    // doesn't also spin them.
    const double scale = shouldAnimateIn ? 0.1 : 1;
    // Stops before the last subview, which needs its own treatment: it may be the picker, the
    // button with read-outs or an ordinary button.
    for (std::size_t i = 0; i + 1 < views.size(); ++i) {
        views[i]->setTransform(control_strip_view::turnedAndScaled(angle, scale));
        if (shouldAnimateIn) views[i]->setAlpha(0);
    }
    const auto& last = views.back();
    if (horizontalPicker) {
        if (shouldAnimateIn && isHorizontalPickerVisible) {
            // The picker keeps the quarter turn read from its layer; giving it the interface angle
            // would stand it upright in the strip.
            last->setTransform(control_strip_view::turnedAndScaled(control_strip_view::angleOf(*last), 0.7));
            last->setAlpha(0);
        }
        for (const auto& row : pickerSubviewArray) row->setTransform(gfx::AffineTransform::rotation(angle + std::numbers::pi / 2));
        return;
    }
    const auto button = std::dynamic_pointer_cast<ControlStripButton>(last);
    if (button && button->shouldRotateInternally) {
        if (shouldAnimateIn) {
            button->setTransform(gfx::AffineTransform::scaling(0.5, 0.5));
            button->setAlpha(0);
        }
        // The button itself stays unturned so that it keeps lying across the strip, and only its
        // two halves follow the interface.
        control_strip_view::turnContainers(*button, angle);
    } else {
        last->setTransform(control_strip_view::turnedAndScaled(angle, scale));
        if (shouldAnimateIn) last->setAlpha(0);
    }
}

void ControlStripView::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    if (!coordinator) return;
    // A weak pointer, so a pending transition doesn't keep the strip alive; if the strip has gone
    // by then, the block does nothing.
    const std::weak_ptr<ControlStripView> weakSelf = std::static_pointer_cast<ControlStripView>(sharedThis());
    coordinator->animate([weakSelf](ui::TransitionCoordinator& transition) {
        const auto self = weakSelf.lock();
        const auto strip = self ? self->viewIfLoaded() : nullptr;
        if (!strip || strip->subviews().empty()) return;
        const auto target = transition.targetTransform();
        const auto views = strip->subviews();
        // The small offset keeps a half turn from being animated the short way round.
        const double angle = control_strip_view::angleOf(*views.front()) + std::atan2(target.b,
            target.a) + 0.0001;
        for (std::size_t i = 0; i + 1 < views.size(); ++i) control_strip_view::setRotation(views[i]->layer(), angle);
        if (self->horizontalPicker) {
            // The picker itself stays across the strip; its rows keep their icons upright.
            for (const auto& row : self->pickerSubviewArray) row->setTransform(gfx::AffineTransform::rotation(angle + std::numbers::pi / 2));
            return;
        }
        const auto& last = views.back();
        const auto button = std::dynamic_pointer_cast<ControlStripButton>(last);
        if (button && button->shouldRotateInternally) {
            control_strip_view::setRotation(button->leftContainer, angle);
            control_strip_view::setRotation(button->rightContainer, angle);
        } else {
            control_strip_view::setRotation(last->layer(), angle);
        }
    });
}

void ControlStripView::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Runs even when no entrance was asked for; the buttons are then already at full size, so the
    // animation has little to change.
    runHideShow(true, true);
    if (horizontalPicker && horizontalPicker->layer()->sublayers().size() >= 2)
        horizontalPicker->layer()->sublayers()[1]->setOpacity(0);
}

void ControlStripView::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Gives up the strip's references to the row views.
    pickerSubviewArray.clear();
}

// Scales and fades all subviews in or out for the entrance, the exit and the quick guide. The
// block captures copies of the view list, the angle and the picker state, so it works on the
// values from the moment of the call and doesn't need the strip itself.
void ControlStripView::runHideShow(bool show, bool appearing) {
    const auto strip = viewIfLoaded();
    if (!strip || strip->subviews().empty()) return;
    const auto views = strip->subviews();
    // The first button supplies the angle for all that turn as a whole, so only scale and alpha
    // change here.
    const double angle = control_strip_view::angleOf(*views.front());
    const auto picker = horizontalPicker;
    const bool pickerShown = isHorizontalPickerVisible;
    const auto body = [views, angle, picker, pickerShown, show] {
        for (std::size_t i = 0; i + 1 < views.size(); ++i) {
            views[i]->setTransform(control_strip_view::turnedAndScaled(angle, show ? 1 : 0.5));
            views[i]->setAlpha(show ? 1 : 0);
        }
        const auto& last = views.back();
        if (picker) {
            const double pickerAngle = control_strip_view::angleOf(*picker);
            picker->setTransform(control_strip_view::turnedAndScaled(pickerAngle, show ? 1 : 0.7));
            if (!show) {
                picker->setAlpha(0);
            } else if (pickerShown) {
                picker->setAlpha(1);
                // The loop above has just given every view before the picker full alpha, including
                // the presets button. While the picker stands in for it, that button has to go
                // back to 0: of five subviews it is number 3, which is size - 2.
                if (views.size() >= 2) views[views.size() - 2]->setAlpha(0);
            }
            // The picker is fully handled at this point; going on would replace its quarter turn
            // with the angle of the buttons. When shown while closed, its alpha is left alone.
            return;
        }
        const auto button = std::dynamic_pointer_cast<ControlStripButton>(last);
        if (button && button->shouldRotateInternally) {
            // Showing resets this button to the identity transform, because its turn lives in the
            // two containers.
            last->setTransform(show ? gfx::AffineTransform() : gfx::AffineTransform::scaling(0.7, 0.7));
        } else {
            last->setTransform(control_strip_view::turnedAndScaled(angle, show ? 1 : 0.5));
        }
        last->setAlpha(show ? 1 : 0);
    };
    // Coming on screen the buttons spring to size (on older systems with a damped spring); hidden
    // and shown again around a quick guide they move in 0.2 s.
    if (!appearing) {
        ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseIn, body);
    } else if (ui::Device::current()->isSystemVersionAtLeast(17)) {
        ui::View::animateSpring(0.4, 0.3, 0, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut, body);
    } else {
        ui::View::animate(0.4, 0, 0.7, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut, body);
    }
}

// The buttons stay in the view hierarchy; they only shrink and fade to alpha 0.
void ControlStripView::animateButtonsOut() { runHideShow(false); }

// ---- Quick guide ----------------------------------------------------------------------------------

void ControlStripView::hideButtonsForOnboarding() { runHideShow(false); }

// Reverses hideButtonsForOnboarding(). Whether the picker or the presets button comes back depends
// on isHorizontalPickerVisible, which hiding leaves unchanged.
void ControlStripView::showButtonsForOnboarding() { runHideShow(true); }
