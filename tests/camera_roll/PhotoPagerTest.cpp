// The photo pager over a real library: where paging ends, the page it opens on from the camera,
// the swipe bookkeeping, a library changed elsewhere, its bars, a peeking pager, and the pager let
// go once it has been popped.
#include "tests/support/RunMainUntil.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/ExifViewVC.h"
#include "camera_roll/RawSharePopup.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/LivePhotoView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/Window.h"
#include "common/ExternalRequestTable.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelBuffer.h"

#include "tests/support/AnimationFacts.h"
#include "tests/support/GreyJpeg.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace photo_pager_tests {
namespace {

using namespace photos;
using dispatch::Clock;

class PhotoPagerTest : public test_support::PhotoLibraryTest {
protected:
    void SetUp() override {
        test_support::PhotoLibraryTest::SetUp();
        ui::Application::resetShared();
    }
    void TearDown() override {
        window.reset();
        navigation.reset();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        test_support::PhotoLibraryTest::TearDown();
    }

    struct Resource {
        ResourceType type;
        std::string typeIdentifier;  // empty: read from the data
        bool movie = false;
    };
    Asset saveAsset(const std::vector<Resource>& resources) {
        static const foundation::Bytes movie = {0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 1, 2, 3};
        std::string id;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            for (const auto& r : resources) {
                ResourceCreationOptions options;
                if (!r.typeIdentifier.empty()) options.uniformTypeIdentifier = r.typeIdentifier;
                request->addResource(r.type, r.movie ? movie : test_support::greyJpeg(32), options);
            }
            id = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome);
        return *library->fetchAsset(id);
    }

    std::vector<Asset> save(int count) {
        std::vector<Asset> saved;
        for (int i = 0; i < count; ++i) {
            std::string id;
            const auto outcome = library->performChangesAndWait([&] {
                auto request = AssetCreationRequest::creationRequestForAsset();
                request->addResource(ResourceType::photo, test_support::greyJpeg(32), {});
                request->setCreationDate(foundation::Date(1000 + i));
                id = request->placeholderLocalIdentifier();
            });
            EXPECT_TRUE(outcome);
            saved.push_back(*library->fetchAsset(id));
        }
        return saved;
    }
    static FetchResult all() {
        FetchOptions options;
        options.sortDescriptors = {{"creationDate", true}};
        return Library::shared()->fetchAssets(options);
    }
    // The pager pushed (without animation) over a plain controller, as the grid pushes it.
    std::shared_ptr<CameraRollPhotoPC> open(int item, bool fromCamera = false) {
        auto pager = std::make_shared<CameraRollPhotoPC>(item, fromCamera, false);
        if (!fromCamera) pager->setAssets(nullptr, all());
        navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        window = ui::Window::make();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        Clock::advance(0);
        navigation->pushViewController(pager, false);
        Clock::advance(1);
        return pager;
    }
    // Turns the main queue, the other queues working meanwhile, until `condition` holds.
    static bool runUntil(const std::function<bool()>& condition) { return test_support::runMainUntil(condition); }
    static int indexOf(const std::shared_ptr<ui::ViewController>& page) {
        const auto photo = std::dynamic_pointer_cast<CameraRollPhotoVC>(page);
        return photo ? photo->assetIndexNumber() : -1;
    }

    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

}  // namespace

TEST_F(PhotoPagerTest, PagingEndsAtTheFirstAndTheLastAssetAndOneAssetPagesNowhere) {
    for (const int count : {1, 3}) {
        SCOPED_TRACE(count);
        std::vector<Asset> previous;
        const auto before = all();
        for (std::size_t i = 0; i < before.count(); ++i) previous.push_back(before.at(i));
        if (!previous.empty()) {
            ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets(previous); }));
        }
        save(count);
        const auto pager = open(0);
        for (int i = 0; i < count; ++i) {
            const auto page = pager->makePage(i);
            ASSERT_TRUE(page);
            EXPECT_EQ(indexOf(pager->viewControllerBefore(*pager, *page)), i == 0 ? -1 : i - 1) << i;
            EXPECT_EQ(indexOf(pager->viewControllerAfter(*pager, *page)), i == count - 1 ? -1 : i + 1) << i;
        }
        // Only photo pages have neighbours.
        ui::ViewController other;
        EXPECT_FALSE(pager->viewControllerAfter(*pager, other));
        EXPECT_FALSE(pager->viewControllerBefore(*pager, other));
    }
}

TEST_F(PhotoPagerTest, FromTheCameraItOpensOnTheNewestPhotoWhateverItWasGiven) {
    save(3);
    const auto pager = open(1, true);
    EXPECT_EQ(indexOf(pager->firstPage()), 2);
    EXPECT_EQ(indexOf(pager->viewControllers().front()), 2);
}

