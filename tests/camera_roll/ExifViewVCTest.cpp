// The metadata panel on its own, with a stand-in pager: how many cards it holds and how high
// each is for a photo, a video and a page that is missing; the full table taking the whole
// panel and holding its scrolling still; when its drag may begin; its corners, buttons and
// background by device and appearance; and what it does with the depth editor's requests.
#include "camera_roll/ExifViewVC.h"
#include "artwork/ButtonGlyphs.h"
#include "camera_roll/BasicInfoCell.h"
#include "camera_roll/FullExifCell.h"
#include "camera_roll/GpsMapCell.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Image.h"
#include "camera_roll/HistogramCell.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "preview/HistogramDisplay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace exif_view_vc_tests {

using foundation::ValueDictionary;

namespace {

struct Move {
    double dx, dy;
};

class StandInPager : public ExifViewVCDelegate {
public:
    std::optional<ExifPageInfo> page;
    bool hasPage = true;
    std::vector<std::pair<int, float>> depthRequests;
    int deletions = 0, dismissals = 0, editorOpenings = 0;

    std::optional<ExifPageInfo> exifCurrentPage() override { return hasPage ? page : std::nullopt; }
    std::optional<FileTypes> badges = FileTypes{"heic", std::nullopt};
    std::optional<FileTypes> fileTypeBadges() override { return badges; }
    void deleteCurrentAsset() override { ++deletions; }
    void openInRederezo() override { ++editorOpenings; }
    void dismissCameraRoll() override { ++dismissals; }
    void depthRequest(int kind, float value) override { depthRequests.emplace_back(kind, value); }
};

ExifPageInfo photo(bool withGps) {
    ExifPageInfo page;
    page.isPhoto = true;
    ValueDictionary properties{{"{Exif}", ValueDictionary{{"FNumber", 1.8}}}};
    if (withGps) properties.set("{GPS}", ValueDictionary{{"Latitude", 48.85}, {"LatitudeRef", "N"}, {"Longitude", 2.29}, {"LongitudeRef", "E"}});
    page.exifDictionary = properties;
    page.assetFileSize = 2'000'000;
    return page;
}

struct Shown {
    std::shared_ptr<ui::Window> window = ui::Window::make(ui::Screen::main()->bounds());
    std::shared_ptr<ExifViewVC> panel = ExifViewVC::make();
    std::shared_ptr<StandInPager> pager = std::make_shared<StandInPager>();

    explicit Shown(std::optional<ExifPageInfo> page = photo(true)) {
        pager->page = std::move(page);
        panel->setDelegate(pager);
        panel->view()->setFrame({0, 300, window->bounds().size.width, window->bounds().size.height - 300});
        window->addSubview(panel->view());
        panel->view()->layoutIfNeeded();
        dispatch::Clock::advance(0);
    }
    ui::CollectionView& cards() { return *panel->collectionView(); }
    std::vector<gfx::Size> sizes() {
        std::vector<gfx::Size> all;
        for (int item = 0; item < 5; ++item)
            all.push_back(panel->sizeForItem(cards(), *panel->collectionViewLayout(), {0, item}).value_or(gfx::Size{-1, -1}));
        return all;
    }
    void expand() {
        panel->setShouldDisplayCells(true);
        cards().reloadData();
        panel->view()->layoutIfNeeded();
    }
};

class ExifViewVCTest : public ::testing::Test {
protected:
    void TearDown() override {
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }
};

}  // namespace

