// The settings table: its sections and rows for the capabilities the store records, open rows
// kept per row across cell reuse, the switches' effects with the RAW notice, and the copyright
// text stored on return.
#include "settings/SettingsNC.h"
#include "artwork/ButtonGlyphs.h"
#include "platform/gfx/ImageContext.h"
#include "settings/SettingsStoryboard.h"
#include "settings/SettingsSwitchCell.h"
#include "settings/SettingsTC.h"
#include "settings/SettingsTextFieldCell.h"
#include "settings/SocialFooter.h"
#include "settings/SettingsArrowView.h"
#include "artwork/QuickSettingsBadgeIcons.h"
#include "platform/ui/ImageView.h"
#include "artwork/SettingsIconView.h"
#include "settings/SettingsCell.h"
#include "settings/SettingsFooterButton.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/NavigationItem.h"

#include "artwork/SettingsPreferenceIcons.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Image.h"
#include "settings/SettingsNCDelegate.h"
#include "platform/ui/ViewController.h"
#include "settings/AboutOrvelaTC.h"
#include "settings/DeviceInfoVC.h"
#include "settings/SettingsNormalCell.h"
#include "settings/SiriShortcutsVC.h"
#include "common/AlertVC.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include <cstring>
#include <functional>
#include <type_traits>
#include "common/SharedBlurEffects.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/TextField.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/VisualEffectView.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/mail/MailComposeViewController.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "settings/DeviceModelName.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace settings_table_tests {
namespace {

// What a person feels: the impacts and selections played (the generator's preparation left out).
std::vector<std::string> felt(const ui::FeedbackLog& log) {
    std::vector<std::string> out;
    for (const auto& event : log.events())
        if (event.kind != ui::FeedbackEvent::Kind::prepare) out.push_back(event.description());
    return out;
}

using Sections = std::vector<std::vector<std::string>>;

struct Sheet {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SettingsNC> sheet;
    std::shared_ptr<SettingsTC> table;

    Sheet() {
        sheet = std::dynamic_pointer_cast<SettingsNC>(
            settings_storyboard::instantiateViewController("Settings Navigation Controller"));
        table = std::dynamic_pointer_cast<SettingsTC>(sheet->topViewController());
        // Loaded before it is shown, as the camera screen does when it rounds the sheet's corners.
        sheet->loadViewIfNeeded();
        // A short window, so that rows scroll out of view.
        window = ui::Window::make({0, 0, 390, 400});
        window->setRootViewController(sheet);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(0);
    }
    Sections titles() const {
        Sections out;
        for (const auto& section : table->cellDescriptors()) {
            out.emplace_back();
            for (const auto& row : section) out.back().push_back(row.title.value_or(""));
        }
        return out;
    }
    // The first row whose title is `title`.
    ui::IndexPath find(const std::string& title) const {
        for (std::size_t s = 0; s < table->cellDescriptors().size(); ++s)
            for (std::size_t r = 0; r < table->cellDescriptors()[s].size(); ++r)
                if (table->cellDescriptors()[s][r].title == title) return {static_cast<int>(s), static_cast<int>(r)};
        ADD_FAILURE() << "no row " << title;
        return {};
    }
    // Scrolls the row into view and gives its cell.
    template <typename Cell>
    std::shared_ptr<Cell> cell(const std::string& title) {
        const auto path = find(title);
        const auto tableView = table->tableView();
        tableView->setContentOffset({0, tableView->rectForRow(path).origin.y - 150});
        return std::dynamic_pointer_cast<Cell>(tableView->cellForRow(path));
    }
};

std::shared_ptr<defaults::UserDefaults> store() { return defaults::UserDefaults::standard(); }

const std::vector<std::string> kFirst = {"What's New", "User Manual", "Quick Guides"};
const std::vector<std::string> kDisplay = {"Haptic Feedback", "Max Display Brightness"};
const std::vector<std::string> kFocus = {"Focus Signal", "Focus Tracking"};
const std::vector<std::string> kPresets = {"Standard Presets"};
const std::vector<std::string> kProcessing = {"Max Image Processing"};
const std::vector<std::string> kTail1 = {"Siri Shortcuts"};
const std::vector<std::string> kTail2 = {"Camera Specifications", "Privacy Settings"};
const std::vector<std::string> kTail3 = {"Rate Orvela", "Contact Us", "Support", "Website", "About Orvela"};

TEST(SettingsTableTest, SectionsFollowTheRecordedCapabilities) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, bool>> flags;
        Sections middle;  // the sections between "Standard Presets" and "Siri Shortcuts"
    };
    const std::vector<Case> cases = {
        {"nothing recorded", {}, {kProcessing, {"Copyright"}}},
        {"RAW with HEIF, 48 MP",
         {{"isRAWavailable", true}, {"isHEIFavailable", true}, {"UltraResolutionCapable", true}},
         {{"48\u00a0MP Capture", "Max Image Processing"}, {"RAW with HEIF Preview"}, {"Copyright"}}},
        {"RAW without HEIF", {{"isRAWavailable", true}}, {kProcessing, {"RAW with JPEG Preview"}, {"Copyright"}}},
        {"RAW recorded false", {{"isRAWavailable", false}}, {kProcessing, {"Copyright"}}},
        {"dual camera (even false) without matte", {{"settingIsDualCameraDevice", false}},
         {kProcessing, {"Depth Preview", "Copyright"}}},
        {"dual camera and matte", {{"settingIsDualCameraDevice", true}, {"settingIsPEMDevice", true}},
         {kProcessing, {"Depth Preview", "Portrait Effects Matte"}, {"Copyright"}}},
        {"matte without dual camera", {{"settingIsPEMDevice", true}}, {kProcessing, {"Copyright"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, value] : c.flags) store()->set(foundation::Value(value), key);
        Sheet sheet;
        Sections expected = {kFirst, kDisplay, kFocus, kPresets};
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), {kTail1, kTail2, kTail3});
        EXPECT_EQ(sheet.titles(), expected);
        for (const auto& [key, value] : c.flags) store()->removeObject(key);
    }
}

// Every row's key, state while the key is absent, icon, action, flags and cell, as the sheet
// builds them with every optional row present.
TEST(SettingsTableTest, EachRowCarriesItsKeyDefaultIconActionAndCell) {
    for (const auto* key : {"isRAWavailable", "isHEIFavailable", "UltraResolutionCapable",
                            "settingIsDualCameraDevice", "settingIsPEMDevice"})
        store()->set(foundation::Value(true), key);
    struct Row {
        const char* title;
        int icon;
        const char* cell;
        const char* key;     // "" for none
        int defaultValue;    // -1 for none
        const char* action;  // "" for none
        bool showSwitch;
        bool showInfoButton;
    };
    const Row rows[] = {
        {"What's New", 23, "NormalCell", "", -1, "Updates", false, true},
        {"User Manual", 24, "NormalCell", "", -1, "Manual", false, true},
        {"Quick Guides", 6, "NormalCell", "", -1, "QuickGuide", false, true},
        {"Haptic Feedback", 14, "SwitchCell", "settingHapticFeedback", 1, "", true, true},
        {"Max Display Brightness", 1, "SwitchCell", "settingMaxScreenBrightness", 0, "", true, true},
        {"Focus Signal", 2, "SwitchCell", "settingTapToFocus", 1, "", true, true},
        {"Focus Tracking", 15, "SwitchCell", "settingFocusTracking", 1, "", true, true},
        {"Standard Presets", 3, "SwitchCell", "settingStandardPresets", 0, "", true, true},
        {"48\u00a0MP Capture", 26, "SwitchCell", "maxResolutionEnabled", 0, "", true, true},
        {"Max Image Processing", 17, "SwitchCell", "settingMaxImageProcessing", 1, "", true, true},
        {"RAW with HEIF Preview", 18, "SwitchCell", "settingRawJPEG", 1, "", true, true},
        {"Depth Preview", 16, "SwitchCell", "settingShowDepthPreview", 1, "", true, true},
        {"Portrait Effects Matte", 21, "SwitchCell", "settingPEM", 1, "", true, true},
        {"Copyright", 5, "TextFieldCell", "settingCopyright", -1, "", false, true},
        {"Siri Shortcuts", 75, "NormalCell", "", -1, "SiriShortcuts", false, true},
        {"Camera Specifications", 13, "NormalCell", "", -1, "DeviceInfo", false, true},
        {"Privacy Settings", 7, "NormalCell", "", -1, "PrivacySettings", false, true},
        {"Rate Orvela", 8, "NormalCell", "", -1, "Rate", false, false},
        {"Contact Us", 10, "NormalCell", "", -1, "Contact", false, false},
        {"Support", 22, "NormalCell", "", -1, "Support", false, false},
        {"Website", 11, "NormalCell", "", -1, "Website", false, false},
        {"About Orvela", 12, "NormalCell", "", -1, "AboutOrvela", false, false},
    };
    Sheet sheet;
    std::vector<SettingsTC::SettingsStruct> built;
    for (const auto& section : sheet.table->cellDescriptors()) built.insert(built.end(), section.begin(), section.end());
    ASSERT_EQ(built.size(), std::size(rows));
    for (std::size_t i = 0; i < built.size(); ++i) {
        const auto& row = built[i];
        const auto& want = rows[i];
        SCOPED_TRACE(want.title);
        EXPECT_EQ(row.title, want.title);
        EXPECT_EQ(row.iconKey, want.icon);
        EXPECT_EQ(row.cellID, want.cell);
        EXPECT_EQ(row.switchKey ? row.switchKey->key : row.textKey ? row.textKey->key : std::string_view(), want.key);
        EXPECT_EQ(row.switchKey ? int(row.switchKey->defaultValue) : -1, want.defaultValue);
        EXPECT_EQ(row.action.value_or(""), want.action);
        EXPECT_EQ(row.showSwitch, want.showSwitch);
        EXPECT_EQ(row.showInfoButton, want.showInfoButton);
    }
    for (const auto* key : {"isRAWavailable", "isHEIFavailable", "UltraResolutionCapable",
                            "settingIsDualCameraDevice", "settingIsPEMDevice"})
        store()->removeObject(key);
}

