// The torch-level wheel of the flash popup: the level of each row, the row that shows a level and
// the bars the rows draw; and the camera-information panel's geometry.
#include "camera_screen/ControlCenterPopup.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include "platform/ui/BlurEffect.h"
#include "platform/ui/GestureRecognizer.h"

#include "platform/gfx/ImageContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace control_center_popup_tests {
namespace {

// The expected numbers fit a level times ten, rounded, less one: 0.4 gives 4 and so row 3. Row 0
// stands apart, sending 0.05 where the step of the other rows would make it 0.1; 0.05 times ten is
// 0.5, which rounds up to 1 and so still reads back as row 0.
TEST(TorchLevels, EachRowSendsItsLevelAndALevelShowsItsRow) {
    const float levels[] = {0.05f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FLOAT_EQ(ControlCenterPopup::torchLevelForRow(row), levels[row]);
        EXPECT_EQ(ControlCenterPopup::torchRowForLevel(levels[row]), row) << "a level reads back as its row";
    }
    // Half-way levels round away from zero.
    EXPECT_EQ(ControlCenterPopup::torchRowForLevel(0.25f), 2);
    // 7.5 rounds to 8, which is row 7, just as 2.5 above rounds to 3 and gives row 2.
    EXPECT_EQ(ControlCenterPopup::torchRowForLevel(0.75f), 7);
    // The torch off: no row stands for it.
    EXPECT_EQ(ControlCenterPopup::torchRowForLevel(0), std::nullopt);
    // A level below zero is treated like zero, so a caller has to handle an empty answer before it
    // selects a row.
    EXPECT_EQ(ControlCenterPopup::torchRowForLevel(-1), std::nullopt);
}

TEST(TorchLevels, TheBarsGrowFromRowToRow) {
    // The middle of this row is (19.2, 32), so the bar for brightness 1 starts at x 17.2 and y 30
    // and is 4 points wide. The fractional width shows that the bar's place is not rounded to
    // whole points.
    const gfx::Rect row{0, 0, 38.4, 64};
    struct Case {
        int brightness;
        double offset;
        double width;
    };
    // Up to brightness 9 the bar is centred: it starts brightness + 1 points left of the middle
    // and is twice that wide. Brightness 10 breaks the pattern, running from 12 points left to 10
    // points right, so a single centring formula would fail on the last case.
    for (const auto& c : {Case{1, -2, 4}, Case{2, -3, 6}, Case{3, -4, 8}, Case{4, -5, 10}, Case{5, -6, 12}, Case{6, -7, 14},
                          Case{7, -8, 16}, Case{8, -9, 18}, Case{9, -10, 20}, Case{10, -12, 22}}) {
        SCOPED_TRACE(c.brightness);
        const auto bar = FlashPickerView::barRect(c.brightness, row);
        ASSERT_TRUE(bar);
        EXPECT_DOUBLE_EQ(bar->origin.x, row.midX() + c.offset);
        EXPECT_DOUBLE_EQ(bar->size.width, c.width);
        EXPECT_DOUBLE_EQ(bar->origin.y, row.midY() - 2);
        EXPECT_DOUBLE_EQ(bar->size.height, 4);
    }
    // Brightness counts from 1 while rows count from 0. A number on either side of 1 to 10 gives
    // no rectangle at all, not an empty one.
    EXPECT_FALSE(FlashPickerView::barRect(0, row));
    EXPECT_FALSE(FlashPickerView::barRect(11, row));
}

// The row view paints its bar white and nothing else; a level outside 1 to 10 paints nothing.
TEST(TorchLevels, ARowPaintsOnlyItsWhiteBar) {
    const gfx::Rect frame{0, 0, 36, 60};
    // The narrowest bar, the widest bar, and a brightness without a bar, which takes the else
    // branch below.
    for (const int brightness : {1, 10, 0}) {
        SCOPED_TRACE(brightness);
        const auto row = std::make_shared<FlashPickerView>(frame, brightness);
        // At scale 1 a pixel covers one point, so the loop can compare pixel centres with the
        // bar's rectangle directly. The ground has to stay transparent, because any alpha above
        // zero is counted as paint.
        const auto picture = gfx::renderImage(frame.size, 1, false, [&] { row->draw(row->bounds()); });
        const auto bar = FlashPickerView::barRect(brightness, frame);
        int painted = 0;
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x) {
                const auto px = picture.pixel(x, y);
                if (px.a == 0) continue;
                ++painted;
                // The negative inset widens the rectangle by a point on each side, leaving room
                // for softened edge pixels. Testing the bar first means that for brightness 0 a
                // painted pixel fails here without an empty value being read.
                ASSERT_TRUE(bar && bar->insetBy(-1, -1).contains({x + 0.5, y + 0.5})) << x << "," << y;
            }
        if (bar) {
            // The middle lies well within the bar, so full opacity can be asked of it where an
            // edge pixel might be blended. For brightness 10 in this 36 by 60 frame it is pixel
            // (17, 30).
            const auto middle = picture.pixel(static_cast<int>(bar->midX()), static_cast<int>(bar->midY()));
            EXPECT_EQ(middle.a, 255);
            EXPECT_EQ(middle.r, 255);
            EXPECT_EQ(middle.g, 255);
            EXPECT_EQ(middle.b, 255);
        } else {
            EXPECT_EQ(painted, 0);
        }
    }
}