TEST_F(ExifViewVCTest, CardsAndTheirHeightsForEachKindOfPage) {
    Shown shown;
    EXPECT_EQ(shown.panel->numberOfItems(shown.cards(), 0), 1) << "collapsed: the first card only";
    shown.expand();
    EXPECT_EQ(shown.panel->numberOfItems(shown.cards(), 0), 5);
    const double w = shown.cards().bounds().size.width;
    const gfx::Size none{0, 0};

    struct Case {
        const char* name;
        std::optional<ExifPageInfo> page;
        bool hasPage;
        std::vector<gfx::Size> expected;
    };
    ExifPageInfo video;
    video.isPhoto = false;
    video.exifDictionary = ValueDictionary{{"Codec", "HEVC"}};
    ExifPageInfo unknownAsset = photo(false);
    unknownAsset.isPhoto.reset();
    ExifPageInfo gpsNotADictionary = photo(false);
    gpsNotADictionary.exifDictionary->set("{GPS}", "somewhere");
    const Case cases[] = {
        {"photo with a place", photo(true), true, {{w, 58}, {w, 206}, {w, 146}, {w, 304}, {w, 92}}},
        {"photo without {GPS}", photo(false), true, {{w, 58}, {w, 206}, {w, 146}, none, {w, 92}}},
        {"{GPS} that is no dictionary", gpsNotADictionary, true, {{w, 58}, {w, 206}, {w, 146}, none, {w, 92}}},
        {"video", video, true, {{w, 58}, {w, 206}, none, none, none}},
        // Only a known video removes the histogram and the table.
        {"asset not known", unknownAsset, true, {{w, 58}, {w, 206}, {w, 146}, none, {w, 92}}},
        {"no page", std::nullopt, false, {{w, 58}, {w, 206}, {w, 146}, none, {w, 92}}},
    };
    for (const auto& c : cases) {
        shown.pager->page = c.page;
        shown.pager->hasPage = c.hasPage;
        EXPECT_EQ(shown.sizes(), c.expected) << c.name;
    }
    // Without its pager the histogram and the table take no room either.
    shown.panel->setDelegate({});
    EXPECT_EQ(shown.sizes(), (std::vector<gfx::Size>{{w, 58}, {w, 206}, none, none, none}));
    EXPECT_EQ(shown.panel->minimumLineSpacing(shown.cards(), *shown.panel->collectionViewLayout(), 0), 0);
}

// The first card is handed out at the panel's width: on a phone the date takes the medium style
// the first time it is shown, as it does when the card is used again.
TEST_F(ExifViewVCTest, TheFirstCardsDateIsInTheMediumStyleOnAPhone) {
    auto page = photo(false);
    page.creationDate = foundation::Date(1'500'000'000);
    Shown shown(page);
    foundation::DateFormatter medium;
    medium.setDateStyle(foundation::DateFormatter::Style::Medium);
    medium.setTimeStyle(foundation::DateFormatter::Style::Short);
    medium.setDoesRelativeDateFormatting(true);
    const auto cell = std::dynamic_pointer_cast<BasicInfoCell>(shown.cards().cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->dateLabel()->text(), medium.string(*page.creationDate));
    shown.cards().reloadData();
    shown.panel->view()->layoutIfNeeded();
    const auto again = std::dynamic_pointer_cast<BasicInfoCell>(shown.cards().cellForItem({0, 0}));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->dateLabel()->text(), medium.string(*page.creationDate));
}

TEST_F(ExifViewVCTest, TheOpenFullTableFillsThePanelAndHoldsItsScrollingStill) {
    Shown shown;
    shown.expand();
    shown.cards().setScrollEnabled(true);
    const double w = shown.cards().bounds().size.width, h = shown.cards().bounds().size.height;
    shown.panel->fullExifCellToggled(true);
    EXPECT_EQ(shown.sizes()[4], (gfx::Size{w, h}));
    EXPECT_TRUE(shown.cards().isScrollEnabled()) << "held still only when the scroll to it has ended";
    dispatch::Clock::advance(0.6);
    EXPECT_FALSE(shown.cards().isScrollEnabled());

    shown.panel->fullExifCellToggled(false);
    EXPECT_EQ(shown.sizes()[4], (gfx::Size{w, 92}));
    dispatch::Clock::advance(0.6);
    EXPECT_TRUE(shown.cards().isScrollEnabled());
}