// Opened from the camera it pages the whole library as "All Photos", donates "Show Last Photo" and
// cannot be dragged back; opened from a grid it can, by one finger only, and donates nothing.
TEST_F(PhotoPagerTest, FromTheCameraItDonatesTheLastPhotoAndCannotBeDraggedBack) {
    save(3);
    for (const bool fromCamera : {true, false}) {
        SCOPED_TRACE(fromCamera);
        ui::UserActivity::resetDonations();
        const auto pager = open(1, fromCamera);
        EXPECT_EQ(indexOf(pager->firstPage()), fromCamera ? 2 : 1);
        std::shared_ptr<ui::PanGestureRecognizer> drag;
        for (const auto& recognizer : pager->view()->gestureRecognizers()) {
            if (auto pan = std::dynamic_pointer_cast<ui::PanGestureRecognizer>(recognizer)) drag = pan;
        }
        ASSERT_TRUE(drag);
        EXPECT_EQ(drag->isEnabled(), !fromCamera);
        EXPECT_EQ(drag->minimumNumberOfTouches(), 1);
        EXPECT_EQ(drag->maximumNumberOfTouches(), 1);
        EXPECT_TRUE(drag->cancelsTouchesInView());
        const auto activity = ui::UserActivity::current();
        if (!fromCamera) {
            EXPECT_FALSE(activity);
            continue;
        }
        EXPECT_EQ(pager->assetCollectionCount(), 3u);
        ASSERT_TRUE(activity);
        EXPECT_EQ(activity->activityType, app::ExternalRequestTable::activityType(CameraRollPhotoPC::kShowLastPhotoActivityType));
        EXPECT_EQ(activity->title, "Show Last Photo");
        EXPECT_TRUE(activity->isEligibleForSearch);
        EXPECT_TRUE(activity->isEligibleForPrediction);
    }
}

// The metadata panel under the finger: a slow drag settles by the height it reached, a flick by
// its direction; the first drag shows every card, a collapse shows only the first again; and a
// drag that catches the panel while it still settles is not snapped away by the spring's end.
TEST_F(PhotoPagerTest, ThePanelSettlesByHeightOrFlickAndADragCatchingItIsNotSnapped) {
    save(1);
    const auto pager = open(0);
    const auto panel = pager->exifView()->view();
    const auto collapsed = pager->computeExifCollapsedFrame();
    const auto expanded = pager->computeExifExpandedFrame();
    ASSERT_EQ(panel->frame(), collapsed);
    ASSERT_FALSE(pager->exifView()->shouldDisplayCells());
    // Moves the finger by dy over `steps` frames of 1/60 s; held for `hold` s before lifting.
    const auto drag = [&](double dy, int steps, double hold, bool lift = true) {
        const gfx::Point from = panel->convertPointTo({panel->bounds().midX() + 40, panel->bounds().midY()}, nullptr);
        const auto touch = window->touchBegan(from);
        for (int i = 1; i <= steps; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({from.x, from.y + dy * i / steps}, touch);
        }
        if (!lift) return touch;
        Clock::advance(hold);
        window->touchEnded({from.x, from.y + dy}, touch);
        return touch;
    };
    struct Step {
        const char* what;
        double dy;
        int steps;
        double hold;
        bool expandedAfter;
    };
    for (const auto& step : {Step{"slow, past half the expanded height", -(expanded.size.height - collapsed.size.height) * 0.9, 30, 0.5, true},
                             Step{"slow, down past half", (expanded.size.height - collapsed.size.height) * 0.9, 30, 0.5, false},
                             Step{"slow, short of half", -(expanded.size.height / 2 - collapsed.size.height) * 0.5, 30, 0.5, false},
                             Step{"short flick up", -40, 2, 0, true},
                             Step{"short flick down", 40, 2, 0, false}}) {
        SCOPED_TRACE(step.what);
        ui::FeedbackLog::shared().clear();
        const auto cards = pager->exifView()->collectionView();
        const auto touch = drag(step.dy, step.steps, 0, false);
        // The cards do not scroll while the finger moves the panel.
        EXPECT_TRUE(pager->isExifDragging());
        EXPECT_FALSE(cards->isScrollEnabled());
        Clock::advance(step.hold);
        window->touchEnded(touch->locationInWindow(), touch);
        EXPECT_TRUE(pager->isExifDragging());
        Clock::advance(2);
        EXPECT_FALSE(pager->isExifDragging());
        EXPECT_EQ(pager->isExifExpanded(), step.expandedAfter);
        EXPECT_EQ(panel->frame(), step.expandedAfter ? expanded : collapsed);
        EXPECT_EQ(pager->exifView()->shouldDisplayCells(), step.expandedAfter);
        // Expanded, the cards scroll; the collapsed strip does not.
        EXPECT_EQ(cards->isScrollEnabled(), step.expandedAfter);
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_NE(std::find(felt.begin(), felt.end(), "selection"), felt.end());
    }

    // A flick up, caught again 0.1 s later and held 20 pt lower while the spring would end.
    drag(-40, 2, 0);
    Clock::advance(0.1);
    const auto touch = drag(20, 5, 0, false);
    // While the finger moves the panel, the page takes no tap.
    ASSERT_TRUE(pager->isExifDragging());
    EXPECT_FALSE(pager->firstPage()->gestureRecognizerShouldBegin(*pager->exifView()->panGestureRecognizer()));
    Clock::advance(2);
    EXPECT_TRUE(pager->isExifExpanded());
    EXPECT_NE(panel->frame(), expanded);
    EXPECT_GT(panel->frame().origin.y, expanded.origin.y + 4);
    EXPECT_LE(panel->frame().origin.y, expanded.origin.y + 0.8 * 20 + 0.5);
    window->touchEnded(panel->frame().center(), touch);
    Clock::advance(2);
}