TEST(CameraInfoPanel, ThePanelsPlaceAndTheSpringsVelocity) {
    // With true the panel spans the full width and rests on the bottom edge: 896 − 392 = 504. Its
    // height differs between the two phone sizes, 392 against 360.
    EXPECT_EQ(ControlCenterPopup::cameraInfoFrame({0, 0, 414, 896}, true), (gfx::Rect{0, 504, 414, 392}));
    EXPECT_EQ(ControlCenterPopup::cameraInfoFrame({0, 0, 390, 844}, true), (gfx::Rect{0, 484, 390, 360}));
    // With false the panel is 400 by 340, 20 points in from the right edge (1024 − 400 − 20 = 604)
    // and centred vertically ((1366 − 340) / 2 = 513).
    EXPECT_EQ(ControlCenterPopup::cameraInfoFrame({0, 0, 1024, 1366}, false), (gfx::Rect{604, 513, 400, 340}));
    // The velocity is expressed in distances left to travel per second, 500 / 100 = 5, so a
    // distance of zero needs its own answer in place of a division.
    EXPECT_DOUBLE_EQ(ControlCenterPopup::relativeVelocity(500, 100), 5);
    EXPECT_EQ(ControlCenterPopup::relativeVelocity(500, 0), 0) << "no distance left: the spring starts at rest";
}

}  // namespace