// A drag on the collapsed panel pulls it up only when it goes mainly upwards and does not start
// on or next to a button; an expanded panel scrolled to its top follows only downwards.
// After a turn the pager asks the panel to refresh: an expanded panel closes an open full table
// (telling itself so) and draws the histogram again at once; a collapsed one does nothing.
TEST_F(ExifViewVCTest, ARefreshAfterATurnClosesTheOpenTableOfAnExpandedPanelOnly) {
    Shown shown(photo(false));  // no map card: the table's card is on screen
    shown.panel->refreshHistogramAndFullExifCells();
    shown.expand();
    const auto table = std::dynamic_pointer_cast<FullExifCell>(shown.cards().cellForItem({0, 4}));
    ASSERT_TRUE(table);
    table->fullExifButtonPressed();
    dispatch::Clock::advance(0.6);
    ASSERT_TRUE(table->tableView());
    const double h = shown.cards().bounds().size.height;
    EXPECT_EQ(shown.sizes()[4].height, h);

    shown.panel->setShouldDisplayCells(false);
    shown.panel->refreshHistogramAndFullExifCells();
    EXPECT_TRUE(table->tableView()) << "collapsed: nothing is refreshed";
    shown.panel->setShouldDisplayCells(true);
    shown.panel->refreshHistogramAndFullExifCells();
    EXPECT_FALSE(table->tableView());
    EXPECT_EQ(shown.sizes()[4].height, 92) << "the panel heard the table close";
    dispatch::Clock::advance(0.6);
    EXPECT_TRUE(shown.cards().isScrollEnabled());
}

TEST_F(ExifViewVCTest, WhenItsDragMayBegin) {
    ui::Application::shared()->registerInstalledScheme(ExifViewVC::rederezoScheme);
    Shown shown;
    shown.panel->updateExternalEditorButton();
    ASSERT_FALSE(shown.panel->darkrooomButton()->isHidden());
    const auto& pan = shown.panel->panGestureRecognizer();
    pan->setDelegate(shown.panel);
    pan->setMaximumNumberOfTouches(1);
    shown.panel->view()->addGestureRecognizer(pan);
    // The button row on a phone: 69 points below the panel's top, 40 high; the panel's top is at 300.
    const double w = shown.window->bounds().size.width;
    const auto began = [&](gfx::Point from, Move by) {
        const auto touch = shown.window->touchBegan(from);
        dispatch::Clock::advance(0.02);
        shown.window->touchMoved({from.x + by.dx / 2, from.y + by.dy / 2}, touch);
        dispatch::Clock::advance(0.02);
        shown.window->touchMoved({from.x + by.dx, from.y + by.dy}, touch);
        const auto state = pan->state();
        shown.window->touchEnded({from.x + by.dx, from.y + by.dy}, touch);
        dispatch::Clock::advance(0.1);
        return state == ui::GestureRecognizer::State::began || state == ui::GestureRecognizer::State::changed;
    };
    const double row = 300 + 69 + 20;
    const struct {
        const char* name;
        gfx::Point from;
        Move by;
        bool begins;
    } collapsed[] = {
        {"upwards, away from the buttons", {w / 2 - 80, 300 + 150}, {0, -60}, true},
        {"downwards", {w / 2 - 80, 300 + 150}, {0, 60}, false},
        {"mainly sideways", {w / 2 - 80, 300 + 150}, {60, -40}, false},
        {"on the close button", {39, row}, {0, -60}, false},
        {"9 points right of the close button", {19 + 40 + 9, row}, {0, -60}, false},
        {"11 points right of the close button", {19 + 40 + 11, row}, {0, -60}, true},
        {"9 points left of the delete button", {w - 56 - 9, row}, {0, -60}, false},
        {"19 points left of the editor button", {w / 2 - 20 - 19, row}, {0, -60}, false},
        {"21 points left of the editor button", {w / 2 - 20 - 21, row}, {0, -60}, true},
    };
    for (const auto& c : collapsed) EXPECT_EQ(began(c.from, c.by), c.begins) << c.name;

    shown.expand();
    EXPECT_FALSE(began({w / 2, 300 + 150}, {0, -60})) << "expanded: not upwards";
    EXPECT_TRUE(began({w / 2, 300 + 150}, {0, 60})) << "expanded: downwards";
    shown.cards().setContentSize({w, 2000});
    shown.cards().setContentOffset({0, 40});
    EXPECT_FALSE(began({w / 2, 300 + 150}, {0, 60})) << "the cards are scrolled";
}

