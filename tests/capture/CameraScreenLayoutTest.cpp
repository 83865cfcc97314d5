// The camera screen's view tree on tablets, notched phones and other phones: where the preview,
// the control centre and its buttons land, and the device traits settled on the way.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"

#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "platform/gfx/Bitmap.h"
#include "platform/layers/Layer.h"
#include "common/SharedBlurEffects.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"

#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"

#include "platform/ui/PointerInteraction.h"
#include "capture/CameraScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace camera_screen_layout_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

// Frames are compared to within a hundredth of a point, which absorbs rounding in the layout
// arithmetic yet still tells apart the quarter-point offsets expected below, such as -0.25. Values
// that are set rather than computed, such as constraint constants and corner radii, are mostly
// compared with EXPECT_DOUBLE_EQ instead.
constexpr double kTolerance = 0.01;

// The four numbers are checked one by one and none of the checks is fatal, so a single run reports
// each edge that moved. A failure is located inside this helper, so the label in `what` is what
// tells one call from another.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected, const char* what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTolerance) << what << " x";
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTolerance) << what << " y";
    EXPECT_NEAR(actual.size.width, expected.size.width, kTolerance) << what << " width";
    EXPECT_NEAR(actual.size.height, expected.size.height, kTolerance) << what << " height";
}

// A notched phone of the given width whose portrait top inset is `top` (bottom 34).
std::shared_ptr<device::DeviceProfile> notchedPhone(double top, double width = 390, double height = 844) {
    // The edit starts from the stock profile and replaces just the screen size and the insets at
    // index 0; insets for other orientations stay as loaded. The lambda captures the arguments by
    // reference, so it has to run before this function returns.
    return loadProfile("phone-notched", [&](device::DeviceProfile& profile) {
        profile.screenSize = {width, height};
        profile.safeAreaInsetsByOrientation[0] = {top, 0, 34, 0};
    });
}