// The camera's zoom transition takes the metadata panel out of view before it presents the roll and
// brings it back after; an expanded panel stays put unless the caller asks for it too (a close from
// the photo), and then leaves the window as well.
TEST_F(PhotoPagerTest, ThePanelLeavesTheWindowForATransitionAndAnExpandedOneOnlyWhenAskedToo) {
    save(1);
    const auto pager = open(0);
    const auto panel = pager->exifView()->view();
    const double bottom = window->bounds().maxY();
    const auto top = [&] { return panel->convertRectTo(panel->bounds(), nullptr).minY(); };
    const double collapsedTop = top();
    ASSERT_LT(collapsedTop, bottom);
    pager->setExifViewOffscreen(true, false);
    EXPECT_GE(top(), bottom - 1e-6) << "collapsed, out of view";
    pager->setExifViewOffscreen(false, false);
    EXPECT_DOUBLE_EQ(top(), collapsedTop);
    EXPECT_TRUE(panel->transform().isIdentity());

    // Expanded by a flick up.
    const gfx::Point from = panel->convertPointTo({panel->bounds().midX() + 40, panel->bounds().midY()}, nullptr);
    const auto touch = window->touchBegan(from);
    for (int i = 1; i <= 2; ++i) {
        Clock::advance(1.0 / 60);
        window->touchMoved({from.x, from.y - 20.0 * i}, touch);
    }
    window->touchEnded({from.x, from.y - 40}, touch);
    Clock::advance(2);
    ASSERT_TRUE(pager->isExifExpanded());
    const double expandedTop = top();
    pager->setExifViewOffscreen(true, false);
    EXPECT_DOUBLE_EQ(top(), expandedTop) << "an expanded panel stays for a plain transition";
    pager->setExifViewOffscreen(true, true);
    EXPECT_GE(top(), bottom - 1e-6) << "closing from the photo takes it away as well";
}

// A depth edit's save ends on the main queue: a failure gives the pager its touches back at once; a
// success fetches the photos again and pages forward to the photo after the edited one, giving the
// touches back once it is there.
TEST_F(PhotoPagerTest, ADepthSaveThatFailsGivesTheTouchesBackAndOneThatWorksPagesOnToTheCopy) {
    save(3);
    const auto pager = open(0);
    ASSERT_EQ(indexOf(pager->viewControllers().front()), 0);
    pager->view()->setUserInteractionEnabled(false);
    pager->depthEditSaveFinished(false, "");
    EXPECT_FALSE(pager->view()->isUserInteractionEnabled()) << "not before the main queue turns";
    ASSERT_TRUE(runUntil([&] { return pager->view()->isUserInteractionEnabled(); }));
    EXPECT_EQ(indexOf(pager->viewControllers().front()), 0);

    pager->view()->setUserInteractionEnabled(false);
    pager->depthEditSaveFinished(true, "");
    ASSERT_TRUE(runUntil([&] {
        Clock::advance(0.05);
        return pager->view()->isUserInteractionEnabled();
    }));
    EXPECT_EQ(indexOf(pager->viewControllers().front()), 1);
    EXPECT_EQ(pager->currentViewController(), pager->viewControllers().front());
}

// A tap on the page hides the chrome (the bar at once, the panel slid down to a sliver, a black
// background) and the next one brings it back.
TEST_F(PhotoPagerTest, ASingleTapHidesTheChromeAndTheNextBringsItBack) {
    save(1);
    const auto pager = open(0);
    const auto page = pager->firstPage();
    const auto panel = pager->exifView()->view();
    ASSERT_TRUE(page->gestureRecognizerShouldBegin(*pager->exifView()->panGestureRecognizer()));
    page->tapDetected();
    Clock::advance(0.5);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(pager->prefersStatusBarHidden());
    EXPECT_EQ(pager->view()->backgroundColor(), gfx::Color::fromWhite(0, 1));
    EXPECT_EQ(panel->transform(), gfx::AffineTransform::translation(0, panel->bounds().size.height - 6));
    page->tapDetected();
    Clock::advance(0.5);
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    EXPECT_EQ(pager->view()->backgroundColor(), *gfx::Color::named("Background"));
    EXPECT_EQ(panel->transform(), gfx::AffineTransform::identity());
}