// The flash popup on a phone's screen, with an owner that records what it is told.
namespace {

using dispatch::Clock;
using Type = ControlCenterButtonType;

// Calls are logged as text in the order they arrive, so a test can compare a whole sequence at
// once. The callbacks that serve the camera-information panel leave no entry.
class RecordingOwner : public ControlCenterPopupDelegate {
public:
    std::vector<std::string> calls;
    // The answer given when the popup asks for the level. Setting a level through the delegate is
    // logged but not written back here, so a test that needs a certain starting level assigns it
    // before show().
    float torchLevel = 0;
    void controlCenterPopupDidSelect(ControlCenterButtonType type, int buttonID) override {
        calls.push_back(std::string("select ") + control_center_button_type::name(type) + " " + std::to_string(buttonID));
    }
    void controlCenterPopupSetTorchLevel(float level) override {
        // Adding a half before the cast rounds to the nearest percent, so a float lying just under
        // its decimal value does not lose one. 0.05 is logged as "level 5".
        calls.push_back("level " + std::to_string(static_cast<int>(level * 100 + 0.5f)));
    }
    float controlCenterPopupGetTorchLevel() override { return torchLevel; }
    void controlCenterPopupSetMaxResolution(bool) override { calls.push_back("max res"); }
    void removeControlCenterPopup(bool animated) override { calls.push_back(animated ? "remove animated" : "remove"); }
    std::pair<bool, bool> rawCapabilities() override { return {false, false}; }
    void setControlsShownBesideCameraInformation(bool) override {}
    void layoutControlCenterBesideCameraInformation() override {}
    void setPreviewRaisedForCameraInformation(bool) override {}
    void cameraInformationDidAppear() override {}
};

class FlashPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application and the screen are shared by the whole process, so what an earlier test
        // left in them is dropped before the phone's profile is installed.
        ui::Application::resetShared();
        ui::Screen::reset();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    }
    void TearDown() override {
        // The window shows the popup as its root, so it is let go first, and both are gone before
        // the shared application and screen are reset.
        window.reset();
        popup.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }
    // A flash popup grown out of a button at (300, 700), rows 60 points high, shown as the root of
    // a full-screen window.
    void show(bool torch, int selected, int buttonID = 1) {
        // The torch comes last, which makes it row 3 of the mode wheel; the tests pass that index
        // both as the current row and as the row chosen.
        std::vector<Type> rows{Type::flashModeButtonOff, Type::flashModeButtonAutoOff, Type::flashModeButtonOn};
        if (torch) rows.push_back(Type::flashModeButtonTorch);
        popup = std::make_shared<ControlCenterPopup>(rows, selected, buttonID, torch, gfx::Point{300, 700}, 60);
        // The owner has to be in place before the window shows the popup, since the torch wheel's
        // first row comes from the level the owner reports.
        popup->setDelegate(owner);
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(popup);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        // Moves the test clock past the opening animation, so the frames and colours read
        // afterwards are those at rest.
        Clock::advance(1);
    }
    // Finds the torch wheel by elimination, as the picker in the panel that is not the mode wheel.
    // The result is null when the popup was built without a torch and again after it has
    // disappeared.
    std::shared_ptr<ui::PickerView> torchPicker() const {
        for (const auto& view : popup->pickerBlurView()->contentView()->subviews())
            if (const auto picker = std::dynamic_pointer_cast<ui::PickerView>(view); picker && picker != popup->mainPicker())
                return picker;
        return nullptr;
    }
    // The band is the first sublayer of the panel's content, beneath the wheels. A layer inserted
    // under it would make this return the wrong one.
    std::shared_ptr<layers::Layer> band() const { return popup->pickerBlurView()->contentView()->layer()->sublayers().front(); }

    // Built anew with the fixture for each test, but kept across several calls of show() within
    // one test, where its log goes on growing.
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<ControlCenterPopup> popup;
    std::shared_ptr<ui::Window> window;
};

// The panel is three 60-point rows high, with the band on the middle one and 8 points in from
// either side. An open torch wheel adds its 36-point row width, turning 120 into 156 and the
// band's 104 into 140. A torch that is present but not current leaves the panel narrow and its
// wheel transparent.
TEST_F(FlashPopupTest, ThePanelIsSizedByWhetherTheTorchIsThereAndCurrent) {
    struct Case {
        const char* name;
        bool torch;
        int selected;
        double panelWidth;
        double bandWidth;
        bool torchShown;
    };
    for (const auto& c : {Case{"no torch", false, 0, 120, 104, false}, Case{"torch not current", true, 2, 120, 104, false},
                          Case{"torch current", true, 3, 156, 140, true}}) {
        SCOPED_TRACE(c.name);
        owner->torchLevel = 1.0f;
        show(c.torch, c.selected);
        const auto panel = popup->pickerBlurView();
        EXPECT_EQ(panel->bounds().size, (gfx::Size{c.panelWidth, 180}));
        // The left edge stays at 18 whichever width applies: the centre is at 78 for a panel of
        // 120 and at 96 for one of 156.
        EXPECT_EQ(panel->center(), (gfx::Point{c.panelWidth / 2 + 18, 700})) << "grown 18 points from the left edge";
        EXPECT_EQ(popup->mainPicker()->frame(), (gfx::Rect{0, 0, 120, 180}));
        EXPECT_EQ(popup->mainPicker()->numberOfRowsInComponent(0), c.torch ? 4 : 3);
        EXPECT_EQ(band()->frame(), (gfx::Rect{8, 60, c.bandWidth, 60}));
        const auto torch = torchPicker();
        EXPECT_EQ(static_cast<bool>(torch), c.torch);
        if (torch) {
            EXPECT_EQ(torch->frame(), (gfx::Rect{c.torchShown ? 54.0 : 0.0, 0, 120, 180}));
            EXPECT_EQ(torch->alpha(), c.torchShown ? 1 : 0);
            EXPECT_EQ(torch->numberOfRowsInComponent(0), 10);
            EXPECT_EQ(torch->selectedRowInComponent(0), 9) << "a torch at 1.0 shows the last row";
        }
        EXPECT_NEAR(popup->view()->backgroundColor().value_or(gfx::Color::fromWhite(0, 0)).alpha(), 0.6, 1e-9) << "the screen behind dims";
    }
}

