// The quick-settings panel on its own, on a notched phone's screen: the band and dividers it lays
// behind the five wheels, the captions of a first visit and their toggle, the band lit under a
// touch, the depth row of a dual back camera, and what a choice stores and reports.
#include "artwork/QuickSettingsGeoGridLevelTiles.h"
#include "camera_screen/QuickSettingsTileView.h"
#include "camera_screen/ShootingModeVC.h"
#include "common/AlertVC.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/location/AuthorizationStatus.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quick_settings_panel_tests {
namespace {

using dispatch::Clock;
using Tile = QuickSettingsTileViewType;

// Writes each report as a short text into one list, so a single comparison checks which reports
// came, with which values and in which order.
class RecordingOwner : public ShootingModeVCDelegate {
public:
    std::vector<std::string> calls;
    void geoLocationChanged(int row) override { calls.push_back("geo " + std::to_string(row)); }
    void gridNumberChanged(int to) override { calls.push_back("grid " + std::to_string(to)); }
    void levelNumberChanged(int to) override { calls.push_back("level " + std::to_string(to)); }
    void setShowLabelButtonHighlighted(bool on) override { calls.push_back(on ? "labels on" : "labels off"); }
    bool isNotchedPhoneForPanel() override { return true; }
};

// Each test runs on a freshly configured notched screen with location access granted. show()
// builds the panel and its window, and the helpers below read the layers and tiles back. Some
// tests call TearDown() and SetUp() themselves between cases, so the two have to work as a
// repeatable pair.
class QuickSettingsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::reset();
        // The profile is copied into a new object, so a test can configure another one without
        // changing what was loaded.
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
        // Granted by default, so the geotagging wheel shows the stored choice; tests about a
        // refusal change the status themselves.
        location::SimulatedLocationSource::shared().setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    }
    void TearDown() override {
        // The window goes before the panel it shows, and both before the application and the
        // screen they were built on are reset.
        window.reset();
        panel.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }
    // A panel laid out for 390 x 300 points, shown as the root of a full-screen window (so its
    // view is 390 x 844 with the home indicator's 34 points at the bottom).
    void show(ShootingModeVC::Capabilities caps = back()) {
        // The owner and the capabilities are set before the window loads the view, because the
        // panel builds its rows from them and reports to the owner during loading. A second call
        // replaces the panel and the window but keeps the same owner.
        panel = std::make_shared<ShootingModeVC>(gfx::Size{390, 300});
        panel->setDelegate(owner);
        panel->setCapabilities(caps);
        window = ui::Window::make(ui::Screen::main()->bounds());
        window->setRootViewController(panel);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        // Lets the work and the animations started on appearing finish, so tests begin with a
        // panel at rest.
        Clock::advance(1);
    }
    // A single back camera with HEIF and Live Photo. Tests change their own copy of it.
    static ShootingModeVC::Capabilities back() {
        ShootingModeVC::Capabilities caps;
        caps.isBackCamera = true;
        caps.isHEIFSupported = true;
        caps.isLivePhotoSupported = true;
        return caps;
    }
    // The five selector tiles, left to right (inserted at the bottom of the view's layer, so the
    // last inserted comes first), and the dividers.
    std::vector<std::shared_ptr<layers::Layer>> selectorTiles() const {
        std::vector<std::shared_ptr<layers::Layer>> tiles;
        // A selector tile is known by its height of 60 and by not being a gradient. Inserting at
        // the front turns the order round: layers 5, 4, 3, 2, 1 come out as 1 to 5, so the index
        // equals the column.
        for (const auto& layer : panel->view()->layer()->sublayers())
            if (!std::dynamic_pointer_cast<layers::GradientLayer>(layer) && layer->frame().size.height == 60)
                tiles.insert(tiles.begin(), layer);
        return tiles;
    }
    std::vector<std::shared_ptr<layers::GradientLayer>> dividers() const {
        std::vector<std::shared_ptr<layers::GradientLayer>> out;
        for (const auto& layer : panel->view()->layer()->sublayers())
            if (const auto divider = std::dynamic_pointer_cast<layers::GradientLayer>(layer)) out.push_back(divider);
        // Sorted by position, so an index means a column whatever order the layers were inserted
        // in.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->frame().minX() < b->frame().minX(); });
        return out;
    }
    // Also false when there are no tiles, so a caller that expects no captions has to make sure
    // first that there are some.
    bool anyTileCaptioned() const {
        for (const auto& tile : panel->pickerSubviewArray())
            if (tile->showLabel()) return true;
        return false;
    }

    // Lives for the whole test and across several panels, so reports add up until a test clears
    // them.
    std::shared_ptr<RecordingOwner> owner = std::make_shared<RecordingOwner>();
    std::shared_ptr<ShootingModeVC> panel;
    std::shared_ptr<ui::Window> window;
};

