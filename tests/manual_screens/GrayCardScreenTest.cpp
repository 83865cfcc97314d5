// The gray-card screen: its layout, Set and Cancel, and a second close while one is under way.
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/ManualWBScreenVC.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"

#include <gtest/gtest.h>

namespace gray_card_screen_tests {
namespace {

using dispatch::Clock;

// Counts the calls the screen makes to its delegate, so a test can tell a call made twice from one
// made once. A close makes two of them in turn: manualWBScreenWillClose once the controls have
// faded, and manualWBScreenDidCancel later, when the close is finished.
class Owner : public ManualWBScreenVCDelegate {
public:
    void manualWBScreenDidSet() override { ++sets; }
    void manualWBScreenWillClose() override { ++willClose; }
    void manualWBScreenDidCancel() override { ++didCancel; }
    int sets = 0, willClose = 0, didCancel = 0;
};

// Puts the screen up as a child in a key window, with its controls fully in, before each test body
// runs. The test framework builds a new fixture for each test, so the counts in owner start at
// zero.
class GrayCardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application and the screen are shared by the whole process, so they are reset before
        // the window is made, or state from an earlier test would carry over.
        ui::Application::resetShared();
        ui::Screen::reset();
        window = ui::Window::make();
        root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        screen = std::make_shared<ManualWBScreenVC>(false);
        screen->delegate = owner;
        root->addChild(screen);
        root->view()->addSubview(screen->view());
        screen->didMove(root);
        // The frame comes before the layout pass because the controls are placed from the view's
        // size. Tests then read centerCutoutWidth without checking that it is set.
        screen->view()->setFrame(root->view()->bounds());
        screen->view()->layoutIfNeeded();
        Clock::advance(0);
        // The completion matters as much as the animation: didAnimateControlsIn is what turns
        // touches on. The 0.5 s that follows outlasts the 0.3 s animation, so the completion has
        // run before a test starts.
        ui::View::animate(0.3, [this] { screen->animateControlsIn(); }, [this](bool) { screen->didAnimateControlsIn(); });
        Clock::advance(0.5);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ManualWBScreenVC> screen;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(GrayCardScreenTest, SetAsksForTheGainsAndLeavesTheScreenUp) {
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_EQ(screen->manualWBLabel->text(), "Position Neutral Color Below");
    screen->previewScreenButtonPressed(PreviewButtonType::manualWhiteBalanceSetButton);
    Clock::advance(1);
    // A full second passes first, so a close started by Set would have shown up in the two counts
    // below.
    EXPECT_EQ(owner->sets, 1);
    EXPECT_EQ(owner->willClose, 0);
    EXPECT_EQ(owner->didCancel, 0);
    // Another kind is ignored.
    screen->previewScreenButtonPressed(PreviewButtonType::focusNearButton);
    EXPECT_EQ(owner->sets, 1);
}

TEST_F(GrayCardScreenTest, ASecondCloseWhileOneIsUnderWayIsIgnored) {
    // Cancel, then the camera switch's close and the request dispatcher's close on top of it.
    screen->previewScreenButtonPressed(PreviewButtonType::manualWhiteBalanceCancelButton);
    // Touches go off in the same call as the press, before the clock moves, so no further tap can
    // land during the fade.
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    screen->close();
    Clock::advance(0.1);
    // This close comes at 0.1 s, halfway through the 0.2 s fade; the one before it came at the
    // same instant as the press.
    screen->close();
    Clock::advance(0.15);
    // The time is now 0.25 s. Had the close at 0.1 s restarted the fade, it would run until 0.3 s
    // and the count would still be 0; had the one at 0 s run its own fade, the count would be 2.
    EXPECT_EQ(owner->willClose, 1);
    // The removal is a second stage that starts after the fade, so the cancel is not yet reported
    // at 0.25 s. It is by 0.55 s.
    EXPECT_EQ(owner->didCancel, 0);
    Clock::advance(0.3);
    EXPECT_EQ(owner->willClose, 1);
    EXPECT_EQ(owner->didCancel, 1);
    // The flag stays set after the close has finished; it does not fall back once the cancel is
    // reported.
    EXPECT_TRUE(screen->isClosing());
    EXPECT_EQ(screen->manualWBLabel->alpha(), 0);
}

TEST_F(GrayCardScreenTest, ThePortraitPhoneStacksTheButtonsUnderTheWindow) {
    const auto v = screen->view()->bounds();
    const double c = *screen->centerCutoutWidth;
    // The bands above and below the window are each (height - c) / 2 high, so q is the distance
    // from the screen's edge to the middle of a band. The label sits on the upper middle, and the
    // buttons lie 28 either side of the lower one.
    const double q = (v.size.height - c) / 4;
    EXPECT_DOUBLE_EQ(screen->manualWBLabel->center().y, q);
    EXPECT_DOUBLE_EQ(screen->manualWBSetButton->center().y, v.size.height - q - 28);
    EXPECT_DOUBLE_EQ(screen->manualWBCancelButton->center().y, v.size.height - q + 28);
    EXPECT_DOUBLE_EQ(screen->manualWBSetButton->center().x, v.midX());
}

// A screen just loaded, its controls not yet in: what it shows and how it waits.
TEST(GrayCardHiddenStartTest, TheControlsWaitSmallAndClearUntilTheyComeIn) {
    ui::Application::resetShared();
    ui::Screen::reset();
    const auto card = std::make_shared<ManualWBScreenVC>(false);
    // Asking for the view loads it. There is no window, layout pass or animation here, so the
    // values below are the ones set at loading.
    const auto root = card->view();
    EXPECT_FALSE(root->isUserInteractionEnabled());
    EXPECT_TRUE(root->clipsToBounds());
    EXPECT_EQ(root->accessibilityLabel(), "Gray Card White Balance Screen");
    EXPECT_EQ(card->manualWBLabel->transform(), gfx::AffineTransform::translation(0, -10));
    EXPECT_EQ(card->manualWBLabel->alpha(), 0);
    for (const auto& button : {card->manualWBSetButton, card->manualWBCancelButton}) {
        EXPECT_EQ(button->transform(), gfx::AffineTransform::scaling(0.5, 0.5));
        EXPECT_EQ(button->alpha(), 0);
        EXPECT_FALSE(button->isHighlighted);
        EXPECT_EQ(button->superview(), root);
    }
    EXPECT_EQ(card->manualWBSetButton->buttonType, PreviewButtonType::manualWhiteBalanceSetButton);
    EXPECT_EQ(card->manualWBCancelButton->buttonType, PreviewButtonType::manualWhiteBalanceCancelButton);
    // Each button reports to the screen and eases to its normal look over 0.2 s.
    for (const auto& button : {card->manualWBSetButton, card->manualWBCancelButton}) {
        // The button holds its delegate weakly, so lock gives the screen only while card is alive.
        EXPECT_EQ(button->delegate.lock(), std::dynamic_pointer_cast<PreviewScreenButtonDelegate>(card));
        bool eased = false;
        // Looks through the animations under all keys, so the test depends on the 0.2 s duration
        // and not on a key's name.
        for (const auto& key : button->layer()->animationKeys())
            if (const auto animation = button->layer()->animationForKey(key); animation && animation->duration == 0.2) eased = true;
        EXPECT_TRUE(eased);
    }
    // Made without saying, the screen is not a notched phone's; told so, it keeps it.
    EXPECT_FALSE(card->isNotchPhone);
    EXPECT_TRUE(ManualWBScreenVC(true).isNotchPhone);
    // The instruction: grey, centred, wrapping over any number of lines, shrinking to half.
    const auto& label = *card->manualWBLabel;
    EXPECT_EQ(label.font().name(), "SofiaSansSemiCondensed-Regular");
    EXPECT_EQ(label.textColor(), *gfx::Color::named("Grey"));
    EXPECT_EQ(label.textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(label.numberOfLines(), 0);
    EXPECT_EQ(label.lineBreakMode(), ui::LineBreakMode::byWordWrapping);
    EXPECT_TRUE(label.adjustsFontSizeToFitWidth());
    EXPECT_DOUBLE_EQ(label.minimumScaleFactor(), 0.5);
}

TEST_F(GrayCardScreenTest, ACloseTakesTheControlsOutFromWhereTheyAreWithAnEaseIn) {
    // Controls on their way in, half through, when an outside closer arrives.
    for (const auto& button : {screen->manualWBSetButton, screen->manualWBCancelButton}) {
        // SetUp has already brought the controls in, so they are put back to their hidden look to
        // give the animation something to do.
        button->setTransform(gfx::AffineTransform::scaling(0.5, 0.5));
        button->setAlpha(0);
    }
    screen->manualWBLabel->setAlpha(0);
    // No completion is passed, so didAnimateControlsIn is not called a second time.
    ui::View::animate(0.3, [this] { screen->animateControlsIn(); });
    Clock::advance(0.15);
    // The presentation layer holds the value on show in mid-animation, while the view's own alpha
    // already has the end value.
    const double midway = screen->manualWBLabel->layer()->presentation()->opacity();
    // These are asserts because the rest of the test means nothing unless the label is partly
    // shown, and midway is a divisor further down.
    ASSERT_GT(midway, 0.05);
    ASSERT_LT(midway, 0.95);
    screen->close();
    // It fades from there, not from fully shown.
    EXPECT_NEAR(screen->manualWBLabel->layer()->presentation()->opacity(), midway, 0.02);
    Clock::advance(0.1);
    // Half the 0.2 s: an ease-in has taken off less than half of the way.
    const double fadedSoFar = (midway - screen->manualWBLabel->layer()->presentation()->opacity()) / midway;
    // The lower bound shows that the fade has begun, the upper one that it is not linear. From a
    // midway of 0.5, a linear fade would be at 0.25 by now, which is a fadedSoFar of 0.5.
    EXPECT_GT(fadedSoFar, 0.1);
    EXPECT_LT(fadedSoFar, 0.45);
    // Brings the time since the close to 0.21 s, just past the end of the fade, when the owner is
    // told.
    Clock::advance(0.11);
    EXPECT_EQ(owner->willClose, 1);
    // The buttons keep their size; only the label moves back up.
    for (const auto& button : {screen->manualWBSetButton, screen->manualWBCancelButton}) {
        EXPECT_EQ(button->alpha(), 0);
        EXPECT_EQ(button->transform(), gfx::AffineTransform::identity());
    }
    // This is the same offset the label has when the screen is first loaded.
    EXPECT_EQ(screen->manualWBLabel->transform(), gfx::AffineTransform::translation(0, -10));
}

TEST_F(GrayCardScreenTest, WithoutADelegateOrAWindowACloseOnlyFades) {
    // No delegate: Set does nothing, a close fades the controls and goes no further.
    screen->delegate.reset();
    screen->previewScreenButtonPressed(PreviewButtonType::manualWhiteBalanceSetButton);
    screen->previewScreenButtonPressed(PreviewButtonType::manualWhiteBalanceCancelButton);
    Clock::advance(1);
    EXPECT_EQ(screen->manualWBLabel->alpha(), 0);
    // The counts only ever go up, so a sum of zero means that each of them is zero.
    EXPECT_EQ(owner->sets + owner->willClose + owner->didCancel, 0);
    // Out of the window: a close reaches neither the overlay nor the removal.
    const auto other = std::make_shared<ManualWBScreenVC>(false);
    // The first screen has lost its delegate by now, so any count from here on could only come
    // from this one.
    other->delegate = owner;
    other->loadViewIfNeeded();
    other->close();
    Clock::advance(1);
    EXPECT_EQ(owner->willClose + owner->didCancel, 0);
    // An in-animation that ends out of a window leaves the touches off.
    other->animateControlsIn();
    // Called directly, in the order an animation would use: the end state first, then the
    // completion.
    other->didAnimateControlsIn();
    EXPECT_FALSE(other->view()->isUserInteractionEnabled());
}

}  // namespace

namespace {

// The unnamed namespace opened again here is the same one as above within this source file, so the
// fixture is still in reach.
TEST_F(GrayCardScreenTest, ItsMarkOnlyButtonsSayWhatTheyDo) {
    EXPECT_EQ(screen->manualWBSetButton->accessibilityLabel(), "Set White Balance");
    EXPECT_EQ(screen->manualWBCancelButton->accessibilityLabel(), "Cancel");
}


// The screen on a given device, its controls in.
class GrayCardOnDeviceTest : public ::testing::Test {
protected:
    // The window goes first, before the shared application and screen it was made under are reset.
    // Clearing the profile keeps the chosen device from reaching later tests.
    void TearDown() override {
        window.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }

