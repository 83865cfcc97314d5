// The About page: its sections and titles, the background for each appearance and its swap when
// the appearance changes while the page is open, and the long press that acts only on a team row.
#include "settings/AboutOrvelaTC.h"

#include "common/SharedBlurEffects.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Screen.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Window.h"
#include "settings/SettingsAboutCell.h"
#include "settings/SettingsTeamCell.h"
#include "platform/ui/TableViewCell.h"
#include "onboarding/IconView.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/gfx/Font.h"

#include <gtest/gtest.h>

namespace about_page_tests {
namespace {

// What a person feels: the impacts and selections played (the generator's preparation left out).
std::vector<std::string> felt(const ui::FeedbackLog& log) {
    std::vector<std::string> out;
    for (const auto& event : log.events())
        if (event.kind != ui::FeedbackEvent::Kind::prepare) out.push_back(event.description());
    return out;
}

class AboutPageTest : public ::testing::Test {
protected:
    void TearDown() override { ui::Screen::reset(); }

    std::shared_ptr<AboutOrvelaTC> loadedPage(ui::UserInterfaceStyle style) {
        ui::Screen::main()->setUserInterfaceStyle(style);
        auto page = std::make_shared<AboutOrvelaTC>();
        page->awakeFromNib();
        page->loadViewIfNeeded();
        return page;
    }