// A press that starts a Live Photo's full playback unmutes it and is not also a tap that hides the
// chrome; the hint keeps it muted.
TEST_F(PhotoPagerTest, APressThatPlaysTheLivePhotoIsNotAlsoATap) {
    save(1);
    struct Case {
        const char* what;
        std::optional<ui::LivePhotoViewPlaybackStyle> playback;
        bool mutedAfter;
        bool chromeHidden;
    };
    for (const auto& c : {Case{"a plain tap", std::nullopt, true, true},
                          Case{"a press playing it in full", ui::LivePhotoViewPlaybackStyle::full, false, false},
                          Case{"the hint", ui::LivePhotoViewPlaybackStyle::hint, true, false}}) {
        SCOPED_TRACE(c.what);
        const auto pager = open(0);
        const auto page = pager->firstPage();
        const auto live = ui::LivePhotoView::make();
        live->setMuted(true);
        const gfx::Point middle = page->view()->convertPointTo(page->view()->bounds().center(), nullptr);
        const auto touch = window->touchBegan(middle);
        if (c.playback) page->livePhotoViewWillBeginPlayback(*live, *c.playback);
        window->touchEnded(middle, touch);
        Clock::advance(1);
        EXPECT_EQ(live->isMuted(), c.mutedAfter);
        EXPECT_EQ(navigation->isNavigationBarHidden(), c.chromeHidden);
    }
}

TEST_F(PhotoPagerTest, ThePendingPageBecomesCurrentAndAnAbandonedSwipeKeepsThePageShown) {
    save(3);
    const auto pager = open(0);
    const auto shown = pager->firstPage();
    ASSERT_EQ(indexOf(shown), 0);
    // Two swipes in quick succession: the first one's page is current before the second is tracked.
    const auto first = pager->makePage(1);
    pager->pageViewControllerWillTransition(*pager, {first});
    EXPECT_EQ(pager->firstPage(), shown);
    pager->pageViewControllerWillTransition(*pager, {pager->makePage(2)});
    EXPECT_EQ(pager->firstPage(), first);
    // The swipe is abandoned: the page still shown is the current one.
    pager->pageViewControllerDidFinishAnimating(*pager, true, {shown}, false);
    EXPECT_EQ(pager->firstPage(), pager->viewControllers().front());
    EXPECT_EQ(indexOf(pager->firstPage()), 0);
}

TEST_F(PhotoPagerTest, PhotosDeletedElsewhereLeaveThePagesAsTheyWere) {
    const auto saved = save(3);
    const auto pager = open(2);
    ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets({saved[0]}); }));
    Clock::advance(1);
    EXPECT_EQ(indexOf(pager->firstPage()), 2);
    const auto last = pager->makePage(2);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->asset().localIdentifier(), saved[2].localIdentifier());
}

TEST_F(PhotoPagerTest, ItsBarsHideWithTheNavigationBarAndCarryTheShareSymbol) {
    save(1);
    const auto pager = open(0);
    EXPECT_FALSE(pager->prefersStatusBarHidden());
    navigation->setNavigationBarHidden(true, false);
    EXPECT_TRUE(pager->prefersStatusBarHidden());
    EXPECT_TRUE(pager->prefersHomeIndicatorAutoHidden());
    EXPECT_EQ(pager->preferredStatusBarStyle(), ui::StatusBarStyle::lightContent);
    EXPECT_EQ(pager->preferredStatusBarUpdateAnimation(), ui::StatusBarAnimation::slide);
    EXPECT_EQ(pager->navigationItem()->largeTitleDisplayMode, ui::LargeTitleDisplayMode::never);
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
    const auto share = pager->navigationItem()->rightBarButtonItem;
    ASSERT_TRUE(share && share->image());
    EXPECT_EQ(share->image()->symbolConfiguration(),
              (ui::Image::SymbolConfiguration{18, gfx::FontWeight::regular, ui::Image::SymbolScale::large}));
}

TEST_F(PhotoPagerTest, APeekingPagerHasNoPanelAndStaysClear) {
    save(2);
    const auto pager = std::make_shared<CameraRollPhotoPC>(1, false, true);
    pager->setAssets(nullptr, all());
    pager->view();
    EXPECT_EQ(indexOf(pager->firstPage()), 1);
    EXPECT_FALSE(pager->exifView()->parent());
    EXPECT_EQ(pager->view()->backgroundColor(), gfx::Color::clear());
}

TEST_F(PhotoPagerTest, APoppedPagerIsLetGo) {
    save(2);
    std::weak_ptr<CameraRollPhotoPC> weak;
    std::weak_ptr<ExifViewVC> panel;
    std::vector<std::weak_ptr<ui::View>> buttons;
    {
        const auto pager = open(1);
        weak = pager;
        panel = pager->exifView();
        for (const auto& button : {pager->exifView()->closeButton(), pager->exifView()->deleteButton(), pager->exifView()->darkrooomButton()})
            buttons.push_back(button);
    }
    navigation->popViewController(false);
    Clock::advance(2);
    EXPECT_TRUE(weak.expired());
    // The panel and its three buttons go with it.
    EXPECT_TRUE(panel.expired());
    for (const auto& button : buttons) EXPECT_TRUE(button.expired());
}