TEST(CameraScreenLayoutTest, NotchedPhone) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    harness.show();
    const auto& c = *harness.controller();

    // The vertical numbers chain from the inset of 47: the preview starts at 47 + 2 = 49, is 390 x
    // 4/3 = 520 tall and ends at 569, and 56 more gives the panel's top at 625. A change to one of
    // these steps moves everything beneath it.
    EXPECT_TRUE(c.isNotchedPhone);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::topSafeArea(c), 47);
    // The preview sits 2 points below the inset, 4:3, and the panel 56 points under it.
    expectRect(harness.frameOf(c.previewView), {{0, 49}, {390, 520}}, "preview");
    expectRect(harness.frameOf(c.previewContainerView), {{0, 49}, {390, 520}}, "overlay host");
    // The panel overshoots the screen by a quarter point on the left, right and bottom: it spans
    // -0.25 to 390.25 and ends at 625 + 219.25 = 844.25. The offsets that are measured from its
    // edges below carry that quarter point along.
    expectRect(harness.frameOf(c.controlCenterContainerView), {{-0.25, 625}, {390.5, 219.25}}, "panel");
    expectRect(harness.frameOf(c.controlCenterView), {{-0.25, 625}, {390.5, 219.25}}, "control centre");
    // The button row: 352 wide, centred, 12 below the panel's top, as tall as it may be.
    expectRect(harness.frameOf(MainViewControllerPeer::controlCenterMiddleStackView(c)), {{19, 637}, {352, 64}}, "button row");
    // Five squares of 64 take 320 of the row's 352 points, and the remaining 32 split into four
    // gaps of 8, which is exactly the row's own spacing. Wider buttons would no longer fit without
    // squeezing.
    for (const auto& button : {MainViewControllerPeer::flashModeButton(c), MainViewControllerPeer::focusButton(c), MainViewControllerPeer::quickSettingsButton(c), c.exposureButton,
                               MainViewControllerPeer::whiteBalanceButton(c)}) {
        const auto frame = harness.frameOf(button);
        EXPECT_NEAR(frame.size.width, 64, kTolerance);
        EXPECT_NEAR(frame.size.height, 64, kTolerance);
        EXPECT_NEAR(frame.origin.y, 637, kTolerance);
    }
    // The first and last buttons touch the row's two ends, 19 and 371, which pins the order as
    // well as the width.
    EXPECT_NEAR(harness.frameOf(MainViewControllerPeer::flashModeButton(c)).origin.x, 19, kTolerance);
    EXPECT_NEAR(harness.frameOf(MainViewControllerPeer::whiteBalanceButton(c)).origin.x, 19 + 352 - 64, kTolerance);

    // The shutter keeps its 88 points; the camera roll is three quarters of it, the picker 1.2.
    const auto shutter = harness.frameOf(c.shutterButton);
    EXPECT_NEAR(shutter.size.width, 88, kTolerance);
    EXPECT_NEAR(shutter.size.height, 88, kTolerance);
    // The shutter is centred on the screen, 390 / 2 = 195, and not in its row: the row runs from
    // 23.75 to 374.25, whose middle is 199, because its side margins differ.
    EXPECT_NEAR(shutter.origin.x + shutter.size.width / 2, 195, kTolerance);
    const auto roll = harness.frameOf(c.cameraRollButton);
    EXPECT_NEAR(roll.size.width, 66, kTolerance);
    EXPECT_NEAR(roll.size.height, 66, kTolerance);
    const auto picker = harness.frameOf(c.cameraPicker);
    EXPECT_NEAR(picker.size.width, 105.6, kTolerance);
    EXPECT_NEAR(picker.size.height, 105.6, kTolerance);
    // The shutter row sits 4 below the buttons and 28 above the panel's bottom.
    const auto row = harness.frameOf(MainViewControllerPeer::controlCenterBottomStackView(c));
    // The row is held between the buttons and the panel's bottom rather than sized by its
    // contents: it runs from 705 to 816.25, so it is 111.25 tall, a little more than the 105.6 of
    // the picker.
    EXPECT_NEAR(row.origin.y, 637 + 64 + 4, kTolerance);
    EXPECT_NEAR(row.origin.y + row.size.height, 844.25 - 28, kTolerance);
    EXPECT_NEAR(row.origin.x, -0.25 + 24, kTolerance);
    EXPECT_NEAR(row.origin.x + row.size.width, 390.25 - 16, kTolerance);

    // The badges beside the notch, below the preview in the view order.
    ASSERT_NE(MainViewControllerPeer::leftNotchedIcon(c), nullptr);
    ASSERT_NE(MainViewControllerPeer::rightNotchedIcon(c), nullptr);
    expectRect(MainViewControllerPeer::leftNotchedIcon(c)->frame(), {{16, -8.5}, {64, 64}}, "left badge");
    expectRect(MainViewControllerPeer::rightNotchedIcon(c)->frame(), {{310, -8.5}, {64, 64}}, "right badge");
    const auto& subviews = c.viewIfLoaded()->subviews();
    // A view that is not a direct child of the root gets the index subviews.size(), so a badge
    // that was never added there fails the comparisons below instead of passing unnoticed.
    const auto indexOf = [&](const std::shared_ptr<ui::View>& view) {
        return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
    };
    EXPECT_LT(indexOf(MainViewControllerPeer::leftNotchedIcon(c)), indexOf(c.previewView));
    EXPECT_LT(indexOf(MainViewControllerPeer::rightNotchedIcon(c)), indexOf(c.previewView));

    // The dark panel with its rounded top corners.
    EXPECT_NE(c.controlCenterContainerView->effect(), nullptr);
    const auto& panel = c.controlCenterContainerView->layer();
    EXPECT_DOUBLE_EQ(panel->cornerRadius(), 18);
    // With y growing downwards, the two minY corners are the top ones. The bottom corners stay
    // square and lie just past the screen's edge.
    EXPECT_EQ(panel->maskedCorners(), layers::minXMinYCorner | layers::maxXMinYCorner);
    EXPECT_DOUBLE_EQ(panel->borderWidth(), 0.5);
    EXPECT_DOUBLE_EQ(c.cameraRollButton->layer()->cornerRadius(), 11);

    // The tablet fields stay empty.
    EXPECT_EQ(MainViewControllerPeer::controlCenterMidXConstraint(c), nullptr);
    EXPECT_EQ(MainViewControllerPeer::cameraScreenLayout(c).controlCenterHeightConstraint, nullptr);
    EXPECT_EQ(MainViewControllerPeer::cameraScreenLayout(c).shutterPointerInteraction, nullptr);
    harness.writeSnapshot("phone-notched");
}

