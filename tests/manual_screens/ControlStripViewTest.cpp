// The control strip: its four layouts, the taps it routes, the device state it mirrors, the
// white-balance preset it restores, and how its buttons come in and go around a quick guide.
#include "manual_screens/ControlStripButton.h"
#include "common/SettingsKey.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/StripButtons.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/layers/TextLayer.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"
#include "platform/ui/TraitCollection.h"
#include "platform/gfx/Color.h"
#include "camera_screen/PreviewScreenButton.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <optional>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

namespace control_strip_view_tests {
namespace {

using Kind = PreviewButtonType;

class RecordingOwner : public ControlStripViewDelegate {
public:
    void controlStripButtonPressed(int rawValue) override { pressed.push_back(rawValue); }
    std::shared_ptr<IsoDurationScreenVC> activeIsoDurationScreen() override { return isoScreen; }
    float currentWhiteBalanceTemperature() override { return temperature; }
    void setWhiteBalanceTemperature(float kelvin) override { applied.push_back(kelvin); }
    std::vector<int> pressed;
    std::vector<float> applied;
    std::shared_ptr<IsoDurationScreenVC> isoScreen;
    float temperature = 5000;
};

std::shared_ptr<ControlStripView> strip(ActivePreviewViewController kind) {
    return ControlStripView::make(kind, false, {0, 569, 390, 56});
}

std::vector<Kind> kinds(const ControlStripView& view) {
    std::vector<Kind> found;
    for (const auto& button : view.buttons()) found.push_back(button->buttonType);
    return found;
}

TEST(ControlStripViewTest, FourLayouts) {
    using A = ActivePreviewViewController;
    const struct {
        A kind;
        std::vector<Kind> buttons;
        gfx::Rect last;
    } cases[] = {
        {A::defaultVC, {Kind::exposureAutoButton, Kind::highlightShadowButton, Kind::expososureHistogramButton, Kind::isoDurationButton},
         {139, 1, 112, 54}},
        {A::focusVC, {Kind::exposureAutoButton, Kind::focusNearButton, Kind::focusFarButton, Kind::focusPeakingButton, Kind::focusMagnifierButton},
         {338, 8, 40, 40}},
        {A::exposureVC, {Kind::exposureAutoButton, Kind::isoButton, Kind::exposureAutoButton, Kind::durationButton, Kind::exposureAutoButton},
         {310, 8, 40, 40}},
        {A::whiteBalanceVC,
         {Kind::exposureAutoButton, Kind::whiteBalanceManualButton, Kind::whiteBalanceHistogramButton, Kind::whiteBalancePresetsButton2},
         {171, 8, 48, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const auto view = strip(c.kind);
        EXPECT_EQ(kinds(*view), c.buttons);
        EXPECT_EQ(view->buttons().back()->frame(), c.last);
        EXPECT_EQ(view->view()->frame(), (gfx::Rect{0, 569, 390, 56}));
        EXPECT_TRUE(view->view()->clipsToBounds());
        EXPECT_EQ(view->activePreviewView, c.kind);
    }
    // A strip for no screen, or for a camera the user refused, is empty.
    for (const auto kind : {A::none, A::cameraPermissionsDenied}) EXPECT_TRUE(strip(kind)->view()->subviews().empty());
    // The captions of the ISO-and-duration strip take no touches.
    const auto iso = strip(A::exposureVC);
    EXPECT_FALSE(iso->buttons()[1]->isUserInteractionEnabled());
    EXPECT_FALSE(iso->buttons()[3]->isUserInteractionEnabled());
    // The value button carries its read-outs.
    const auto values = strip(A::defaultVC)->buttons().back();
    EXPECT_TRUE(values->shouldRotateInternally);
    EXPECT_DOUBLE_EQ(values->touchInScale, 0.9);
    EXPECT_EQ(values->unitLabel1->displayedText().string(), "iso");
    EXPECT_EQ(values->unitLabel2->displayedText().string(), "sec");
}

TEST(ControlStripViewTest, TapsGoToTheOwnerOrTheIsoScreenByPosition) {
    const auto owner = std::make_shared<RecordingOwner>();
    const auto exposure = strip(ActivePreviewViewController::defaultVC);
    exposure->delegate = owner;
    exposure->controlStripButtonTapped(*exposure->buttons()[2]);
    EXPECT_EQ(owner->pressed, (std::vector<int>{preview_button_type::rawValue(Kind::expososureHistogramButton)}));

    // The ISO strip's toggles report their role, whatever icon they show; without the screen the
    // tap is dropped.
    const auto iso = strip(ActivePreviewViewController::exposureVC);
    iso->delegate = owner;
    iso->setIsoDurationButton(1, preview_button_type::rawValue(Kind::expososureLockButton));
    EXPECT_EQ(iso->buttons()[2]->buttonType, Kind::expososureLockButton);
    iso->controlStripButtonTapped(*iso->buttons()[2]);
    EXPECT_EQ(owner->pressed.size(), 1u);
    owner->isoScreen = std::make_shared<IsoDurationScreenVC>();
    owner->isoScreen->setIsISOAuto(true);
    iso->controlStripButtonTapped(*iso->buttons()[2]);
    EXPECT_FALSE(owner->isoScreen->isISOAuto());
    EXPECT_EQ(owner->pressed.size(), 1u);
    // An unknown slot or raw value changes nothing.
    iso->setIsoDurationButton(5, 10);
    iso->setIsoDurationButton(3, 99999);
    EXPECT_EQ(iso->buttons()[4]->buttonType, Kind::exposureAutoButton);
}

TEST(ControlStripViewTest, StatesAndValues) {
    const auto view = strip(ActivePreviewViewController::defaultVC);
    view->updateButtonStates(3);
    EXPECT_EQ(view->buttons().front()->buttonType, Kind::expososureLockButton);
    const auto orange = view->mainLabelAttributes.foregroundColor;
    view->updateButtonStates(4);
    EXPECT_EQ(view->buttons().front()->buttonType, Kind::expososureLockButton);
    EXPECT_EQ(view->mainLabelAttributes.foregroundColor, orange);
    view->updateButtonStates(2);
    EXPECT_EQ(view->buttons().front()->buttonType, Kind::exposureAutoButton);
    view->updateISOLabel(99.6f);
    view->updateDurationLabel(1.0 / 8000);
    EXPECT_EQ(view->buttons().back()->label1->displayedText().string(), "100");
    EXPECT_EQ(view->buttons().back()->label2->displayedText().string(), "1/8k");
    // A duration that is not a number reads as nothing.
    view->updateDurationLabel(0);
    EXPECT_EQ(view->buttons().back()->label2->displayedText().string(), "");
}

// The values start grey; automatic modes show them in the subtitle colour with faint units, a
// locked or custom mode in orange, and each state writes the texts already shown again.
TEST(ControlStripViewTest, TheValuesTakeTheColoursOfTheExposureMode) {
    const auto view = strip(ActivePreviewViewController::defaultVC);
    const auto values = view->buttons().back();
    const auto colour = [](const std::shared_ptr<layers::TextLayer>& label) {
        return label->displayedText().attributesAt(0).foregroundColor;
    };
    view->updateISOLabel(400);
    view->updateDurationLabel(1.0 / 60);
    EXPECT_EQ(colour(values->label1), gfx::Color::named("GreyBright"));
    const auto subtitle = gfx::Color::named("Subtitle");
    const auto orange = gfx::Color::named("Orange");
    ASSERT_TRUE(subtitle && orange);
    const struct {
        int mode;
        gfx::Color main, unit;
    } cases[] = {{0, *orange, orange->withAlphaComponent(0.6)}, {1, *subtitle, subtitle->withAlphaComponent(0.3)},
                 {3, *orange, orange->withAlphaComponent(0.6)}, {2, *subtitle, subtitle->withAlphaComponent(0.3)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        view->updateButtonStates(c.mode);
        for (const auto& label : {values->label1, values->label2}) EXPECT_EQ(colour(label), c.main);
        for (const auto& label : {values->unitLabel1, values->unitLabel2}) EXPECT_EQ(colour(label), c.unit);
        EXPECT_EQ(values->label1->displayedText().string(), "400");
        EXPECT_EQ(values->label2->displayedText().string(), "1/60");
        EXPECT_EQ(values->unitLabel1->displayedText().string(), "iso");
    }
    // The other strips only change their mode button.
    const auto focus = strip(ActivePreviewViewController::focusVC);
    focus->updateButtonStates(0);
    EXPECT_EQ(focus->buttons().front()->buttonType, Kind::expososureLockButton);
}

// A change of the text size sets the values' fonts and places anew and writes them again: in the
// colours of the mode they show, not the start's grey.
TEST(ControlStripViewTest, ATextSizeChangeKeepsTheValuesInTheModesColours) {
    const auto view = strip(ActivePreviewViewController::defaultVC);
    const auto window = ui::Window::make();
    window->setFrame({0, 0, 390, 844});
    window->makeKeyAndVisible();
    window->addSubview(view->view());
    view->traitCollectionDidChange(std::nullopt);
    const auto values = view->buttons().back();
    view->updateISOLabel(200);
    view->updateButtonStates(0);
    const auto orange = gfx::Color::named("Orange");
    ASSERT_TRUE(orange);
    const auto before = ui::Screen::main()->preferredContentSizeCategory();
    for (const auto& [size, valueY] : {std::pair{ui::ContentSizeCategory::accessibilityLarge, 10.0}, std::pair{before, 12.0}}) {
        SCOPED_TRACE(valueY);
        ui::Screen::main()->setPreferredContentSizeCategory(size);
        window->updateTraits();
        EXPECT_DOUBLE_EQ(values->label1->frame().origin.y, valueY);
        EXPECT_DOUBLE_EQ(values->unitLabel2->frame().origin.y, 27);
        EXPECT_EQ(values->label1->displayedText().string(), "200");
        EXPECT_EQ(values->label1->displayedText().attributesAt(0).foregroundColor, orange);
        EXPECT_EQ(values->unitLabel1->displayedText().attributesAt(0).foregroundColor, orange->withAlphaComponent(0.6));
    }
    ui::Screen::main()->setPreferredContentSizeCategory(before);
}

// On screen the picker opens over 0.4 s and only then takes touches, a chosen row applies its
// preset and is kept, and closing it twice runs one closing. Off screen the endings do nothing.
TEST(ControlStripViewTest, ThePickerOpensChoosesAndClosesOnce) {
    const auto settings = defaults::UserDefaults::standard();
    settings->removeObject(settings_key::whiteBalancePresetNumber.key);
    const auto owner = std::make_shared<RecordingOwner>();
    const auto view = strip(ActivePreviewViewController::whiteBalanceVC);
    view->delegate = owner;
    const auto window = ui::Window::make();
    window->setFrame({0, 0, 390, 844});
    window->makeKeyAndVisible();
    window->addSubview(view->view());
    const auto presets = view->buttons()[3];
    const auto picker = view->horizontalPicker;
    view->showHorizontalPicker();
    EXPECT_FALSE(picker->isUserInteractionEnabled());
    EXPECT_FALSE(presets->isUserInteractionEnabled());
    dispatch::Clock::advance(0.5);
    EXPECT_TRUE(picker->isUserInteractionEnabled());
    EXPECT_TRUE(presets->isHidden());
    EXPECT_DOUBLE_EQ(picker->alpha(), 1);

    picker->selectRow(4, 0, false);
    view->didSelectRow(*picker, 4, 0);
    EXPECT_EQ(owner->applied.back(), 7000.0f);
    EXPECT_EQ(settings->intValue(settings_key::whiteBalancePresetNumber.key), 4);
    EXPECT_TRUE(view->isHorizontalPickerVisible) << "a choice keeps the picker open";
    // Each row shows its preset, turned a quarter against the picker.
    const auto row = std::dynamic_pointer_cast<PreviewScreenButton>(view->viewForRow(*picker, 1, 0, nullptr));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->buttonType, Kind::whiteBalanceFlourescentButton);
    EXPECT_NEAR(row->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(row->backgroundColor(), gfx::Color(0, 0, 0, 0));
    EXPECT_FALSE(view->pickerSubviewArray.empty());

    view->hideHorizontalPicker();
    dispatch::Clock::advance(0.4);
    EXPECT_TRUE(picker->isHidden());
    EXPECT_FALSE(picker->isUserInteractionEnabled());
    EXPECT_TRUE(presets->isUserInteractionEnabled());
    EXPECT_FALSE(presets->isHidden());
    const auto restingTransform = presets->transform();
    view->hideHorizontalPicker();
    EXPECT_EQ(presets->transform(), restingTransform) << "a second close does not shrink the button again";
    EXPECT_DOUBLE_EQ(presets->alpha(), 1);

    // Taken off the screen half-way through opening: the picker is left without touches.
    view->showHorizontalPicker();
    view->view()->removeFromSuperview();
    dispatch::Clock::advance(0.5);
    EXPECT_FALSE(picker->isUserInteractionEnabled());
    // Gone from the screen, the strip lets go of its rows.
    ASSERT_FALSE(view->pickerSubviewArray.empty());
    view->viewDidDisappear(false);
    EXPECT_TRUE(view->pickerSubviewArray.empty());
    settings->removeObject(settings_key::whiteBalancePresetNumber.key);
}

TEST(ControlStripViewTest, PresetPickerRestoresOnlyARowOfItsOwn) {
    const auto settings = defaults::UserDefaults::standard();
    const struct {
        int stored;
        bool shown;
    } cases[] = {{2, true}, {0, true}, {4, true}, {5, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings->set(foundation::Value(c.stored), settings_key::whiteBalancePresetNumber.key);
        testsupport::LogCapture::begin();
        const auto view = strip(ActivePreviewViewController::whiteBalanceVC);
        // Every stored number is traced, whether or not it names a row.
        EXPECT_NE(testsupport::LogCapture::end().find("WhiteBalancePresetNumber " + std::to_string(c.stored) + "\n"), std::string::npos);
        EXPECT_EQ(view->isHorizontalPickerVisible, c.shown);
        EXPECT_EQ(view->horizontalPicker->isHidden(), !c.shown);
        EXPECT_EQ(view->buttons()[3]->isHidden(), c.shown);
        if (c.shown) {
            EXPECT_EQ(view->horizontalPicker->selectedRowInComponent(0), c.stored);
        }
    }
    settings->removeObject(settings_key::whiteBalancePresetNumber.key);
    // Opening the picker chooses the preset nearest the camera's temperature and applies it.
    const auto owner = std::make_shared<RecordingOwner>();
    const auto view = strip(ActivePreviewViewController::whiteBalanceVC);
    view->delegate = owner;
    for (const auto& [kelvin, row] : {std::pair{5000.0f, 2}, std::pair{6500.0f, 3}, std::pair{3600.0f, 0}}) {
        view->isHorizontalPickerVisible = false;
        owner->temperature = kelvin;
        view->showHorizontalPicker();
        EXPECT_EQ(view->horizontalPicker->selectedRowInComponent(0), row);
        EXPECT_EQ(owner->applied.back(), static_cast<float>(ControlStripView::kPresetTemperatures[row]));
        EXPECT_EQ(settings->intValue(settings_key::whiteBalancePresetNumber.key), row);
    }
    settings->removeObject(settings_key::whiteBalancePresetNumber.key);
}

TEST(ControlStripViewTest, ButtonsSpringInOnTheSystemsSpringAndReturnFromAGuideInAFifthOfASecond) {
    dispatch::Clock::useVirtualTime();
    for (const auto& [profile, newer] : {std::pair{"phone-classic", false}, std::pair{"phone-notched", true}}) {
        SCOPED_TRACE(profile);
        ui::Application::resetShared();
        ui::Screen::reset();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profile)));
        const auto view = ControlStripView::make(ActivePreviewViewController::focusVC, true, {0, 569, 390, 56});
        const auto window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(view);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        const auto first = view->buttons().front();
        const auto coming = std::dynamic_pointer_cast<const layers::SpringAnimation>(first->layer()->animationForKey("opacity"));
        ASSERT_NE(coming, nullptr);
        // Older systems: a damped spring of 0.4 s; newer ones a spring of that period, which
        // runs until it settles.
        if (newer) {
            EXPECT_GT(coming->duration, 0.4);
        } else {
            EXPECT_DOUBLE_EQ(coming->duration, 0.4);
        }
        dispatch::Clock::advance(2);
        view->hideButtonsForOnboarding();
        dispatch::Clock::advance(1);
        EXPECT_EQ(first->alpha(), 0);
        view->showButtonsForOnboarding();
        const auto back = first->layer()->animationForKey("opacity");
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::dynamic_pointer_cast<const layers::SpringAnimation>(back), nullptr);
        EXPECT_DOUBLE_EQ(back->duration, 0.2);
        dispatch::Clock::advance(1);
        EXPECT_EQ(first->alpha(), 1);
    }
    ui::Application::resetShared();
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

// The screens light a strip button by its kind: a plain button takes the highlighted background
// (and the normal one back), a button with a value read-out changes only its flag when lit, and a
// kind the strip does not carry is left alone.
TEST(ControlStripViewTest, AScreenLightsAStripButtonByKindAndAReadOutKeepsItsBackground) {
    dispatch::Clock::useVirtualTime();
    const auto focus = strip(ActivePreviewViewController::focusVC);
    const auto near = manual_screens::findStripButton(focus, Kind::focusNearButton);
    ASSERT_TRUE(near && !near->label1);
    const auto normal = near->backgroundColor();
    manual_screens::highlightStripButton(focus, Kind::focusNearButton, true);
    dispatch::Clock::advance(0.3);
    EXPECT_TRUE(near->isHighlighted);
    EXPECT_NE(near->backgroundColor(), normal);
    manual_screens::highlightStripButton(focus, Kind::focusNearButton, false);
    dispatch::Clock::advance(0.3);
    EXPECT_FALSE(near->isHighlighted);
    EXPECT_EQ(near->backgroundColor(), normal);

    const auto exposure = strip(ActivePreviewViewController::defaultVC);
    const auto readOut = manual_screens::findStripButton(exposure, Kind::isoDurationButton);
    ASSERT_TRUE(readOut && readOut->label1);
    const auto before = readOut->backgroundColor();
    manual_screens::highlightStripButton(exposure, Kind::isoDurationButton, true);
    dispatch::Clock::advance(0.3);
    EXPECT_TRUE(readOut->isHighlighted);
    EXPECT_EQ(readOut->backgroundColor(), before);
    // Nothing of the kind on this strip: nothing happens.
    manual_screens::highlightStripButton(exposure, Kind::focusNearButton, true);
    manual_screens::highlightStripButton(nullptr, Kind::focusNearButton, true);
}

// Before a manual screen closes its strip's buttons shrink to half and fade in 0.2 s; the
// exposure-bias strip's read-out, which turns its values inside, shrinks to 0.7 alone, and the
// white-balance strip's picker shrinks to 0.7.
TEST(ControlStripViewTest, ButtonsGoOutAtHalfSizeTheReadOutAndThePickerAtSevenTenths) {
    dispatch::Clock::useVirtualTime();
    ui::Application::resetShared();
    ui::Screen::reset();
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    using A = ActivePreviewViewController;
    for (const auto& [kind, lastScale] : {std::pair{A::defaultVC, 0.7}, std::pair{A::focusVC, 0.5}, std::pair{A::exposureVC, 0.5},
                                          std::pair{A::whiteBalanceVC, 0.7}}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const auto view = ControlStripView::make(kind, true, {0, 569, 390, 56});
        const auto window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(view);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(2);
        view->animateButtonsOut();
        const auto views = view->view()->subviews();
        ASSERT_GE(views.size(), 2u);
        const auto going = views.front()->layer()->animationForKey("opacity");
        ASSERT_NE(going, nullptr);
        EXPECT_DOUBLE_EQ(going->duration, 0.2);
        dispatch::Clock::advance(1);
        for (std::size_t i = 0; i + 1 < views.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(std::hypot(views[i]->transform().a, views[i]->transform().b), 0.5, 1e-9);
            EXPECT_EQ(views[i]->alpha(), 0);
        }
        const auto& last = views.back();
        EXPECT_NEAR(std::hypot(last->transform().a, last->transform().b), lastScale, 1e-9);
        EXPECT_EQ(last->alpha(), 0);
    }
    ui::Application::resetShared();
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

}  // namespace
}  // namespace control_strip_view_tests

namespace control_strip_view_tests {
namespace {

// Every button of the four strips at its place, in the order the strip holds them.
TEST(ControlStripViewTest, EveryButtonStandsAtItsPlace) {
    using A = ActivePreviewViewController;
    using R = gfx::Rect;
    // W 390, M 195.
    const struct {
        A kind;
        std::vector<R> frames;
    } cases[] = {
        {A::defaultVC, {R{8, 8, 40, 40}, R{290, 8, 40, 40}, R{338, 8, 40, 40}, R{139, 1, 112, 54}}},
        {A::focusVC, {R{8, 8, 40, 40}, R{145, 8, 48, 40}, R{197, 8, 48, 40}, R{290, 8, 40, 40}, R{338, 8, 40, 40}}},
        {A::exposureVC, {R{175, 8, 40, 40}, R{12, 8, 40, 40}, R{40, 8, 40, 40}, R{338, 8, 40, 40}, R{310, 8, 40, 40}}},
        {A::whiteBalanceVC, {R{8, 8, 40, 40}, R{290, 8, 40, 40}, R{338, 8, 40, 40}, R{171, 8, 48, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const auto view = strip(c.kind);
        std::vector<R> frames;
        for (const auto& button : view->buttons()) frames.push_back(button->frame());
        EXPECT_EQ(frames, c.frames);
    }
}

// The read-outs' fonts by the text size: Bold 15 and 14 up to extra large, SemiBold 18 and 15
// above it with the values raised to 10; monospaced small-capital values in light grey, tight,
// and small-capital units in faint grey, loose. Each read-out starts as one space.
TEST(ControlStripViewTest, TheReadOutsTakeTheirFontsByTheTextSize) {
    using C = ui::ContentSizeCategory;
    const auto before = ui::Screen::main()->preferredContentSizeCategory();
    const struct {
        C category;
        const char* face;
        double main, post, valueY;
    } cases[] = {
        {C::large, "SofiaSansSemiCondensed-Regular_Bold", 15, 14, 12},
        {C::extraLarge, "SofiaSansSemiCondensed-Regular_Bold", 15, 14, 12},
        {C::extraExtraLarge, "SofiaSansSemiCondensed-Regular_SemiBold", 18, 15, 10},
        {C::accessibilityLarge, "SofiaSansSemiCondensed-Regular_SemiBold", 18, 15, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face + std::string(" ") + std::to_string(c.main));
        ui::Screen::main()->setPreferredContentSizeCategory(c.category);
        const auto view = strip(ActivePreviewViewController::defaultVC);
        const auto window = ui::Window::make();
        window->setFrame({0, 0, 390, 844});
        window->makeKeyAndVisible();
        window->addSubview(view->view());
        window->updateTraits();
        const auto& main = view->mainLabelAttributes;
        const auto& post = view->postLabelAttributes;
        ASSERT_TRUE(main.font && post.font);
        EXPECT_EQ(main.font->name(), c.face);
        EXPECT_EQ(post.font->name(), c.face);
        EXPECT_DOUBLE_EQ(main.font->pointSize(), c.main);
        EXPECT_DOUBLE_EQ(post.font->pointSize(), c.post);
        EXPECT_EQ(main.font->features(), (std::vector<gfx::FontFeature>{{6, 0}, {37, 1}}));
        EXPECT_EQ(post.font->features(), (std::vector<gfx::FontFeature>{{37, 1}}));
        EXPECT_EQ(main.foregroundColor, gfx::Color::named("GreyBright"));
        EXPECT_EQ(post.foregroundColor, gfx::Color::named("Subtitle")->withAlphaComponent(0.3));
        EXPECT_EQ(main.kern, -0.6);
        EXPECT_EQ(post.kern, 0.3);
        const auto values = view->buttons().back();
        EXPECT_DOUBLE_EQ(values->label1->frame().origin.y, c.valueY);
        EXPECT_DOUBLE_EQ(values->label2->frame().origin.y, c.valueY);
        EXPECT_EQ(values->label1->displayedText().string(), " ");
        EXPECT_EQ(values->label1->displayedText().attributesAt(0).font, main.font);
        EXPECT_EQ(values->unitLabel1->displayedText().attributesAt(0).font, post.font);
    }
    ui::Screen::main()->setPreferredContentSizeCategory(before);
}

}  // namespace
}  // namespace control_strip_view_tests