TEST_F(PhotoPagerTest, TheBadgesNameTheFormatsOfThePhotoOnScreen) {
    using Badges = std::pair<std::optional<std::string>, std::optional<std::string>>;
    struct Case {
        const char* name;
        std::vector<Resource> resources;
        Badges badges;
    };
    const Case cases[] = {
        {"JPEG", {{ResourceType::photo, ""}}, {"jpeg", std::nullopt}},
        {"HEIC with a RAW beside it", {{ResourceType::photo, "public.heic"}, {ResourceType::alternatePhoto, "com.adobe.raw-image"}},
         {"heic", "DNG"}},
        {"RAW alone", {{ResourceType::photo, "com.adobe.raw-image"}}, {"DNG", std::nullopt}},
        {"Live Photo", {{ResourceType::photo, ""}, {ResourceType::pairedVideo, "com.apple.quicktime-movie", true}}, {"LIVE", "LP"}},
        {"video", {{ResourceType::video, "com.apple.quicktime-movie", true}}, {std::nullopt, std::nullopt}},
    };
    for (const auto& c : cases) saveAsset(c.resources);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto pager = open(static_cast<int>(i));
        EXPECT_EQ(pager->fileTypeBadges(), std::optional<Badges>(cases[i].badges));
    }
}

// Turned sideways and back, the panel takes the new frame and lays its cards out at its new
// width, its scroll bar clear of the new bottom inset; a panel the page hid stays hidden.
TEST_F(PhotoPagerTest, TurningLaysThePanelOutAgain) {
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    save(1);
    const auto pager = open(0);
    const auto panel = pager->exifView();
    const auto cards = panel->collectionView();
    const auto cardWidths = [&] {
        cards->layoutIfNeeded();
        std::vector<double> widths;
        for (const auto& cell : cards->visibleCells()) widths.push_back(cell->bounds().size.width);
        return widths;
    };
    ASSERT_FALSE(cardWidths().empty());
    const double portraitWidth = cardWidths().front();
    window->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft, true);
    Clock::advance(1);
    EXPECT_EQ(panel->view()->frame(), pager->computeExifCollapsedFrame());
    EXPECT_DOUBLE_EQ(panel->view()->bounds().size.width, 375);
    for (const double width : cardWidths()) EXPECT_LE(width, 375) << "cards laid out for the portrait width " << portraitWidth;
    EXPECT_DOUBLE_EQ(cards->verticalScrollIndicatorInsets.bottom, window->safeAreaInsets().bottom + 22);
    EXPECT_DOUBLE_EQ(cards->verticalScrollIndicatorInsets.top, 16);

    pager->setExifViewHidden(true);
    const double shift = panel->view()->transform().ty;
    ASSERT_GT(shift, 0);
    window->setInterfaceOrientation(ui::InterfaceOrientation::portrait, true);
    Clock::advance(1);
    EXPECT_DOUBLE_EQ(panel->view()->transform().ty, shift);
    EXPECT_DOUBLE_EQ(panel->view()->frame().origin.y, pager->computeExifCollapsedFrame().origin.y + shift);
    EXPECT_DOUBLE_EQ(cards->verticalScrollIndicatorInsets.bottom, window->safeAreaInsets().bottom + 22);
    for (const double width : cardWidths()) EXPECT_LE(width, panel->view()->bounds().size.width);
    // Shown again, it rests where the turned screen puts it.
    pager->setExifViewHidden(false);
    EXPECT_EQ(panel->view()->frame(), pager->computeExifCollapsedFrame());
}

// Deleting the photo on screen: the one that took its place shows (going forward), from the last
// page the one before it (going back), and with the album's last photo the pager goes at once.
TEST_F(PhotoPagerTest, DeletingShowsThePhotoThatTookItsPlaceOrGoesBack) {
    struct Case {
        int count, deleted, shown;
    };
    for (const auto& [count, deleted, shown] : {Case{3, 1, 1}, Case{3, 2, 1}, Case{3, 0, 0}, Case{1, 0, -1}}) {
        SCOPED_TRACE(std::to_string(deleted) + " of " + std::to_string(count));
        std::vector<Asset> previous;
        const auto before = all();
        for (std::size_t i = 0; i < before.count(); ++i) previous.push_back(before.at(i));
        if (!previous.empty()) {
            ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets(previous); }));
        }
        const auto saved = save(count);
        const auto pager = open(deleted);
        const std::string following = deleted + 1 < count ? saved[static_cast<std::size_t>(deleted + 1)].localIdentifier() : "";
        ui::FeedbackLog::shared().clear();
        pager->deleteCurrentAsset();
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_NE(std::find(felt.begin(), felt.end(), "notification warning"), felt.end());
        if (shown < 0) {
            ASSERT_TRUE(runUntil([&] { return navigation->topViewController() != pager; }));
            EXPECT_EQ(navigation->viewControllers().size(), 1u);
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return all().count() == static_cast<std::size_t>(count - 1) && indexOf(pager->firstPage()) == shown &&
                                          pager->firstPage()->asset().localIdentifier() != saved[static_cast<std::size_t>(deleted)].localIdentifier(); }));
        Clock::advance(1);
        EXPECT_EQ(pager->viewControllers().front(), pager->firstPage());
        if (!following.empty()) {
            EXPECT_EQ(pager->firstPage()->asset().localIdentifier(), following);
        }
    }
}