TEST_F(ExifViewVCTest, CornersAndButtonRowByDevice) {
    for (const char* device : {"phone-notched", "tablet"}) {
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(device)));
        Shown shown;
        const bool phone = std::string(device) != "tablet";
        const auto layer = shown.panel->view()->layer();
        EXPECT_EQ(layer->cornerRadius(), 16) << device;
        EXPECT_EQ(layer->cornerCurve(), layers::CornerCurve::continuous) << device;
        EXPECT_EQ(layer->maskedCorners(), phone ? (layers::minXMinYCorner | layers::maxXMinYCorner) : (layers::minXMinYCorner | layers::maxXMinYCorner | layers::minXMaxYCorner | layers::maxXMaxYCorner)) << device;
        const double w = shown.panel->view()->bounds().size.width, top = phone ? 69 : 61;
        EXPECT_EQ(shown.panel->closeButton()->frame(), (gfx::Rect{19, top, 40, 40})) << device;
        EXPECT_EQ(shown.panel->deleteButton()->frame(), (gfx::Rect{w - 56, top, 40, 40})) << device;
        EXPECT_EQ(shown.panel->darkrooomButton()->frame(), (gfx::Rect{w / 2 - 20, top, 40, 40})) << device;
        // The cards scroll above a fixed 60-point bottom inset, whatever the window's safe area.
        EXPECT_EQ(shown.cards().adjustedContentInset(), (ui::EdgeInsets{0, 0, 60, 0})) << device;
    }
}

TEST_F(ExifViewVCTest, TheBackgroundByAppearanceIsLighterOnceSwitchedToLight) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    Shown shown;
    const auto view = shown.panel->view();
    EXPECT_EQ(view->backgroundColor(), gfx::Color::fromWhite(0.95, 0.6));
    EXPECT_EQ(view->layer()->borderColor(), gfx::Color::fromWhite(0, 0.2));
    EXPECT_EQ(view->layer()->borderWidth(), 0.5);

    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    shown.window->updateTraits();
    EXPECT_EQ(view->backgroundColor(), gfx::Color::fromWhite(0, 0.7));
    EXPECT_EQ(view->layer()->borderColor(), gfx::Color::fromWhite(1, 0.08));

    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    shown.window->updateTraits();
    EXPECT_EQ(view->backgroundColor(), gfx::Color::fromWhite(0.95, 0.9));
    EXPECT_EQ(view->layer()->borderColor(), gfx::Color::fromWhite(0, 0.2));
}

TEST_F(ExifViewVCTest, DepthRequestsAreTracedAndHandedToThePager) {
    Shown shown;
    testsupport::LogCapture::begin();
    shown.panel->depthValueChanged(3, 2.8f);
    shown.panel->depthValueChanged(2, 11.0f);
    EXPECT_NE(testsupport::LogCapture::end().find("Depth Value Changed: 3 2.8\n"), std::string::npos);
    EXPECT_EQ(shown.pager->depthRequests, (std::vector<std::pair<int, float>>{{3, 2.8f}, {2, 11.0f}}));

    // Without its pager only the line is written.
    shown.panel->setDelegate({});
    testsupport::LogCapture::begin();
    shown.panel->depthValueChanged(4, 0);
    EXPECT_NE(testsupport::LogCapture::end().find("Depth Value Changed: 4 0\n"), std::string::npos);
    EXPECT_EQ(shown.pager->depthRequests.size(), 2u);
    // Nor does the close button do anything.
    shown.panel->closeButtonPressed();
    EXPECT_EQ(shown.pager->dismissals, 0);
}