TEST(CameraScreenLayoutTest, PlainPhone) {
    CameraScreenHarness harness(loadProfile("phone-classic"));
    harness.show();
    const auto& c = *harness.controller();

    EXPECT_FALSE(c.isNotchedPhone);
    // The inset is still recorded as 20, but nothing is shifted by it: the preview starts at 0, is
    // 414 x 4/3 = 552 tall, and the panel follows with no gap. The panel again ends a quarter
    // point low, at 552 + 184.25 = 736.25.
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::topSafeArea(c), 20);
    EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(c), nullptr);
    EXPECT_EQ(MainViewControllerPeer::rightNotchedIcon(c), nullptr);
    expectRect(harness.frameOf(c.previewView), {{0, 0}, {414, 552}}, "preview");
    expectRect(harness.frameOf(c.previewContainerView), {{0, 0}, {414, 552}}, "overlay host");
    expectRect(harness.frameOf(c.controlCenterContainerView), {{-0.25, 552}, {414.5, 184.25}}, "panel");
    expectRect(harness.frameOf(MainViewControllerPeer::controlCenterMiddleStackView(c)), {{31, 564}, {352, 64}}, "button row");
    const auto row = harness.frameOf(MainViewControllerPeer::controlCenterBottomStackView(c));
    // Here the shutter row has no margins above or below: it starts where the buttons end, at 628,
    // and runs to the panel's bottom at 736.25.
    EXPECT_NEAR(row.origin.y, 564 + 64, kTolerance);
    EXPECT_NEAR(row.origin.y + row.size.height, 736.25, kTolerance);
    const auto shutter = harness.frameOf(c.shutterButton);
    EXPECT_NEAR(shutter.size.width, 88, kTolerance);
    EXPECT_NEAR(shutter.origin.x + shutter.size.width / 2, 207, kTolerance);

    EXPECT_EQ(c.controlCenterContainerView->effect(), nullptr);
    EXPECT_DOUBLE_EQ(c.cameraRollButton->layer()->cornerRadius(), 8);
    harness.writeSnapshot("phone-classic");
}