// What the share button hands on, by the photo's files: a photo's image data; the RAW choice for a
// photo with its RAW beside it; image data for several files none of them RAW; a RAW alone as its
// file while the page still calls it "raw-image", as image data once it has read its metadata. The
// press closes the roll to touches at once, with a light tap felt.
TEST_F(PhotoPagerTest, TheShareButtonHandsOnWhatThePhotosFilesCallFor) {
    enum class Offer { data, file, rawChoice };
    struct Case {
        const char* what;
        std::vector<Resource> resources;
        std::optional<Offer> offer;  // none: a RAW alone, by the page's file type at the press
    };
    const std::vector<Case> cases = {
        {"one JPEG", {{ResourceType::photo, ""}}, Offer::data},
        {"a JPEG and its RAW", {{ResourceType::photo, ""}, {ResourceType::alternatePhoto, "com.adobe.raw-image"}}, Offer::rawChoice},
        {"two stills, neither RAW", {{ResourceType::photo, ""}, {ResourceType::alternatePhoto, "public.jpeg"}}, Offer::data},
        {"a RAW alone", {{ResourceType::photo, "com.adobe.raw-image"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto asset = saveAsset(c.resources);
        const auto fetch = all();
        int index = -1;
        for (std::size_t i = 0; i < fetch.count(); ++i) {
            if (fetch.localIdentifierAt(i) == asset.localIdentifier()) index = static_cast<int>(i);
        }
        ASSERT_GE(index, 0);
        const auto pager = open(index);
        ASSERT_EQ(pager->firstPage()->asset().localIdentifier(), asset.localIdentifier());
        const bool rawFileType = pager->firstPage()->assetFileType() == std::optional<std::string>("raw-image");
        const Offer expected = c.offer ? *c.offer : (rawFileType ? Offer::file : Offer::data);
        ui::FeedbackLog::shared().clear();
        pager->shareButtonPressed();
        EXPECT_FALSE(navigation->view()->isUserInteractionEnabled());
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_NE(std::find(felt.begin(), felt.end(), "impact light"), felt.end());
        ASSERT_TRUE(runUntil([&] { return pager->presentedViewController() != nullptr; }));
        Clock::advance(1);
        if (expected == Offer::rawChoice) {
            EXPECT_TRUE(std::dynamic_pointer_cast<RawSharePopup>(pager->presentedViewController()));
            continue;
        }
        const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(pager->presentedViewController());
        ASSERT_TRUE(sheet);
        ASSERT_EQ(sheet->activityItems().size(), 1u);
        EXPECT_EQ(sheet->activityItems().front().data.has_value(), expected == Offer::data);
        EXPECT_EQ(sheet->activityItems().front().file.has_value(), expected == Offer::file);
        EXPECT_TRUE(navigation->view()->isUserInteractionEnabled());
    }
}

TEST_F(PhotoPagerTest, OnATabletTheShareSheetStandsBesideTheShareButton) {
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("tablet")));
    save(1);
    const auto pager = open(0);
    pager->shareButtonPressed();
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ui::ActivityViewController>(pager->presentedViewController()) != nullptr; }));
    Clock::advance(1);
    const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(pager->presentedViewController());
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    EXPECT_TRUE(sheet->activityItems().front().data) << "a photo shares its image data";
    EXPECT_EQ(sheet->popoverSourceView.lock(), navigation->viewForBarButtonItem(pager->navigationItem()->rightBarButtonItem));
    EXPECT_TRUE(navigation->view()->isUserInteractionEnabled());
}

// With the depth map on screen the share button shares that picture, as PNG data, not the photo.
TEST_F(PhotoPagerTest, TheDepthViewOnScreenIsSharedAsAPngPicture) {
    auto buffer = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 48; ++y) std::memset(buffer->row(y), 0x70, 4 * 64);
    auto map = imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::depthFloat32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const float metres = x < 8 ? 1.0f : 3.0f;
            std::memcpy(map->row(y) + x * 4, &metres, 4);
        }
    auto destination = imaging::ImageDestination::createWithData("public.heic").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
    ASSERT_TRUE(destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr)));
    ASSERT_TRUE(destination->finalize());
    const auto data = destination->data();
    ASSERT_TRUE(library->performChangesAndWait([&] {
        AssetCreationRequest::creationRequestForAsset()->addResource(ResourceType::photo, data);
    }));
    const auto pager = open(0);
    const auto page = pager->firstPage();
    ASSERT_TRUE(page);
    page->showNextDepthMap(data, 1);
    ASSERT_EQ(page->depthMapMode(), 1);
    pager->shareButtonPressed();
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ui::ActivityViewController>(pager->presentedViewController()) != nullptr; }));
    const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(pager->presentedViewController());
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    const auto& item = sheet->activityItems().front();
    ASSERT_TRUE(item.data);
    EXPECT_FALSE(item.file);
    const auto shared = imaging::ImageSource::create(*item.data).valueOr(nullptr);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->type(), "public.png");
}