    static ui::BlurEffect::Style blurStyle(const AboutOrvelaTC& page) {
        const auto blur = std::dynamic_pointer_cast<ui::BlurEffect>(page.blurEffectView()->effect());
        return blur ? blur->style() : ui::BlurEffect::Style::regular;
    }
};

TEST_F(AboutPageTest, TheDescriptionThenTheTeamUnderTheirTitles) {
    const auto page = loadedPage(ui::UserInterfaceStyle::light);
    auto& table = *page->tableView();
    EXPECT_EQ(page->title(), "About Orvela");
    EXPECT_EQ(page->numberOfSections(table), 2);
    EXPECT_EQ(page->numberOfRows(table, 0), 1);
    EXPECT_EQ(page->numberOfRows(table, 1), 2);
    EXPECT_EQ(page->titleForHeader(table, 0), "DEVELOPMENT");
    EXPECT_EQ(page->titleForHeader(table, 1), "DEVELOPMENT TEAM");
    EXPECT_EQ(page->heightForHeader(table, 0), 278);
    EXPECT_EQ(page->heightForHeader(table, 1), ui::TableView::automaticDimension);
    EXPECT_EQ(page->versionLabel()->text(), "Version 0.1.0");
    // Three paragraphs, blank lines between.
    const auto text = AboutOrvelaTC::aboutText();
    EXPECT_EQ(text.rfind("Orvela is designed to do one thing", 0), 0u);
    EXPECT_NE(text.find("controls.\n\nIt was important"), std::string::npos);
    EXPECT_NE(text.find("camera.\n\nWe also wanted"), std::string::npos);
}

TEST_F(AboutPageTest, TheBackgroundFollowsTheAppearanceAndSwapsWhenItChanges) {
    const auto page = loadedPage(ui::UserInterfaceStyle::light);
    const auto table = page->tableView();
    EXPECT_EQ(blurStyle(*page), ui::BlurEffect::Style::light);
    EXPECT_EQ(page->blurEffectView()->effect(), app::lightBlurEffect()) << "the application's shared blur";
    EXPECT_EQ(table->backgroundColor(), gfx::Color::fromWhite(1, 0.7));
    EXPECT_EQ(table->backgroundView(), page->blurEffectView());

    const auto before = page->traitCollection();
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    page->traitCollectionDidChange(before);
    EXPECT_EQ(blurStyle(*page), ui::BlurEffect::Style::dark);
    EXPECT_EQ(page->blurEffectView()->effect(), app::darkBlurEffect());
    EXPECT_EQ(table->backgroundColor(), gfx::Color::fromWhite(0, 0));

    // A change of something else than the style leaves it.
    page->traitCollectionDidChange(page->traitCollection());
    EXPECT_EQ(blurStyle(*page), ui::BlurEffect::Style::dark);
}

TEST_F(AboutPageTest, ALongPressThatHasNotBegunOrIsOffTheTeamDoesNothing) {
    const auto page = loadedPage(ui::UserInterfaceStyle::light);
    page->view()->setFrame({0, 0, 390, 844});
    page->view()->layoutIfNeeded();
    ui::LongPressGestureRecognizer press;
    // Not begun: nothing, whatever the row.
    page->handleLongPressGesture(press);
    for (const auto& cell : page->tableView()->visibleCells()) EXPECT_TRUE(cell->textLabel()->text().empty());
}

// A long press on a team row flips the member's name into the row's own label with one light
// impact; a second long press on it, or one on the description, does nothing.
TEST_F(AboutPageTest, ALongPressFlipsATeamMembersNameOnce) {
    const auto page = loadedPage(ui::UserInterfaceStyle::light);
    const auto window = ui::Window::make({0, 0, 390, 844});
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    dispatch::Clock::advance(1.5);
    const auto table = page->tableView();
    auto& log = ui::FeedbackLog::shared();
    auto longPress = [&](ui::IndexPath path) {
        const auto row = table->rectForRow(path);
        const auto offset = table->contentOffset();
        const gfx::Point inTable{row.origin.x + row.size.width / 2, row.origin.y + row.size.height / 2 - offset.y};
        const auto point = table->convertPointTo(inTable, nullptr);
        log.clear();
        const auto touch = window->touchBegan(point);
        dispatch::Clock::advance(0.8);
        window->touchEnded(point, touch);
        dispatch::Clock::advance(1);
    };
    const ui::IndexPath second{1, 1};
    table->setContentOffset({0, table->rectForRow(second).origin.y - 300});
    ASSERT_TRUE(table->cellForRow(second));
    longPress(second);
    EXPECT_EQ(table->cellForRow(second)->textLabel()->text(), AboutOrvelaTC::kTeam[1].name);
    EXPECT_EQ(felt(log), std::vector<std::string>{"impact light"});
    longPress(second);
    EXPECT_TRUE(felt(log).empty()) << "already flipped";
    table->setContentOffset({0, 0});
    ASSERT_TRUE(table->cellForRow({0, 0}));
    longPress({0, 0});
    EXPECT_TRUE(felt(log).empty()) << "the description is no team row";
    EXPECT_TRUE(table->cellForRow({0, 0})->textLabel()->text().empty());
}

// The icon stays hidden for half a second, fades in over the next half, then plays its start;
// leaving the page takes the icon's layers and the separators' effect away.
TEST_F(AboutPageTest, TheIconFadesInAfterHalfASecondAndGoesWithThePage) {
    const auto page = loadedPage(ui::UserInterfaceStyle::light);
    const auto window = ui::Window::make({0, 0, 390, 844});
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    const auto shown = [&page] { return page->iconView()->layer()->presentation()->opacity(); };
    EXPECT_NEAR(shown(), 0, 1e-6);
    dispatch::Clock::advance(0.45);
    EXPECT_NEAR(shown(), 0, 1e-6);
    dispatch::Clock::advance(0.3);
    EXPECT_GT(shown(), 0.05);
    EXPECT_LT(shown(), 0.99);
    dispatch::Clock::advance(0.3);
    EXPECT_NEAR(shown(), 1, 1e-6);
    ASSERT_TRUE(page->iconView()->iconCShape());
    EXPECT_FALSE(page->iconView()->iconCShape()->animationKeys().empty()) << "the start plays";
    EXPECT_EQ(page->iconView()->superview()->subviews().back(), page->iconView()) << "in front";

    window->setRootViewController(std::make_shared<ui::ViewController>());
    dispatch::Clock::advance(1);
    ASSERT_TRUE(page->iconView()->iconCShape());
    EXPECT_FALSE(page->iconView()->iconCShape()->superlayer()) << "taken off the icon";
    EXPECT_FALSE(page->tableView()->separatorEffect());
}

// A text size chosen while the page shows reaches the version, the description, the team and the
// section titles: the page then looks as one opened at that size.
TEST_F(AboutPageTest, ATextSizeChosenWhileShownReachesEveryText) {
    using Size = ui::ContentSizeCategory;
    struct Fonts {
        double version, description, name, role, header;
    };
    auto show = [](const std::shared_ptr<AboutOrvelaTC>& page, const std::shared_ptr<ui::Window>& window) {
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(1.5);
    };
    auto fonts = [](AboutOrvelaTC& page) {
        const auto table = page.tableView();
        table->layoutIfNeeded();
        const auto about = std::dynamic_pointer_cast<SettingsAboutCell>(table->cellForRow({0, 0}));
        const auto team = std::dynamic_pointer_cast<SettingsTeamCell>(table->cellForRow({1, 0}));
        const auto header = std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(table->headerView(1));
        EXPECT_TRUE(about && team && header);
        if (!about || !team || !header) return Fonts{};
        return Fonts{page.versionLabel()->font().pointSize(), about->textView()->font().pointSize(),
                     team->title()->font().pointSize(), team->subtitle()->font().pointSize(),
                     header->textLabel()->font().pointSize()};
    };
    ui::Screen::main()->setPreferredContentSizeCategory(Size::large);
    const auto live = loadedPage(ui::UserInterfaceStyle::light);
    const auto window = ui::Window::make({0, 0, 390, 1600});
    show(live, window);
    const auto before = fonts(*live);
    ui::Screen::main()->setPreferredContentSizeCategory(Size::extraExtraLarge);
    window->layoutIfNeededForDisplay();
    dispatch::Clock::advance(1);
    const auto changed = fonts(*live);
    const auto fresh = loadedPage(ui::UserInterfaceStyle::light);
    const auto freshWindow = ui::Window::make({0, 0, 390, 1600});
    show(fresh, freshWindow);
    const auto opened = fonts(*fresh);
    EXPECT_GT(opened.description, before.description);
    EXPECT_DOUBLE_EQ(changed.version, opened.version);
    EXPECT_DOUBLE_EQ(changed.description, opened.description);
    EXPECT_DOUBLE_EQ(changed.name, opened.name);
    EXPECT_DOUBLE_EQ(changed.role, opened.role);
    EXPECT_DOUBLE_EQ(changed.header, opened.header);
}

}  // namespace
// How the page is built: its icon, version and blur view made with it (the blur without an effect
// until the page loads); no large title; the icon clear, 128 points square, 64 below the top and
// centred, on the table; no automatic indicator insets; a one-finger long press on the table that
// neither cancels nor delays touches; separators over the dark blur's vibrancy as loaded, whatever
// the appearance; the two kinds of cell with their backgrounds, fonts and the team's texts as they
// stand; the headers' font; the settings pages' insets; a memory warning changing nothing.
TEST_F(AboutPageTest, HowThePageIsBuilt) {
    const auto fresh = std::make_shared<AboutOrvelaTC>();
    ASSERT_TRUE(fresh->iconView());
    ASSERT_TRUE(fresh->versionLabel());
    ASSERT_TRUE(fresh->blurEffectView());
    EXPECT_FALSE(fresh->blurEffectView()->effect());

    const auto page = loadedPage(ui::UserInterfaceStyle::light);
    const auto table = page->tableView();
    EXPECT_EQ(page->navigationItem()->largeTitleDisplayMode, ui::NavigationItem::LargeTitleDisplayMode::never);
    EXPECT_FALSE(table->automaticallyAdjustsScrollIndicatorInsets());
    const auto vibrancy = std::dynamic_pointer_cast<ui::VibrancyEffect>(table->separatorEffect());
    ASSERT_TRUE(vibrancy);
    EXPECT_EQ(vibrancy->blurEffect(), app::darkBlurEffect()) << "the dark blur's vibrancy in the light appearance too";
    std::shared_ptr<ui::LongPressGestureRecognizer> press;
    for (const auto& recognizer : table->gestureRecognizers())
        if (const auto found = std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recognizer)) press = found;
    ASSERT_TRUE(press);
    EXPECT_EQ(press->numberOfTouchesRequired(), 1);
    EXPECT_FALSE(press->cancelsTouchesInView());
    EXPECT_FALSE(press->delaysTouchesBegan());
    EXPECT_FALSE(press->delaysTouchesEnded());