// The three buttons: template glyphs in the secondary label colour, the delete and editor glyphs
// inset; the close button knocks lightly and closes the camera roll, the delete button deletes,
// the editor button opens the photo there; the editor button shows only once the editor is
// installed; the pager hides and shows the row by its alpha.
// A refresh hands the histogram card the picture of the page on screen, and only while the cards
// are shown.
TEST_F(ExifViewVCTest, ARefreshGivesTheHistogramCardThePictureOfThePageOnScreenOnlyWhileShown) {
    auto page = photo(false);
    page.exifImage = imaging::Image::make(imaging::PixelBuffer::make(48, 32, imaging::PixelFormat::bgra8));
    Shown shown(page);
    shown.expand();
    const auto card = std::dynamic_pointer_cast<HistogramCell>(shown.cards().cellForItem({0, 2}));
    ASSERT_TRUE(card);
    card->histogramView()->setImageRef(nullptr);
    shown.panel->setShouldDisplayCells(false);
    shown.panel->refreshHistogramAndFullExifCells();
    EXPECT_EQ(card->histogramView()->imageRef(), nullptr) << "collapsed: nothing is refreshed";
    shown.panel->setShouldDisplayCells(true);
    shown.panel->refreshHistogramAndFullExifCells();
    EXPECT_EQ(card->histogramView()->imageRef(), shown.pager->page->exifImage);
    // The next page has no picture: the card lets the old one go.
    shown.pager->page->exifImage = nullptr;
    shown.panel->refreshHistogramAndFullExifCells();
    EXPECT_EQ(card->histogramView()->imageRef(), nullptr);
}

TEST_F(ExifViewVCTest, TheButtonsActOnThePagerAndTheEditorsShowsOnlyWhenInstalled) {
    ui::Application::resetShared();
    Shown shown;
    const auto& panel = *shown.panel;
    EXPECT_TRUE(panel.darkrooomButton()->isHidden()) << "no editor installed";
    EXPECT_EQ(panel.darkrooomButton()->accessibilityLabel(), "Rederezo Button");
    const struct {
        std::shared_ptr<ExifButton> button;
        double side;
        ui::EdgeInsets insets;
        void (*glyph)(const gfx::Rect&);
    } looks[] = {
        {panel.closeButton(), 32, {}, drawCloseButtonIcon},
        {panel.deleteButton(), 32, {5, 4, 5.5, 4}, drawDeleteButtonIcon},
        {panel.darkrooomButton(), 40, {5, 4, 3, 4}, drawRederezoIcon},
    };
    for (const auto& look : looks) {
        ASSERT_TRUE(look.button->image());
        EXPECT_EQ(look.button->image()->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
        EXPECT_EQ(look.button->image()->size(), (gfx::Size{look.side, look.side}));
        EXPECT_EQ(look.button->imageEdgeInsets(), look.insets);
        EXPECT_EQ(look.button->tintColor(), gfx::Color::secondaryLabel());
        // Each button's own glyph, drawn filling the whole image.
        const double scale = ui::Screen::main()->scale();
        const gfx::Bitmap want = gfx::renderImage({look.side, look.side}, scale, false, [&] { look.glyph({0, 0, look.side, look.side}); });
        const gfx::Bitmap& got = look.button->image()->bitmap();
        ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
        ASSERT_EQ(got.pixelHeight(), want.pixelHeight());
        EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0) << look.side;
    }

    ui::FeedbackLog::shared().clear();
    panel.closeButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(shown.pager->dismissals, 1);
    const auto knocks = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(knocks.begin(), knocks.end(), "impact light"), 1);
    panel.deleteButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(shown.pager->deletions, 1);
    panel.darkrooomButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(shown.pager->editorOpenings, 1);

    // Installed while the roll was away: the next return to the foreground shows the button.
    ui::Application::shared()->registerInstalledScheme(ExifViewVC::rederezoScheme);
    shown.panel->updateExternalEditorButton();
    EXPECT_FALSE(panel.darkrooomButton()->isHidden());

    shown.panel->hideButtons();
    for (const auto& b : {panel.closeButton(), panel.deleteButton(), panel.darkrooomButton()}) EXPECT_EQ(b->alpha(), 0);
    shown.panel->showButtons();
    for (const auto& b : {panel.closeButton(), panel.deleteButton(), panel.darkrooomButton()}) EXPECT_EQ(b->alpha(), 1);
    ui::Application::resetShared();
}