TEST_F(FlashPopupTest, TheTorchRowOpensTheLevelsOnceThenSendsNothing) {
    show(true, 0);
    const auto torch = torchPicker();
    ASSERT_TRUE(torch);
    // Selecting the row moves the wheel; the test then makes the call that reports the choice
    // itself, so the popup's reaction is checked without simulating a scroll.
    popup->mainPicker()->selectRow(3, 0, false);
    popup->didSelectRow(*popup->mainPicker(), 3, 0);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"select flashModeButtonTorch 1", "level 50"}))
        << "the torch first, then half its level";
    // 0.5 belongs to row 4, because rows count from zero. This is checked before the clock moves:
    // the calls and the selection must not wait for the widening to finish.
    EXPECT_EQ(torch->selectedRowInComponent(0), 4);
    Clock::advance(1);
    EXPECT_EQ(popup->pickerBlurView()->bounds().size.width, 156);
    EXPECT_EQ(torch->center().x, popup->mainPicker()->center().x + 54);
    EXPECT_EQ(band()->frame().size.width, 140);
    EXPECT_EQ(torch->alpha(), 1);

    owner->calls.clear();
    // Choosing the current torch row again must not resend 0.5, which would undo a level picked in
    // the meantime.
    popup->didSelectRow(*popup->mainPicker(), 3, 0);
    EXPECT_TRUE(owner->calls.empty()) << "the levels are already open";
    // Both wheels report to the same method, which tells them apart by the picker passed in. The
    // rows here are levels, so 0 sends 0.05 and 9 sends 1.0.
    popup->didSelectRow(*torch, 0, 0);
    popup->didSelectRow(*torch, 9, 0);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"level 5", "level 100"}));

    // Its rows are narrower than the modes', neither turned nor counted among the mode rows.
    EXPECT_DOUBLE_EQ(popup->widthForComponent(*torch, 0), 36);
    EXPECT_DOUBLE_EQ(popup->rowHeightForComponent(*torch, 0), 60);
    // The size is taken before a level row is built and compared afterwards, because a level row
    // added to the button array would be mistaken for a mode.
    const auto rows = popup->buttonArray().size();
    const auto level = popup->viewForRow(*torch, 2, 0, nullptr);
    ASSERT_TRUE(std::dynamic_pointer_cast<FlashPickerView>(level));
    EXPECT_EQ(level->frame(), (gfx::Rect{0, 0, 36, 60}));
    EXPECT_TRUE(level->transform().isIdentity());
    EXPECT_EQ(popup->buttonArray().size(), rows);
}