// The panel's view clips and takes no margins from the safe area or its superview; while it is on
// top the interface stays portrait.
TEST_F(QuickSettingsPanelTest, ThePanelClipsTakesNoMarginsAndKeepsThePortrait) {
    show();
    const auto root = panel->view();
    EXPECT_TRUE(root->clipsToBounds());
    EXPECT_FALSE(root->insetsLayoutMarginsFromSafeArea());
    EXPECT_FALSE(root->preservesSuperviewLayoutMargins());
    for (const auto turn : {ui::InterfaceOrientation::landscapeLeft, ui::InterfaceOrientation::landscapeRight,
                            ui::InterfaceOrientation::portraitUpsideDown}) {
        SCOPED_TRACE(static_cast<int>(turn));
        // The application has to refuse the turn, and the window has to stay as it was; a refusal
        // alone would not show that nothing moved.
        EXPECT_FALSE(ui::Application::shared()->setInterfaceOrientation(turn, false));
        EXPECT_EQ(window->interfaceOrientation(), ui::InterfaceOrientation::portrait);
    }
}

// Leaving depth for the single shot on a dual back camera offers RAW again; on the front camera,
// or coming from a mode that never took it away, nothing changes.
TEST_F(QuickSettingsPanelTest, LeavingDepthOnTheDualBackCameraOffersRAWAgain) {
    // The stored mode is where the panel starts: 7 is depth and 0 is burst. RAW is expected back
    // only when both conditions hold, depth before and a back camera.
    const struct {
        const char* name;
        int storedMode;
        bool back;
        bool rawAfter;
    } cases[] = {{"from depth, back", 7, true, true}, {"from depth, front", 7, false, false}, {"from burst, back", 0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults::UserDefaults::standard()->set(foundation::Value(true), "quickSettingsVisited");
        // Front and back cameras keep their modes under separate keys, so the case has to write
        // the one its camera reads.
        defaults::UserDefaults::standard()->set(foundation::Value(c.storedMode), c.back ? "SettingsShootingModeNumber" : "SettingsFrontShootingModeNumber");
        auto caps = back();
        caps.isBackCamera = c.back;
        caps.isDualCameraDevice = true;
        caps.isDepthSupported = true;
        // RAW starts switched off, so finding it on afterwards can only be the effect of the
        // choice.
        caps.isRawSupported = false;
        show(caps);
        ASSERT_FALSE(panel->capabilities().isRawSupported);
        const int singleShotRow = 4;
        // The wheel is turned first and then the choice is handed to the panel, the two steps a
        // user's spin would take.
        panel->picker3()->selectRow(singleShotRow, 0, false);
        panel->didSelectRow(*panel->picker3(), singleShotRow, 0);
        EXPECT_EQ(panel->capabilities().isRawSupported, c.rawAfter);
        Clock::advance(1);
        // Gives the next case a new screen and application. The last SetUp() leaves a state that
        // the framework's own TearDown() can take apart again.
        TearDown();
        SetUp();
    }
    // The modes and the format slot would otherwise stay stored and steer a later test in the same
    // process.
    for (const char* key : {"SettingsShootingModeNumber", "SettingsFrontShootingModeNumber", "fileFormatShootingMode4"})
        defaults::UserDefaults::standard()->removeObject(key);
}

// Choosing burst says on the console which format its slot keeps, or that it keeps none.
TEST_F(QuickSettingsPanelTest, ChoosingBurstSaysWhatItsSlotKeeps) {
    // The texts are compared letter for letter, so the spelling, the space before the line break
    // and the line break itself are part of the expectation.
    const struct {
        std::optional<int> kept;
        const char* line;
    } cases[] = {{3, "FORMAT SAVED FOR BUST MODE 3\n"}, {std::nullopt, "NO FORMAT SAVED FOR BUST MODE \n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto settings = defaults::UserDefaults::standard();
        settings->set(foundation::Value(true), "quickSettingsVisited");
        // With no stored mode the panel does not start on burst. Choosing it is then a real
        // change; the row already chosen would be passed over without a message.
        settings->removeObject("SettingsShootingModeNumber");
        if (c.kept)
            settings->set(foundation::Value(*c.kept), "fileFormatShootingMode5");
        else
            settings->removeObject("fileFormatShootingMode5");
        show();
        const int burstRow = 5;
        panel->picker3()->selectRow(burstRow, 0, false);
        // The capture begins after the wheel has been turned, so lines from building the panel
        // cannot satisfy the search.
        testsupport::LogCapture::begin();
        panel->didSelectRow(*panel->picker3(), burstRow, 0);
        EXPECT_NE(testsupport::LogCapture::end().find(c.line), std::string::npos);
        Clock::advance(1);
        TearDown();
        SetUp();
    }
    for (const char* key : {"SettingsShootingModeNumber", "fileFormatShootingMode5"}) defaults::UserDefaults::standard()->removeObject(key);
}

// The expected geometry is worked out from the 390 x 300 layout alone, less the 34 points of the
// home indicator, and then compared column by column.
TEST_F(QuickSettingsPanelTest, TheBandAndTheDividersStandBehindTheFiveColumns) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "quickSettingsVisited");
    show();
    // A column is 390 / 5 = 78 points wide, and the middle of the usable height is (300 - 34) / 2
    // = 133.
    const double w = 78, m = (300 - 34) / 2.0, s = ui::Screen::main()->scale();
    const std::shared_ptr<ui::PickerView> pickers[] = {panel->picker1(), panel->picker2(), panel->picker3(),
                                                       panel->picker4(), panel->picker5()};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(pickers[k]->frame(), (gfx::Rect{w * k, 0, w, 300 - 34})) << "picker " << k + 1;
    const auto tiles = selectorTiles();
    // A failed count has to stop the test here, because the loops below index five entries.
    ASSERT_EQ(tiles.size(), 5u);
    const auto lines = dividers();
    ASSERT_EQ(lines.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // Two points are left free on either side: column 1 runs from x = 80 with a width of 74,
        // and the band from y = 103 to 163.
        EXPECT_EQ(tiles[k]->frame(), (gfx::Rect{w * k + 2, m - 30, w - 4, 60}));
        // One divided by the scale is a line of a single device pixel.
        EXPECT_DOUBLE_EQ(tiles[k]->borderWidth(), 1 / s);
        const auto line = lines[k]->frame();
        // The line is centred on the column's right edge, so half of its one-pixel width lies to
        // the left of it: at k = 0 it starts at 78 - 0.5 / s.
        EXPECT_NEAR(line.minX(), w * (k + 1) - 0.5 / s, 1e-9);
        // The divider is 300 - 48 = 252 points high and centred on 133, which puts its top at 7.
        EXPECT_NEAR(line.minY(), m - (300 - 48) / 2.0, 1e-9);
        EXPECT_NEAR(line.size.width, 1 / s, 1e-9);
        EXPECT_NEAR(line.size.height, 300 - 48, 1e-9);
        EXPECT_EQ(lines[k]->isHidden(), k == 4) << "only the right edge's divider is hidden";
        EXPECT_EQ(tiles[k]->backgroundColor(), gfx::Color::fromWhite(1, 0.1));
        EXPECT_EQ(tiles[k]->borderColor(), gfx::Color::fromWhite(1, 0.1));
        EXPECT_EQ(lines[k]->colors(), (std::vector<gfx::Color>{gfx::Color::fromWhite(0.5, 0), gfx::Color::fromWhite(0.5, 0.4),
                                                                gfx::Color::fromWhite(0.5, 0.4), gfx::Color::fromWhite(0.5, 0)}))
            << "fading in and out at the ends";
    }
    // One band with curved ends: the outer tiles round their outer corners only.
    EXPECT_EQ(tiles[0]->cornerRadius(), 8);
    EXPECT_EQ(tiles[0]->maskedCorners(), layers::minXMinYCorner | layers::minXMaxYCorner);
    EXPECT_EQ(tiles[4]->cornerRadius(), 8);
    EXPECT_EQ(tiles[4]->maskedCorners(), layers::maxXMinYCorner | layers::maxXMaxYCorner);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(tiles[k]->cornerRadius(), 0);
    // Behind everything: the tiles first, the dividers just above them, the wheels after.
    const auto& sublayers = panel->view()->layer()->sublayers();
    // Sublayers run from the back to the front, so the rearmost one is the last tile inserted,
    // that of column 4.
    EXPECT_EQ(sublayers.front(), tiles[4]);
    EXPECT_TRUE(std::dynamic_pointer_cast<layers::GradientLayer>(sublayers[5]));
    // The wheels' own bands are hidden, so only the panel's shows.
    for (const auto& picker : pickers) EXPECT_EQ(picker->layer()->sublayers()[1]->opacity(), 0);
}