// The descriptions: "Max Image Processing" by the recorded device identifier, or none without
// one; the 48 MP text with its no-break space.
TEST(SettingsTableTest, DescriptionsFollowTheRecordedDevice) {
    auto description = [](const Sheet& sheet, const std::string& title) {
        return sheet.table->cellDescriptors()[sheet.find(title).section][sheet.find(title).row()].description;
    };
    store()->set(foundation::Value(true), "UltraResolutionCapable");
    {
        Sheet sheet;
        EXPECT_EQ(description(sheet, "Max Image Processing"), std::nullopt);
        EXPECT_EQ(description(sheet, "Haptic Feedback"), "Play haptic feedback for key controls and interactions.");
        EXPECT_EQ(description(sheet, "Copyright"), "Add a personalized copyright tag to Exif data when saving new photos.");
        EXPECT_EQ(description(sheet, "48\u00a0MP Capture")->rfind("Save photos with the 1x camera at 48\u00a0MP. This excludes", 0), 0u);
        // No description: the row opens to an empty one.
        const auto cell = sheet.cell<SettingsSwitchCell>("Max Image Processing");
        ASSERT_TRUE(cell);
        sheet.table->didSelectRow(*sheet.table->tableView(), sheet.find("Max Image Processing"));
        EXPECT_FALSE(cell->secondRowStackView()->isHidden());
    }
    store()->removeObject("UltraResolutionCapable");
    const std::pair<const char*, const char*> devices[] = {
        {"iPhone16,1", "Enable Deep Fusion and Smart HDR while ensuring maximum image quality. This setting has no effect "
                       "on RAW image format and may cause photo delivery to be slower."},
        {"iPad13,8", "Ensure maximum image quality. This setting has no effect on RAW image format and may cause photo "
                     "delivery to be slower."},
    };
    for (const auto& [device, text] : devices) {
        store()->set(foundation::Value(std::string(device)), "DeviceID");
        Sheet sheet;
        EXPECT_EQ(description(sheet, "Max Image Processing"), text) << device;
    }
    store()->removeObject("DeviceID");
}

// The switches show the stored Boolean, or the row's default while the key is absent or holds
// something else; the copyright field shows the stored text or its placeholder.
TEST(SettingsTableTest, SwitchesAndTheFieldShowWhatIsStoredOrTheirDefaults) {
    store()->set(foundation::Value(false), "settingHapticFeedback");
    store()->set(foundation::Value(true), "settingStandardPresets");
    store()->set(foundation::Value(std::int64_t{0}), "settingFocusTracking");
    {
        Sheet sheet;
        const std::pair<const char*, bool> cases[] = {
            {"Haptic Feedback", false}, {"Standard Presets", true}, {"Focus Signal", true},
            {"Focus Tracking", true}, {"Max Display Brightness", false}};
        for (const auto& [title, on] : cases) {
            const auto cell = sheet.cell<SettingsSwitchCell>(title);
            ASSERT_TRUE(cell) << title;
            EXPECT_EQ(cell->toggleSwitch()->isOn(), on) << title;
            EXPECT_EQ(cell->toggleSwitch()->alpha(), 1) << title;
        }
        const auto field = sheet.cell<SettingsTextFieldCell>("Copyright");
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->textfield()->text().empty());
        ASSERT_TRUE(field->textfield()->attributedPlaceholder());
        EXPECT_EQ(field->textfield()->attributedPlaceholder()->string(), "Copyright Text");
    }
    store()->removeObject("settingHapticFeedback");
    store()->removeObject("settingStandardPresets");
    store()->removeObject("settingFocusTracking");
    store()->set(foundation::Value(std::string("© Someone")), "settingCopyright");
    {
        Sheet sheet;
        const auto field = sheet.cell<SettingsTextFieldCell>("Copyright");
        ASSERT_TRUE(field);
        EXPECT_EQ(field->textfield()->text(), "© Someone");
        EXPECT_FALSE(field->textfield()->attributedPlaceholder());
    }
    store()->removeObject("settingCopyright");
}

// Space over the first section: 20 points, but none on a phone in landscape; the social footer
// of 88 points under the first section only.
TEST(SettingsTableTest, TheFirstSectionsHeaderSpaceAndFooter) {
    Sheet sheet;
    auto& table = *sheet.table->tableView();
    const std::pair<ui::InterfaceOrientation, double> phone[] = {
        {ui::InterfaceOrientation::portrait, 20}, {ui::InterfaceOrientation::portraitUpsideDown, 20},
        {ui::InterfaceOrientation::landscapeLeft, 0}, {ui::InterfaceOrientation::landscapeRight, 0}};
    for (const auto& [orientation, height] : phone) {
        sheet.window->setInterfaceOrientation(orientation, false);
        EXPECT_EQ(sheet.table->heightForHeader(table, 0), height) << static_cast<int>(orientation);
        EXPECT_EQ(sheet.table->heightForHeader(table, 1), 0);
    }
    sheet.window->setInterfaceOrientation(ui::InterfaceOrientation::portrait, false);
    EXPECT_EQ(sheet.table->heightForFooter(table, 0), 88);
    EXPECT_TRUE(std::dynamic_pointer_cast<SocialFooter>(sheet.table->viewForFooter(table, 0)));
    for (int section = 1; section < sheet.table->numberOfSections(table); ++section) {
        EXPECT_EQ(sheet.table->heightForFooter(table, section), 0);
        EXPECT_FALSE(sheet.table->viewForFooter(table, section));
    }
}

// The sheet loads over its blur with a white wash of 0.5 in light appearance; once on screen, and
// at each change of appearance, the wash is 0.6, or clear over the dark blur.
TEST(SettingsTableTest, TheBlurAndWashFollowTheAppearance) {
    auto blurStyle = [](SettingsTC& table) {
        const auto view = std::dynamic_pointer_cast<ui::VisualEffectView>(table.tableView()->backgroundView());
        const auto blur = view ? std::dynamic_pointer_cast<ui::BlurEffect>(view->effect()) : nullptr;
        return blur ? blur->style() : ui::BlurEffect::Style::regular;
    };
    // The sheet puts the application's shared blur of the appearance behind itself and its separators.
    auto sharesBlur = [](SettingsTC& table, bool dark) {
        const auto view = std::dynamic_pointer_cast<ui::VisualEffectView>(table.tableView()->backgroundView());
        const auto shared = dark ? app::darkBlurEffect() : app::lightBlurEffect();
        const auto vibrancy = std::dynamic_pointer_cast<ui::VibrancyEffect>(table.tableView()->separatorEffect());
        return view && view->effect() == shared && vibrancy && vibrancy->blurEffect() == shared;
    };
    auto sheet = std::dynamic_pointer_cast<SettingsNC>(settings_storyboard::instantiateViewController("Settings Navigation Controller"));
    auto table = std::dynamic_pointer_cast<SettingsTC>(sheet->topViewController());
    sheet->loadViewIfNeeded();
    table->loadViewIfNeeded();
    EXPECT_EQ(blurStyle(*table), ui::BlurEffect::Style::light);
    EXPECT_TRUE(sharesBlur(*table, false));
    EXPECT_EQ(table->view()->backgroundColor(), gfx::Color::fromWhite(1, 0.5));
    EXPECT_FALSE(table->view()->isOpaque());

    const auto window = ui::Window::make({0, 0, 390, 844});
    window->setRootViewController(sheet);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    EXPECT_EQ(table->view()->backgroundColor(), gfx::Color::fromWhite(1, 0.6));

    auto previous = table->traitCollection();
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    table->traitCollectionDidChange(previous);
    EXPECT_EQ(blurStyle(*table), ui::BlurEffect::Style::dark);
    EXPECT_TRUE(sharesBlur(*table, true));
    EXPECT_EQ(table->view()->backgroundColor(), gfx::Color::fromWhite(0, 0));

    previous = table->traitCollection();
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    table->traitCollectionDidChange(previous);
    EXPECT_EQ(blurStyle(*table), ui::BlurEffect::Style::light);
    EXPECT_EQ(table->view()->backgroundColor(), gfx::Color::fromWhite(1, 0.6));
    ui::Screen::reset();
}