// Without an owner the torch row still opens the levels.
TEST_F(FlashPopupTest, WithoutAnOwnerTheTorchRowStillOpensTheLevels) {
    show(true, 0);
    // Dropped only after show(), so the popup opens normally and then finds no one to report to
    // when the row is chosen.
    owner.reset();
    const auto torch = torchPicker();
    ASSERT_TRUE(torch);
    popup->mainPicker()->selectRow(3, 0, false);
    popup->didSelectRow(*popup->mainPicker(), 3, 0);
    Clock::advance(1);
    EXPECT_EQ(popup->pickerBlurView()->bounds().size.width, 156);
    EXPECT_EQ(torch->alpha(), 1);
}

// Before it appears the popup's view is clear and takes one finger at a time, and its panel
// starts shrunk to 0.4; the wheels' own selection bands are hidden once it is shown.
TEST_F(FlashPopupTest, ThePopupStartsClearAndShrunkAndHidesTheWheelsOwnBands) {
    std::vector<Type> rows{Type::flashModeButtonOff, Type::flashModeButtonAutoOff, Type::flashModeButtonOn, Type::flashModeButtonTorch};
    const auto fresh = std::make_shared<ControlCenterPopup>(rows, 0, 1, true, gfx::Point{300, 700}, 60);
    // Asking for the view loads it and builds the panel without a window, which lets the state
    // before the appearance be read.
    const auto view = fresh->view();
    EXPECT_EQ(view->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_FALSE(view->isMultipleTouchEnabled());
    ASSERT_TRUE(fresh->pickerBlurView());
    EXPECT_NEAR(fresh->pickerBlurView()->transform().a, 0.4, 1e-9);
    EXPECT_NEAR(fresh->pickerBlurView()->transform().d, 0.4, 1e-9);

    show(true, 3);
    for (const auto& wheel : {popup->mainPicker(), torchPicker()}) {
        ASSERT_TRUE(wheel);
        const auto& layers = wheel->layer()->sublayers();
        // Guards the index below: the selection band is taken to be the wheel's second sublayer,
        // so the check depends on the order in which the picker builds its layers.
        ASSERT_GT(layers.size(), 1u);
        EXPECT_EQ(layers[1]->opacity(), 0);
    }
}

TEST_F(FlashPopupTest, OnlyATapOutsideThePanelClosesIt) {
    show(false, 0);
    const auto panel = popup->pickerBlurView()->frame();
    // The second point is 2 points in from the panel's corner, outside the 16-point rounding but
    // inside the frame. It still counts as inside, so the tap is judged by the rectangle and not
    // by the visible shape.
    for (const gfx::Point at : {panel.center(), gfx::Point{panel.minX() + 2, panel.minY() + 2}}) {
        const auto touch = window->touchBegan(at);
        window->touchEnded(at, touch);
        Clock::advance(0.1);
    }
    EXPECT_TRUE(owner->calls.empty()) << "taps inside the panel";
    // The panel covers x 18 to 138 and y 610 to 790, so this point is clear of it on both axes.
    const auto touch = window->touchBegan({300, 200});
    window->touchEnded({300, 200}, touch);
    Clock::advance(0.1);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"remove animated"});

    // The collapse the owner runs shrinks the panel into the flash button.
    popup->collapseToOrigin();
    EXPECT_EQ(popup->pickerBlurView()->center(), (gfx::Point{300, 700}));
    EXPECT_NEAR(popup->pickerBlurView()->transform().a, 0.3, 1e-9);
    EXPECT_EQ(popup->view()->backgroundColor().value_or(gfx::Color::fromWhite(0, 0)).alpha(), 0);
}