// The cards' scroller: not opaque, still until the pager expands the panel, its indicator inset
// 16 at the top and 22 above the window's bottom safe area, and its text stopping at extra extra
// large; the first card gets the page's depth flags when handed out and again when asked.
TEST_F(ExifViewVCTest, TheCardsScrollerAndTheFirstCardsDepthFlags) {
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    // The application's first window, whose bottom safe area the indicator keeps clear of.
    const auto first = ui::Window::make(ui::Screen::main()->bounds());
    first->makeKeyAndVisible();
    auto page = photo(false);
    Shown shown(page);
    const double bottom = first->safeAreaInsets().bottom;
    ASSERT_GT(bottom, 0);
    EXPECT_EQ(shown.cards().verticalScrollIndicatorInsets, (ui::EdgeInsets{16, 0, bottom + 22, 0}));
    EXPECT_FALSE(shown.cards().isOpaque());
    EXPECT_FALSE(shown.cards().isScrollEnabled());
    EXPECT_EQ(shown.panel->view()->maximumContentSizeCategory(), ui::ContentSizeCategory::extraExtraLarge);
    const auto cell = std::dynamic_pointer_cast<BasicInfoCell>(shown.cards().cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->depthButton()->isEnabled());
    EXPECT_FALSE(cell->depthMapsButton()->isEnabled());
    // The page learns of a heat map once its data is read: asked again, the panel passes it on.
    shown.pager->page->hasHeatMap = true;
    shown.panel->updateBasicInfoCell();
    EXPECT_FALSE(cell->depthButton()->isEnabled());
    EXPECT_TRUE(cell->depthMapsButton()->isEnabled());
    // And handed out again, the card takes the page's flags at once.
    shown.pager->page->hasDepthMaps = true;
    shown.cards().reloadData();
    shown.panel->view()->layoutIfNeeded();
    const auto again = std::dynamic_pointer_cast<BasicInfoCell>(shown.cards().cellForItem({0, 0}));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->depthButton()->isEnabled());
}

