// The settings table: its sections and rows for the capabilities the store records, open rows
// kept per row across cell reuse, the switches' effects with the RAW notice, and the copyright
// text stored on return.
#include "settings/SettingsNC.h"
#include "settings/SettingsStoryboard.h"
#include "settings/SettingsSwitchCell.h"
#include "settings/SettingsTC.h"
#include "settings/SettingsTextFieldCell.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/mail/MailComposeViewController.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "settings/DeviceModelName.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace settings_table_tests {
namespace {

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
}  // namespace settings_table_tests