// The flash panel is a rounded pane of thin dark blur with a faint hairline, its band a faint
// rounded fill, and the tap outside lets every touch through; a lens popup builds neither the
// panel nor the tap outside.
TEST_F(FlashPopupTest, ThePanesLookAndTheLensPopupsLackOfATapOutside) {
    show(false, 0);
    const auto panel = popup->pickerBlurView();
    EXPECT_TRUE(panel->clipsToBounds());
    EXPECT_EQ(panel->layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_DOUBLE_EQ(panel->layer()->cornerRadius(), 16);
    EXPECT_DOUBLE_EQ(panel->layer()->borderWidth(), 0.5);
    EXPECT_EQ(panel->layer()->borderColor(), gfx::Color::fromWhite(1, 0.1));
    const auto blur = std::dynamic_pointer_cast<ui::BlurEffect>(panel->effect());
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->style(), ui::BlurEffect::Style::systemThinMaterialDark);
    EXPECT_EQ(band()->backgroundColor(), gfx::Color::fromWhite(1, 0.1));
    EXPECT_EQ(band()->borderColor(), gfx::Color::fromWhite(1, 0.1));
    EXPECT_DOUBLE_EQ(band()->borderWidth(), 0.5);
    EXPECT_DOUBLE_EQ(band()->cornerRadius(), 10);
    const auto& recognizers = popup->view()->gestureRecognizers();
    ASSERT_EQ(recognizers.size(), 1u);
    // With these three flags off, the wheels get their touches at once and keep them even while
    // the tap is being recognised.
    EXPECT_FALSE(recognizers.front()->cancelsTouchesInView());
    EXPECT_FALSE(recognizers.front()->delaysTouchesBegan());
    EXPECT_FALSE(recognizers.front()->delaysTouchesEnded());

    // The button number 6 makes this a lens popup although the rows are the same. The panel and
    // the wheel still exist as objects, so the test asks whether they have a superview and not
    // whether they are null.
    show(false, 0, 6);
    EXPECT_FALSE(popup->pickerBlurView()->superview()) << "no flash panel";
    EXPECT_FALSE(popup->mainPicker()->superview());
    EXPECT_TRUE(popup->view()->gestureRecognizers().empty()) << "no tap outside";
}

// On a tablet the panel grows from beside the side strip wherever the flash button is: it rests
// 58 points left of (width − 57, mid-height − 146) over a darker screen, with smaller corners, and
// collapses to half its size.
TEST_F(FlashPopupTest, OnATabletThePanelRestsBesideTheSideStrip) {
    // Replaces the phone profile from SetUp, and must come before show(), which sizes the window
    // from the screen.
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("tablet")));
    show(false, 0);
    const auto bounds = popup->view()->bounds();
    const gfx::Point origin{bounds.size.width - 57, bounds.midY() - 146};
    // The (300, 700) handed over by show() is ignored here; the place is derived from the view's
    // own bounds.
    EXPECT_EQ(popup->originLocation(), origin);
    EXPECT_NEAR(popup->pickerBlurView()->center().x, origin.x - 58, 1e-9);
    EXPECT_NEAR(popup->pickerBlurView()->center().y, origin.y, 1e-9);
    EXPECT_DOUBLE_EQ(popup->pickerBlurView()->layer()->cornerRadius(), 13);
    EXPECT_NEAR(popup->view()->backgroundColor().value_or(gfx::Color::fromWhite(0, 0)).alpha(), 0.9, 1e-9);
    popup->collapseToOrigin();
    EXPECT_NEAR(popup->pickerBlurView()->transform().a, 0.5, 1e-9);
    EXPECT_EQ(popup->pickerBlurView()->center(), origin);
}

TEST_F(FlashPopupTest, AModeRowIsReportedAndTheDisappearanceEmptiesTheRows) {
    show(true, 0);
    popup->didSelectRow(*popup->mainPicker(), 2, 0);
    EXPECT_EQ(owner->calls, std::vector<std::string>{"select flashModeButtonOn 1"});
    EXPECT_FALSE(popup->buttonArray().empty());
    // The fixture still holds the popup after the window lets it go, so its emptied arrays can be
    // inspected. The panel survives as well, since torchPicker() searches its subviews.
    window->setRootViewController(nullptr);
    popup->viewDidDisappear(false);
    EXPECT_TRUE(popup->buttonArray().empty());
    EXPECT_TRUE(popup->buttonTypeArray().empty());
    EXPECT_FALSE(torchPicker()) << "the torch wheel is gone";
}

}  // namespace
}  // namespace control_center_popup_tests
