// The voice-shortcuts page: the rows each device gets, the three ways a fetched list marks them,
// and what the sheets' answers do to a row.
#include "settings/SiriShortcutsVC.h"

#include "common/DiscoverySession+ContainsDevice.h"
#include "common/SharedBlurEffects.h"
#include "settings/SiriShortcutCell.h"
#include "artwork/SiriShortcutModeIcons.h"
#include "platform/gfx/ImageContext.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/capture/Device.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/intents/VoiceShortcutCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace voice_shortcuts_page_tests {
namespace {

using Row = SiriShortcutsVC::ShortcutArrayStruct;

// Keeps the nesting, so a test compares a whole section at once and an empty section still counts
// as one. A row without a title becomes "?", which shows up as a mismatch instead of being
// dropped.
std::vector<std::vector<std::string>> titles(const std::vector<std::vector<Row>>& sections) {
    std::vector<std::vector<std::string>> out;
    for (const auto& section : sections) {
        out.emplace_back();
        for (const auto& row : section) out.back().push_back(row.title.value_or("?"));
    }
    return out;
}

// Each call draws a new random UUID, so two voice shortcuts made for the same activity type can
// still be told apart by their identifiers. The phrase and the activity's title are fixed fillers.
intents::VoiceShortcut voiceShortcutFor(const std::string& activityType) {
    return {foundation::UUID::random(), "phrase", intents::Shortcut(ui::UserActivity(activityType, "t"))};
}

// Gives each test its own settings and voice-shortcut storage in a temporary folder. The storage
// folder, the voice shortcut center, the device profile and the capture devices are shared by the
// whole process, so they are put back afterwards; otherwise one test's state would reach the next.
class VoiceShortcutsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID in the name keeps two runs of the tests at the same time out of each
        // other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("voice-page-" + std::to_string(::getpid()));
        // The folder is redirected before the center and the settings are touched, so that what
        // they keep on disk lands in the temporary folder.
        device::DeviceStorage::setDataFolder(folder_);
        intents::VoiceShortcutCenter::shared().reset();
        store_ = defaults::UserDefaults::open("voice-shortcuts-test", folder_ / "settings.json");
    }
    void TearDown() override {
        // The center is reset while the data folder still points at the temporary one; only then
        // is the folder setting cleared and the directory deleted.
        intents::VoiceShortcutCenter::shared().reset();
        device::DeviceStorage::setDataFolder({});
        std::filesystem::remove_all(folder_);
        device::DeviceProfile::resetCurrent();
        capture::Device::resetAll();
    }
    // The profile is replaced first and the capture devices are reset after it, so that cameras
    // set up under the previous profile do not carry over into the new one.
    static void useProfile(const std::string& name) {
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load(name)));
        capture::Device::resetAll();
    }
    std::filesystem::path folder_;
    std::shared_ptr<defaults::UserDefaults> store_;
};