TEST(CameraScreenLayoutTest, Tablet) {
    // The tree as built, before the appearance re-lays the panel for the interface's turn.
    CameraScreenHarness harness(loadProfile("tablet"));
    harness.buildWithoutAppearing();
    const auto& c = *harness.controller();

    // Tablets are never notched phones, whatever their insets.
    EXPECT_FALSE(c.isNotchedPhone);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::topSafeArea(c), 0);
    EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(c), nullptr);
    // The top inset offset and the gap between the rows belong to the phone layouts, so neither
    // constraint is created here.
    EXPECT_EQ(MainViewControllerPeer::cameraScreenLayout(c).previewViewTopConstraint, nullptr);
    EXPECT_EQ(MainViewControllerPeer::cameraScreenLayout(c).centerStackYConstraint, nullptr);
    EXPECT_EQ(c.previewView->contentMode(), ui::ContentMode::scaleAspectFill);

    expectRect(harness.frameOf(c.previewView), {{0, 0}, {1024, 1366}}, "preview");
    expectRect(harness.frameOf(c.previewContainerView), {{0, 0}, {1024, 1366}}, "overlay host");
    // The panel: 720 by 172, its centre 600 below the screen's.
    const gfx::Rect panel{{152, 683 + 600 - 86}, {720, 172}};
    expectRect(harness.frameOf(c.controlCenterContainerView), panel, "panel");
    const double bottom = panel.origin.y + panel.size.height;
    expectRect(harness.frameOf(c.shutterButton), {{472, bottom - 17 - 80}, {80, 80}}, "shutter");
    expectRect(harness.frameOf(c.cameraRollButton), {{172, bottom - 20 - 70}, {70, 70}}, "camera roll");
    expectRect(harness.frameOf(c.cameraPicker), {{872 - 40 - 80, bottom - 120}, {80, 120}}, "picker");
    // This is the shutter's centre line less half a button: the shutter spans 1272 to 1352, its
    // centre is 1312, and a 60-point button centred there starts at 1282.
    const double buttonY = bottom - 17 - 40 - 30;
    // The side buttons step outwards from the shutter with gaps of 8: focus at 472 + 80 + 8 = 560
    // and flash at 628 on the right, exposure at 472 - 8 - 60 = 404 and white balance at 336 on
    // the left. Quick settings sits alone, 8 above the shutter. The order therefore differs from
    // the phone's row.
    expectRect(harness.frameOf(MainViewControllerPeer::focusButton(c)), {{560, buttonY}, {60, 60}}, "focus");
    expectRect(harness.frameOf(MainViewControllerPeer::flashModeButton(c)), {{628, buttonY}, {60, 60}}, "flash");
    expectRect(harness.frameOf(c.exposureButton), {{404, buttonY}, {60, 60}}, "exposure");
    expectRect(harness.frameOf(MainViewControllerPeer::whiteBalanceButton(c)), {{336, buttonY}, {60, 60}}, "white balance");
    expectRect(harness.frameOf(MainViewControllerPeer::quickSettingsButton(c)), {{482, bottom - 17 - 80 - 8 - 60}, {60, 60}}, "quick settings");

    // The five control-centre buttons: corners of 14 and the camera screen's colours.
    for (const auto& button : {MainViewControllerPeer::focusButton(c), c.exposureButton, MainViewControllerPeer::whiteBalanceButton(c),
                               MainViewControllerPeer::flashModeButton(c), MainViewControllerPeer::quickSettingsButton(c)}) {
        // The trace names the button by its type, since the loop's assertions look the same for
        // all five.
        SCOPED_TRACE(control_center_button_type::rawValue(button->buttonType()));
        EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 14);
        EXPECT_EQ(button->layer()->backgroundColor(),
                  gfx::Color::named("PSBBackground").value_or(gfx::Color::black()).withAlphaComponent(0.8));
    }
    EXPECT_DOUBLE_EQ(c.cameraRollButton->layer()->cornerRadius(), 10);
    EXPECT_DOUBLE_EQ(c.cameraPicker->layer()->cornerRadius(), 10);
    ASSERT_NE(c.shutterButton->containerForiPad(), nullptr);
    {
        // The tablet's shutter sits on a dark plate: the button's bottom layer, at the screen's scale.
        const auto& plate = c.shutterButton->containerForiPad();
        EXPECT_EQ(plate->backgroundColor(), gfx::Color::fromWhite(0, 0.4));
        EXPECT_DOUBLE_EQ(plate->contentsScale(), ui::Screen::main()->scale());
        // The front of the sublayer list is the one drawn first, beneath its siblings. The list
        // must be known to hold something before front() is called on it.
        ASSERT_FALSE(c.shutterButton->layer()->sublayers().empty());
        EXPECT_EQ(c.shutterButton->layer()->sublayers().front(), plate);
        // A pointer over the shutter is told to the shutter.
        const auto& pointer = MainViewControllerPeer::cameraScreenLayout(c).shutterPointerInteraction;
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(pointer->view(), c.shutterButton);
        // The shutter is cast to the delegate interface so that both sides have the same pointer
        // type; what is compared is the identity of the object.
        EXPECT_EQ(pointer->delegate(), std::static_pointer_cast<ui::PointerInteractionDelegate>(c.shutterButton));
    }
    ASSERT_NE(MainViewControllerPeer::controlCenterMidYConstraint(c), nullptr);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterMidYConstraint(c)->constant(), 600);
    EXPECT_DOUBLE_EQ(MainViewControllerPeer::controlCenterWidthConstraint(c)->constant(), 720);

    // The screen appears only after the last frame check, because appearing lays the panel out
    // again. The snapshot therefore need not match the positions tested above.
    harness.show();
    harness.writeSnapshot("tablet");
}