// A tap on a normal row switches its highlight off, plays one light impact and runs the row's
// action: a page of the sheet pushed, or an outside address opened.
TEST(SettingsRowActionsTest, EachNormalRowRunsItsAction) {
    Sheet sheet;
    const auto app = ui::Application::shared();
    auto& log = ui::FeedbackLog::shared();
    struct Case {
        const char* title;
        const char* opened;  // the address opened, or "" for a pushed page
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> pushed;
    };
    auto is = [](auto* type) {
        return [](const std::shared_ptr<ui::ViewController>& top) {
            return std::dynamic_pointer_cast<std::remove_pointer_t<decltype(type)>>(top) != nullptr;
        };
    };
    const Case cases[] = {
        {"What's New", "https://orvela.app/updates", {}},
        {"User Manual", "https://orvela.app/manual", {}},
        {"Privacy Settings", "app-settings:", {}},
        {"Rate Orvela", "https://orvela.app/store/orvela?action=write-review", {}},
        {"Support", "https://orvela.app/support", {}},
        {"Website", "https://orvela.app", {}},
        {"About Orvela", "", is(static_cast<AboutOrvelaTC*>(nullptr))},
        {"Camera Specifications", "", is(static_cast<DeviceInfoVC*>(nullptr))},
        {"Siri Shortcuts", "", is(static_cast<SiriShortcutsVC*>(nullptr))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(sheet.cell<SettingsNormalCell>(c.title));
        app->clearOpenedURLs();
        log.clear();
        sheet.table->didSelectRow(*sheet.table->tableView(), sheet.find(c.title));
        dispatch::Clock::advance(1);
        EXPECT_EQ(felt(log), std::vector<std::string>{"impact light"});
        if (*c.opened) {
            EXPECT_EQ(app->openedURLs(), std::vector<std::string>{c.opened});
            EXPECT_EQ(sheet.sheet->topViewController(), sheet.table);
        } else {
            EXPECT_TRUE(app->openedURLs().empty());
            EXPECT_TRUE(c.pushed(sheet.sheet->topViewController()));
            sheet.sheet->popViewController(false);
            dispatch::Clock::advance(1);
        }
    }
}

// The quick-guides prompt: the icon, no title, the question and its two buttons. "CANCEL" keeps
// every key; "VIEW QUICK GUIDES" removes the ten keys that keep guides and notices away.
TEST(SettingsRowActionsTest, TheQuickGuidesPromptReArmsTheGuidesOnlyWhenAskedTo) {
    const char* keys[] = {"defaultScreenVisited", "focusScreenVisited", "exposureScreenVisited", "isoScreenVisited",
                          "wbScreenVisited", "JpegHiWarning", "HeifHiWarning", "RawPlusWarning", "RawOnlyWarning"};
    for (const auto* key : keys) store()->set(foundation::Value(true), key);
    store()->set(foundation::Value(std::string("12:00")), "DualCameraWarningTimeStamp");
    Sheet sheet;
    auto prompt = [&sheet] {
        EXPECT_TRUE(sheet.cell<SettingsNormalCell>("Quick Guides"));
        sheet.table->didSelectRow(*sheet.table->tableView(), sheet.find("Quick Guides"));
        dispatch::Clock::advance(1);
        return std::dynamic_pointer_cast<app::AlertVC>(sheet.table->presentedViewController());
    };
    auto alert = prompt();
    ASSERT_TRUE(alert);
    alert->loadViewIfNeeded();
    EXPECT_EQ(alert->body()->text(), "Would you like to view Quick Guides when opening main screens?");
    EXPECT_EQ(alert->button1()->title(ui::ControlState::normal), "VIEW QUICK GUIDES");
    EXPECT_EQ(alert->button2()->title(ui::ControlState::normal), "CANCEL");
    EXPECT_EQ(alert->iconWidth(), 40);
    EXPECT_EQ(alert->iconTopMargin(), 8);
    // Its icon is the quick-guide picture drawn into 32 points at the screen's scale.
    {
        const auto shown = alert->iconView()->image();
        ASSERT_TRUE(shown);
        const gfx::Bitmap expected = gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false,
                                                      [] { drawSettingsViewTutorialIcon({0, 0, 32, 32}); });
        const gfx::Bitmap& icon = shown->bitmap();
        ASSERT_EQ(icon.pixelWidth(), expected.pixelWidth());
        ASSERT_EQ(icon.pixelHeight(), expected.pixelHeight());
        int differing = 0, painted = 0;
        for (int y = 0; y < icon.pixelHeight(); ++y)
            for (int x = 0; x < icon.pixelWidth(); ++x) {
                differing += icon.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
                painted += expected.pixel(x, y).a > 0 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(painted, 0);
    }
    EXPECT_TRUE(alert->titleMain()->text().empty());
    EXPECT_EQ(alert->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
    alert->button2Pressed(*alert->button2());
    dispatch::Clock::advance(1);
    EXPECT_FALSE(sheet.table->presentedViewController());
    for (const auto* key : keys) EXPECT_TRUE(store()->object(key).has_value()) << key;
    EXPECT_TRUE(store()->object("DualCameraWarningTimeStamp").has_value());

    alert = prompt();
    ASSERT_TRUE(alert);
    alert->button1Pressed(*alert->button1());
    dispatch::Clock::advance(1);
    for (const auto* key : keys) EXPECT_FALSE(store()->object(key).has_value()) << key;
    EXPECT_FALSE(store()->object("DualCameraWarningTimeStamp").has_value());
}

// The social footer: the hashtag under a centred row of four buttons 16 points apart, whatever
// the width; each button opens its own page only, with one light impact.
TEST(SettingsRowActionsTest, TheSocialFooterButtonsOpenTheirOwnPages) {
    const auto footer = SocialFooter::make();
    EXPECT_EQ(footer->hashTagLabel()->text(), "#Orvela");
    EXPECT_EQ(footer->hashTagLabel()->textAlignment(), ui::TextAlignment::center);
    for (const double width : {390.0, 744.0}) {
        footer->setFrame({0, 0, width, 88});
        footer->layoutIfNeeded();
        const double cx = footer->contentView()->bounds().size.width / 2;
        EXPECT_EQ(footer->instagramButton()->frame(), (gfx::Rect{cx - 56, 4, 48, 48}));
        EXPECT_EQ(footer->twitterButton()->frame(), (gfx::Rect{cx + 8, 4, 48, 48}));
        EXPECT_EQ(footer->facebookButton()->frame(), (gfx::Rect{cx - 120, 4, 48, 48}));
        EXPECT_EQ(footer->youtubeButton()->frame(), (gfx::Rect{cx + 72, 4, 48, 48}));
        EXPECT_DOUBLE_EQ(footer->hashTagLabel()->center().x, cx);
        EXPECT_DOUBLE_EQ(footer->hashTagLabel()->center().y, 44 + 16);
    }
    const auto app = ui::Application::shared();
    app->registerInstalledScheme("fb");
    auto& log = ui::FeedbackLog::shared();
    const std::pair<std::shared_ptr<SettingsFooterButton>, int> buttons[] = {
        {footer->facebookButton(), 1}, {footer->instagramButton(), 2}, {footer->twitterButton(), 3}, {footer->youtubeButton(), 4}};
    for (const auto& [button, number] : buttons) {
        SCOPED_TRACE(number);
        EXPECT_EQ(button->buttonNumber(), number);
        app->clearOpenedURLs();
        log.clear();
        button->setHighlighted(true);
        button->sendActions(ui::ControlEvent::touchUpInside);
        EXPECT_EQ(app->openedURLs(), std::vector<std::string>{socialPageAddress(number)});
        EXPECT_EQ(felt(log), std::vector<std::string>{"impact light"});
        EXPECT_FALSE(button->isHighlighted());
    }
    // A sender that is none of the four opens nothing.
    app->clearOpenedURLs();
    ui::Button stranger;
    footer->socialButtonPressed(stranger);
    EXPECT_TRUE(app->openedURLs().empty());
}

// The settings pages' insets: off the phone 48 points each side and fixed indicator insets; on
// the phone 12 % of the width each side in landscape, and the indicator's right inset 8 in
// landscape right, 36 in landscape left, the window's own plus 4 upright.
TEST(SettingsTableTest, TheInsetsFollowTheIdiomAndTheOrientation) {
    struct Case {
        const char* device;
        ui::InterfaceOrientation orientation;
        double side;            // additional left and right insets, as a share of the width (or points off the phone)
        bool sharePerWidth;
        std::optional<double> right;  // the indicator's right inset; nullopt: the window's right + 4
    };
    const Case cases[] = {
        {"phone-notched", ui::InterfaceOrientation::portrait, 0, true, std::nullopt},
        {"phone-notched", ui::InterfaceOrientation::landscapeRight, 0.12, true, 8},
        {"phone-notched", ui::InterfaceOrientation::landscapeLeft, 0.12, true, 36},
        {"tablet", ui::InterfaceOrientation::landscapeLeft, 48, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(static_cast<int>(c.orientation)));
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load(c.device)));
        {
            Sheet sheet;
            sheet.window->setInterfaceOrientation(c.orientation, false);
            sheet.window->layoutIfNeededForDisplay();
            sheet.table->viewSafeAreaInsetsDidChange();
            const auto extra = sheet.table->additionalSafeAreaInsets();
            const double side = c.sharePerWidth ? c.side * sheet.table->view()->bounds().size.width : c.side;
            EXPECT_DOUBLE_EQ(extra.left, side);
            EXPECT_DOUBLE_EQ(extra.right, side);
            EXPECT_DOUBLE_EQ(extra.bottom, 0);
            const auto indicator = sheet.table->tableView()->verticalScrollIndicatorInsets();
            const auto windowInsets = sheet.window->safeAreaInsets();
            if (c.sharePerWidth) {
                EXPECT_DOUBLE_EQ(indicator.top, sheet.sheet->navigationBar()->bounds().size.height + 4);
                EXPECT_DOUBLE_EQ(indicator.left, windowInsets.left);
                EXPECT_DOUBLE_EQ(indicator.bottom, windowInsets.bottom);
                EXPECT_DOUBLE_EQ(indicator.right, c.right.value_or(windowInsets.right + 4));
            } else {
                EXPECT_EQ(indicator, (ui::EdgeInsets{60, 0, 20, 4}));
            }
        }
        device::DeviceProfile::resetCurrent();
    }
}