// A pager before it loads holds nothing of the grid's (no start frame or centre, no insets, an
// album count of 0, its panel collapsed) and pages 40 pt apart. Loaded and on screen: its title
// is emptied, its panel sits in the collapsed frame, the page scroller decelerates fast with the
// pager as its delegate, its own drag takes exactly one finger and cancels touches in its view,
// as does the panel's drag, which delays no touches and answers to the panel; the trash shows.
TEST_F(PhotoPagerTest, WhatAPagerHoldsBeforeItLoadsAndSetsUpAsItAppears) {
    save(2);
    const CameraRollPhotoPC fresh(1, false, false);
    EXPECT_EQ(fresh.initialFrame(), gfx::Rect{});
    EXPECT_EQ(fresh.initialCenter(), gfx::Point{});
    EXPECT_EQ(fresh.safeAreaEdgeInsets(), ui::EdgeInsets{});
    EXPECT_EQ(fresh.assetCollectionCount(), 0u);
    EXPECT_FALSE(fresh.isExifExpanded());
    EXPECT_FALSE(fresh.isExifDragging());
    EXPECT_DOUBLE_EQ(fresh.interPageSpacing, 40);

    const auto pager = open(1);
    EXPECT_GE(pager->statusBarAppearanceUpdateCount(), 1);
    pager->setTitle("Photo");
    pager->viewWillAppear(false);
    EXPECT_EQ(pager->title(), "");
    ASSERT_TRUE(pager->exifView()->isViewLoaded());
    EXPECT_EQ(pager->exifView()->view()->frame(), pager->computeExifCollapsedFrame());
    EXPECT_FALSE(pager->exifView()->deleteButton()->isHidden());
    // A pager that is told to keep the trash hidden hides the panel's delete button as it appears.
    pager->setHideTrashButton(true);
    pager->viewWillAppear(false);
    EXPECT_TRUE(pager->exifView()->deleteButton()->isHidden());
    const auto scroller = pager->pageScrollView();
    ASSERT_TRUE(scroller);
    EXPECT_DOUBLE_EQ(scroller->decelerationRate, 0.99);
    EXPECT_EQ(std::dynamic_pointer_cast<CameraRollPhotoPC>(scroller->scrollDelegate()), pager);

    std::shared_ptr<ui::PanGestureRecognizer> own;
    for (const auto& recognizer : pager->view()->gestureRecognizers()) {
        const auto pan = std::dynamic_pointer_cast<ui::PanGestureRecognizer>(recognizer);
        if (pan && std::dynamic_pointer_cast<CameraRollPhotoPC>(pan->delegate()) == pager) own = pan;
    }
    ASSERT_TRUE(own) << "the drag back to the grid";
    EXPECT_EQ(own->minimumNumberOfTouches(), 1);
    EXPECT_EQ(own->maximumNumberOfTouches(), 1);
    EXPECT_TRUE(own->cancelsTouchesInView());
    const auto& panel = pager->exifView()->panGestureRecognizer();
    EXPECT_EQ(panel->minimumNumberOfTouches(), 1);
    EXPECT_EQ(panel->maximumNumberOfTouches(), 1);
    EXPECT_TRUE(panel->cancelsTouchesInView());
    EXPECT_FALSE(panel->delaysTouchesBegan());
    EXPECT_FALSE(panel->delaysTouchesEnded());
    EXPECT_EQ(std::dynamic_pointer_cast<ExifViewVC>(panel->delegate()), pager->exifView());
    const auto panelRecognizers = pager->exifView()->view()->gestureRecognizers();
    EXPECT_NE(std::find(panelRecognizers.begin(), panelRecognizers.end(), panel), panelRecognizers.end());
}