// Follows the caption flag through its whole round: the first visit without a key, the toggle that
// stores it, a new panel that reads it and the toggle that removes it.
TEST_F(QuickSettingsPanelTest, AFirstVisitShowsCaptionsUntilTheyAreToggledOffForTheNextPanel) {
    show();
    EXPECT_EQ(owner->calls, std::vector<std::string>{"labels on"}) << "the owner's label button lights at load";
    EXPECT_TRUE(panel->showLabels());
    EXPECT_TRUE(anyTileCaptioned());

    owner->calls.clear();
    panel->toggleLabels();
    EXPECT_EQ(owner->calls, std::vector<std::string>{"labels off"});
    EXPECT_FALSE(panel->view()->isUserInteractionEnabled()) << "no touches while the wheels change";
    // The wheels shrink (the three narrow ones more in height) and fade before they come back.
    for (const auto& picker : {panel->picker1(), panel->picker2()}) {
        EXPECT_EQ(picker->transform(), gfx::AffineTransform::scaling(0.9, 0.9));
        EXPECT_EQ(picker->alpha(), 0);
    }
    for (const auto& picker : {panel->picker3(), panel->picker4(), panel->picker5()}) {
        EXPECT_EQ(picker->transform(), gfx::AffineTransform::scaling(0.9, 0.8));
        EXPECT_EQ(picker->alpha(), 0);
    }
    // Stored at once, not at the end of the animation, so closing the panel during it would not
    // lose the choice.
    EXPECT_EQ(defaults::UserDefaults::standard()->boolValue("quickSettingsVisited"), true);
    Clock::advance(1);
    EXPECT_TRUE(panel->view()->isUserInteractionEnabled());
    // Guards the next check, which an empty list of tiles would also satisfy.
    ASSERT_FALSE(panel->pickerSubviewArray().empty());
    EXPECT_FALSE(anyTileCaptioned()) << "the reloaded tiles follow the flag";
    EXPECT_EQ(panel->picker3()->transform(), gfx::AffineTransform::identity());

    // The next panel starts without captions and says nothing to the owner at load.
    owner->calls.clear();
    show();
    EXPECT_TRUE(std::find(owner->calls.begin(), owner->calls.end(), "labels on") == owner->calls.end());
    EXPECT_FALSE(panel->showLabels());
    EXPECT_FALSE(anyTileCaptioned());

    // Toggled on again, the key goes.
    panel->toggleLabels();
    EXPECT_FALSE(defaults::UserDefaults::standard()->object("quickSettingsVisited"));
}