// On the collapsed panel a drag may not begin on the first card's enabled depth button, and with
// the depth-maps button enabled only away from it.
TEST_F(ExifViewVCTest, ADragDoesNotBeginOnTheFirstCardsDepthButtons) {
    auto page = photo(false);
    page.hasDepthMaps = true;
    page.hasHeatMap = true;
    Shown shown(page);
    const auto& pan = shown.panel->panGestureRecognizer();
    pan->setDelegate(shown.panel);
    pan->setMaximumNumberOfTouches(1);
    shown.panel->view()->addGestureRecognizer(pan);
    const auto cell = std::dynamic_pointer_cast<BasicInfoCell>(shown.cards().cellForItem({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->depthButton()->isEnabled() && cell->depthMapsButton()->isEnabled());
    // A finger moving up three points a frame: the pan asks whether it may begin where the finger
    // is once it has moved far enough, still over the button it started on.
    const auto began = [&](gfx::Point from) {
        const auto touch = shown.window->touchBegan(from);
        for (int i = 1; i <= 20; ++i) {
            dispatch::Clock::advance(1.0 / 60);
            shown.window->touchMoved({from.x, from.y - 3.0 * i}, touch);
        }
        const auto state = pan->state();
        shown.window->touchEnded({from.x, from.y - 60}, touch);
        dispatch::Clock::advance(0.1);
        return state == ui::GestureRecognizer::State::began || state == ui::GestureRecognizer::State::changed;
    };
    const auto centreOf = [&](const std::shared_ptr<ExifButton>& button) {
        return button->convertPointTo(button->bounds().center(), shown.window.get());
    };
    const auto card = cell->convertRectTo(cell->bounds(), shown.window.get());
    EXPECT_TRUE(began({card.midX() - 60, card.midY()})) << "elsewhere on the card";
    // (A finger lifted over a depth button presses it; the depth button's editor comes last.)
    EXPECT_FALSE(began(centreOf(cell->depthMapsButton()))) << "on the depth-maps button";
    EXPECT_FALSE(began(centreOf(cell->depthButton()))) << "on the depth button";
}

// A new panel: its own pan and three buttons, a flow layout as a new one comes, a pan that goes
// along with any other recogniser, and a line when it is let go.
TEST_F(ExifViewVCTest, ANewPanelsPartsAndItsLastLine) {
    testsupport::LogCapture::begin();
    {
        const auto panel = ExifViewVC::make();
        const auto other = ExifViewVC::make();
        ASSERT_TRUE(panel->panGestureRecognizer());
        EXPECT_NE(panel->panGestureRecognizer(), other->panGestureRecognizer());
        const std::vector<std::shared_ptr<ExifButton>> buttons{panel->closeButton(), panel->deleteButton(), panel->darkrooomButton()};
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            ASSERT_TRUE(buttons[i]) << i;
            for (std::size_t j = 0; j < i; ++j) EXPECT_NE(buttons[i], buttons[j]) << i << " " << j;
        }
        const ui::CollectionViewFlowLayout fresh;
        const auto& layout = *panel->collectionViewLayout();
        EXPECT_EQ(layout.itemSize, fresh.itemSize);
        EXPECT_EQ(layout.minimumLineSpacing, fresh.minimumLineSpacing);
        EXPECT_EQ(layout.minimumInteritemSpacing, fresh.minimumInteritemSpacing);
        EXPECT_EQ(layout.sectionInset, fresh.sectionInset);
        EXPECT_EQ(layout.headerReferenceSize, fresh.headerReferenceSize);
        EXPECT_EQ(layout.footerReferenceSize, fresh.footerReferenceSize);

        auto& pan = *panel->panGestureRecognizer();
        ui::TapGestureRecognizer tap;
        for (ui::GestureRecognizer* with : std::vector<ui::GestureRecognizer*>{&tap, other->panGestureRecognizer().get(), &pan})
            EXPECT_TRUE(panel->shouldRecognizeSimultaneouslyWith(pan, *with));
        EXPECT_EQ(testsupport::LogCapture::end().find("EXIF DEINIT"), std::string::npos) << "still held";
        testsupport::LogCapture::begin();
    }
    const auto lines = testsupport::LogCapture::end();
    std::size_t count = 0;
    for (auto at = lines.find("EXIF DEINIT\n"); at != std::string::npos; at = lines.find("EXIF DEINIT\n", at + 1)) ++count;
    EXPECT_EQ(count, 2u) << lines;
}

// Opening and closing the full table scrolls its card to the top, then to the bottom, in one
// half-second spring of damping 0.8 that starts at rest, not in the scroller's own eased steps.
TEST_F(ExifViewVCTest, TheFullTableScrollsToItsCardOnOneSpring) {
    Shown shown;  // with a place: the table's card lies below the panel's height
    shown.expand();
    const auto table = shown.cards().layoutAttributesForItem({0, 4});
    ASSERT_TRUE(table);
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "open" : "close");
        const auto before = shown.cards().contentOffset();
        shown.panel->fullExifCellToggled(open);
        const auto spring = std::dynamic_pointer_cast<const layers::SpringAnimation>(shown.cards().layer()->animationForKey("bounds"));
        ASSERT_TRUE(spring) << "no spring on the cards' scroll";
        EXPECT_DOUBLE_EQ(spring->duration, 0.5);
        EXPECT_NEAR(spring->damping / (2 * std::sqrt(spring->stiffness * spring->mass)), 0.8, 1e-9);
        EXPECT_EQ(spring->initialVelocity, 0);
        EXPECT_LE(spring->beginTime, layers::currentMediaTime()) << "no delay";
        EXPECT_NE(spring->fillMode, layers::FillMode::backwards);
        const double h = shown.cards().bounds().size.height;
        const double top = shown.cards().layoutAttributesForItem({0, 4})->frame.origin.y;
        // Already where the block put it: the offset moved in one go, the spring shows the way.
        EXPECT_NE(shown.cards().contentOffset(), before);
        EXPECT_DOUBLE_EQ(shown.cards().contentOffset().y, open ? top : top + 92 - h + 60);
        dispatch::Clock::advance(0.6);
        EXPECT_DOUBLE_EQ(shown.cards().contentOffset().y, open ? top : top + 92 - h + 60);
    }
}