// The camera as the sheet's delegate: what it is told, in order.
struct Camera : SettingsNCDelegate {
    std::vector<std::string> told;
    void fullSettingsWillDismiss() override { told.push_back("will"); }
    void fullSettingsDismissalAnimationTasks() override { told.push_back("tasks"); }
    void fullSettingsDismissalCancelled() override { told.push_back("cancelled"); }
    void fullSettingsDidDismiss() override { told.push_back("did"); }
};

// The settings sheet presented over a window's root controller, the camera its delegate when asked.
struct PresentedSheet {
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SettingsNC> sheet;
    std::shared_ptr<Camera> camera;
};

PresentedSheet presentSheet(bool withDelegate) {
    PresentedSheet shown;
    shown.root = std::make_shared<ui::ViewController>();
    shown.window = ui::Window::make({0, 0, 390, 844});
    shown.window->setRootViewController(shown.root);
    shown.window->makeKeyAndVisible();
    shown.sheet = std::dynamic_pointer_cast<SettingsNC>(settings_storyboard::instantiateViewController("Settings Navigation Controller"));
    shown.camera = std::make_shared<Camera>();
    if (withDelegate) shown.sheet->setDelegate2(shown.camera);
    shown.root->present(shown.sheet, false);
    dispatch::Clock::advance(1);
    return shown;
}

// Closing: the camera is told the sheet will go, runs its work alongside the dismissal, and is
// told once it has gone; without a delegate the sheet still goes.
TEST(SettingsTableTest, TheCloseButtonDismissesTheSheetAndTellsTheCamera) {
    for (const bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate);
        const auto [root, window, sheet, camera] = presentSheet(withDelegate);
        const auto table = std::dynamic_pointer_cast<SettingsTC>(sheet->topViewController());
        ASSERT_TRUE(table);
        {
            // Its picture: the close glyph drawn filling 32 points in the sheet's own appearance.
            const auto item = table->navigationItem()->rightBarButtonItem;
            ASSERT_TRUE(item && item->image());
            EXPECT_EQ(item->image()->renderingMode(), ui::ImageRenderingMode::automatic) << "shown as drawn";
            const auto drawnStyle = gfx::Color::currentStyle();
            gfx::Color::setCurrentStyle(table->traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark
                                            ? gfx::InterfaceStyle::dark : gfx::InterfaceStyle::light);
            const gfx::Bitmap want = gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false, [] { drawCloseButtonIcon({0, 0, 32, 32}); });
            gfx::Color::setCurrentStyle(drawnStyle);
            const gfx::Bitmap& got = item->image()->bitmap();
            EXPECT_EQ(got.size(), (gfx::Size{32, 32}));
            ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
            EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
        }
        table->closeSettings();
        const std::vector<std::string> before = withDelegate ? std::vector<std::string>{"will", "tasks"} : std::vector<std::string>{};
        EXPECT_EQ(camera->told, before);
        dispatch::Clock::advance(2);
        EXPECT_FALSE(root->presentedViewController());
        const std::vector<std::string> after = withDelegate ? std::vector<std::string>{"will", "tasks", "did"} : std::vector<std::string>{};
        EXPECT_EQ(camera->told, after);
    }
}

// A swipe down on the sheet tells the camera each stage: one that goes through brings the tasks,
// will-dismiss and did-dismiss; one given up brings the tasks and the cancellation, and the sheet
// stays. Without a delegate nothing is told and nothing breaks.
TEST(SettingsTableTest, ASwipeOnTheSheetTellsTheCameraEachStage) {
    struct Case {
        bool cancelled;
        bool withDelegate;
        std::vector<std::string> told;
        bool stays;
    };
    const Case cases[] = {{false, true, {"tasks", "will", "did"}, false},
                          {true, true, {"tasks", "cancelled"}, true},
                          {false, false, {}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cancelled) + std::to_string(c.withDelegate));
        const auto [root, window, sheet, camera] = presentSheet(c.withDelegate);
        ASSERT_TRUE(sheet->presentationController());
        ASSERT_TRUE(sheet->presentationController()->userDidSwipeToDismiss(c.cancelled));
        dispatch::Clock::advance(2);
        std::vector<std::string> told = camera->told;
        std::sort(told.begin(), told.end());
        std::vector<std::string> want = c.told;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(told, want);
        if (!c.told.empty()) {
            EXPECT_EQ(camera->told.back(), c.told.back()) << "the last word";
        }
        EXPECT_EQ(root->presentedViewController() == sheet, c.stays);
    }
}