TEST_F(QuickSettingsPanelTest, ATouchLightsTheTileOfItsColumnAndItsEndDimsThemAll) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "quickSettingsVisited");
    show();
    const auto tiles = selectorTiles();
    ASSERT_EQ(tiles.size(), 5u);
    // With a width of 390 the borders tested below are at 78 and 312. A touch exactly on a border
    // belongs to the column on its left, so they light tiles 0 and 3.
    const double W = panel->view()->bounds().size.width;
    struct Case {
        const char* name;
        double x;
        int lit;  // -1: none
        double y = 400;
    };
    // The last case touches at y = 834, inside the lowest 34 of the 844 points, where no tile may
    // light.
    for (const auto& c : {Case{"first fifth", 10, 0}, Case{"exactly a fifth", W / 5, 0},
                          Case{"exactly four fifths", 4 * W / 5, 3}, Case{"last column", W - 1, 4},
                          Case{"in the home indicator's strip", 200, -1, 844 - 10}}) {
        SCOPED_TRACE(c.name);
        std::vector<double> before;
        // The resting alpha is recorded for each case because it changes: tiles begin at 0.1 and
        // stand at 0.08 once a touch has ended. A fixed number would not fit both.
        for (const auto& tile : tiles) before.push_back(tile->backgroundColor().value_or(gfx::Color::fromWhite(0, 0)).alpha());
        const auto touch = window->touchBegan({c.x, c.y});
        // Long enough for the long press to be recognised and the tile to reach its lit colour.
        Clock::advance(0.5);
        for (int k = 0; k < 5; ++k)
            EXPECT_DOUBLE_EQ(tiles[k]->backgroundColor().value_or(gfx::Color::fromWhite(0, 0)).alpha(), k == c.lit ? 0.16 : before[k]) << k;
        window->touchEnded({c.x, c.y}, touch);
        Clock::advance(1);
        // The end of a touch brings the tiles to 0.08 whichever was lit, so no column keeps its
        // light.
        for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(tiles[k]->backgroundColor().value_or(gfx::Color::fromWhite(0, 0)).alpha(), 0.08) << k;
    }
}

TEST_F(QuickSettingsPanelTest, ADualBackCameraOnAPhoneAlwaysListsDepth) {
    struct Case {
        const char* name;
        bool back;
        bool dual;
        bool depthGiven;
        bool depthShown;
    };
    // On the back, a dual camera adds depth even when it was not given. On the front the given
    // value decides, whether or not the device is dual.
    for (const auto& c : {Case{"dual back", true, true, false, true}, Case{"single back", true, false, false, false},
                          Case{"front keeps what it was given", false, true, false, false},
                          Case{"front with depth", false, false, true, true}}) {
        SCOPED_TRACE(c.name);
        auto caps = back();
        caps.isBackCamera = c.back;
        caps.isDualCameraDevice = c.dual;
        caps.isDepthSupported = c.depthGiven;
        show(caps);
        const auto& rows = panel->shootingModeRowList();
        // Counted rather than searched for, so a second depth row would fail too.
        EXPECT_EQ(std::count(rows.begin(), rows.end(), Tile::shotModeDepth), c.depthShown ? 1 : 0);
        EXPECT_EQ(panel->picker3()->numberOfRowsInComponent(0), static_cast<int>(rows.size()));
    }
}