// What the tree is made of on a phone: a black root, a clipped opaque preview fitted by aspect, a
// clear clipped overlay host, a clipped panel without margins, and the two rows of controls in
// their order: flash, focus, quick settings, exposure, white balance; camera roll, shutter, lens
// picker.
TEST(CameraScreenLayoutTest, ThePhoneTreeIsMadeOfItsViewsInOrder) {
    CameraScreenHarness harness(loadProfile("phone-classic"));
    harness.buildWithoutAppearing();
    const auto& c = *harness.controller();

    EXPECT_EQ(c.viewIfLoaded()->backgroundColor(), gfx::Color::fromWhite(0, 1));
    EXPECT_TRUE(c.previewView->clipsToBounds());
    EXPECT_TRUE(c.previewView->isOpaque());
    EXPECT_EQ(c.previewView->contentMode(), ui::ContentMode::scaleAspectFit);
    // White 0 with alpha 0 is a fully clear colour that is set explicitly, so the host lets the
    // preview underneath show through.
    EXPECT_EQ(c.previewContainerView->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_TRUE(c.previewContainerView->clipsToBounds());
    EXPECT_FALSE(c.previewContainerView->insetsLayoutMarginsFromSafeArea());
    // The overlay host lies over the preview.
    const auto& subviews = c.viewIfLoaded()->subviews();
    const auto indexOf = [&](const std::shared_ptr<ui::View>& view) {
        return std::find(subviews.begin(), subviews.end(), view) - subviews.begin();
    };
    EXPECT_LT(indexOf(c.previewView), indexOf(c.previewContainerView));

    const auto& panel = c.controlCenterContainerView;
    EXPECT_TRUE(panel->clipsToBounds());
    // The effect view and its content view each have margins of their own, and the controls live
    // in the inner one. If either kept default margins or took them from the safe area, content
    // laid out against the margins would shift inwards.
    for (const std::shared_ptr<ui::View>& view : {std::shared_ptr<ui::View>(panel), panel->contentView()}) {
        EXPECT_FALSE(view->insetsLayoutMarginsFromSafeArea());
        EXPECT_FALSE(view->preservesSuperviewLayoutMargins());
        const auto margins = view->directionalLayoutMargins();
        EXPECT_EQ(margins.top + margins.leading + margins.bottom + margins.trailing, 0);
    }
    EXPECT_EQ(c.controlCenterView->superview(), panel->contentView());

    const auto& middle = MainViewControllerPeer::controlCenterMiddleStackView(c);
    EXPECT_EQ(middle->axis(), ui::LayoutConstraintAxis::horizontal);
    EXPECT_EQ(middle->alignment(), ui::StackView::Alignment::fill);
    // With equal spacing, the 8 below acts as the smallest gap allowed; the actual gaps come from
    // the width left over after the buttons.
    EXPECT_EQ(middle->distribution(), ui::StackView::Distribution::equalSpacing);
    EXPECT_DOUBLE_EQ(middle->spacing(), 8);
    EXPECT_EQ(middle->superview(), c.controlCenterView);
    // Comparing whole vectors checks identity, order and count together, so an extra or swapped
    // control fails too.
    EXPECT_EQ(middle->arrangedSubviews(),
              (std::vector<std::shared_ptr<ui::View>>{MainViewControllerPeer::flashModeButton(c), MainViewControllerPeer::focusButton(c),
                                                      MainViewControllerPeer::quickSettingsButton(c), c.exposureButton,
                                                      MainViewControllerPeer::whiteBalanceButton(c)}));

    const auto& bottom = MainViewControllerPeer::controlCenterBottomStackView(c);
    EXPECT_EQ(bottom->axis(), ui::LayoutConstraintAxis::horizontal);
    EXPECT_EQ(bottom->alignment(), ui::StackView::Alignment::center);
    EXPECT_EQ(bottom->distribution(), ui::StackView::Distribution::equalCentering);
    EXPECT_EQ(bottom->superview(), c.controlCenterView);
    EXPECT_TRUE(c.cameraRollButton->clipsToBounds());
    EXPECT_EQ(bottom->arrangedSubviews(),
              (std::vector<std::shared_ptr<ui::View>>{c.cameraRollButton, c.shutterButton, c.cameraPicker}));
}

// The notch is told by the largest inset (at least 38); the preview's top follows the inset.
TEST(CameraScreenLayoutTest, SafeAreaEdges) {
    struct Case {
        double inset;
        bool notched;
        double previewTop;
    };
    // The cases straddle two thresholds. From 38 up the phone counts as notched, and the preview
    // starts 2 below the inset: 38 gives 40 and 50 gives 52. At 51 it starts 2 above the inset
    // instead, at 49. The bottom inset is fixed at 34, under the limit, so the top inset decides.
    const Case cases[] = {
        {37.9, false, 0},
        {38, true, 40},
        {50, true, 52},
        {51, true, 49},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.inset);
        std::vector<std::string> safeAreaLines;
        // The sink goes in before the harness is built, so lines logged while the screen loads are
        // caught. It keeps lines that begin with the prefix and ignores the rest. It holds a
        // reference to this iteration's vector and must not outlive it.
        const auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& text) {
            if (text.rfind("Safe Areas ", 0) == 0) safeAreaLines.push_back(text);
        });
        CameraScreenHarness harness(notchedPhone(testCase.inset));
        harness.show();
        // The old sink is put back before the first fatal assertion. A failing ASSERT returns from
        // the test at once, which would otherwise leave a sink installed that writes to a
        // destroyed vector.
        foundation::setLogSink(previous);
        // The console names the window's insets once per load.
        ASSERT_EQ(safeAreaLines.size(), 1u);
        // The %g format drops trailing zeros, so 38 is looked for as "38" and 37.9 as "37.9".
        EXPECT_NE(safeAreaLines[0].find(foundation::CFormat::format("%g", testCase.inset)), std::string::npos)
            << safeAreaLines[0];
        const auto& c = *harness.controller();
        EXPECT_EQ(c.isNotchedPhone, testCase.notched);
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::topSafeArea(c), testCase.inset);
        EXPECT_NEAR(harness.frameOf(c.previewView).origin.y, testCase.previewTop, kTolerance);
        EXPECT_NEAR(harness.frameOf(c.previewContainerView).origin.y, testCase.previewTop, kTolerance);
        EXPECT_EQ(MainViewControllerPeer::leftNotchedIcon(c) != nullptr, testCase.notched);
        if (testCase.notched) {
            // Half the inset less half of the badge's 64 points keeps it centred in the inset: 38
            // gives -13 and 51 gives -6.5.
            EXPECT_NEAR(MainViewControllerPeer::leftNotchedIcon(c)->frame().origin.y, testCase.inset * 0.5 - 32, kTolerance);
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::cameraScreenLayout(c).previewViewBottomConstraint->constant(), 56);
        } else {
            EXPECT_DOUBLE_EQ(MainViewControllerPeer::cameraScreenLayout(c).previewViewBottomConstraint->constant(), 0);
        }
    }
}