    // The name must be one that load can find, since the result is dereferenced without a check.
    std::shared_ptr<ManualWBScreenVC> open(const std::string& profile) {
        return open(*device::DeviceProfile::load(profile));
    }
    std::shared_ptr<ManualWBScreenVC> open(const device::DeviceProfile& profile) {
        ui::Application::resetShared();
        ui::Screen::reset();
        // The device is set after the reset and before the window is made, so the window and the
        // layout are built for it.
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(profile));
        window = ui::Window::make();
        const auto root = std::make_shared<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // This screen gets no delegate and its controls are not animated in; the tests here read
        // only positions, sizes and fonts.
        const auto card = std::make_shared<ManualWBScreenVC>(false);
        root->addChild(card);
        root->view()->addSubview(card->view());
        card->didMove(root);
        card->view()->setFrame(root->view()->bounds());
        card->view()->layoutIfNeeded();
        return card;
    }

    // A member, so that the window outlives open and the returned screen stays in it. A second
    // open in the same test replaces it.
    std::shared_ptr<ui::Window> window;
};

TEST_F(GrayCardOnDeviceTest, TheWindowSetsWhereTheInstructionAndTheButtonsSit) {
    // A portrait phone of 390 x 844: a window of 195, q = (844 - 195) / 4.
    {
        const auto card = open("phone-notched");
        // Half the shorter side: 390 / 2.
        EXPECT_DOUBLE_EQ(*card->centerCutoutWidth, 195);
        EXPECT_EQ(card->manualWBLabel->center(), gfx::Point(195, 162.25));
        // 844 - 162.25 - 28 = 653.75, and Cancel is 56 lower. With buttons 40 high, that leaves a
        // gap of 16 between them.
        EXPECT_EQ(card->manualWBSetButton->center(), gfx::Point(195, 653.75));
        EXPECT_EQ(card->manualWBCancelButton->center(), gfx::Point(195, 709.75));
        EXPECT_EQ(card->manualWBLabel->bounds().size, gfx::Size(316, 72));
        for (const auto& button : {card->manualWBSetButton, card->manualWBCancelButton}) {
            // Bounds are read and not the frame, because a scale transform changes the frame but
            // leaves bounds and centre alone.
            EXPECT_EQ(button->bounds().size, gfx::Size(80, 40));
            EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 10);
        }
    }
    // A tablet: larger controls, the buttons in the middle of the band left of the window.
    {
        const auto card = open("tablet");
        const auto v = card->view()->bounds();
        const double c = std::min(v.size.width, v.size.height) / 2;
        EXPECT_DOUBLE_EQ(*card->centerCutoutWidth, c);
        EXPECT_EQ(card->manualWBLabel->center(), gfx::Point(v.midX(), (v.size.height - c) / 4));
        // The band left of the window is (width - c) / 2 wide, so its middle is at a quarter of
        // the difference. On a 1000 x 800 screen, c would be 400 and x would be 150.
        EXPECT_EQ(card->manualWBSetButton->center(), gfx::Point((v.size.width - c) / 4, v.midY() - 40));
        EXPECT_EQ(card->manualWBCancelButton->center(), gfx::Point((v.size.width - c) / 4, v.midY() + 40));
        EXPECT_EQ(card->manualWBLabel->bounds().size, gfx::Size(360, 72));
        for (const auto& button : {card->manualWBSetButton, card->manualWBCancelButton}) {
            EXPECT_EQ(button->bounds().size, gfx::Size(80, 52));
            EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 12);
        }
    }
}