// Goes through four outcomes of one call in turn: a new row, the same row, a wheel that takes no
// touches and a mode that restores its format. The steps build on each other, as the grid wheel
// stays on row 2 throughout.
TEST_F(QuickSettingsPanelTest, AChoiceIsStoredAndReportedAndTheSameRowAgainChangesNothing) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "quickSettingsVisited");
    const auto settings = defaults::UserDefaults::standard();
    show();
    // Drops what was reported on appearing, so the list below holds the two choices alone.
    owner->calls.clear();
    panel->picker4()->selectRow(2, 0, false);
    panel->didSelectRow(*panel->picker4(), 2, 0);
    panel->picker5()->selectRow(1, 0, false);
    panel->didSelectRow(*panel->picker5(), 1, 0);
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"grid 2", "level 1"}));
    EXPECT_EQ(settings->intValue("QuickSettingsGridNumber"), 2);
    EXPECT_EQ(settings->intValue("QuickSettingsLevelNumber"), 1);

    // The same row again: nothing stored or reported, the band's recogniser enabled again.
    settings->removeObject("QuickSettingsGridNumber");
    owner->calls.clear();
    ui::LongPressGestureRecognizer* press = nullptr;
    for (const auto& recognizer : panel->view()->gestureRecognizers())
        if (const auto found = dynamic_cast<ui::LongPressGestureRecognizer*>(recognizer.get())) press = found;
    ASSERT_TRUE(press);
    // Switched off by hand, so that finding it enabled afterwards proves that the call does it
    // even when the row has not changed.
    press->setEnabled(false);
    panel->didSelectRow(*panel->picker4(), 2, 0);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_FALSE(settings->object("QuickSettingsGridNumber"));
    EXPECT_TRUE(press->isEnabled());

    // A picker that takes no touches is put back on its row: nothing stored or reported.
    panel->picker4()->setUserInteractionEnabled(false);
    // Row 0 differs from the chosen 2, so the call cannot count as the same row again; what stops
    // it is that the wheel takes no touches.
    panel->picker4()->selectRow(0, 0, false);
    panel->didSelectRow(*panel->picker4(), 0, 0);
    // The way back to row 2 needs some time, so the selected row is read after the clock has
    // moved.
    Clock::advance(0.5);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_FALSE(settings->object("QuickSettingsGridNumber"));
    EXPECT_EQ(panel->picker4()->selectedRowInComponent(0), 2);
    panel->picker4()->setUserInteractionEnabled(true);

    // The ten-second timer stores 3 and brings back the format kept in slot 2.
    settings->set(foundation::Value(1), "fileFormatShootingMode2");
    const int timerRow = 2;
    panel->picker3()->selectRow(timerRow, 0, false);
    panel->didSelectRow(*panel->picker3(), timerRow, 0);
    EXPECT_EQ(settings->intValue("SettingsShootingModeNumber"), 3);
    EXPECT_FALSE(panel->view()->isUserInteractionEnabled()) << "the panel rests for half a second";
    // Just past the half second of rest; the format wheel has been turned to the restored row by
    // then.
    Clock::advance(0.6);
    EXPECT_TRUE(panel->view()->isUserInteractionEnabled());
    const auto& formats = panel->fileFormatRowList();
    ASSERT_GT(formats.size(), 3u);
    EXPECT_EQ(formats[static_cast<std::size_t>(panel->picker2()->selectedRowInComponent(0))], Tile::fileFormatJPGHI);
}

TEST_F(QuickSettingsPanelTest, AGeotaggingChoiceWithoutPermissionShowsTheDenialAndStoresNothing) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "quickSettingsVisited");
    const auto settings = defaults::UserDefaults::standard();
    settings->set(foundation::Value(1), "QuickSettingsGeoLocationOn");
    show();
    ASSERT_EQ(panel->picker1SelectedRow(), 1);
    // Withdrawn only after the panel has appeared with geotagging on, so the refusal is met at the
    // choice and not while loading.
    location::SimulatedLocationSource::shared().setAuthorizationStatus(location::AuthorizationStatus::denied);
    owner->calls.clear();
    // Even the choice of off brings up the alert, since the permission is asked about before the
    // row is looked at.
    panel->picker1()->selectRow(0, 0, false);
    panel->didSelectRow(*panel->picker1(), 0, 0);
    Clock::advance(1);
    const auto alert = std::dynamic_pointer_cast<app::AlertVC>(panel->presentedViewController());
    ASSERT_TRUE(alert) << "the denial alert";
    EXPECT_EQ(alert->titleMain()->text(), "Location Access Denied");
    EXPECT_EQ(alert->body()->text(),
              "To allow Orvela to tag photos with the location where they are taken, go to Privacy in System Settings.");
    EXPECT_EQ(alert->button1()->currentTitle(), "Settings");
    EXPECT_EQ(alert->button2()->currentTitle(), "OK");
    EXPECT_EQ(alert->iconWidth(), 64);
    EXPECT_EQ(alert->iconTopMargin(), 12);
    {
        // Its picture: the geotagging-off tile without its caption, 56 points square.
        ASSERT_TRUE(alert->iconView()->image());
        const gfx::Bitmap& got = alert->iconView()->image()->bitmap();
        // Drawn at the scale of the picture received, because otherwise the two bitmaps would
        // differ in pixel count.
        const gfx::Bitmap want = gfx::renderImage({56, 56}, got.scale(), false,
                                                  [] { drawQuickSettingsGeoLocationOffIcon(false, {0, 0, 56, 56}, 8); });
        EXPECT_EQ(got.size(), (gfx::Size{56, 56}));
        // The memory comparison reads as many bytes from both bitmaps, so the pixel widths have to
        // agree first; a failure here stops the test before the read.
        ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
        EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
    }
    EXPECT_EQ(panel->picker1()->selectedRowInComponent(0), 0) << "off";
    EXPECT_EQ(panel->picker1SelectedRow(), 0);
    EXPECT_TRUE(owner->calls.empty());
    EXPECT_EQ(settings->intValue("QuickSettingsGeoLocationOn"), 1) << "the stored choice is left as it was";

    // Access granted always is access granted: the choice is stored and reported.
    panel->dismiss(false);
    Clock::advance(1);
    // The stored value is turned to 0, so the 1 read at the end must come from the new choice.
    settings->set(foundation::Value(0), "QuickSettingsGeoLocationOn");
    location::SimulatedLocationSource::shared().setAuthorizationStatus(location::AuthorizationStatus::authorizedAlways);
    panel->picker1()->selectRow(1, 0, false);
    panel->didSelectRow(*panel->picker1(), 1, 0);
    Clock::advance(1);
    EXPECT_FALSE(panel->presentedViewController());
    EXPECT_EQ(owner->calls, std::vector<std::string>{"geo 1"});
    EXPECT_EQ(settings->intValue("QuickSettingsGeoLocationOn"), 1);
}