// Runs the row builder directly, without a page. Sections 0, 1, 5 and 6 are compared here by
// title; the complete list with activities and icons has its own test further down.
TEST_F(VoiceShortcutsPageTest, EachDeviceGetsTheRowsOfItsCameras) {
    const std::vector<std::string> back = {"Switch to Selfie Camera", "Switch to Back Camera"};
    const struct {
        const char* profile;
        bool dual;
        std::vector<std::string> modes;
        std::vector<std::string> cameras;
    } cases[] = {
        {"phone-classic", false, {"Single Shot Mode"}, back},
        {"tablet", false, {"Single Shot Mode"}, {back[0], back[1], "Switch to Ultra Wide Camera"}},
        {"phone-notched", true, {"Single Shot Mode", "Depth Mode", "Dual Photo Mode"},
         {back[0], back[1], "Switch to Telephoto Camera", "Switch to Ultra Wide Camera"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        useProfile(c.profile);
        // The store is shared by all the cases, so the key is cleared for each one; a case without
        // a dual camera must not see a value set by an earlier case.
        store_->removeObject("isDualCameraDevice");
        // Only the presence of the key counts, not its value.
        if (c.dual) store_->set(foundation::Value(false), "isDualCameraDevice");
        const auto sections = titles(SiriShortcutsVC::makeShortcutArray(*store_));
        // Stops here on a wrong count, because the checks after it index up to section 6.
        ASSERT_EQ(sections.size(), 7u);
        EXPECT_EQ(sections[0], std::vector<std::string>{"Capture Photo"});
        EXPECT_EQ(sections[1], c.modes);
        EXPECT_EQ(sections[5], c.cameras);
        EXPECT_EQ(sections[6], std::vector<std::string>{"Show Camera Profiles"});
    }
    // The last case is still in force: the notched phone's profile with the dual camera key set.
    // Section 5 therefore has four rows, and the three that are not the selfie camera share icon
    // 110.
    const auto rows = SiriShortcutsVC::makeShortcutArray(*store_);
    EXPECT_EQ(rows[0][0].identifier, "com.zulk.orvela.capturePhoto");
    for (const auto& row : rows[5]) {
        if (row.title != "Switch to Selfie Camera") {
            EXPECT_EQ(row.iconKey, 110) << *row.title;
        }
    }
    EXPECT_EQ(rows[6][0].iconKey, 110);
    // A session asked for no device types holds no devices, so even the common wide-angle type is
    // not found in it.
    EXPECT_FALSE(containsDevice(capture::DiscoverySession({}, capture::MediaType::video, capture::DevicePosition::unspecified),
                                capture::DeviceType::builtInWideAngleCamera()));
    // A type matches only as a whole name: not by a part of it, nor with more after it.
    const capture::DiscoverySession wide({capture::DeviceType::builtInWideAngleCamera()}, capture::MediaType::video,
                                         capture::DevicePosition::back);
    ASSERT_FALSE(wide.devices().empty());
    // A type rebuilt from the raw string must match too: the comparison is by the name's value,
    // not by the object.
    EXPECT_TRUE(containsDevice(wide, capture::DeviceType(capture::DeviceType::builtInWideAngleCamera().rawValue())));
    // In turn: a leading part of the name, the name with a character added, the name in other
    // letter case, and the empty string, which a search for a substring would find in every name.
    for (const char* name : {"builtInWideAngle", "builtInWideAngleCamera2", "builtinwideanglecamera", ""})
        EXPECT_FALSE(containsDevice(wide, capture::DeviceType(name))) << name;
}

TEST_F(VoiceShortcutsPageTest, FetchedShortcutsMarkTheirRowsOnlyByTheirWholeActivityType) {
    auto page = std::make_shared<SiriShortcutsVC>(store_);
    page->loadViewIfNeeded();
    const auto capture = voiceShortcutFor("com.zulk.orvela.capturePhoto");
    auto noActivity = voiceShortcutFor("x");
    // Without a user activity there is no type to compare, so this entry must be passed over
    // without marking a row or failing.
    noActivity.shortcut.userActivity.reset();
    // The type begins with the whole identifier of the capture row. A prefix match would hit that
    // same row and the count would still be 1, so it is the UUID check after the count that can
    // tell the two apart.
    const auto elsewhere = voiceShortcutFor("com.zulk.orvela.capturePhotoLater");
    page->markAddedShortcuts({capture, noActivity, elsewhere});
    // Counts over every section, so a mark on a wrong row is noticed as well as a missing one.
    int added = 0;
    for (const auto& section : page->shortcutArray())
        for (const auto& row : section) added += row.isAdded ? 1 : 0;
    EXPECT_EQ(added, 1);
    EXPECT_EQ(page->shortcutArray()[0][0].uuid, capture.identifier);

    // A later voice shortcut for the row supplies the UUID; the row stays added.
    const auto newer = voiceShortcutFor("com.zulk.orvela.capturePhoto");
    // Both entries match the row and the later one in the list wins: the UUID moves from that of
    // the first shortcut to that of the second.
    page->updateShortcutUUIDs({capture, newer});
    EXPECT_EQ(page->shortcutArray()[0][0].uuid, newer.identifier);
    // Rebuilt from a list without it: no longer added, and no UUID.
    page->reloadShortcutStates({elsewhere});
    EXPECT_FALSE(page->shortcutArray()[0][0].isAdded);
    EXPECT_FALSE(page->shortcutArray()[0][0].uuid);
}

TEST_F(VoiceShortcutsPageTest, ARowIsAddedOnlyWhenTheSheetStoredItsShortcutAndDeletingTurnsItBack) {
    auto page = std::make_shared<SiriShortcutsVC>(store_);
    page->loadViewIfNeeded();
    // There is no window in this test, so the view gets a phone-sized frame by hand.
    page->view()->setFrame({0, 0, 390, 844});
    auto& table = *page->tableView();
    const ui::IndexPath first{0, 0};

    // The add sheet's store failed: the row stays open to another try.
    page->didSelectRow(table, first);
    ASSERT_TRUE(page->siriNewVC());
    // The page's callback is called directly with no voice shortcut and an error text, which
    // stands for a failed store without having to break one. The page must forget the selected
    // row, yet leave it unmarked.
    page->addVoiceShortcutViewControllerDidFinish(*page->siriNewVC(), std::nullopt, "the voice shortcuts cannot be saved");
    EXPECT_FALSE(page->shortcutArray()[0][0].isAdded);
    EXPECT_FALSE(page->selectedIndex());

    // Stored: added, and the UUID follows from the next fetch.
    page->didSelectRow(table, first);
    ASSERT_TRUE(page->siriNewVC());
    // The sheet's view is loaded by hand before the sheet is driven, so the test does not depend
    // on a presentation having loaded it.
    page->siriNewVC()->loadViewIfNeeded();
    page->siriNewVC()->done();
    // Checked before any queue is run: the mark is set as soon as the sheet reports success, while
    // the UUID has to wait for the fetch below.
    EXPECT_TRUE(page->shortcutArray()[0][0].isAdded);
    // The order matters: the background queue finishes the fetch first, and then the main run loop
    // delivers its result to the page. Run the other way round, the main loop could find nothing
    // to deliver yet.
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
    dispatch::RunLoop::main().runDue();
    const auto stored = intents::VoiceShortcutCenter::shared().allNow();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(page->shortcutArray()[0][0].uuid, stored.front().identifier);

    // Deleted from the edit sheet: the row shows the plus again (its UUID may stay).
    page->showEditVoiceShortcut(stored.front(), first);
    ASSERT_TRUE(page->siriEditVC());
    page->siriEditVC()->loadViewIfNeeded();
    page->siriEditVC()->deleteShortcut();
    // The mark goes at once, with no fetch run in between.
    EXPECT_FALSE(page->shortcutArray()[0][0].isAdded);
    EXPECT_TRUE(intents::VoiceShortcutCenter::shared().allNow().empty());
}

// Both cases take the same path up to an open edit sheet and differ only in what happens to the
// store behind the sheet's back before the deletion.
TEST_F(VoiceShortcutsPageTest, ADeletionTheStoreRefusesLeavesTheRowAdded) {
    // A store that cannot be changed keeps the voice shortcut, so the row keeps its checkmark; one
    // already deleted elsewhere is gone, so the row turns back.
    const struct {
        const char* name;
        bool damageStore;
        bool rowAddedAfter;
    } cases[] = {
        {"the store cannot be read", true, true},
        {"the shortcut is already gone", false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each round begins with an empty center, since the check for exactly one stored shortcut
        // would fail if the previous round's were still there.
        intents::VoiceShortcutCenter::shared().reset();
        auto page = std::make_shared<SiriShortcutsVC>(store_);
        page->loadViewIfNeeded();
        page->view()->setFrame({0, 0, 390, 844});
        const ui::IndexPath first{0, 0};
        page->didSelectRow(*page->tableView(), first);
        ASSERT_TRUE(page->siriNewVC());
        page->siriNewVC()->loadViewIfNeeded();
        page->siriNewVC()->done();
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
        dispatch::RunLoop::main().runDue();
        const auto stored = intents::VoiceShortcutCenter::shared().allNow();
        ASSERT_EQ(stored.size(), 1u);

        // The edit sheet is opened while the store is still whole, so the deletion is the first
        // step of the sheet to meet the changed store.
        page->showEditVoiceShortcut(stored.front(), first);
        ASSERT_TRUE(page->siriEditVC());
        page->siriEditVC()->loadViewIfNeeded();
        const auto file = folder_ / "voice-shortcuts.json";
        if (each.damageStore) {
            // Text cut off in the middle of the JSON cannot be parsed. The stream is a temporary,
            // so it is flushed and closed at the end of this statement and the damaged file is on
            // disk before the deletion starts.
            std::ofstream(file) << "{\"shortcuts\": [trunc";
        } else {
            // Removed through the center itself, so the page hears nothing of it and the sheet
            // then tries to delete an identifier that no longer exists.
            ASSERT_TRUE(intents::VoiceShortcutCenter::shared().remove(stored.front().identifier));
        }
        page->siriEditVC()->deleteShortcut();
        EXPECT_EQ(page->shortcutArray()[0][0].isAdded, each.rowAddedAfter);
        // The selected row is forgotten in both cases, whether or not the deletion went through.
        EXPECT_FALSE(page->selectedIndex());
        // Takes the damaged file away, so the next round and the tear-down do not read it.
        std::filesystem::remove(file);
    }
}

// Every row of the list with its activity and its icon, in the table's order, on a phone with a
// dual camera, a telephoto and an ultra-wide camera.
TEST_F(VoiceShortcutsPageTest, EachRowOffersItsActivityWithItsIcon) {
    useProfile("phone-notched");
    store_->set(foundation::Value(true), "isDualCameraDevice");
    // Each entry is the title, the activity identifier without its common prefix, and the icon
    // key. Sections and rows are in table order, because the final comparison is by position.
    const std::vector<std::vector<std::tuple<std::string, std::string, int>>> expected = {
        {{"Capture Photo", "capturePhoto", 100}},
        {{"Single Shot Mode", "singleShotMode", 101}, {"Depth Mode", "depthMode", 102}, {"Dual Photo Mode", "dualPhotoMode", 103}},
        {{"Show Last Photo", "showLastPhoto", 104}},
        {{"Focus Screen", "focusScreen", 111}, {"Exposure Screen", "exposureScreen", 112},
         {"White Balance Screen", "whiteBalanceScreen", 113}},
        {{"Reset Focus", "resetFocus", 105}, {"Reset Exposure", "resetExposure", 106},
         {"Reset White Balance", "resetWhiteBalance", 107}, {"Reset Current Camera", "resetCurrentCamera", 108}},
        {{"Switch to Selfie Camera", "switchToSelfieCamera", 109}, {"Switch to Back Camera", "switchToBackCamera", 110},
         {"Switch to Telephoto Camera", "switchToTelephotoCamera", 110},
         {"Switch to Ultra Wide Camera", "switchToUltraWideCamera", 110}},
        {{"Show Camera Profiles", "showCameraProfiles", 110}},
    };
    std::vector<std::vector<std::tuple<std::string, std::string, int>>> rows;
    for (const auto& section : SiriShortcutsVC::makeShortcutArray(*store_)) {
        rows.emplace_back();
        for (const auto& row : section) {
            EXPECT_FALSE(row.uuid);
            EXPECT_FALSE(row.isAdded);
            // Cuts the prefix off by its length of 16 characters: "com.zulk.orvela.capturePhoto"
            // becomes "capturePhoto". A missing icon key turns into -1, which equals none of the
            // expected keys.
            rows.back().emplace_back(row.title.value_or("?"), row.identifier.value_or("?").substr(std::string("com.zulk.orvela.").size()),
                                     row.iconKey.value_or(-1));
        }
    }
    EXPECT_EQ(rows, expected);
}

// The page in the settings sheet's place: its blur and background follow the interface style, the
// sheets it opens take the style's tint, and a turn or leaving the application closes them.
class VoiceShortcutsShownTest : public VoiceShortcutsPageTest {
protected:
    // The base set-up comes first because the page needs its store. The screen's style is shared
    // by the process, so it is saved before a test can change it. Settling at the end lets work
    // started by showing the page finish before the test body begins.
    void SetUp() override {
        VoiceShortcutsPageTest::SetUp();
        saved_ = ui::Screen::main()->userInterfaceStyle();
        window = ui::Window::make({0, 0, 390, 844});
        page = std::make_shared<SiriShortcutsVC>(store_);
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        settle();
    }
    void TearDown() override {
        // The style is put back before the base class clears the rest of the shared state.
        ui::Screen::main()->setUserInterfaceStyle(saved_);
        VoiceShortcutsPageTest::TearDown();
    }
    // Brings the page to rest: background work ends, its results are delivered on the main loop,
    // and then the clock moves on by one second, which carries animations started by those results
    // to their end. The clock is advanced by hand, so no real time is spent waiting.
    static void settle() {
        dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
        dispatch::RunLoop::main().runDue();
        dispatch::Clock::advance(1);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SiriShortcutsVC> page;
    ui::UserInterfaceStyle saved_ = ui::UserInterfaceStyle::light;
};

TEST_F(VoiceShortcutsShownTest, TheBlurAndTheBackgroundFollowTheInterfaceStyle) {
    const auto table = page->tableView();
    const auto blur = std::dynamic_pointer_cast<ui::VisualEffectView>(table->backgroundView());
    ASSERT_TRUE(blur);
    // Dark comes twice so that both directions of the change are covered whatever the style was at
    // the start: starting from light there are three changes, starting from dark still two.
    for (const auto style : {ui::UserInterfaceStyle::dark, ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
        const bool dark = style == ui::UserInterfaceStyle::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        ui::Screen::main()->setUserInterfaceStyle(style);
        window->layoutIfNeededForDisplay();
        const auto shared = dark ? app::darkBlurEffect() : app::lightBlurEffect();
        EXPECT_EQ(blur->effect(), shared) << "the shared blur of the style";
        // In the dark style the table's own colour has alpha 0 and only the blur is seen; in the
        // light one a white of 70% lies over it.
        EXPECT_EQ(table->backgroundColor(), dark ? gfx::Color::fromWhite(0, 0) : gfx::Color::fromWhite(1, 0.7));
        const auto vibrancy = std::dynamic_pointer_cast<ui::VibrancyEffect>(table->separatorEffect());
        ASSERT_TRUE(vibrancy);
        // The vibrancy effect is bound to one blur, so a style change has to give the separators a
        // new one built on the new blur.
        EXPECT_EQ(vibrancy->blurEffect(), shared);
        EXPECT_EQ(table->backgroundView(), blur) << "the same view throughout";
    }
}

TEST_F(VoiceShortcutsShownTest, ASheetTakesTheStylesTintAndATurnOrLeavingClosesIt) {
    const ui::IndexPath first{0, 0};
    // The second pass taps the same row again. It still opens the add sheet, because closing the
    // first one by leaving the application did not mark the row.
    for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
        ui::Screen::main()->setUserInterfaceStyle(style);
        window->layoutIfNeededForDisplay();
        page->didSelectRow(*page->tableView(), first);
        ASSERT_TRUE(page->siriNewVC());
        EXPECT_EQ(page->siriNewVC()->view()->tintColor(),
                  style == ui::UserInterfaceStyle::dark ? gfx::Color::fromWhite(0.5) : gfx::Color::fromWhite(1.0 / 3.0));
        EXPECT_EQ(page->siriNewVC()->modalPresentationStyle(), ui::ModalPresentationStyle::formSheet) << "on the phone";
        EXPECT_EQ(page->siriNewVC()->modalTransitionStyle(), ui::ModalTransitionStyle::coverVertical);
        // Cleared after the tap and before the sheet is shown, so the "selection" found below
        // belongs to the presentation and not to the tap.
        ui::FeedbackLog::shared().clear();
        settle();
        EXPECT_EQ(page->presentedViewController(), page->siriNewVC());
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_NE(std::find(felt.begin(), felt.end(), "selection"), felt.end()) << "the sheet came up with a tick";
        // The application goes to the background: the sheet goes and is let go; the row and the
        // selected index stay.
        foundation::NotificationCenter::defaultCenter()->post(ui::Application::willResignActiveNotification);
        settle();
        EXPECT_FALSE(page->siriNewVC());
        EXPECT_FALSE(page->presentedViewController());
        // This differs from cancelling the sheet, which forgets the selected row.
        EXPECT_EQ(page->selectedIndex(), first);
        EXPECT_FALSE(page->shortcutArray()[0][0].isAdded);
    }
    // A turn does the same.
    page->didSelectRow(*page->tableView(), first);
    settle();
    ASSERT_TRUE(page->siriNewVC());
    // The page is told of the turn directly, with the width and height of the 390 by 844 window
    // swapped; the window itself keeps its size.
    page->viewWillTransition({844, 390}, ui::TransitionCoordinator::make(0, false));
    settle();
    EXPECT_FALSE(page->siriNewVC());
    EXPECT_FALSE(page->presentedViewController());
}

// The bar's privacy button, a 32-point picture tinted grey, ticks and opens the application's page
// of the system settings.
TEST_F(VoiceShortcutsShownTest, ThePrivacyButtonOpensTheApplicationsSettingsPage) {
    const auto item = page->navigationItem()->rightBarButtonItem;
    ASSERT_TRUE(item && item->image());
    EXPECT_EQ(item->image()->size(), (gfx::Size{32, 32}));
    {
        // The voice-shortcuts privacy glyph drawn filling 32 points, filled in "Grey".
        const double scale = ui::Screen::main()->scale();
        // The expected picture is built from the same glyph at the screen's scale. As a template
        // only its shape counts, and the grey replaces its colours.
        const auto drawn = ui::Image::withBitmap(gfx::renderImage({32, 32}, scale, false, [] { drawSettingsSiriPrivacySettingsIcon({0, 0, 32, 32}); }));
        const gfx::Bitmap want = drawn->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate)->rendered(*gfx::Color::named("Grey"), scale);
        const gfx::Bitmap& got = item->image()->bitmap();
        // The sizes must agree before the bytes are compared, since the comparison runs over the
        // stride times the height of the expected bitmap in both buffers.
        ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
        ASSERT_EQ(got.pixelHeight(), want.pixelHeight());
        EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
    }
    EXPECT_EQ(page->navigationItem()->largeTitleDisplayMode, ui::NavigationItem::LargeTitleDisplayMode::never);
    EXPECT_EQ(page->tableView()->contentInset(), (ui::EdgeInsets{0, 0, 48, 0}));
    // Starts with a fresh application object, so the list of opened addresses holds just the one
    // from this press.
    ui::Application::resetShared();
    ui::FeedbackLog::shared().clear();
    page->privacyButtonPressed();
    settle();
    EXPECT_EQ(ui::Application::shared()->openedURLs(), std::vector<std::string>{ui::Application::openSettingsURLString});
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact light");
}

// A row under the finger takes a faint wash of the label colour in 0.1 s and gives it back in 0.3 s.
TEST_F(VoiceShortcutsShownTest, ARowUnderTheFingerTakesAFaintWash) {
    const ui::IndexPath row{1, 0};
    const auto cell = page->tableView()->cellForRow(row);
    ASSERT_TRUE(cell);
    const auto resting = SiriShortcutCell::restingBackground();
    EXPECT_EQ(cell->backgroundColor(), resting);
    page->didHighlightRow(*page->tableView(), row);
    // Just past the 0.1 s of the first animation, so the full wash of 5% is reached.
    dispatch::Clock::advance(0.11);
    EXPECT_EQ(cell->backgroundColor(), gfx::Color::label().withAlphaComponent(0.05));
    page->didUnhighlightRow(*page->tableView(), row);
    dispatch::Clock::advance(0.2);
    // At 0.2 s of 0.3 s the fade is still running. The presentation layer holds the colour in
    // flight, which is why it is read here in place of the cell's own property.
    const auto midway = cell->layer()->presentation()->backgroundColor();
    ASSERT_TRUE(midway);
    EXPECT_NE(*midway, resting) << "still on its way back";
    // Together with the 0.2 s before it this makes 0.31 s, just past the end of the fade.
    dispatch::Clock::advance(0.11);
    EXPECT_EQ(cell->backgroundColor(), resting);
    EXPECT_EQ(resting, gfx::Color::named("Background")->withAlphaComponent(0.4));
}

// Cancelling the add sheet, and cancelling or finishing the edit sheet, tick, close the sheet, let
// it go and forget the row; the row keeps its state.
TEST_F(VoiceShortcutsShownTest, ACancelOrAnEditClosesTheSheetAndTheRowKeepsItsState) {
    const ui::IndexPath first{0, 0};
    page->didSelectRow(*page->tableView(), first);
    settle();
    ASSERT_TRUE(page->siriNewVC());
    page->siriNewVC()->loadViewIfNeeded();
    // Cleared once the sheet is up, so the first entry afterwards is the tick of the cancel
    // itself.
    ui::FeedbackLog::shared().clear();
    page->siriNewVC()->cancel();
    settle();
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact light");
    EXPECT_FALSE(page->siriNewVC());
    EXPECT_FALSE(page->presentedViewController());
    EXPECT_FALSE(page->selectedIndex());
    EXPECT_FALSE(page->shortcutArray()[0][0].isAdded);

    // Added for real, then opened for editing and left twice: as it was each time.
    page->didSelectRow(*page->tableView(), first);
    settle();
    ASSERT_TRUE(page->siriNewVC());
    page->siriNewVC()->loadViewIfNeeded();
    page->siriNewVC()->done();
    settle();
    ASSERT_TRUE(page->shortcutArray()[0][0].isAdded);
    // The UUID must have arrived as well as the mark: a tap on an added row opens the edit sheet
    // only when its voice shortcut can be found.
    ASSERT_TRUE(page->shortcutArray()[0][0].uuid);
    // Neither way of leaving changes the row or the store, so the second pass starts from the same
    // state as the first.
    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "done" : "cancelled");
        page->didSelectRow(*page->tableView(), first);
        settle();
        ASSERT_TRUE(page->siriEditVC()) << "an added row opens its edit sheet";
        EXPECT_EQ(page->selectedIndex(), first);
        page->siriEditVC()->loadViewIfNeeded();
        ui::FeedbackLog::shared().clear();
        if (finish) page->siriEditVC()->done();
        else page->siriEditVC()->cancel();
        settle();
        EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact light");
        EXPECT_FALSE(page->siriEditVC());
        EXPECT_FALSE(page->selectedIndex());
        EXPECT_TRUE(page->shortcutArray()[0][0].isAdded);
    }
}

// Each row's cell shows the icon of the row's key at its left and, at its right, the plus while
// the row is not added and the checkmark once it is.
TEST_F(VoiceShortcutsShownTest, EachCellShowsItsRowsIconAndWhetherItIsAdded) {
    // Collects the icon views among a cell's subviews in their order, which puts the row's icon at
    // index 0 and the plus or checkmark at index 1. It uses the non-fatal checks because the fatal
    // ones return without a value, which a function with a result cannot do.
    auto icons = [&](ui::IndexPath path) {
        const auto cell = std::dynamic_pointer_cast<SiriShortcutCell>(page->tableView()->cellForRow(path));
        EXPECT_TRUE(cell);
        std::vector<std::shared_ptr<SettingsIconView>> found;
        if (cell)
            for (const auto& view : cell->contentView()->subviews())
                if (const auto icon = std::dynamic_pointer_cast<SettingsIconView>(view)) found.push_back(icon);
        EXPECT_EQ(found.size(), 2u);
        return found;
    };
    int shown = 0;
    const auto& sections = page->shortcutArray();
    for (int section = 0; section < static_cast<int>(sections.size()); ++section)
        for (int row = 0; row < static_cast<int>(sections[section].size()); ++row) {
            // The table has cells only for the rows it is showing; the others are skipped.
            if (!page->tableView()->cellForRow({section, row})) continue;
            const auto found = icons({section, row});
            // The wrong count has already been reported by the helper; going on would index past
            // the end.
            if (found.size() != 2) continue;
            SCOPED_TRACE(sections[section][row].title.value_or("?"));
            EXPECT_EQ(static_cast<int>(found[0]->iconType), sections[section][row].iconKey.value_or(-1));
            // The store was empty when the page was built, so every visible row still shows the
            // plus.
            EXPECT_EQ(found[1]->iconType, SettingsIconViewIconType::siriAdd);
            ++shown;
        }
    // Without this lower bound the loop would pass even if the table showed no cells at all.
    EXPECT_GE(shown, 5);
    // Section 2, row 0 is "Show Last Photo". Its mark must change while the capture row keeps its
    // plus, so the change reaches only the matching row.
    page->markAddedShortcuts({voiceShortcutFor("com.zulk.orvela.showLastPhoto")});
    EXPECT_EQ(icons({2, 0}).at(1)->iconType, SettingsIconViewIconType::siriCheckmark);
    EXPECT_EQ(icons({0, 0}).at(1)->iconType, SettingsIconViewIconType::siriAdd);
}

// A row marked added whose voice shortcut has not yet been found opens nothing; the tap is felt.
TEST_F(VoiceShortcutsShownTest, AnAddedRowWithoutItsShortcutYetOpensNothing) {
    // The shortcut is handed to the page alone and never stored in the center, which gives a row
    // that is marked added with nothing behind it.
    page->markAddedShortcuts({voiceShortcutFor("com.zulk.orvela.showLastPhoto")});
    // Its visible cell shows the checkmark at once.
    const ui::IndexPath lastPhoto{2, 0};
    const auto cell = std::dynamic_pointer_cast<SiriShortcutCell>(page->tableView()->cellForRow(lastPhoto));
    ASSERT_TRUE(cell);
    // The mark is the last of three subviews, so the count is checked before index 2 is read.
    ASSERT_EQ(cell->contentView()->subviews().size(), 3u);
    const auto mark = std::dynamic_pointer_cast<SettingsIconView>(cell->contentView()->subviews()[2]);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->iconType, SettingsIconViewIconType::siriCheckmark);
    intents::VoiceShortcutCenter::shared().reset();  // the center no longer knows it
    ui::FeedbackLog::shared().clear();
    page->didSelectRow(*page->tableView(), lastPhoto);
    settle();
    EXPECT_FALSE(page->siriNewVC());
    EXPECT_FALSE(page->siriEditVC());
    EXPECT_FALSE(page->presentedViewController());
    const auto felt = ui::FeedbackLog::shared().descriptions();
    ASSERT_FALSE(felt.empty());
    // The tap gives its own light impact before it is known whether a sheet will follow; the
    // "selection" tick comes only with a sheet.
    EXPECT_EQ(felt.front(), "impact light");
    EXPECT_EQ(std::count(felt.begin(), felt.end(), "selection"), 0) << "no sheet came up";
}