// The panel's frames come from what is on screen: on a phone held sideways the expanded sheet
// starts under the navigation bar (N + 8) at the pager view's left inset (or 8), 375 wide; on a
// tablet both frames stand above the first window's bottom inset (or 20) at its left inset (or 20),
// 392 wide. Settling open runs 0.5 s on a spring of damping 0.75.
TEST_F(PhotoPagerTest, ThePanelsFramesComeFromTheScreenAndItOpensOnItsSpring) {
    save(1);
    struct Case {
        const char* profile;
        ui::InterfaceOrientation orientation;
    };
    for (const auto& c : {Case{"phone-notched", ui::InterfaceOrientation::landscapeLeft}, Case{"tablet", ui::InterfaceOrientation::portrait}}) {
        SCOPED_TRACE(c.profile);
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(c.profile)));
        ui::Screen::reset();
        ui::Application::shared()->setInterfaceOrientation(c.orientation, false);
        const auto pager = open(0);
        window->layoutIfNeeded();
        const auto size = pager->view()->bounds().size;
        const double W = size.width, H = size.height;
        const double N = navigation->navigationBar()->bounds().size.height;
        ASSERT_GT(N, 0);
        const auto expanded = pager->computeExifExpandedFrame();
        const auto collapsed = pager->computeExifCollapsedFrame();
        if (std::string(c.profile) == "tablet") {
            const double L = std::max(window->safeAreaInsets().left, 20.0);
            const double B = std::max(window->safeAreaInsets().bottom, 20.0);
            const double h = std::min(H - (B + N + 40), 800.0);
            EXPECT_EQ(expanded, (gfx::Rect{L, H - (B + h), 392, h}));
            EXPECT_DOUBLE_EQ(collapsed.origin.x, L);
            EXPECT_DOUBLE_EQ(collapsed.size.width, 392);
            EXPECT_DOUBLE_EQ(collapsed.origin.y + collapsed.size.height, H - B);
        } else {
            ASSERT_GT(W, H);
            const double Lv = std::max(pager->view()->safeAreaInsets().left, 8.0);
            EXPECT_EQ(expanded, (gfx::Rect{Lv, N + 8, 375, H - (N + 8) + 20}));
            EXPECT_DOUBLE_EQ(collapsed.origin.x, Lv);
        }

        pager->expandExifView(expanded, 0);
        const auto settle = test_support::AnimationFacts::of(pager->exifView()->view()->layer(), "bounds");
        EXPECT_EQ(settle.curve, "spring");
        EXPECT_NEAR(settle.dampingRatio.value_or(0), 0.75, 1e-6);
        EXPECT_DOUBLE_EQ(settle.duration, 0.5);
        Clock::advance(1);
        EXPECT_TRUE(pager->isExifExpanded());
        window.reset();
        navigation.reset();
    }
}

// What the panel asks of the pager: the page on screen with its asset, the outside editor opened
// on that asset (only when the editor is there, with a light tap), and nothing for a depth request
// of a kind it does not know, and a depth save that holds the pager still while it runs.
TEST_F(PhotoPagerTest, ThePanelsQuestionsAreAnsweredFromThePageOnScreen) {
    const auto saved = save(2);
    const auto pager = open(1);
    const auto page = pager->currentViewController();
    ASSERT_TRUE(page);
    EXPECT_EQ(page, pager->firstPage());
    EXPECT_EQ(page->asset().localIdentifier(), saved[1].localIdentifier());
    const auto info = pager->exifCurrentPage();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->isPhoto, std::optional<bool>(true));

    ui::Application::shared()->clearOpenedURLs();
    ui::FeedbackLog::shared().clear();
    pager->openInRederezo();
    EXPECT_TRUE(ui::Application::shared()->openedURLs().empty()) << "no editor on the device";
    EXPECT_TRUE(ui::FeedbackLog::shared().descriptions().empty());
    ui::Application::shared()->registerInstalledScheme(ExifViewVC::rederezoScheme);
    pager->openInRederezo();
    ASSERT_EQ(ui::Application::shared()->openedURLs().size(), 1u);
    EXPECT_EQ(ui::Application::shared()->openedURLs().front(), ExifViewVC::editorURL(saved[1].localIdentifier())->string());
    EXPECT_NE(ExifViewVC::editorURL(saved[1].localIdentifier())->string(), ExifViewVC::editorURL(saved[0].localIdentifier())->string());
    const auto felt = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(felt.begin(), felt.end(), "impact light"), 1);

    pager->depthRequest(99, 0);
    EXPECT_TRUE(pager->view()->isUserInteractionEnabled());
    // A save of the depth effect holds the pager's touches until the save is done.
    pager->depthRequest(2, 2.8f);
    EXPECT_FALSE(pager->view()->isUserInteractionEnabled());
    // A photo without depth cannot take the effect: the failed save gives the touches back.
    EXPECT_TRUE(runUntil([&] { return pager->view()->isUserInteractionEnabled(); }));
}

// The two ends of a share that give the navigation its touches back, with or without a sheet.
TEST_F(PhotoPagerTest, AShareEndingWithOrWithoutASheetGivesTheTouchesBack) {
    save(1);
    const auto pager = open(0);
    for (const bool withSheet : {true, false}) {
        SCOPED_TRACE(withSheet);
        navigation->view()->setUserInteractionEnabled(false);
        if (withSheet) {
            pager->enableNavigationTouches();
        } else {
            pager->endShareWithoutSheet();
        }
        EXPECT_TRUE(navigation->view()->isUserInteractionEnabled());
    }
}

}  // namespace photo_pager_tests