// On appearing with access granted, the stored geotagging value turns the panel and the owner's
// flag: only a stored 1 is on; any other number (0, or a 2 no row stands for) shows and reports
// off; an absent key leaves the panel on and tells the owner nothing.
TEST_F(QuickSettingsPanelTest, AStoredGeotaggingValueIsOnOnlyWhenItIsOne) {
    const auto settings = defaults::UserDefaults::standard();
    settings->set(foundation::Value(true), "quickSettingsVisited");
    // Holds what is stored, the row expected on the wheel and the geotagging reports expected. An
    // empty optional means that the key is absent.
    struct Case {
        std::optional<int> stored;
        int row;
        std::vector<std::string> told;
    };
    for (const auto& [stored, row, told] : {Case{1, 1, {"geo 1"}}, Case{0, 0, {"geo 0"}}, Case{2, 0, {"geo 0"}},
                                            Case{-1, 0, {"geo 0"}}, Case{std::nullopt, 1, {}}}) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        if (stored)
            settings->set(foundation::Value(*stored), "QuickSettingsGeoLocationOn");
        else
            settings->removeObject("QuickSettingsGeoLocationOn");
        // Cleared before the panel appears, because the reports under test are made while it is
        // appearing.
        owner->calls.clear();
        show();
        std::vector<std::string> geo;
        for (const auto& call : owner->calls)
            if (call.rfind("geo ", 0) == 0) geo.push_back(call);
        EXPECT_EQ(geo, told);
        EXPECT_EQ(panel->picker1()->selectedRowInComponent(0), row);
        EXPECT_EQ(panel->picker1SelectedRow(), row);
        if (stored) {
            EXPECT_EQ(settings->intValue("QuickSettingsGeoLocationOn"), *stored) << "the stored value is left as it was";
        }
    }
}