// Notched phones wider than 394 points get the wide badge positions and shutter row.
TEST(CameraScreenLayoutTest, ShortSideEdges) {
    struct Case {
        double width;
        double leftX;
        double rightX;
        double shutterBottom;
        double gap;
    };
    // The two widths sit either side of the limit, and 394 itself still gets the narrow layout.
    // The right badge's position is the width less its margin and its 64 points: 394 - 80 = 314
    // with a margin of 16, 395 - 88 = 307 with a margin of 24.
    const Case cases[] = {
        {394, 16, 394 - 80, -28, 4},
        {395, 24, 395 - 88, -36, 16},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.width);
        CameraScreenHarness harness(notchedPhone(47, testCase.width));
        harness.show();
        const auto& c = *harness.controller();
        ASSERT_NE(MainViewControllerPeer::leftNotchedIcon(c), nullptr);
        EXPECT_NEAR(MainViewControllerPeer::leftNotchedIcon(c)->frame().origin.x, testCase.leftX, kTolerance);
        EXPECT_NEAR(MainViewControllerPeer::rightNotchedIcon(c)->frame().origin.x, testCase.rightX, kTolerance);
        EXPECT_DOUBLE_EQ(MainViewControllerPeer::cameraScreenLayout(c).shutterButtonBottomConstraint->constant(), testCase.shutterBottom);
        const auto panel = harness.frameOf(c.controlCenterContainerView);
        const auto buttons = harness.frameOf(MainViewControllerPeer::controlCenterMiddleStackView(c));
        const auto row = harness.frameOf(MainViewControllerPeer::controlCenterBottomStackView(c));
        // The gap is measured between the two laid-out frames, so it holds whichever constraint
        // produces it.
        EXPECT_NEAR(row.origin.y - (buttons.origin.y + buttons.size.height), testCase.gap, kTolerance);
        // The bottom constant is negative because it counts upwards from the panel's bottom edge:
        // -28 ends the row 28 points above it, -36 ends it 36 above.
        EXPECT_NEAR(row.origin.y + row.size.height, panel.origin.y + panel.size.height + testCase.shutterBottom,
                    kTolerance);
    }
}