// The page's side insets and scroll indicators by the first window's orientation on a phone, and
// the fixed ones on a tablet.
TEST_F(VoiceShortcutsPageTest, TheInsetsFollowTheFirstWindowsOrientation) {
    struct Case {
        const char* profile;
        ui::InterfaceOrientation orientation;
        bool phone;
    };
    for (const auto& c : {Case{"phone-notched", ui::InterfaceOrientation::portrait, true},
                          Case{"phone-notched", ui::InterfaceOrientation::landscapeRight, true},
                          Case{"phone-notched", ui::InterfaceOrientation::landscapeLeft, true},
                          Case{"tablet", ui::InterfaceOrientation::portrait, false}}) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(static_cast<int>(c.orientation)));
        useProfile(c.profile);
        const auto page = std::make_shared<SiriShortcutsVC>(store_);
        // The page is put in a navigation controller because the expected top inset of the
        // indicators includes the navigation bar.
        const auto sheet = std::make_shared<ui::NavigationController>(page);
        const auto window = ui::Window::make();
        // The orientation is set before the page is installed, so its first layout already sees
        // the right one.
        window->setInterfaceOrientation(c.orientation);
        window->setRootViewController(sheet);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        dispatch::Clock::advance(0);
        window->layoutIfNeeded();
        const auto insets = page->additionalSafeAreaInsets();
        const auto indicators = page->tableView()->verticalScrollIndicatorInsets();
        // On the tablet the values are constants that depend on neither the width nor the safe
        // area, so the phone's formulas below are skipped.
        if (!c.phone) {
            EXPECT_EQ(insets.left, 48);
            EXPECT_EQ(insets.right, 48);
            EXPECT_EQ(indicators, (ui::EdgeInsets{60, 0, 20, 4}));
            continue;
        }
        const bool landscape = c.orientation != ui::InterfaceOrientation::portrait;
        // In landscape each side gives up 12% of the page's width: at 844 points that is 101.28 on
        // the left and the same on the right. In portrait it is 0.
        const double side = landscape ? 0.12 * page->view()->bounds().width() : 0;
        EXPECT_DOUBLE_EQ(insets.left, side);
        EXPECT_DOUBLE_EQ(insets.right, side);
        const auto safe = window->safeAreaInsets();
        // The right indicator inset is fixed at 8 or 36 points in the two landscapes, and only
        // portrait derives it from the window: with a safe area of 0 on the right it is 4.
        const double right = c.orientation == ui::InterfaceOrientation::landscapeRight  ? 8
                             : c.orientation == ui::InterfaceOrientation::landscapeLeft ? 36
                                                                                         : safe.right + 4;
        // Below the bar (44 points and more) by 4.
        EXPECT_GE(indicators.top, 48);
        EXPECT_EQ(indicators.left, safe.left);
        EXPECT_EQ(indicators.bottom, safe.bottom);
        EXPECT_EQ(indicators.right, right);
    }
}

}  // namespace
}  // namespace voice_shortcuts_page_tests