// Touching a row washes it with the label colour while the touch lasts; a normal row's arrow
// nudges, a switch row's does not. Reusing a cell takes its arrow's animations away.
TEST(SettingsTableTest, AHighlightedRowWashesAndANormalRowNudgesItsArrow) {
    Sheet sheet;
    auto& table = *sheet.table->tableView();
    const auto background = gfx::Color::named("Background").value_or(gfx::Color::fromWhite(0.95)).withAlphaComponent(0.3);
    const auto normal = sheet.cell<SettingsNormalCell>("Quick Guides");
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->backgroundColor(), background);
    sheet.table->didHighlightRow(table, sheet.find("Quick Guides"));
    dispatch::Clock::advance(0.25);
    EXPECT_EQ(normal->backgroundColor(), gfx::Color::label().withAlphaComponent(0.05));
    EXPECT_TRUE(normal->arrowView()->arrowShape()->animationForKey("path"));
    sheet.table->didUnhighlightRow(table, sheet.find("Quick Guides"));
    dispatch::Clock::advance(0.25);
    EXPECT_EQ(normal->backgroundColor(), background);
    normal->arrowView()->nudgeArrow();
    normal->prepareForReuse();
    EXPECT_TRUE(normal->arrowView()->arrowShape()->animationKeys().empty());

    const auto toggle = sheet.cell<SettingsSwitchCell>("Focus Signal");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->toggleSwitch()->transform(), gfx::AffineTransform::scaling(0.9, 0.9));
    ASSERT_TRUE(toggle->toggleSwitch()->onTintColor());
    EXPECT_DOUBLE_EQ(toggle->toggleSwitch()->onTintColor()->alpha(), 0.8);
    sheet.table->didHighlightRow(table, sheet.find("Focus Signal"));
    EXPECT_FALSE(toggle->arrowView()->arrowShape()->animationForKey("path"));
    sheet.table->didUnhighlightRow(table, sheet.find("Focus Signal"));
    dispatch::Clock::advance(1);
}

TEST(SettingsTableTest, OpenRowsStayOpenAcrossCellReuse) {
    Sheet sheet;
    const auto tableView = sheet.table->tableView();
    const auto signal = sheet.find("Focus Signal");
    auto cell = sheet.cell<SettingsSwitchCell>("Focus Signal");
    ASSERT_TRUE(cell);
    sheet.table->didSelectRow(*tableView, signal);
    EXPECT_TRUE(sheet.table->isRowOpen(signal));
    EXPECT_FALSE(cell->secondRowStackView()->isHidden());
    const double openHeight = tableView->rectForRow(signal).size.height;
    EXPECT_GT(openHeight, SettingsCell::kFirstRowHeight);

    // Scrolled away, the open row's cell serves other rows, which show closed.
    tableView->setContentOffset({0, tableView->contentSize().height});
    for (const auto& other : tableView->visibleCells()) {
        if (const auto switchCell = std::dynamic_pointer_cast<SettingsSwitchCell>(other)) {
            const auto path = tableView->indexPathForCell(*switchCell);
            EXPECT_NE(*path, signal);
            EXPECT_TRUE(switchCell->secondRowStackView()->isHidden()) << path->section << "." << path->row();
        }
    }
    // Back in view the row is open again, at its open height.
    cell = sheet.cell<SettingsSwitchCell>("Focus Signal");
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->secondRowStackView()->isHidden());
    EXPECT_DOUBLE_EQ(tableView->rectForRow(signal).size.height, openHeight);

    // Two rows open at once; the copyright row closes only the one opened last.
    const auto tracking = sheet.find("Focus Tracking");
    sheet.table->didSelectRow(*tableView, tracking);
    sheet.cell<SettingsTextFieldCell>("Copyright");
    sheet.table->didSelectRow(*tableView, sheet.find("Copyright"));
    EXPECT_TRUE(sheet.table->isRowOpen(signal));
    EXPECT_FALSE(sheet.table->isRowOpen(tracking));
    EXPECT_TRUE(sheet.table->isRowOpen(sheet.find("Copyright")));
}

TEST(SettingsTableTest, SwitchesStoreTheirStateAndApplyTheirEffects) {
    store()->set(foundation::Value(true), "isRAWavailable");
    store()->set(foundation::Value(5), "FileFormatNumberBackCamera");
    store()->set(foundation::Value(0), "FileFormatNumberFrontCamera");
    Sheet sheet;
    auto flip = [&sheet](const std::string& title) {
        const auto cell = sheet.cell<SettingsSwitchCell>(title);
        EXPECT_TRUE(cell) << title;
        if (!cell) return;
        cell->toggleSwitch()->setOn(!cell->toggleSwitch()->isOn(), false);
        cell->switchValueChanged();
    };

    // RAW preview off: RAW+ goes to RAW, other formats stay, and the notice is shown.
    flip("RAW with JPEG Preview");
    EXPECT_EQ(store()->boolValue("settingRawJPEG"), false);
    EXPECT_EQ(store()->intValue("FileFormatNumberBackCamera"), 4);
    EXPECT_EQ(store()->intValue("FileFormatNumberFrontCamera"), 0);
    ASSERT_TRUE(sheet.sheet->presentedViewController());
    dispatch::Clock::advance(1);
    sheet.sheet->dismiss(false);
    dispatch::Clock::advance(1);
    // On again: RAW goes back to RAW+, with no notice.
    flip("RAW with JPEG Preview");
    EXPECT_EQ(store()->intValue("FileFormatNumberBackCamera"), 5);
    EXPECT_FALSE(sheet.sheet->presentedViewController());

    flip("Max Image Processing");
    EXPECT_EQ(store()->boolValue("settingMaxImageProcessing"), false);
    EXPECT_EQ(store()->intValue("PhotoQualityPriority"), 2);
    flip("Max Image Processing");
    EXPECT_EQ(store()->intValue("PhotoQualityPriority"), 3);

    // Brightness: full when on; off restores the recorded brightness, or leaves it without one.
    const auto screen = ui::Screen::main();
    screen->setBrightness(0.4);
    flip("Max Display Brightness");
    EXPECT_DOUBLE_EQ(screen->brightness(), 1.0);
    flip("Max Display Brightness");
    EXPECT_DOUBLE_EQ(screen->brightness(), 1.0);
    store()->set(foundation::Value(0.3), "screenBrightnessInitial");
    flip("Max Display Brightness");
    flip("Max Display Brightness");
    EXPECT_DOUBLE_EQ(screen->brightness(), 0.3);

    flip("Focus Tracking");
    EXPECT_EQ(store()->boolValue("settingFocusTracking"), false);
}

// The RAW preview switch moves each camera's stored format between RAW (4) and RAW+ (5), back
// first, front second, and leaves any other format, and an absent key, as they are; turning it off
// always warns, turning it on never does.
TEST(SettingsSwitchEffectsTest, TheRawPreviewSwitchMovesTheFormatsAndWarnsWhenTurnedOff) {
    struct Case {
        const char* name;
        bool on;
        std::optional<int> back, front;          // stored before; nullopt for absent
        std::optional<int> backAfter, frontAfter;
    };
    const Case cases[] = {
        {"off, both RAW+", false, 5, 5, 4, 4},
        {"off, neither RAW+", false, 0, 4, 0, 4},
        {"off, no keys", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"on, back RAW and front JPG", true, 4, 0, 5, 0},
        {"on, front RAW, back absent", true, std::nullopt, 4, std::nullopt, 5},
    };
    store()->set(foundation::Value(true), "isRAWavailable");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, value] : {std::pair{"FileFormatNumberBackCamera", c.back}, std::pair{"FileFormatNumberFrontCamera", c.front}}) {
            if (value) store()->set(foundation::Value(*value), key);
            else store()->removeObject(key);
        }
        Sheet sheet;
        const auto cell = sheet.cell<SettingsSwitchCell>("RAW with JPEG Preview");
        ASSERT_TRUE(cell);
        cell->toggleSwitch()->setOn(c.on, false);
        cell->switchValueChanged();
        EXPECT_EQ(store()->boolValue("settingRawJPEG"), c.on);
        EXPECT_EQ(store()->intValue("FileFormatNumberBackCamera"), c.backAfter);
        EXPECT_EQ(store()->intValue("FileFormatNumberFrontCamera"), c.frontAfter);
        const auto alert = std::dynamic_pointer_cast<app::AlertVC>(sheet.sheet->presentedViewController());
        EXPECT_EQ(alert != nullptr, !c.on);
        if (alert) {
            alert->loadViewIfNeeded();
            EXPECT_EQ(alert->body()->text(), "Turning this option off results in significantly lower resolution previews. "
                                             "This does not affect the overall quality of captured RAW images.");
            EXPECT_EQ(alert->button1()->title(ui::ControlState::normal), "CONTINUE");
            EXPECT_TRUE(alert->titleMain()->text().empty());
            EXPECT_EQ(alert->iconWidth(), 72);
            EXPECT_EQ(alert->iconTopMargin(), 0);
            EXPECT_EQ(alert->modalPresentationStyle(), ui::ModalPresentationStyle::custom);
            // Its icon: the quick-settings RAW badge drawn into a clear 64-point square.
            const auto icon = alert->iconView()->image();
            ASSERT_TRUE(icon);
            const gfx::Bitmap want = gfx::renderImage({64, 64}, ui::Screen::main()->scale(), false,
                                                      [] { drawControlCenterQuickSettingsRAWIcon({0, 0, 64, 64}); });
            const gfx::Bitmap& got = icon->bitmap();
            ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
            ASSERT_EQ(got.pixelHeight(), want.pixelHeight());
            EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
        }
        dispatch::Clock::advance(1);
        if (sheet.sheet->presentedViewController()) sheet.sheet->dismiss(false);
        dispatch::Clock::advance(1);
    }
    for (const auto* key : {"isRAWavailable", "settingRawJPEG", "FileFormatNumberBackCamera", "FileFormatNumberFrontCamera"})
        store()->removeObject(key);
}