// Without depth the seventh mode row is dual photo: it stores mode 8 and keeps its format in slot
// 8, the same slot as where it stands eighth; the chosen tile pulses.
TEST_F(QuickSettingsPanelTest, DualPhotoInTheSeventhRowUsesTheDualPhotoSlotAndTheTilePulses) {
    const auto settings = defaults::UserDefaults::standard();
    settings->set(foundation::Value(true), "quickSettingsVisited");
    // The 1 in slot 8 stands for JPGHI, so that format on the wheel shows that slot 8 was read.
    settings->set(foundation::Value(1), "fileFormatShootingMode8");
    auto caps = back();
    // Without Live Photo and depth the list has seven rows, which puts dual photo at index 6. The
    // two assertions below hold this fast before the row is chosen.
    caps.isLivePhotoSupported = false;
    caps.isDualPhotoSupported = true;
    show(caps);
    ASSERT_EQ(panel->shootingModeRowList().size(), 7u);
    ASSERT_EQ(panel->shootingModeRowList()[6], Tile::shotModeDualPhoto);
    panel->picker3()->selectRow(6, 0, false);
    panel->didSelectRow(*panel->picker3(), 6, 0);
    const auto chosen = panel->picker3()->viewForRow(6, 0);
    ASSERT_TRUE(chosen);
    // Looked up before the clock moves, while the animation is still on the layer.
    const auto pulse = std::dynamic_pointer_cast<const layers::AnimationGroup>(chosen->layer()->animationForKey("pulse"));
    ASSERT_TRUE(pulse) << "the chosen tile pulses";
    EXPECT_DOUBLE_EQ(pulse->duration, 0.45);
    ASSERT_EQ(pulse->animations.size(), 2u);
    const auto shrink = std::dynamic_pointer_cast<const layers::BasicAnimation>(pulse->animations[0]);
    const auto grow = std::dynamic_pointer_cast<const layers::BasicAnimation>(pulse->animations[1]);
    ASSERT_TRUE(shrink && grow);
    EXPECT_EQ(shrink->toValue.doubleValue(), 0.95);
    EXPECT_DOUBLE_EQ(shrink->duration, 0.1);
    // The growing begins when the shrinking ends, at 0.1, and lasts 0.35, which together fill the
    // group's 0.45 s.
    EXPECT_DOUBLE_EQ(grow->beginTime, 0.1);
    EXPECT_DOUBLE_EQ(grow->duration, 0.35);
    Clock::advance(1);
    EXPECT_EQ(settings->intValue("SettingsShootingModeNumber"), 8);
    const auto& formats = panel->fileFormatRowList();
    EXPECT_EQ(formats.at(static_cast<std::size_t>(panel->picker2()->selectedRowInComponent(0))), Tile::fileFormatJPGHI)
        << "restored from slot 8";

    // A format chosen there is kept in slot 8.
    const auto heif = std::find(formats.begin(), formats.end(), Tile::fileFormatHEIF);
    ASSERT_NE(heif, formats.end());
    const int row = static_cast<int>(heif - formats.begin());
    panel->picker2()->selectRow(row, 0, false);
    panel->didSelectRow(*panel->picker2(), row, 0);
    EXPECT_EQ(settings->intValue("fileFormatShootingMode8"), 6);
    // Seventh place must not lead to slot 7: the slot follows the mode, not the row it happens to
    // stand in.
    EXPECT_FALSE(settings->object("fileFormatShootingMode7"));
}

TEST_F(QuickSettingsPanelTest, BracketWithNothingKeptTakesHEIFOnItsThirdRow) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "quickSettingsVisited");
    show();
    // Row 0 is the bracket, which is stored as mode 5, so the row and the stored number differ
    // here too.
    panel->picker3()->selectRow(0, 0, false);
    panel->didSelectRow(*panel->picker3(), 0, 0);
    Clock::advance(1);
    EXPECT_EQ(defaults::UserDefaults::standard()->intValue("SettingsShootingModeNumber"), 5);
    EXPECT_EQ(panel->picker2()->selectedRowInComponent(0), 2);
    EXPECT_EQ(panel->fileFormatRowList().at(2), Tile::fileFormatHEIF);
    // The format wheel is fully visible again after the change of its rows.
    EXPECT_EQ(panel->picker2()->alpha(), 1);
}

// A tile's picture, drawn as the panel makes it (56 points square).
gfx::Bitmap tilePicture(Tile kind, std::optional<bool> caption) {
    const auto tile = QuickSettingsTileView::make();
    tile->setViewType(kind);
    // Without a value the setter is not called at all, so a tile that was never told about
    // captions can be compared with one told false.
    if (caption) tile->setShowLabel(*caption);
    // At scale 2 the picture is 112 x 112 pixels.
    return gfx::renderImage({56, 56}, 2, false, [&] { tile->draw(tile->bounds()); });
}

bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    // Sizes first, so that no pixel outside the second picture is asked for.
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
    return true;
}

// Blank means that no pixel has any alpha; a coloured but fully transparent pixel counts as blank.
bool blank(const gfx::Bitmap& picture) {
    for (int y = 0; y < picture.pixelHeight(); ++y)
        for (int x = 0; x < picture.pixelWidth(); ++x)
            if (picture.pixel(x, y).a != 0) return false;
    return true;
}

// Back from the background, the open panel shows the mode and the location state stored
// meanwhile (by a shortcut or another screen); once it is gone it listens no more.
TEST_F(QuickSettingsPanelTest, ComingBackActiveShowsTheModeStoredMeanwhile) {
    defaults::UserDefaults::standard()->set(foundation::Value(true), "quickSettingsVisited");
    // Mode 1 is the single shot in row 4, and mode 5, stored further down, the bracket in row 0;
    // the wheel therefore has to turn for the check to pass.
    defaults::UserDefaults::standard()->set(foundation::Value(1), "SettingsShootingModeNumber");
    show();
    EXPECT_EQ(panel->picker3()->selectedRowInComponent(0), 4) << "single shot";
    defaults::UserDefaults::standard()->set(foundation::Value(5), "SettingsShootingModeNumber");
    foundation::NotificationCenter::defaultCenter()->post(ui::Application::didBecomeActiveNotification);
    Clock::advance(1);
    EXPECT_EQ(panel->picker3()->selectedRowInComponent(0), 0) << "the bracket's row";
    EXPECT_EQ(panel->picker3SelectedRow(), 0);

    // Takes the panel through its disappearance without animation, by the pair of calls a
    // container would make.
    panel->beginAppearanceTransition(false, false);
    panel->endAppearanceTransition();
    // Mode 0 is burst, whose row is 5, so a panel that still listened would leave row 0 and be
    // noticed.
    defaults::UserDefaults::standard()->set(foundation::Value(0), "SettingsShootingModeNumber");
    foundation::NotificationCenter::defaultCenter()->post(ui::Application::didBecomeActiveNotification);
    Clock::advance(1);
    EXPECT_EQ(panel->picker3()->selectedRowInComponent(0), 0) << "a panel put away no longer follows";
}