    const auto window = ui::Window::make({0, 0, 390, 844});
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    dispatch::Clock::advance(1.5);
    const auto icon = page->iconView();
    EXPECT_EQ(icon->superview(), table);
    EXPECT_EQ(icon->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(icon->frame(), (gfx::Rect{131, 64 - table->contentOffset().y, 128, 128}));

    const auto named = [](const char* name, double size, ui::TextStyle style, const ui::TraitCollection& traits) {
        return ui::FontMetrics(style).scaledFont(*gfx::Font::named(name, size), traits);
    };
    const auto background = gfx::Color::named("Background").value().withAlphaComponent(0.4);
    const auto about = std::dynamic_pointer_cast<SettingsAboutCell>(table->cellForRow({0, 0}));
    ASSERT_TRUE(about);
    EXPECT_EQ(about->reuseIdentifier(), "aboutTextCell");
    EXPECT_EQ(about->backgroundColor(), background);
    EXPECT_EQ(about->textView()->font(), named("SofiaSansSemiCondensed-Regular", 18, ui::TextStyle::body, about->traitCollection()));
    table->setContentOffset({0, table->rectForRow({1, 0}).origin.y - 200});
    table->layoutIfNeeded();
    for (int row = 0; row < 2; ++row) {
        const auto team = std::dynamic_pointer_cast<SettingsTeamCell>(table->cellForRow({1, row}));
        ASSERT_TRUE(team) << row;
        EXPECT_EQ(team->reuseIdentifier(), "teamTextCell");
        EXPECT_EQ(team->backgroundColor(), background);
        EXPECT_EQ(team->title()->text(), AboutOrvelaTC::kTeam[row].name);
        EXPECT_EQ(team->subtitle()->text(), row == 0 ? "UI/UX" : "Code/UX");
        for (const auto& label : {team->title(), team->subtitle()})
            EXPECT_EQ(label->font(), named("SofiaSansSemiCondensed-Regular_Medium", 18, ui::TextStyle::body, team->traitCollection()));
    }
    const auto header = std::dynamic_pointer_cast<ui::TableViewHeaderFooterView>(table->headerView(1));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->font(),
              named("SofiaSansSemiCondensed-Regular_Medium", 16, ui::TextStyle::footnote, header->traitCollection()));

    window->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft, false);
    window->layoutIfNeededForDisplay();
    page->viewSafeAreaInsetsDidChange();
    EXPECT_DOUBLE_EQ(page->additionalSafeAreaInsets().left, 0.12 * page->view()->bounds().size.width);
    EXPECT_DOUBLE_EQ(table->verticalScrollIndicatorInsets().right, 36);

    page->didReceiveMemoryWarning();
    EXPECT_EQ(icon->superview(), table);
    EXPECT_EQ(page->numberOfRows(*table, 1), 2);
}

}  // namespace about_page_tests