// A change of style puts the location card's place again: the page may hold another by now.
TEST_F(ExifViewVCTest, AStyleChangeSetsTheLocationCardAgain) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    Shown shown;
    shown.expand();
    const auto card = std::dynamic_pointer_cast<GpsMapCell>(shown.cards().cellForItem({0, 3}));
    ASSERT_TRUE(card);
    ASSERT_NEAR(card->latitude(), 48.85, 1e-9);
    shown.pager->page->exifDictionary->set("{GPS}", ValueDictionary{{"Latitude", 35.68}, {"LatitudeRef", "N"}, {"Longitude", 139.69}, {"LongitudeRef", "E"}});
    shown.window->updateTraits();
    EXPECT_NEAR(card->latitude(), 48.85, 1e-9) << "the same style: the card is left alone";
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    shown.window->updateTraits();
    EXPECT_NEAR(card->latitude(), 35.68, 1e-9);
    EXPECT_NEAR(card->longitude(), 139.69, 1e-9);
}

// The first card handed out takes the pager's badges and the page's depth flags, its buttons
// placed beside the badges, and the panel as its delegate.
TEST_F(ExifViewVCTest, TheFirstCardHandedOutTakesThePagersBadgesFlagsAndThePanel) {
    auto page = photo(false);
    page.hasDepthMaps = true;
    Shown shown(page);
    shown.pager->badges = ExifViewVCDelegate::FileTypes{"heic", "LP"};
    const auto card = std::dynamic_pointer_cast<BasicInfoCell>(shown.panel->cellForItem(shown.cards(), {0, 0}));
    ASSERT_TRUE(card);
    card->layoutIfNeeded();
    const double w = card->bounds().size.width;
    EXPECT_EQ(card->fileTypeBadge1()->string(), "HEIC");
    EXPECT_EQ(card->fileTypeBadge2()->iconNumber(), 8);
    EXPECT_TRUE(card->depthButton()->isEnabled());
    EXPECT_EQ(card->depthButton()->frame(), (gfx::Rect{w - 188, 20, 36, 28})) << "placed for the second badge";
    EXPECT_EQ(card->depthMapsButton()->frame(), (gfx::Rect{w - 150, 20, 40, 28}));
    card->depthMapsButtonPressed();
    EXPECT_EQ(shown.pager->depthRequests, (std::vector<std::pair<int, float>>{{1, 0.0f}}));
}

// Each time the panel hands out the table's card it gives it the page's properties of the moment
// and itself to tell.
TEST_F(ExifViewVCTest, TheTablesCardTakesThePagesPropertiesEachTimeItIsHandedOut) {
    Shown shown(photo(false));
    shown.expand();
    for (const char* profile : {"Display P3", "sRGB IEC61966-2.1"}) {
        SCOPED_TRACE(profile);
        shown.pager->page->exifDictionary->set("ProfileName", profile);
        shown.cards().reloadData();
        shown.panel->view()->layoutIfNeeded();
        const auto card = std::dynamic_pointer_cast<FullExifCell>(shown.cards().cellForItem({0, 4}));
        ASSERT_TRUE(card);
        card->fullExifButtonPressed();
        const auto& keys = card->model().keyArrayForGeneral;
        const auto at = std::find(keys.begin(), keys.end(), "ProfileName") - keys.begin();
        ASSERT_LT(std::size_t(at), keys.size());
        EXPECT_EQ(card->model().valueArrayForGeneral[at], profile);
        EXPECT_EQ(shown.sizes()[4].height, shown.cards().bounds().size.height) << "the panel heard it open";
        card->closeFullExifIfOpen();
        EXPECT_EQ(shown.sizes()[4].height, 92);
        dispatch::Clock::advance(0.6);
    }
}

}  // namespace exif_view_vc_tests