TEST_F(QuickSettingsPanelTest, ATileIsCaptionedOnlyWhenToldAndRawPlusLooksAsRaw) {
    const auto tile = QuickSettingsTileView::make();
    EXPECT_EQ(tile->viewType(), Tile::none);
    EXPECT_FALSE(tile->showLabel()) << "unset reads false";
    // The unset tile has to match the bare one, and the next line shows that a caption does change
    // the picture, so the match means something.
    EXPECT_TRUE(samePixels(tilePicture(Tile::gridIconThirds, std::nullopt), tilePicture(Tile::gridIconThirds, false)));
    EXPECT_FALSE(samePixels(tilePicture(Tile::gridIconThirds, true), tilePicture(Tile::gridIconThirds, false)));
    EXPECT_TRUE(samePixels(tilePicture(Tile::fileFormatRAWPLUS, true), tilePicture(Tile::fileFormatRAW, true)));
    // These kinds have no picture in the panel, and even with a caption asked for the tile draws
    // nothing.
    for (const Tile kind : {Tile::none, Tile::shotCropIconOneByOne, Tile::flashModeIconTorch, Tile::cameraChoiceDual})
        EXPECT_TRUE(blank(tilePicture(kind, true))) << quick_settings_tile_view_type::name(kind);
}

// The tile hands the routine the rectangle it is asked to draw (not its bounds) and 8-point
// captions (the size the captions take on systems before 16).
TEST_F(QuickSettingsPanelTest, ATileDrawsInTheRectangleAskedForWithEightPointCaptions) {
    // A copy with system version 15 replaces the profile from SetUp(); TearDown() clears it again.
    auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched"));
    profile->systemVersion = {15, 0};
    ui::Screen::configure(profile);
    // Differs from the tile's 56 x 56 bounds in both origin and height, so drawing into the bounds
    // instead would give another picture.
    const gfx::Rect rect{0, 12, 56, 40};
    // The reference picture, made by calling the drawing routine directly with the same rectangle
    // and a given caption size.
    auto routine = [&](bool caption, double size) {
        return gfx::renderImage({56, 56}, 2, false, [&] { drawQuickSettingsLevelPitchIcon(caption, rect, size); });
    };
    for (bool caption : {false, true}) {
        SCOPED_TRACE(caption ? "captioned" : "bare");
        const auto tile = QuickSettingsTileView::make();
        tile->setViewType(Tile::levelIconPitch);
        tile->setShowLabel(caption);
        const auto got = gfx::renderImage({56, 56}, 2, false, [&] { tile->draw(rect); });
        // Two empty pictures would also be equal, so the tile must first be seen to draw
        // something.
        EXPECT_FALSE(blank(got));
        EXPECT_TRUE(samePixels(got, routine(caption, 8)));
        // Position and size of the caption can only be told apart when there is one, so these
        // comparisons are left out for the bare tile.
        if (caption) {
            EXPECT_FALSE(samePixels(got, tilePicture(Tile::levelIconPitch, true))) << "the caption sits in the rectangle, not the bounds";
            EXPECT_FALSE(samePixels(got, routine(true, 11))) << "captions at 8 points";
        }
    }
}

// Each row the panel hands a picker is a fresh 56-point tile of that row's kind, captioned as the
// panel is.
TEST_F(QuickSettingsPanelTest, ThePanelMakesEachRowAFiftySixPointTileOfItsKind) {
    show();
    const Tile kinds[] = {Tile::levelIconOff, Tile::levelIconStandard, Tile::levelIconPitch};
    for (int row = 0; row < 3; ++row) {
        // No view is offered for reuse, so the panel has to make the tile itself. The cast gives
        // null for another kind of view, which the assertion catches before the tile is used.
        const auto tile = std::dynamic_pointer_cast<QuickSettingsTileView>(
            panel->viewForRow(*panel->picker5(), row, 0, nullptr));
        ASSERT_TRUE(tile) << row;
        EXPECT_EQ(tile->bounds(), (gfx::Rect{0, 0, 56, 56}));
        EXPECT_EQ(tile->viewType(), kinds[row]);
        // Compared with the panel's own flag rather than a fixed value, so the check holds with
        // captions on or off.
        EXPECT_EQ(tile->showLabel(), panel->showLabels());
    }
}

}  // namespace
}  // namespace quick_settings_panel_tests