// At the larger text sizes a title that does not fit its line even shrunk wraps, its row grows to
// hold it and its switch stays centred on the first row; a short title keeps its one 56-point line.
// Where the sheet holds its text at extra-extra-extra-large the long title fits shrunk; on a system
// that cannot hold it there it wraps.
TEST(SettingsTableTest, ALongTitleAtALargeTextSizeWrapsAndItsRowGrows) {
    const auto saved = ui::Screen::main()->preferredContentSizeCategory();
    struct Case {
        int system;
        ui::ContentSizeCategory size;
        const char* title;
        bool grows;
    };
    for (const auto& [system, size, title, grows] :
         {Case{18, ui::ContentSizeCategory::large, "Max Display Brightness", false},
          Case{14, ui::ContentSizeCategory::accessibilityLarge, "Max Display Brightness", true},
          Case{14, ui::ContentSizeCategory::accessibilityLarge, "Focus Signal", false},
          Case{18, ui::ContentSizeCategory::accessibilityLarge, "Max Display Brightness", false}}) {
        SCOPED_TRACE(std::string(title) + " on " + std::to_string(system));
        auto profile = *device::DeviceProfile::load("phone-notched");
        profile.systemVersion = device::SystemVersion(system);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
        ui::Screen::main()->setPreferredContentSizeCategory(size);
        Sheet sheet;
        const auto cell = sheet.cell<SettingsSwitchCell>(title);
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        const double height = sheet.table->tableView()->rectForRow(sheet.find(title)).size.height;
        EXPECT_EQ(height > SettingsCell::kFirstRowHeight, grows) << height;
        // Every line of the title shows whole, at its own size when it wraps.
        const auto label = cell->titleLabel();
        EXPECT_GE(label->frame().height(), std::ceil(label->sizeThatFits({label->frame().width(), 0}).height));
        if (grows) {
            EXPECT_NEAR(cell->toggleSwitch()->center().y, height / 2, 1);
        }
        device::DeviceProfile::resetCurrent();
    }
    ui::Screen::main()->setPreferredContentSizeCategory(saved);
}

// The label of the navigation bar that shows the text.
std::shared_ptr<ui::Label> barLabel(SettingsNC& sheet, const std::string& text) {
    for (const auto& view : sheet.navigationBar()->subviews())
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->isHidden() && label->text() == text)
            return label;
    return nullptr;
}

// The sheet takes the reader's text size up to extra-extra-extra-large and no further (on a system
// that can hold it there): at the accessibility sizes its rows, their fonts and its bar's titles
// are those of the cap; below the cap each size is its own, the large title included.
TEST(SettingsTableTest, TheSheetsTextGrowsWithTheTextSizeUpToItsCap) {
    using Size = ui::ContentSizeCategory;
    const auto saved = ui::Screen::main()->preferredContentSizeCategory();
    struct Case {
        int system;
        Size preferred;
        Size shown;
    };
    const Case cases[] = {
        {18, Size::large, Size::large},
        {18, Size::extraExtraLarge, Size::extraExtraLarge},
        {18, Size::extraExtraExtraLarge, Size::extraExtraExtraLarge},
        {18, Size::accessibilityLarge, Size::extraExtraExtraLarge},
        {18, Size::accessibilityExtraExtraExtraLarge, Size::extraExtraExtraLarge},
        {15, Size::accessibilityLarge, Size::extraExtraExtraLarge},
        {14, Size::accessibilityLarge, Size::accessibilityLarge},
    };
    std::map<std::pair<int, Size>, double> rowHeights;
    for (const auto& [system, preferred, shown] : cases) {
        SCOPED_TRACE(std::to_string(system) + " at " + std::to_string(static_cast<int>(preferred)));
        auto profile = *device::DeviceProfile::load("phone-notched");
        profile.systemVersion = device::SystemVersion(system);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
        ui::Screen::main()->setPreferredContentSizeCategory(preferred);
        Sheet sheet;
        EXPECT_EQ(sheet.table->tableView()->traitCollection().preferredContentSizeCategory, shown);
        const auto large = barLabel(*sheet.sheet, "Settings");
        ASSERT_TRUE(large);
        EXPECT_NEAR(large->font().pointSize(), 36 * ui::FontMetrics(ui::TextStyle::largeTitle).pointSize(shown) / 34, 1e-9);
        EXPECT_EQ(large->font().name(), "SofiaSansSemiCondensed-Regular_Bold");
        EXPECT_EQ(large->textColor(), gfx::Color::label());
        // The bar's buttons take the small title's face and size.
        const auto& look = sheet.sheet->standardAppearance;
        ASSERT_TRUE(look.buttonFont && look.titleFont);
        EXPECT_EQ(look.buttonFont->name(), "SofiaSansSemiCondensed-Regular_Bold");
        EXPECT_NEAR(look.buttonFont->pointSize(), 18 * ui::FontMetrics(ui::TextStyle::title2).pointSize(shown) / 22, 1e-9);
        EXPECT_EQ(look.titleColor.value_or(gfx::Color::clear()), gfx::Color::label());
        EXPECT_EQ(look.backgroundColor, gfx::Color::clear()) << "a transparent bar over its blur";
        EXPECT_TRUE(look.blurredBackground);
        EXPECT_TRUE(sheet.sheet->prefersLargeTitles);
        const auto cell = sheet.cell<SettingsSwitchCell>("Max Display Brightness");
        ASSERT_TRUE(cell);
        cell->layoutIfNeeded();
        EXPECT_NEAR(cell->titleLabel()->font().pointSize(), 18 * ui::FontMetrics(ui::TextStyle::body).pointSize(shown) / 17, 1e-9);
        rowHeights[{system, preferred}] = sheet.table->tableView()->rectForRow(sheet.find("Max Display Brightness")).size.height;
        // A page pushed on the sheet shows its title in the bar's small title at the same size.
        sheet.sheet->pushViewController(settings_storyboard::instantiateViewController("Device Info VC"), false);
        sheet.window->layoutIfNeededForDisplay();
        const auto title = barLabel(*sheet.sheet, "Camera Specifications");
        ASSERT_TRUE(title);
        EXPECT_NEAR(title->font().pointSize(), 18 * ui::FontMetrics(ui::TextStyle::title2).pointSize(shown) / 22, 1e-9);
        device::DeviceProfile::resetCurrent();
    }
    // The row is the cap's row at the accessibility sizes, and larger there without the cap.
    EXPECT_EQ(rowHeights.at({18, Size::accessibilityLarge}), rowHeights.at({18, Size::extraExtraExtraLarge}));
    EXPECT_EQ(rowHeights.at({18, Size::accessibilityExtraExtraExtraLarge}), rowHeights.at({18, Size::extraExtraExtraLarge}));
    EXPECT_GT(rowHeights.at({14, Size::accessibilityLarge}), rowHeights.at({18, Size::extraExtraExtraLarge}));
    ui::Screen::main()->setPreferredContentSizeCategory(saved);
}

// A text size chosen while the sheet shows reaches the rows' texts and the copyright field alike.
TEST(SettingsTableTest, TheRowsTextsAndTheCopyrightFieldFollowATextSizeChosenWhileShown) {
    using Size = ui::ContentSizeCategory;
    const auto saved = ui::Screen::main()->preferredContentSizeCategory();
    ui::Screen::main()->setPreferredContentSizeCategory(Size::large);
    Sheet sheet;
    const auto field = sheet.cell<SettingsTextFieldCell>("Copyright");
    ASSERT_TRUE(field);
    const auto bodySize = [](Size size) { return 18 * ui::FontMetrics(ui::TextStyle::body).pointSize(size) / 17; };
    EXPECT_NEAR(field->textfield()->font().pointSize(), bodySize(Size::large), 1e-9);
    ui::Screen::main()->setPreferredContentSizeCategory(Size::extraExtraLarge);
    sheet.window->layoutIfNeededForDisplay();
    dispatch::Clock::advance(0);
    const auto after = sheet.cell<SettingsTextFieldCell>("Copyright");
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->titleLabel()->font().pointSize(), bodySize(Size::extraExtraLarge), 1e-9);
    EXPECT_NEAR(after->textfield()->font().pointSize(), bodySize(Size::extraExtraLarge), 1e-9);
    ui::Screen::main()->setPreferredContentSizeCategory(saved);
}