TEST_F(GrayCardOnDeviceTest, TheInstructionFollowsTheTextSizeWithinItsLimits) {
    const auto card = open("phone-notched");
    // The new category reaches the label only through updateTraits, so that call has to come
    // between setting it and reading the font.
    const auto sizeAt = [&](ui::ContentSizeCategory category) {
        ui::Screen::main()->setPreferredContentSizeCategory(category);
        window->updateTraits();
        return card->manualWBLabel->font().pointSize();
    };
    const double standard = sizeAt(ui::ContentSizeCategory::large);
    const double extraExtraLarge = sizeAt(ui::ContentSizeCategory::extraExtraLarge);
    // Shows that the font does scale inside the limits; a fixed size would pass the equality
    // checks below as well.
    EXPECT_GT(extraExtraLarge, standard);
    // No larger than extra-extra-large, no smaller than small.
    EXPECT_DOUBLE_EQ(sizeAt(ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge), extraExtraLarge);
    const double small = sizeAt(ui::ContentSizeCategory::small);
    EXPECT_LT(small, standard);
    EXPECT_DOUBLE_EQ(sizeAt(ui::ContentSizeCategory::extraSmall), small);
    // Going back to the first category gives the first size again, so the size comes from the
    // category alone and does not build up over changes.
    EXPECT_DOUBLE_EQ(sizeAt(ui::ContentSizeCategory::large), standard);
}

// Before version 15 the instruction follows the reader's text size the whole way.
TEST_F(GrayCardOnDeviceTest, BeforeVersion15TheInstructionHasNoTextSizeLimits) {
    // This is a copy, so the changed version stays within this test. It must be changed before
    // open, which hands the profile to the screen.
    auto profile = *device::DeviceProfile::load("phone-notched");
    profile.systemVersion = device::SystemVersion(14);
    const auto card = open(profile);
    const auto sizeAt = [&](ui::ContentSizeCategory category) {
        ui::Screen::main()->setPreferredContentSizeCategory(category);
        window->updateTraits();
        return card->manualWBLabel->font().pointSize();
    };
    const double extraExtraLarge = sizeAt(ui::ContentSizeCategory::extraExtraLarge);
    // Strictly greater, where the capped label of the test above gives equal sizes; the check on
    // the small end works the same way.
    EXPECT_GT(sizeAt(ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge), extraExtraLarge);
    const double small = sizeAt(ui::ContentSizeCategory::small);
    EXPECT_LT(sizeAt(ui::ContentSizeCategory::extraSmall), small);
}

}  // namespace
}  // namespace gray_card_screen_tests