// What the screen shows: a thin shutter ring around a white disc, a dark preview, the five
// control-centre glyphs, black above the preview of a notched phone.
TEST(CameraScreenLayoutTest, RenderedScreenShowsTheControls) {
    for (const char* name : {"phone-notched", "phone-classic", "tablet"}) {
        SCOPED_TRACE(name);
        CameraScreenHarness harness(loadProfile(name));
        harness.show();
        const auto& c = *harness.controller();
        // At scale 1 a pixel covers one point, so frame coordinates can be used directly to look
        // up pixels.
        const auto picture = harness.window()->snapshot(1);
        // Brightness is the plain mean of the three channels. It has to stay an int, because
        // std::max below takes two arguments of one type.
        const auto brightness = [&](gfx::Point p) {
            const auto pixel = picture.pixelAtPoint(p);
            return (pixel.r + pixel.g + pixel.b) / 3;
        };
        const auto shutter = harness.frameOf(c.shutterButton);
        const gfx::Point centre{shutter.origin.x + shutter.size.width / 2, shutter.origin.y + shutter.size.height / 2};
        // The disc is near white under its soft glow; the thin blue-grey ring runs 4 points inside
        // the edge, with a dark gap between it and the disc.
        EXPECT_GT(brightness(centre), 180) << "disc";
        EXPECT_GT(brightness({centre.x, shutter.origin.y + 4}), 110) << "ring";
        EXPECT_LT(brightness({centre.x, shutter.origin.y + 6.5}), 100) << "gap";
        const auto preview = harness.frameOf(c.previewView);
        EXPECT_LT(brightness({preview.origin.x + preview.size.width / 2, preview.origin.y + preview.size.height / 3}), 60);
        // Every button draws something visible inside its square.
        for (const auto& button : {MainViewControllerPeer::flashModeButton(c), MainViewControllerPeer::focusButton(c), MainViewControllerPeer::quickSettingsButton(c), c.exposureButton,
                                   MainViewControllerPeer::whiteBalanceButton(c)}) {
            const auto frame = harness.frameOf(button);
            int lightest = 0;
            // The scan samples the middle of each one-point cell and keeps the lightest value, so
            // the check does not depend on the glyph's shape or place. On a phone that is 64 x 64
            // = 4096 samples per button.
            for (double y = frame.origin.y; y < frame.origin.y + frame.size.height; y += 1)
                for (double x = frame.origin.x; x < frame.origin.x + frame.size.width; x += 1)
                    lightest = std::max(lightest, brightness({x + 0.5, y + 0.5}));
            // The quick-settings grabber is a half-transparent grey bar; the others are white icons.
            const int least = button == MainViewControllerPeer::quickSettingsButton(c) ? 60 : 200;
            EXPECT_GT(lightest, least) << control_center_button_type::name(button->buttonType());
        }
        if (c.isNotchedPhone) {
            // The sample lies 3 points above the preview, midway across the screen. With an inset
            // of 47 that is y = 46 and x = 195, well clear of the badges, which end at 80 and
            // begin again at 310.
            EXPECT_LT(brightness({preview.size.width / 2, preview.origin.y - 3}), 5);
        }
    }
}

TEST(CameraScreenLayoutTest, WideNotchedPhoneSnapshot) {
    CameraScreenHarness harness(notchedPhone(59, 430, 932));
    harness.show();
    const auto& c = *harness.controller();
    // An inset of 59 is past the point where the offset changes sign, so the preview starts at 59
    // - 2 = 57. At 430 points wide, this phone also gets the wide badge and shutter row positions.
    EXPECT_NEAR(harness.frameOf(c.previewView).origin.y, 57, kTolerance);
    harness.writeSnapshot("phone-notched-wide");
}