// A text size chosen while the sheet shows reaches its bar: the large title grows, up to the cap.
TEST(SettingsTableTest, TheLargeTitleFollowsATextSizeChosenWhileTheSheetShows) {
    using Size = ui::ContentSizeCategory;
    const auto saved = ui::Screen::main()->preferredContentSizeCategory();
    ui::Screen::main()->setPreferredContentSizeCategory(Size::large);
    Sheet sheet;
    for (const auto& [preferred, shown] : {std::pair{Size::extraExtraLarge, Size::extraExtraLarge},
                                           std::pair{Size::accessibilityExtraLarge, Size::extraExtraExtraLarge},
                                           std::pair{Size::large, Size::large}}) {
        ui::Screen::main()->setPreferredContentSizeCategory(preferred);
        sheet.window->layoutIfNeededForDisplay();
        const auto large = barLabel(*sheet.sheet, "Settings");
        ASSERT_TRUE(large);
        EXPECT_NEAR(large->font().pointSize(), 36 * ui::FontMetrics(ui::TextStyle::largeTitle).pointSize(shown) / 34, 1e-9)
            << static_cast<int>(preferred);
    }
    ui::Screen::main()->setPreferredContentSizeCategory(saved);
}

TEST(SettingsTableTest, ReturnStoresTheCopyrightAsTyped) {
    Sheet sheet;
    const auto cell = sheet.cell<SettingsTextFieldCell>("Copyright");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textfield()->text(), "");
    ASSERT_TRUE(cell->textfield()->attributedPlaceholder());
    EXPECT_EQ(cell->textfield()->attributedPlaceholder()->string(), "Copyright Text");

    cell->textfield()->insertText("  Jane Doe ");
    EXPECT_FALSE(store()->stringValue("settingCopyright"));  // nothing is stored before return
    cell->textfield()->returnKeyPressed();
    EXPECT_EQ(store()->stringValue("settingCopyright"), "  Jane Doe ");

    cell->textfield()->setText("");
    cell->textfield()->returnKeyPressed();
    EXPECT_FALSE(store()->object("settingCopyright"));
    ASSERT_TRUE(cell->textfield()->attributedPlaceholder());
    EXPECT_EQ(cell->textfield()->attributedPlaceholder()->string(), "Copyright Text");
}

TEST(SettingsTableTest, TheCopyrightTypedIsKeptWhenTheSheetClosesWithoutReturn) {
    Sheet sheet;
    const auto cell = sheet.cell<SettingsTextFieldCell>("Copyright");
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->textfield()->becomeFirstResponder());
    cell->textfield()->insertText("Jane Doe");
    // The sheet goes while the field is still being edited.
    sheet.table->viewWillDisappear(true);
    EXPECT_FALSE(cell->textfield()->isFirstResponder());
    EXPECT_EQ(store()->stringValue("settingCopyright"), "Jane Doe");
    store()->removeObject("settingCopyright");
}

}  // namespace

namespace {

TEST(SettingsMailTest, TheFeedbackMailOrTheAlertWithoutAnAccount) {
    // Without a mail account: the alert with one OK names the address.
    Sheet without;
    without.sheet->showMailComposerWith("Orvela Feedback");
    dispatch::Clock::advance(1);
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(without.sheet->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Mail message could not be sent.");
    EXPECT_EQ(alert->message(), std::string(SettingsNC::kContactAddress));
    EXPECT_EQ(alert->preferredStyle(), ui::AlertController::Style::alert);
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0]->title(), "OK");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertAction::Style::standard);
    EXPECT_FALSE(alert->actions()[0]->handler());
    EXPECT_EQ(alert->view()->tintColor(), gfx::Color::label());

    // With one: the composer to the address, over the sheet on a phone, with the body whose six
    // empty lines come first and whose last line names the device.
    mail::MailComposeViewController::setCanSendMail(true);
    Sheet with;
    with.sheet->showMailComposerWith("Suggest a Siri Shortcut");
    dispatch::Clock::advance(1);
    const auto composer = std::dynamic_pointer_cast<mail::MailComposeViewController>(with.sheet->presentedViewController());
    mail::MailComposeViewController::setCanSendMail(false);
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{SettingsNC::kContactAddress});
    EXPECT_EQ(composer->subject(), "Suggest a Siri Shortcut");
    EXPECT_EQ(composer->modalPresentationStyle(), ui::ModalPresentationStyle::overCurrentContext);
    EXPECT_EQ(composer->modalTransitionStyle(), ui::ModalTransitionStyle::coverVertical);
    EXPECT_EQ(composer->view()->tintColor(), gfx::Color::label());
    // Its bar's buttons are set bold at 16 points in the label colour before it opens, for the
    // normal and the pressed state.
    for (const auto state : {ui::ControlState::normal, ui::ControlState::highlighted}) {
        const auto look = ui::BarButtonItem::appearanceTitleTextAttributes(state);
        ASSERT_TRUE(look && look->font && look->foregroundColor);
        EXPECT_EQ(*look->font, gfx::Font::systemFont(16, gfx::FontWeight::bold));
        EXPECT_EQ(*look->foregroundColor, gfx::Color::label());
    }
    std::vector<std::string> buttons;
    for (const auto& view : composer->view()->subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(view);
        if (!button) continue;
        buttons.push_back(button->title().value_or(""));
        EXPECT_EQ(button->titleLabel()->font(), gfx::Font::systemFont(16, gfx::FontWeight::bold)) << buttons.back();
        for (const auto state : {ui::ControlState::normal, ui::ControlState::highlighted})
            EXPECT_EQ(button->titleColor(state), gfx::Color::label()) << buttons.back();
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "Send"}));
    for (const auto state : {ui::ControlState::normal, ui::ControlState::highlighted})
        ui::BarButtonItem::setAppearanceTitleTextAttributes(std::nullopt, state);
    const auto body = composer->messageBody();
    EXPECT_EQ(body.rfind("\n\n\n\n\n\n.......\nOrvela ", 0), 0u) << body;
    EXPECT_EQ(body.substr(body.rfind('\n') + 1), deviceModelName());
    EXPECT_EQ(body, "\n\n\n\n\n\n.......\nOrvela " + foundation::Bundle::shortVersion() + "\niOS " +
                        ui::Device::current()->systemVersion() + "\n" + deviceModelName());
    // Whatever comes of it, the composer goes.
    composer->cancel();
    dispatch::Clock::advance(1);
    EXPECT_EQ(with.sheet->presentedViewController(), nullptr);
}

// The composer slides up over the sheet on a phone and stands as a form sheet on the tablet.
TEST(SettingsMailTest, TheComposerIsAFormSheetOffThePhone) {
    mail::MailComposeViewController::setCanSendMail(true);
    for (const auto& [device, style] : {std::pair{"phone-classic", ui::ModalPresentationStyle::overCurrentContext},
                                        std::pair{"tablet", ui::ModalPresentationStyle::formSheet}}) {
        SCOPED_TRACE(device);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load(device)));
        Sheet sheet;
        sheet.sheet->showMailComposerWith("Orvela Feedback");
        dispatch::Clock::advance(1);
        const auto composer = std::dynamic_pointer_cast<mail::MailComposeViewController>(sheet.sheet->presentedViewController());
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->modalPresentationStyle(), style);
        composer->cancel();
        dispatch::Clock::advance(1);
        device::DeviceProfile::resetCurrent();
    }
    mail::MailComposeViewController::setCanSendMail(false);
    for (const auto state : {ui::ControlState::normal, ui::ControlState::highlighted})
        ui::BarButtonItem::setAppearanceTitleTextAttributes(std::nullopt, state);
}

}  // namespace
// A new table: titled "Settings", sliding the status bar, no rows before it loads. Loaded: a large
// title always, no automatic indicator insets, 24 points below the last row, a normal row's arrow
// pointing right and a closed switch row's down; the rows are built once per load, whatever the
// store records afterwards; a device whose feedback level is not 2 has no haptic row.
TEST(SettingsTableTest, HowTheTableLoadsAndBuildsItsRowsOnce) {
    const auto fresh = std::make_shared<SettingsTC>();
    EXPECT_EQ(fresh->title(), "Settings");
    EXPECT_EQ(fresh->preferredStatusBarUpdateAnimation(), ui::StatusBarAnimation::slide);
    EXPECT_TRUE(fresh->cellDescriptors().empty());

    {
        Sheet sheet;
        EXPECT_EQ(sheet.table->navigationItem()->largeTitleDisplayMode, ui::NavigationItem::LargeTitleDisplayMode::always);
        const auto table = sheet.table->tableView();
        EXPECT_FALSE(table->automaticallyAdjustsScrollIndicatorInsets());
        EXPECT_EQ(table->contentInset(), (ui::EdgeInsets{0, 0, 24, 0}));
        const auto arrow = [](unsigned direction) {
            SettingsArrowView view;
            view.setFrame({0, 0, 32, 32});
            view.setArrowShape(direction);
            return view.arrowShape()->path();
        };
        const auto normal = sheet.cell<SettingsNormalCell>("Quick Guides");
        ASSERT_TRUE(normal);
        EXPECT_EQ(normal->arrowView()->arrowShape()->path(), arrow(SettingsArrowView::kRight));
        const auto toggle = sheet.cell<SettingsSwitchCell>("Focus Signal");
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->arrowView()->arrowShape()->path(), arrow(SettingsArrowView::kDown));

        const auto before = sheet.titles();
        store()->set(foundation::Value(true), "isRAWavailable");
        store()->set(foundation::Value(true), "UltraResolutionCapable");
        table->reloadData();
        table->layoutIfNeeded();
        EXPECT_EQ(sheet.titles(), before) << "keys written while the sheet shows add no rows";
    }
    {
        Sheet again;  // a new load reads them
        EXPECT_NE(again.find("RAW with JPEG Preview").section, 0);
    }
    store()->removeObject("isRAWavailable");
    store()->removeObject("UltraResolutionCapable");

    device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load("phone-classic")));
    {
        Sheet classic;
        EXPECT_EQ(classic.titles()[1], std::vector<std::string>{"Max Display Brightness"});
    }
    device::DeviceProfile::resetCurrent();
}

// A highlight, unhighlight or tap on a row whose cell is out of view does nothing.
TEST(SettingsTableTest, ARowOutOfViewIgnoresHighlightsAndTaps) {
    Sheet sheet;
    auto& table = *sheet.table->tableView();
    const auto path = sheet.find("About Orvela");
    ASSERT_FALSE(table.cellForRow(path)) << "the row should lie below the short window";
    auto& log = ui::FeedbackLog::shared();
    log.clear();
    ui::Application::shared()->clearOpenedURLs();
    sheet.table->didHighlightRow(table, path);
    sheet.table->didUnhighlightRow(table, path);
    sheet.table->didSelectRow(table, path);
    sheet.table->didSelectRow(table, sheet.find("Website"));
    dispatch::Clock::advance(1);
    EXPECT_TRUE(felt(log).empty());
    EXPECT_EQ(sheet.sheet->topViewController(), sheet.table);
    EXPECT_TRUE(ui::Application::shared()->openedURLs().empty());
}

// A tap on a normal row takes its highlighted look away in a 0.2 s animation; an action the
// table does not know does nothing; a second tap while a page is being pushed pushes nothing more.
TEST(SettingsRowActionsTest, TheTappedRowsHighlightGoesAndUnknownOrRepeatedActionsDoNothing) {
    Sheet sheet;
    auto& table = *sheet.table->tableView();
    const auto normal = sheet.cell<SettingsNormalCell>("Quick Guides");
    ASSERT_TRUE(normal);
    const auto resting = normal->backgroundColor();
    sheet.table->didHighlightRow(table, sheet.find("Quick Guides"));
    dispatch::Clock::advance(0.25);
    ASSERT_NE(normal->backgroundColor(), resting);
    const auto camera = sheet.cell<SettingsNormalCell>("Camera Specifications");
    ASSERT_TRUE(camera);
    sheet.table->didHighlightRow(table, sheet.find("Camera Specifications"));
    dispatch::Clock::advance(0.25);
    sheet.table->didSelectRow(table, sheet.find("Camera Specifications"));
    const auto fade = camera->layer()->animationForKey("backgroundColor");
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->duration, 0.2);
    // More taps while the page slides in: at once, and a few frames later.
    sheet.table->didSelectRow(table, sheet.find("Camera Specifications"));
    dispatch::Clock::advance(0.1);
    ASSERT_TRUE(sheet.sheet->isInNavigationTransition());
    sheet.table->didSelectRow(table, sheet.find("Camera Specifications"));
    dispatch::Clock::advance(1);
    EXPECT_EQ(camera->backgroundColor(), resting);
    EXPECT_EQ(sheet.sheet->viewControllers().size(), 2u) << "one page pushed";
    sheet.sheet->popViewController(false);
    dispatch::Clock::advance(1);

    const auto app = ui::Application::shared();
    app->clearOpenedURLs();
    sheet.table->performRowAction("Nonsense");
    sheet.table->performRowAction("website");
    dispatch::Clock::advance(1);
    EXPECT_TRUE(app->openedURLs().empty());
    EXPECT_EQ(sheet.sheet->topViewController(), sheet.table);
    EXPECT_FALSE(sheet.table->presentedViewController());
    EXPECT_FALSE(sheet.sheet->presentedViewController());
}

// The footer: registered as "socialFooter"; its buttons numbered 1 to 4 and tinted Orange, Tint,
// Orange, Orange, added Instagram, Twitter, Facebook, YouTube, then the hashtag, each open to a
// pointer; a reused footer keeps all of it.
TEST(SettingsRowActionsTest, TheSocialFootersButtonsInTheirOrder) {
    EXPECT_STREQ(SocialFooter::kReuseIdentifier, "socialFooter");
    const auto footer = SocialFooter::make();
    const auto named = [](const char* name) { return gfx::Color::named(name).value(); };
    const struct {
        std::shared_ptr<SettingsFooterButton> button;
        int number;
        gfx::Color tint;
    } buttons[] = {{footer->facebookButton(), 1, named("Orange")},
                   {footer->instagramButton(), 2, named("Tint")},
                   {footer->twitterButton(), 3, named("Orange")},
                   {footer->youtubeButton(), 4, named("Orange")}};
    footer->prepareForReuse();
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->buttonNumber(), b.number);
        EXPECT_EQ(b.button->tintColor(), b.tint) << b.number;
        EXPECT_TRUE(b.button->isPointerInteractionEnabled()) << b.number;
    }
    EXPECT_EQ(footer->contentView()->subviews(),
              (std::vector<std::shared_ptr<ui::View>>{footer->instagramButton(), footer->twitterButton(), footer->facebookButton(),
                                                      footer->youtubeButton(), footer->hashTagLabel()}));
    EXPECT_EQ(footer->hashTagLabel()->text(), "#Orvela");
}

// Each row's icon is the kind its row names by number, and a row shown anew marks its icon for
// drawing (setting the kind alone does not).
TEST(SettingsTableTest, EachRowsIconIsItsKindAndIsMarkedForDrawing) {
    Sheet sheet;
    const auto iconOf = [](const std::shared_ptr<SettingsCell>& cell) {
        for (const auto& view : cell->contentView()->subviews())
            if (const auto icon = std::dynamic_pointer_cast<SettingsIconView>(view)) return icon;
        return std::shared_ptr<SettingsIconView>{};
    };
    for (const char* title : {"Quick Guides", "Focus Signal", "Copyright"}) {
        SCOPED_TRACE(title);
        const auto cell = sheet.cell<SettingsCell>(title);
        ASSERT_TRUE(cell);
        const auto icon = iconOf(cell);
        ASSERT_TRUE(icon);
        const auto path = sheet.find(title);
        const auto& row = sheet.table->cellDescriptors()[path.section][path.row()];
        EXPECT_EQ(icon->iconType, settings_icon_view_icon_type::fromRaw(*row.iconKey).value());
        icon->layer()->displayIfNeeded();
        icon->iconType = SettingsIconViewIconType::siri;
        EXPECT_FALSE(icon->layer()->needsDisplay());
        sheet.table->tableView()->reloadData();
        sheet.table->tableView()->layoutIfNeeded();
        const auto again = sheet.cell<SettingsCell>(title);
        ASSERT_TRUE(again);
        EXPECT_EQ(iconOf(again)->iconType, settings_icon_view_icon_type::fromRaw(*row.iconKey).value());
        EXPECT_TRUE(iconOf(again)->layer()->needsDisplay());
    }
}

}  // namespace settings_table_tests