// The controller keeps the interface in portrait and its status bar hidden; the root controller
// turns it.
TEST(CameraScreenLayoutTest, FixedAnswersKeepTheInterfaceInPortrait) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    // The answers are fixed, so the view tree is enough and the screen need not appear.
    harness.buildWithoutAppearing();
    const auto& c = *harness.controller();
    EXPECT_EQ(c.supportedInterfaceOrientations(), ui::interfaceOrientationMaskPortrait);
    EXPECT_FALSE(c.shouldAutorotate());
    EXPECT_TRUE(c.prefersStatusBarHidden());
    EXPECT_EQ(c.preferredStatusBarUpdateAnimation(), ui::StatusBarAnimation::slide);
    // Rotation calls are not passed on to child controllers, while appearance calls are, so
    // children still learn when they are shown or hidden.
    EXPECT_FALSE(c.shouldAutomaticallyForwardRotationMethods());
    EXPECT_TRUE(c.shouldAutomaticallyForwardAppearanceMethods());
    EXPECT_EQ(c.preferredInterfaceOrientationForPresentation(), ui::InterfaceOrientation::portrait);
}

// A notch badge opens the quick-settings drawer with a soft tick; while the drawer's panel is up
// a badge does nothing, not even the tick.
TEST(CameraScreenLayoutTest, ANotchBadgeOpensTheDrawerOnlyWhileItIsClosed) {
    CameraScreenHarness harness(loadProfile("phone-notched"));
    harness.show();
    auto& c = *harness.controller();
    // The drawer has to start closed, or the first press would already be the case that does
    // nothing.
    ASSERT_EQ(MainViewControllerPeer::shootingModeVC(c), nullptr);

    // Clearing the log after the screen is up drops feedback recorded on the way, so the exact
    // comparison below sees this press alone.
    ui::FeedbackLog::shared().clear();
    c.notchButtonPressed();
    // The order matters: the tick is played first, and the generator is then prepared again.
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions(), (std::vector<std::string>{"impact soft", "prepare impact"}));
    ASSERT_NE(MainViewControllerPeer::shootingModeVC(c), nullptr);
    // This is a copy of the pointer, so the last check compares against the drawer from the first
    // press even if the field were given a new one.
    const auto panel = MainViewControllerPeer::shootingModeVC(c);

    ui::FeedbackLog::shared().clear();
    c.notchButtonPressed();
    EXPECT_TRUE(ui::FeedbackLog::shared().descriptions().empty());
    EXPECT_EQ(MainViewControllerPeer::shootingModeVC(c), panel);
}

// The control centre's panel: a dark blur under a see-through black with a faint white rim and
// rounded top corners on a notched phone; a half-transparent plain colour on other phones.
TEST(CameraScreenLayoutTest, ThePanelLooksByLayout) {
    struct Case {
        const char* profile;
        bool blurred;
        // An empty optional means that no background colour is set at all, which is different from
        // a clear colour.
        std::optional<gfx::Color> contentBackground;
        std::optional<gfx::Color> panelBackground;
    };
    const Case cases[] = {
        {"phone-notched", true, gfx::Color::fromWhite(0, 0.6), std::nullopt},
        {"phone-classic", false, std::nullopt, gfx::Color::named("PSBBackground")->withAlphaComponent(0.5)},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.profile);
        CameraScreenHarness harness(loadProfile(testCase.profile));
        harness.show();
        const auto& panel = harness.controller()->controlCenterContainerView;
        // The effect is compared with the shared dark blur itself, so on the notched phone another
        // effect would fail. For the plain phone this line says only that it is not that blur; the
        // PlainPhone test checks that there is no effect.
        EXPECT_EQ(panel->effect() == app::darkBlurEffect(), testCase.blurred);
        EXPECT_EQ(panel->contentView()->backgroundColor(), testCase.contentBackground);
        EXPECT_EQ(panel->backgroundColor(), testCase.panelBackground);
        // The rim's colour and the corner curve are checked just for the blurred panel; the rim's
        // width and the radius are covered by the NotchedPhone test.
        if (testCase.blurred) {
            EXPECT_EQ(panel->layer()->borderColor(), gfx::Color::fromWhite(1, 0.1));
            EXPECT_EQ(panel->layer()->cornerCurve(), layers::CornerCurve::continuous);
        }
    }
}

}  // namespace
}  // namespace camera_screen_layout_tests
