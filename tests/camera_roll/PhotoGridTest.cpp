// The photo grid over a real library: the format badge each asset gets, the footer's counts,
// a reused cell that starts empty, and library changes applied to the grid (incrementally while
// cells show, whole when none does, and whole when the details were worked out against an older
// fetch than the grid holds).
#include "camera_roll/AlbumToPhotoPushTransition.h"
#include "camera_roll/AssetSharing.h"
#include "camera_roll/TemporaryShareFile.h"
#include "camera_roll/CameraRollGBadge.h"
#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollGCell.h"
#include "artwork/ButtonGlyphs.h"
#include "artwork/FormatBadges.h"
#include "artwork/MediaTypeBadges.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollStoryboard.h"
#include "camera_roll/ExifButton.h"
#include "camera_roll/ExifViewVC.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UUID.h"
#include "platform/gfx/ImageContext.h"
#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/photos/AssetChangeRequest.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/Library.h"
#include "platform/ui/Action.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuInteractionAnimator.h"
#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/Window.h"

#include "tests/support/AnimationFacts.h"
#include "tests/support/GreyJpeg.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PhotoLibraryTest.h"
#include "tests/support/RunMainUntil.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace photo_grid_tests {

namespace fs = std::filesystem;
using namespace photos;

namespace {

const foundation::Bytes kMovie = {0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 1, 2, 3};

class PhotoGridTest : public test_support::PhotoLibraryTest {
protected:
    void SetUp() override {
        test_support::PhotoLibraryTest::SetUp();
        ui::Application::resetShared();
    }
    struct Resource {
        ResourceType type;
        std::string typeIdentifier;  // empty: read from the data
        bool movie = false;
    };
    Asset save(const std::vector<Resource>& resources, double date = 1000) {
        std::string id;
        const auto outcome = library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            for (const auto& r : resources) {
                ResourceCreationOptions options;
                if (!r.typeIdentifier.empty()) options.uniformTypeIdentifier = r.typeIdentifier;
                request->addResource(r.type, r.movie ? kMovie : test_support::greyJpeg(32), options);
            }
            request->setCreationDate(foundation::Date(date));
            id = request->placeholderLocalIdentifier();
        });
        EXPECT_TRUE(outcome) << (outcome ? "" : outcome.error());
        return *library->fetchAsset(id);
    }
    // Lets the library and the main queue work until the asset is a favourite (false after 20 s).
    bool settleUntilFavourite(const std::string& id) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!library->fetchAsset(id)->isFavorite()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            (void)library->performChangesAndWait([] {});
            dispatch::RunLoop::main().runDue();
        }
        return true;
    }
    // The grid on screen, laid out.
    static std::shared_ptr<ui::Window> show(const std::shared_ptr<CameraRollGC>& grid) {
        auto window = ui::Window::make();
        window->setRootViewController(grid);
        window->makeKeyAndVisible();
        dispatch::Clock::advance(0);
        grid->collectionView()->layoutIfNeeded();
        return window;
    }
    // The grid at the root of a navigation controller, on screen and laid out.
    struct Navigated {
        std::shared_ptr<CameraRollGC> grid;
        std::shared_ptr<ui::NavigationController> navigation;
        std::shared_ptr<ui::Window> window;
    };
    static Navigated showInNavigation() {
        Navigated shown;
        shown.grid = std::make_shared<CameraRollGC>();
        shown.navigation = std::make_shared<ui::NavigationController>(shown.grid);
        shown.window = ui::Window::make();
        shown.window->setRootViewController(shown.navigation);
        shown.window->makeKeyAndVisible();
        dispatch::Clock::advance(0);
        shown.grid->collectionView()->layoutIfNeeded();
        return shown;
    }
    // A notched phone running that system, its screen made afresh.
    static void configurePhone(int system) {
        auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched"));
        profile->systemVersion = device::SystemVersion(system, 0);
        ui::Screen::configure(profile);
        ui::Screen::reset();
    }
};

}  // namespace

TEST_F(PhotoGridTest, EachAssetGetsTheFirstBadgeItsTestMeets) {
    struct Case {
        const char* name;
        std::vector<Resource> resources;
        CameraRollGBadge badge;
    };
    const Case cases[] = {
        {"JPEG", {{ResourceType::photo, ""}}, CameraRollGBadge::jpeg},
        {"HEIC", {{ResourceType::photo, "public.heic"}}, CameraRollGBadge::heic},
        {"PNG", {{ResourceType::photo, "public.png"}}, CameraRollGBadge::png},
        {"TIFF", {{ResourceType::photo, "public.tiff"}}, CameraRollGBadge::tiff},
        {"GIF", {{ResourceType::photo, "com.compuserve.gif"}}, CameraRollGBadge::gif},
        {"camera RAW alone", {{ResourceType::photo, "public.camera-raw-image"}}, CameraRollGBadge::raw},
        {"DNG alone", {{ResourceType::photo, "com.adobe.raw-image"}}, CameraRollGBadge::raw},
        {"a type that names RAW", {{ResourceType::photo, "com.example.raw"}}, CameraRollGBadge::raw},
        {"RAW+ (HEIC with a RAW beside it)",
         {{ResourceType::photo, "public.heic"}, {ResourceType::alternatePhoto, "com.adobe.raw-image"}},
         CameraRollGBadge::raw},
        {"a Live Photo wins over its format",
         {{ResourceType::photo, ""}, {ResourceType::pairedVideo, "com.apple.quicktime-movie", true}},
         CameraRollGBadge::livePhoto},
        {"video", {{ResourceType::video, "com.apple.quicktime-movie", true}}, CameraRollGBadge::video},
        {"an unknown type", {{ResourceType::photo, "public.webp"}}, CameraRollGBadge::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(camera_roll_badge::forAsset(save(c.resources)), c.badge);
    }
    // Every badge has a picture of 56 x 28 pt; none has none.
    EXPECT_EQ(camera_roll_badge::picture(CameraRollGBadge::raw, 2).pixelWidth(), 112);
    EXPECT_TRUE(camera_roll_badge::picture(CameraRollGBadge::none, 2).isEmpty());
    // The cell lays the badge at its top-left corner, 56 x 28, above the thumbnail on its content layer.
    CameraRollGCell cell;
    EXPECT_EQ(cell.badge()->frame(), (gfx::Rect{0, 0, 56, 28}));
    EXPECT_EQ(cell.badge()->superlayer(), cell.contentView()->layer());
}

// Each badge's picture is its routine drawn into a 56 x 28 image at the given scale with the frame
// 0, 0, 56, 28, the lettered ones with line width 0.5, and all with corner radius 5.
TEST(PhotoGridBadge, EachPictureIsItsRoutineInTheGridsFrame) {
    using B = CameraRollGBadge;
    const gfx::Rect frame{0, 0, 56, 28};
    const std::pair<B, std::function<void()>> cases[] = {
        {B::raw, [&] { drawFormatBadgeRAW(frame, 0.5, 5); }},
        {B::heic, [&] { drawFormatBadgeHEIC(frame, 0.5, 5); }},
        {B::jpeg, [&] { drawFormatBadgeJPEG(frame, 0.5, 5); }},
        {B::png, [&] { drawFormatBadgePNG(frame, 0.5, 5); }},
        {B::tiff, [&] { drawFormatBadgeTIFF(frame, 0.5, 5); }},
        {B::gif, [&] { drawFormatBadgeGIF(frame, 0.5, 5); }},
        {B::hdr, [&] { drawFormatBadgeHDR(frame, 0.5, 5); }},
        {B::depthEffect, [&] { drawFormatBadgeDepthEffect(frame, 5); }},
        {B::livePhoto, [&] { drawFormatBadgeLivePhoto(frame, 5); }},
        {B::video, [&] { drawFormatBadgeVideo(frame, 5); }},
        {B::panorama, [&] { drawFormatBadgePanorama(frame, 5); }},
        {B::timelapse, [&] { drawFormatBadgeTimelapse(frame, 5); }},
    };
    for (const auto& [badge, draw] : cases) {
        SCOPED_TRACE(static_cast<int>(badge));
        const gfx::Bitmap shown = camera_roll_badge::picture(badge, 3);
        const gfx::Bitmap expected = gfx::renderImage({56, 28}, 3, false, draw);
        ASSERT_EQ(shown.pixelWidth(), 168);
        ASSERT_EQ(shown.pixelHeight(), 84);
        int differing = 0;
        for (int y = 0; y < shown.pixelHeight(); ++y)
            for (int x = 0; x < shown.pixelWidth(); ++x) differing += shown.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(PhotoGridTest, FooterCountsPhotosAndVideosPastTheThreshold) {
    struct Case {
        int items, photos, videos;
        bool phone;
        std::string text;
    };
    const Case cases[] = {
        {13, 13, 0, true, ""},
        {14, 12, 2, true, "12 Photos, 2 Videos"},
        {14, 14, 0, true, "14 Photos"},
        {21, 20, 1, true, "20 Photos, 1 Videos"},
        {30, 30, 0, false, ""},
        {1500, 1500, 0, true, "1,500 Photos"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CameraRollGC::footerText(c.items, c.photos, c.videos, c.phone), c.text) << c.items;
    }
}

// The grid opens on the newest photos and reads only those it shows (and the pages around them):
// the oldest are never read, however many there are, and the footer counts all of them.
TEST_F(PhotoGridTest, OpeningReadsOnlyTheAssetsOfTheCellsShown) {
    constexpr int kCount = 200;
    const auto photo = test_support::greyJpeg(32);
    ASSERT_TRUE(library->performChangesAndWait([&] {
        for (int i = 0; i < kCount; ++i) {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(i % 10 == 9 ? ResourceType::video : ResourceType::photo, i % 10 == 9 ? kMovie : photo);
            request->setCreationDate(foundation::Date(1000.0 + i));
        }
    }));
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    grid->viewDidAppear(false);
    const auto& fetch = *grid->assetsFetchResults();
    ASSERT_EQ(fetch.count(), static_cast<std::size_t>(kCount));
    const auto shown = grid->collectionView()->indexPathsForVisibleItems();
    ASSERT_FALSE(shown.empty());
    for (const auto& path : shown) EXPECT_TRUE(fetch.isRead(static_cast<std::size_t>(path.item))) << path.item;
    EXPECT_TRUE(fetch.isRead(kCount - 1)) << "the newest photo is shown";
    EXPECT_FALSE(fetch.isRead(0)) << "the oldest photos are not read";
    EXPECT_EQ(grid->photoCount(), 180) << "the videos are not counted as photos";
    EXPECT_FALSE(fetch.isRead(0)) << "counting reads no asset";
}

// The grid opened on large photos of every format, saved as the camera saves them (each with the
// picture the library keeps for the grid): every visible cell gets its picture, and not one
// original is decoded for them.
TEST_F(PhotoGridTest, OpeningOnLargePhotosDecodesNoOriginal) {
    auto pixels = imaging::PixelBuffer::make(1200, 900, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x) {
            std::uint8_t* p = pixels->row(y) + 4 * x;
            p[0] = 40, p[1] = static_cast<std::uint8_t>(y / 4), p[2] = 200, p[3] = 255;
        }
    auto mosaic = imaging::PixelBuffer::make(1200, 900, imaging::PixelFormat::bayer16);
    std::vector<foundation::Bytes> files;
    for (const char* type : {"public.heic", "public.jpeg", "public.png", "public.tiff", "com.adobe.raw-image"}) {
        auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
        const bool raw = std::string(type) == "com.adobe.raw-image";
        ASSERT_TRUE(destination->addImage(imaging::Image::make(raw ? mosaic : pixels), {})) << destination->error();
        ASSERT_TRUE(destination->finalize());
        files.push_back(destination->data());
    }
    const auto thumbnail = AssetThumbnail::make(pixels, imaging::Orientation::up);
    ASSERT_TRUE(thumbnail);
    constexpr int kCount = 22;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        for (int i = 0; i < kCount; ++i) {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, files[static_cast<std::size_t>(i) % files.size()]);
            request->setThumbnail(*thumbnail);
            request->setCreationDate(foundation::Date(1000.0 + i));
        }
    }));

    const auto before = imaging::DecodeCounter::largeDecodes();
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto filled = [&] {
        const auto cells = grid->collectionView()->visibleCells();
        return !cells.empty() && std::all_of(cells.begin(), cells.end(), [](const auto& cell) {
            const auto each = std::dynamic_pointer_cast<CameraRollGCell>(cell);
            return each && each->imageSize().width > 0;
        });
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!dispatch::RunLoop::main().runUntil(filled, 0) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    ASSERT_TRUE(filled());
    EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
}

TEST_F(PhotoGridTest, AReusedCellStartsWithoutTheLastThumbnail) {
    CameraRollGCell cell;
    cell.setRepresentedAssetIdentifier("a");
    cell.setThumbnail(gfx::Bitmap(10, 20));
    EXPECT_EQ(cell.imageSize(), (gfx::Size{10, 20}));
    cell.prepareForReuse();
    EXPECT_EQ(cell.imageSize(), (gfx::Size{0, 0}));
    EXPECT_FALSE(cell.contentView()->layer()->contents());
    EXPECT_FALSE(cell.representedAssetIdentifier());
}

// The grid as a pager comes back to it: the cell the pager opened on was hidden for the push and
// is hidden again by each layout while it is the selection. When the pager has paged on, the cell
// the page flies back into is the one hidden; the first shows again rather than staying a hole.
TEST_F(PhotoGridTest, OnlyTheCellThePageFliesBackIntoStaysHidden) {
    for (int i = 0; i < 4; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    struct Case {
        int opened, poppedFrom;
    };
    for (const auto& [opened, poppedFrom] : {Case{1, 1}, Case{1, 2}, Case{3, 0}}) {
        SCOPED_TRACE("opened on " + std::to_string(opened) + ", back from " + std::to_string(poppedFrom));
        const auto grid = std::make_shared<CameraRollGC>();
        const auto window = show(grid);
        const auto view = grid->collectionView();
        ASSERT_EQ(view->visibleCells().size(), 4u);
        grid->setSelectedIndex(opened);
        grid->view()->setNeedsLayout();
        grid->view()->layoutIfNeeded();
        ASSERT_EQ(view->cellForItem({0, opened})->alpha(), 0) << "the layout hides the selection";

        grid->thumbnailCenter(poppedFrom);
        EXPECT_EQ(grid->selectedIndex(), poppedFrom);
        for (int item = 0; item < 4; ++item) EXPECT_EQ(view->cellForItem({0, item})->alpha(), item == poppedFrom ? 0 : 1) << item;
        // A layout while the page flies keeps it so.
        grid->view()->setNeedsLayout();
        grid->view()->layoutIfNeeded();
        for (int item = 0; item < 4; ++item) EXPECT_EQ(view->cellForItem({0, item})->alpha(), item == poppedFrom ? 0 : 1) << item;
    }
}

// A long press on a cell whose thumbnail is still loading offers no menu; once the thumbnail is
// there, the menu names the cell's item.
TEST_F(PhotoGridTest, ACellWithoutItsThumbnailOffersNoMenu) {
    for (int i = 0; i < 2; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto cell = std::dynamic_pointer_cast<CameraRollGCell>(grid->collectionView()->cellForItem({0, 1}));
    ASSERT_TRUE(cell);
    const auto interaction = ui::ContextMenuInteraction::make(grid);
    interaction->addTo(cell);
    cell->setThumbnail(std::nullopt);
    EXPECT_FALSE(grid->contextMenuConfiguration(*interaction, {10, 10}));
    cell->setThumbnail(gfx::Bitmap(10, 20));
    const auto configuration = grid->contextMenuConfiguration(*interaction, {10, 10});
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->identifier(), "1");
}

// The preview of a long-pressed cell: a peeking pager at the grid's width in the thumbnail's
// proportions; the lifted cell, found again by the menu's identifier, on a clear background.
TEST_F(PhotoGridTest, TheMenuPreviewsThePhotoInItsProportionsAndLiftsItsCell) {
    for (int i = 0; i < 2; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto cell = std::dynamic_pointer_cast<CameraRollGCell>(grid->collectionView()->cellForItem({0, 1}));
    ASSERT_TRUE(cell);
    const auto interaction = ui::ContextMenuInteraction::make(grid);
    interaction->addTo(cell);
    cell->setThumbnail(gfx::Bitmap(30, 20));
    const auto configuration = grid->contextMenuConfiguration(*interaction, {10, 10});
    ASSERT_TRUE(configuration && configuration->previewProvider());
    EXPECT_EQ(grid->peakingIndex(), 1);
    const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(configuration->previewProvider()());
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->isPeeking());
    const double width = grid->view()->bounds().size.width;
    EXPECT_EQ(pager->preferredContentSize(), gfx::Size(width, width * 20 / 30));

    struct Case {
        const char* identifier;
        bool lifted;
    };
    for (const auto& [identifier, lifted] : {Case{"1", true}, Case{"+1", true}, Case{"0", true}, Case{"7", false}, Case{"-1", false},
                                             Case{"1x", false}, Case{"", false}}) {
        SCOPED_TRACE(identifier);
        const auto asked = ui::ContextMenuConfiguration::make(std::string(identifier), nullptr, nullptr);
        for (const auto& preview : {grid->previewForHighlightingMenu(*interaction, *asked), grid->previewForDismissingMenu(*interaction, *asked)}) {
            ASSERT_EQ(preview.has_value(), lifted);
            if (!lifted) continue;
            EXPECT_EQ(preview->view, grid->collectionView()->cellForItem({0, std::string(identifier) == "0" ? 0 : 1}));
            EXPECT_EQ(preview->parameters.backgroundColor, gfx::Color::clear());
        }
    }

    // In the camera roll's navigation the peeking pager sets out from the cell where the
    // navigation view shows it, over the grid's album and its count.
    const auto inNavigation = std::make_shared<CameraRollGC>();
    const auto navigation = std::make_shared<ui::NavigationController>(inNavigation);
    window->setRootViewController(navigation);
    dispatch::Clock::advance(0);
    inNavigation->collectionView()->layoutIfNeeded();
    const auto held = std::dynamic_pointer_cast<CameraRollGCell>(inNavigation->collectionView()->cellForItem({0, 1}));
    ASSERT_TRUE(held);
    const auto heldInteraction = ui::ContextMenuInteraction::make(inNavigation);
    heldInteraction->addTo(held);
    held->setThumbnail(gfx::Bitmap(30, 20));
    const auto peeking = std::dynamic_pointer_cast<CameraRollPhotoPC>(
        inNavigation->contextMenuConfiguration(*heldInteraction, {10, 10})->previewProvider()());
    ASSERT_TRUE(peeking);
    EXPECT_EQ(peeking->initialFrame(), held->superview()->convertRectTo(held->frame(), navigation->view().get()));
    EXPECT_EQ(peeking->initialCenter(), inNavigation->collectionView()->convertPointTo(held->center(), navigation->view().get()));
    ASSERT_TRUE(inNavigation->assetCollection());
    EXPECT_EQ(peeking->assetCollectionCount(), inNavigation->assetCollection()->estimatedAssetCount().value_or(0));
    EXPECT_EQ(peeking->assetCollectionCount(), 2u);
}

// A tap: a light haptic, the cell hidden for the zoom, the pager pushed as the navigation's
// delegate; it keeps its trash button except in the album titled "Recently Deleted" (that very
// English title, not a translation of it).
TEST_F(PhotoGridTest, ATapPushesThePagerAndOnlyRecentlyDeletedHidesItsTrash) {
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    struct Case {
        const char* title;
        bool trashHidden;
    };
    for (const auto& [title, trashHidden] : {Case{"Recently Deleted", true}, Case{"All Photos", false}, Case{"Supprimés récemment", false}}) {
        SCOPED_TRACE(title);
        const auto [grid, navigation, window] = showInNavigation();
        grid->setTitle(title);
        const auto cell = grid->collectionView()->cellForItem({0, 1});
        ASSERT_TRUE(cell);
        ui::FeedbackLog::shared().clear();

        grid->didSelectItem(*grid->collectionView(), {0, 1});
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_NE(std::find(felt.begin(), felt.end(), "impact light"), felt.end());
        EXPECT_EQ(cell->alpha(), 0);
        EXPECT_EQ(grid->selectedIndex(), 1);
        const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->delegate());
        ASSERT_TRUE(pager);
        EXPECT_FALSE(pager->isPeeking());
        // The first page sets out from the cell, at the cell's height, over a clear pager.
        dispatch::Clock::advance(0);
        const auto page = pager->firstPage();
        ASSERT_TRUE(page);
        const auto start = page->view()->layer()->presentation();
        const double s = cell->frame().size.height / grid->view()->bounds().size.height;
        const auto centre = grid->collectionView()->convertPointTo(cell->center(), navigation->view().get());
        EXPECT_NEAR(start->position().x, centre.x, 1);
        EXPECT_NEAR(start->position().y, centre.y, 1);
        EXPECT_NEAR(start->affineTransform().a, s, 0.01);
        dispatch::Clock::advance(2);
        EXPECT_EQ(navigation->topViewController(), pager);
        EXPECT_EQ(page->view()->transform(), gfx::AffineTransform::identity());
        EXPECT_EQ(pager->view()->backgroundColor(), gfx::Color::named("Background"));
        ASSERT_TRUE(pager->exifView()->isViewLoaded());
        EXPECT_EQ(pager->exifView()->deleteButton()->isHidden(), trashHidden);
        // The push, once done, shows the cell again.
        EXPECT_EQ(cell->alpha(), 1);
    }
}

// A pager opened from a cell, by a tap or by a segue, starts from that cell where the navigation
// view shows it and pages through the grid's album; a segue from anything but a cell is left alone.
// A touched cell dims to half and comes back, easing in.
TEST_F(PhotoGridTest, APagerOpenedFromACellStartsFromItInTheGridsAlbum) {
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    enum class Way { tap, segueFromCell, segueFromElsewhere };
    for (const auto way : {Way::tap, Way::segueFromCell, Way::segueFromElsewhere}) {
        SCOPED_TRACE(static_cast<int>(way));
        const auto [grid, navigation, window] = showInNavigation();
        const auto view = grid->collectionView();
        view->setContentOffset({0, 0});
        view->layoutIfNeeded();
        const auto cell = view->cellForItem({0, 1});
        ASSERT_TRUE(cell);
        const auto frame = cell->superview()->convertRectTo(cell->frame(), navigation->view().get());
        const auto centre = view->convertPointTo(cell->center(), navigation->view().get());
        ui::FeedbackLog::shared().clear();

        std::shared_ptr<CameraRollPhotoPC> pager;
        if (way == Way::tap) {
            grid->didSelectItem(*view, {0, 1});
            pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->delegate());
        } else {
            pager = std::make_shared<CameraRollPhotoPC>(0, true, false);
            const auto sender = way == Way::segueFromCell ? cell : ui::View::make();
            grid->prepareForSegue({"showPhoto", grid, pager}, sender);
        }
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_NE(std::find(felt.begin(), felt.end(), "impact light"), felt.end());
        ASSERT_TRUE(pager);
        if (way == Way::segueFromElsewhere) {
            EXPECT_EQ(grid->selectedIndex(), -1);
            EXPECT_EQ(cell->alpha(), 1);
            EXPECT_NE(navigation->delegate(), pager);
            EXPECT_TRUE(pager->isInitiatedFromCamera());
            continue;
        }
        EXPECT_EQ(pager->assetNumber(), 1);
        EXPECT_FALSE(pager->isInitiatedFromCamera());
        EXPECT_EQ(pager->initialFrame(), frame);
        EXPECT_EQ(pager->initialCenter(), centre);
        EXPECT_EQ(pager->safeAreaEdgeInsets(), grid->view()->safeAreaInsets());
        const auto album = grid->assetCollection();
        EXPECT_EQ(pager->assetCollectionCount(), album ? album->estimatedAssetCount().value_or(0) : 0);
        EXPECT_EQ(navigation->delegate(), pager);
        EXPECT_EQ(grid->selectedIndex(), 1);
        EXPECT_EQ(cell->alpha(), 0);
    }

    // Highlight and unhighlight: half and whole alpha over 0.2 s, easing in from where it is.
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto cell = grid->collectionView()->cellForItem({0, 0});
    ASSERT_TRUE(cell);
    grid->didHighlightItem(*grid->collectionView(), {0, 0});
    EXPECT_EQ(cell->alpha(), 0.5);
    const auto dim = test_support::AnimationFacts::of(cell->layer(), "opacity");
    EXPECT_TRUE(dim.present && dim.duration == 0.2 && dim.delay == 0 && dim.curve == "easeIn") << dim.duration << " " << dim.curve;
    dispatch::Clock::advance(0.1);
    // An ease-in has covered less than half the way at half the time.
    const double halfway = cell->layer()->presentation()->opacity();
    EXPECT_GT(halfway, 0.8);
    EXPECT_LT(halfway, 0.95);
    grid->didUnhighlightItem(*grid->collectionView(), {0, 0});
    EXPECT_NEAR(cell->layer()->presentation()->opacity(), halfway, 0.02);
    dispatch::Clock::advance(0.21);
    EXPECT_EQ(cell->layer()->presentation()->opacity(), 1);
    EXPECT_EQ(cell->alpha(), 1);
}

// While a drag pulls the page back towards the grid the pages do not scroll sideways; a drag that
// springs back gives the pager its paging again.
TEST_F(PhotoGridTest, ThePagesHoldStillWhileADragPullsThePageBack) {
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    const auto [grid, navigation, window] = showInNavigation();
    grid->didSelectItem(*grid->collectionView(), {0, 1});
    dispatch::Clock::advance(2);
    const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->topViewController());
    ASSERT_TRUE(pager);
    const auto pages = pager->pageScrollView();
    ASSERT_TRUE(pages->isScrollEnabled());
    // A short, slow drag down from the middle of the page.
    const auto page = pager->firstPage();
    const auto start = page->view()->center();
    const gfx::Point from = pager->view()->convertPointTo(pager->view()->bounds().center(), nullptr);
    const auto touch = window->touchBegan(from);
    for (int i = 1; i <= 10; ++i) {
        dispatch::Clock::advance(1.0 / 60);
        window->touchMoved({from.x, from.y + 4.0 * i}, touch);
    }
    // The pop has begun: the grid shows under the page.
    ASSERT_TRUE(grid->view()->window());
    EXPECT_FALSE(pages->isScrollEnabled());
    // The page lags the finger: 40 pt down moves it 40^0.92.
    EXPECT_NEAR(page->view()->center().y - start.y, std::pow(40.0, 0.92), 0.5);
    EXPECT_DOUBLE_EQ(page->view()->center().x, start.x);
    dispatch::Clock::advance(0.5);
    window->touchEnded({from.x, from.y + 40}, touch);
    dispatch::Clock::advance(2);
    EXPECT_EQ(navigation->topViewController(), pager);
    EXPECT_TRUE(pages->isScrollEnabled());
}

TEST_F(PhotoGridTest, LibraryChangesUpdateTheGridInPlace) {
    std::vector<Asset> assets;
    for (int i = 0; i < 5; ++i) assets.push_back(save({{ResourceType::photo, ""}}, 1000 + i));
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto view = grid->collectionView();
    ASSERT_EQ(view->visibleCells().size(), 5u);
    const auto lastCell = view->cellForItem({0, 4});
    const auto configured = view->cellConfigurationCount();

    // The grid hears of each change on a queue of the library's and applies it on the main queue,
    // which turns here until it has: however few threads the library's notices have (a two-core
    // machine gives them two), none of them waits on a main queue that does not turn.
    const auto showsPhotos = [&](int count) {
        return test_support::runMainUntil([&] { return grid->photoCount() == count; });
    };
    // The change as an observer beside the grid hears of it.
    struct Recorder : LibraryChangeObserver {
        std::mutex mutex;
        std::optional<LibraryChange> change;
        void photoLibraryDidChange(const LibraryChange& c) override {
            std::lock_guard lock(mutex);
            change = c;
        }
        std::optional<LibraryChange> heard() {
            std::lock_guard lock(mutex);
            return change;
        }
    };
    const auto recorder = std::make_shared<Recorder>();
    library->registerChangeObserver(recorder);

    // A deletion elsewhere: one batch update; the other cells stay, the last one moves up.
    const auto before = *grid->assetsFetchResults();
    ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets({assets[1]}); }));
    ASSERT_TRUE(showsPhotos(4));
    ASSERT_TRUE(test_support::runMainUntil([&] { return recorder->heard().has_value(); }));
    const auto details = recorder->heard()->changeDetails(before);
    ASSERT_TRUE(details);
    EXPECT_TRUE(details->hasIncrementalChanges());
    EXPECT_EQ(view->numberOfItems(0), 4);
    EXPECT_EQ(view->cellForItem({0, 3}), lastCell);
    EXPECT_EQ(view->cellConfigurationCount(), configured) << "no cell was made again";

    // A change while no cell shows replaces the fetch and reloads the grid, so the counts agree.
    view->setHidden(true);
    view->reloadData();
    grid->view()->setBounds({0, 0, 0, 0});
    view->layoutIfNeeded();
    ASSERT_TRUE(view->visibleCells().empty());
    ASSERT_TRUE(library->performChangesAndWait([&] { AssetChangeRequest::deleteAssets({assets[0]}); }));
    ASSERT_TRUE(showsPhotos(3));
    EXPECT_EQ(grid->assetsFetchResults()->count(), 3u);
    EXPECT_EQ(view->numberOfItems(0), 3);
    library->unregisterChangeObserver(recorder);
}

TEST_F(PhotoGridTest, ChangeDetailsAgainstAnOlderFetchReloadTheGridInsteadOfApplying) {
    // Two saves in quick succession: each change's details are worked out against the fetch the
    // grid held when its notice came, and they may reach the main queue in either order.
    for (int i = 0; i < 5; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto view = grid->collectionView();
    ASSERT_EQ(view->numberOfItems(0), 5);
    const auto held = *grid->assetsFetchResults();

    save({{ResourceType::photo, ""}}, 1010);
    const auto first = FetchResultChangeDetails::between(held, *held.refetched());
    save({{ResourceType::photo, ""}}, 1011);
    const auto second = FetchResultChangeDetails::between(held, *held.refetched());
    ASSERT_EQ(first.insertedIndexes().size(), 1u);
    ASSERT_EQ(second.insertedIndexes().size(), 2u);

    struct Order {
        const char* name;
        std::vector<const FetchResultChangeDetails*> details;
    };
    for (const auto& order : {Order{"in order", {&first, &second}}, Order{"newest first", {&second, &first}}}) {
        SCOPED_TRACE(order.name);
        grid->showAlbum(grid->assetCollection(), held);
        view->reloadData();
        view->layoutIfNeeded();
        std::string warnings;
        const auto previous = foundation::setLogSink([&](foundation::LogLevel level, const std::string& text) {
            if (level >= foundation::LogLevel::Warning) warnings += text + "\n";
        });
        for (const auto* details : order.details) grid->applyLibraryChanges(*details);
        foundation::setLogSink(previous);
        view->layoutIfNeeded();
        EXPECT_EQ(grid->assetsFetchResults()->count(), 7u) << "the grid holds the newest fetch, never an older one";
        EXPECT_EQ(view->numberOfItems(0), 7);
        EXPECT_EQ(grid->photoCount(), 7);
        EXPECT_EQ(warnings, "") << "no batch update that does not add up";
    }
}

TEST_F(PhotoGridTest, AChangeArrivingBeforeAPendingReloadIsLaidOutAddsUp) {
    // The grid asked to reload (just opened, or turned) and not yet laid out when a photo is
    // saved: the collection view counts its items before the update from the fetch the change
    // was worked out against, not from the one it brings.
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto view = grid->collectionView();
    ASSERT_EQ(view->numberOfItems(0), 3);
    const auto held = *grid->assetsFetchResults();
    save({{ResourceType::photo, ""}}, 1010);
    const auto details = FetchResultChangeDetails::between(held, *held.refetched());
    ASSERT_EQ(details.insertedIndexes().size(), 1u);

    view->reloadData();
    std::string warnings;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, const std::string& text) {
        if (level >= foundation::LogLevel::Warning) warnings += text + "\n";
    });
    grid->applyLibraryChanges(details);
    foundation::setLogSink(previous);
    EXPECT_EQ(warnings, "") << "no batch update that does not add up";
    view->layoutIfNeeded();
    EXPECT_EQ(grid->assetsFetchResults()->count(), 4u);
    EXPECT_EQ(view->numberOfItems(0), 4);
    EXPECT_EQ(view->visibleCells().size(), 4u);
}

// Items are square, three a row on a phone held upright, five on its side and on a tablet held
// upright, seven on a tablet on its side; the bottom inset is the safe area's, never under 36 pt;
// an empty album cannot be scrolled and its footer fills the view but for two bar heights.
TEST_F(PhotoGridTest, ItemsPerRowFollowTheDeviceAndItsTurnAndAnEmptyAlbumHoldsStill) {
    save({{ResourceType::photo, ""}});
    struct Case {
        const char* profile;
        ui::InterfaceOrientation orientation;
        int columns;
    };
    const Case cases[] = {
        {"phone-notched", ui::InterfaceOrientation::portrait, 3},
        {"phone-notched", ui::InterfaceOrientation::landscapeLeft, 5},
        {"phone-classic", ui::InterfaceOrientation::portrait, 3},
        {"tablet", ui::InterfaceOrientation::portrait, 5},
        {"tablet", ui::InterfaceOrientation::landscapeLeft, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + std::to_string(static_cast<int>(c.orientation)));
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(c.profile)));
        ui::Screen::reset();
        ui::Application::shared()->setInterfaceOrientation(c.orientation, false);
        const auto grid = std::make_shared<CameraRollGC>();
        const auto window = show(grid);
        const auto view = grid->collectionView();
        const double W = grid->view()->frame().size.width;
        const auto size = grid->sizeForItem(*view, *grid->collectionViewLayout(), {0, 0});
        ASSERT_TRUE(size);
        // The phone upright loses a whole point per item, the others their share of the gaps.
        const double expected = c.columns == 3 ? W / 3 - 1 : W / c.columns - (c.columns - 1.0) / c.columns;
        EXPECT_NEAR(size->width, expected, 1e-9) << "W " << W;
        EXPECT_EQ(size->width, size->height);
        if (std::string(c.profile) == "phone-notched" && c.orientation == ui::InterfaceOrientation::portrait) {
            EXPECT_EQ(size->width, 129);
        }
        const auto insets = grid->insetForSection(*view, *grid->collectionViewLayout(), 0);
        ASSERT_TRUE(insets);
        EXPECT_EQ(insets->top, 1);
        EXPECT_EQ(insets->left, 0);
        EXPECT_EQ(insets->bottom, std::max(36.0, grid->view()->safeAreaInsets().bottom));
        EXPECT_GE(insets->bottom, 36);
    }
    ui::Application::resetShared();
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    ui::Screen::reset();

    // An album with nothing in it, inside a navigation controller.
    std::string albumId;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        albumId = AssetCollectionChangeRequest::creationRequestForAssetCollection("Empty");
    }));
    std::shared_ptr<const AssetCollection> empty;
    const auto albums = library->fetchTopLevelUserCollections();
    for (std::size_t i = 0; i < albums.count(); ++i)
        if (auto a = std::dynamic_pointer_cast<const AssetCollection>(albums.at(i)); a && a->localizedTitle() == "Empty") empty = a;
    ASSERT_TRUE(empty);
    const auto grid = std::make_shared<CameraRollGC>();
    grid->showAlbum(empty, library->fetchAssets(*empty));
    const auto navigation = std::make_shared<ui::NavigationController>(grid);
    auto window = ui::Window::make();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    dispatch::Clock::advance(1);
    const auto view = grid->collectionView();
    view->layoutIfNeeded();
    const auto footer = grid->referenceSizeForFooter(*view, *grid->collectionViewLayout(), 0);
    ASSERT_TRUE(footer);
    EXPECT_FALSE(view->isScrollEnabled()) << "nothing to scroll to";
    EXPECT_EQ(footer->width, view->bounds().size.width);
    EXPECT_EQ(footer->height, view->bounds().size.height - 2 * navigation->navigationBarHeight());
    window.reset();
    ui::Application::resetShared();
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

// The footer's counts are drawn at the text size in force and follow it when it changes; its
// hairline is coloured again when the appearance turns.
TEST_F(PhotoGridTest, TheFooterFollowsTheTextSizeAndTheAppearance) {
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    ui::Screen::reset();
    const auto host = std::make_shared<ui::ViewController>();
    auto window = ui::Window::make();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    const auto footer = std::make_shared<CameraRollGFooter>();
    host->view()->addSubview(footer);
    window->updateTraits();
    const double before = footer->label()->font().pointSize();
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    window->updateTraits();
    const auto base = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 16).value_or(gfx::Font::systemFont(16));
    EXPECT_EQ(footer->label()->font(), ui::FontMetrics(ui::TextStyle::footnote).scaledFont(base, footer->traitCollection()));
    EXPECT_GT(footer->label()->font().pointSize(), before);
    EXPECT_EQ(footer->line()->backgroundColor(), gfx::Color::tertiaryLabel());

    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    window->updateTraits();
    footer->line()->setBackgroundColor(gfx::Color::clear());
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    window->updateTraits();
    EXPECT_EQ(footer->line()->backgroundColor(), gfx::Color::tertiaryLabel()) << "set again for the dark appearance";
    window.reset();
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

// The menu of a photo: Share, the outside editor only when it is there, Favorite or Unfavorite by
// the photo's state, and Delete last, marked destructive; choosing Favorite turns the next menu's
// item into Unfavorite.
TEST_F(PhotoGridTest, TheMenuOffersTheEditorOnlyWhenThereAndFavoriteByThePhotosState) {
    const auto asset = save({{ResourceType::photo, ""}});
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    ui::Screen::reset();
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto items = [&](const Asset& a) {
        std::vector<std::pair<std::string, std::string>> out;
        const auto built = grid->contextMenu(a, {0, 0});
        for (const auto& child : built->children())
            out.emplace_back(child->title(), child->image() ? child->image()->symbolName() : "");
        return out;
    };
    using Items = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(items(asset), (Items{{"Share", "square.and.arrow.up"}, {"Favorite", "heart"}, {"Delete", "trash"}}));
    const auto menu = grid->contextMenu(asset, {0, 0});
    // The menu itself is bare: no title, image or options (the platform's menus carry no identifier).
    EXPECT_EQ(menu->title(), "");
    EXPECT_FALSE(menu->image());
    EXPECT_FALSE(menu->options().displayInline);
    EXPECT_FALSE(menu->options().destructive);
    const auto remove = std::dynamic_pointer_cast<ui::Action>(menu->children().back());
    ASSERT_TRUE(remove);
    EXPECT_TRUE(remove->attributes().destructive);
    EXPECT_FALSE(std::dynamic_pointer_cast<ui::Action>(menu->children().front())->attributes().destructive);

    ui::Application::shared()->registerInstalledScheme(ExifViewVC::rederezoScheme);
    const auto withEditor = items(asset);
    ASSERT_EQ(withEditor.size(), 4u);
    EXPECT_EQ(withEditor[1].first, "Open in Rederezo") << "second, after Share";
    {
        // Its image: the editor's mark drawn into a 32-point picture, shown as a template.
        const auto image = grid->contextMenu(asset, {0, 0})->children()[1]->image();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
        const gfx::Bitmap want = gfx::renderImage({32, 32}, ui::Screen::main()->scale(), false, [] { drawRederezoIcon({0, 0, 32, 32}); });
        ASSERT_EQ(image->bitmap().pixelWidth(), want.pixelWidth());
        EXPECT_EQ(std::memcmp(image->bitmap().data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
    }

    std::dynamic_pointer_cast<ui::Action>(menu->children()[1])->perform();
    ASSERT_TRUE(settleUntilFavourite(asset.localIdentifier()));
    const auto favourite = *library->fetchAsset(asset.localIdentifier());
    EXPECT_EQ(items(favourite)[2], (std::pair<std::string, std::string>{"Unfavorite", "heart.slash"}));
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

// Each item of the menu does its own work with its own feel: Unfavorite and Favorite a selection
// tick and the flag written, Delete a warning and the photo gone, the outside editor a light
// impact and the photo's edit address handed on; an editor gone between the menu and the choice
// makes its item do nothing at all.
TEST_F(PhotoGridTest, EachMenuItemDoesItsWorkWithItsFeel) {
    const auto asset = save({{ResourceType::photo, ""}});
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto settle = [&] {
        (void)library->performChangesAndWait([] {});
        dispatch::RunLoop::main().runDue();
        dispatch::Clock::advance(0);
    };
    const auto choose = [&](const Asset& a, const std::string& title) {
        const auto menu = grid->contextMenu(a, {0, 0});
        for (const auto& child : menu->children())
            if (child->title() == title) {
                ui::FeedbackLog::shared().clear();
                std::dynamic_pointer_cast<ui::Action>(child)->perform();
                settle();
                std::vector<std::string> felt;
                for (const auto& each : ui::FeedbackLog::shared().descriptions())
                    if (each.rfind("prepare", 0) != 0) felt.push_back(each);
                return felt;
            }
        ADD_FAILURE() << "no item " << title;
        return std::vector<std::string>{};
    };
    using Felt = std::vector<std::string>;

    EXPECT_EQ(choose(asset, "Favorite"), Felt{"selection"});
    ASSERT_TRUE(library->fetchAsset(asset.localIdentifier())->isFavorite());
    EXPECT_EQ(choose(*library->fetchAsset(asset.localIdentifier()), "Unfavorite"), Felt{"selection"});
    EXPECT_FALSE(library->fetchAsset(asset.localIdentifier())->isFavorite());

    ui::Application::shared()->registerInstalledScheme(ExifViewVC::rederezoScheme);
    ui::Application::shared()->clearOpenedURLs();
    EXPECT_EQ(choose(asset, "Open in Rederezo"), Felt{"impact light"});
    const auto opened = ui::Application::shared()->openedURLs();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], ExifViewVC::editorURL(asset.localIdentifier())->string());
    EXPECT_NE(opened[0].find(foundation::URL::percentEncode(asset.localIdentifier())), std::string::npos);

    // The editor removed while its menu is open.
    const auto menu = grid->contextMenu(asset, {0, 0});
    ASSERT_EQ(menu->children()[1]->title(), "Open in Rederezo");
    ui::Application::resetShared();
    ui::FeedbackLog::shared().clear();
    std::dynamic_pointer_cast<ui::Action>(menu->children()[1])->perform();
    settle();
    EXPECT_TRUE(ui::FeedbackLog::shared().descriptions().empty());
    EXPECT_TRUE(ui::Application::shared()->openedURLs().empty());

    EXPECT_EQ(choose(asset, "Delete"), Felt{"notification warning"});
    EXPECT_FALSE(library->fetchAsset(asset.localIdentifier()));
}

// Tapping the lifted preview pushes a fresh pager at the previewed item, not the peeking one:
// the item selected, the pager starting from its cell over the grid's album, as the navigation's
// delegate, with its trash shown; unlike a tap on the cell, no haptic.
TEST_F(PhotoGridTest, CommittingThePreviewPushesAFreshPagerAtItsItem) {
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    const auto [grid, navigation, window] = showInNavigation();
    grid->setTitle("Recently Deleted");
    const auto cell = std::dynamic_pointer_cast<CameraRollGCell>(grid->collectionView()->cellForItem({0, 2}));
    ASSERT_TRUE(cell);
    cell->setThumbnail(gfx::Bitmap(30, 20));
    const auto interaction = ui::ContextMenuInteraction::make(grid);
    interaction->addTo(cell);
    const auto configuration = grid->contextMenuConfiguration(*interaction, {10, 10});
    ASSERT_TRUE(configuration);
    const auto peeking = configuration->previewProvider()();
    const auto frame = cell->superview()->convertRectTo(cell->frame(), navigation->view().get());
    const auto centre = grid->collectionView()->convertPointTo(cell->center(), navigation->view().get());

    ui::ContextMenuInteractionAnimator animator;
    grid->willPerformPreviewAction(*interaction, *configuration, animator);
    // Nothing moves until the animator runs what was added to it.
    EXPECT_EQ(navigation->delegate(), nullptr);
    ui::FeedbackLog::shared().clear();
    animator.run();
    EXPECT_TRUE(ui::FeedbackLog::shared().descriptions().empty());
    const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->delegate());
    ASSERT_TRUE(pager);
    EXPECT_NE(pager, peeking);
    EXPECT_FALSE(pager->isPeeking());
    EXPECT_FALSE(pager->isInitiatedFromCamera());
    EXPECT_EQ(pager->assetNumber(), 2);
    EXPECT_EQ(grid->selectedIndex(), 2);
    EXPECT_EQ(pager->initialFrame(), frame);
    EXPECT_EQ(pager->initialCenter(), centre);
    EXPECT_EQ(pager->safeAreaEdgeInsets(), grid->view()->safeAreaInsets());
    EXPECT_EQ(pager->assetCollectionCount(), grid->assetCollection()->estimatedAssetCount().value_or(0));
    dispatch::Clock::advance(2);
    EXPECT_EQ(navigation->topViewController(), pager);
    ASSERT_TRUE(pager->exifView()->isViewLoaded());
    EXPECT_FALSE(pager->exifView()->deleteButton()->isHidden());

    // An identifier that names no item on screen opens nothing.
    const auto stray = ui::ContextMenuConfiguration::make(std::string("9"), nullptr, nullptr);
    ui::ContextMenuInteractionAnimator again;
    grid->willPerformPreviewAction(*interaction, *stray, again);
    again.run();
    EXPECT_EQ(navigation->topViewController(), pager);
    EXPECT_EQ(grid->selectedIndex(), 2);
}

// A change too large to be told item by item reloads the grid whole and counts again.
TEST_F(PhotoGridTest, AChangeTooLargeForItemsReloadsTheGridAndCountsAgain) {
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto view = grid->collectionView();
    ASSERT_FALSE(view->visibleCells().empty());
    const auto held = *grid->assetsFetchResults();
    ASSERT_TRUE(library->performChangesAndWait([] {
        for (int i = 0; i < 20; ++i) {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, test_support::greyJpeg(16));
            request->setCreationDate(foundation::Date(2000 + i));
        }
    }));
    const auto details = FetchResultChangeDetails::between(held, *held.refetched());
    ASSERT_FALSE(details.hasIncrementalChanges());
    testsupport::LogCapture::begin();
    grid->applyLibraryChanges(details);
    const auto lines = testsupport::LogCapture::end();
    EXPECT_NE(lines.find("grid: a library change reloads the grid (not incremental)"), std::string::npos) << lines;
    view->layoutIfNeeded();
    EXPECT_EQ(view->numberOfItems(0), 23);
    EXPECT_EQ(grid->photoCount(), 23);
}

// The push from a tapped cell: it reports half a second; the page starts over a clear pager with
// the collapsed panel below the screen, and springs into place (from system 17 on a 0.4 s spring
// of bounce 0.2, before it 0.5 s at damping 0.7 with a start speed of 0.5). A push called off takes
// the pager's view away again and tells the context it did not complete.
TEST_F(PhotoGridTest, ThePushFromACellSpringsBySystemAndOneCalledOffTakesThePagerAway) {
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    EXPECT_DOUBLE_EQ(AlbumToPhotoPushTransition().transitionDuration(nullptr), 0.5);
    struct Case {
        int system;
        double ratio;
        std::optional<double> period;  // a spring given by duration and bounce
        double duration;               // a spring given by duration and damping
        double velocity;
    };
    for (const auto& c : {Case{17, 0.8, 0.4, 0, 0}, Case{16, 0.7, std::nullopt, 0.5, 0.5}}) {
        SCOPED_TRACE(c.system);
        configurePhone(c.system);
        const auto [grid, navigation, window] = showInNavigation();
        grid->didSelectItem(*grid->collectionView(), {0, 1});
        const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->delegate());
        ASSERT_TRUE(pager);
        dispatch::Clock::advance(0);
        const auto page = pager->firstPage();
        ASSERT_TRUE(page);
        const auto zoom = test_support::AnimationFacts::of(page->view()->layer(), "position");
        EXPECT_EQ(zoom.curve, "spring");
        EXPECT_NEAR(zoom.dampingRatio.value_or(0), c.ratio, 1e-6);
        if (c.period) {
            EXPECT_NEAR(zoom.springPeriod.value_or(0), *c.period, 1e-6);
        } else {
            EXPECT_DOUBLE_EQ(zoom.duration, c.duration);
        }
        EXPECT_DOUBLE_EQ(zoom.springInitialVelocity, c.velocity);
        const auto shownBackground = pager->view()->layer()->presentation()->backgroundColor();
        EXPECT_LT(shownBackground.value_or(gfx::Color::clear()).alpha(), 0.05) << "the pager starts clear";
        ASSERT_TRUE(pager->exifView()->isViewLoaded());
        EXPECT_GT(pager->exifView()->view()->layer()->presentation()->affineTransform().ty, 0) << "the panel starts below";
        dispatch::Clock::advance(2);
        EXPECT_TRUE(pager->exifView()->view()->transform().isIdentity());
    }
    ui::Screen::configure(nullptr);
    ui::Screen::reset();

    // Called off: the pager's view leaves the container; the grid's view stays.
    const auto [grid, navigation, window] = showInNavigation();
    const auto pager = std::make_shared<CameraRollPhotoPC>(1, false, false);
    pager->setAssets(grid->assetCollection(), grid->assetsFetchResults());
    pager->loadViewIfNeeded();
    ASSERT_TRUE(pager->firstPage());
    const auto container = ui::View::make();
    container->setFrame(navigation->view()->bounds());
    container->addSubview(grid->view());
    std::optional<bool> completed;
    const auto context = std::make_shared<ui::ContextTransitioning>(
        container, grid, pager, grid->view(), pager->view(), true, ui::ModalPresentationStyle::fullScreen,
        [&completed](bool didComplete) { completed = didComplete; });
    context->setInteractive(true);
    context->cancelInteractiveTransition();
    AlbumToPhotoPushTransition push;
    push.startFrom({130, 1, 129, 129}, {194.5, 65.5});
    push.animateTransition(context);
    EXPECT_EQ(pager->view()->superview(), container);
    dispatch::Clock::advance(2);
    EXPECT_FALSE(pager->view()->superview());
    EXPECT_EQ(grid->view()->superview(), container);
    EXPECT_EQ(completed, std::optional<bool>(false));
}

// Shared from its menu, a photo's sheet stands at its cell (a popover on a tablet), and the grid
// takes touches again once the sheet is up. A photo with a RAW companion asks first, in a chooser
// that stands at the same cell, and its share sheet does too.
TEST_F(PhotoGridTest, ASharedPhotosSheetStandsAtItsCell) {
    const auto asset = save({{ResourceType::photo, ""}});
    const auto raw = save({{ResourceType::photo, "public.jpeg"}, {ResourceType::alternatePhoto, "com.adobe.raw-image"}}, 2000);
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto cell = grid->collectionView()->cellForItem({0, 0});
    ASSERT_TRUE(cell);
    grid->shareAsset(asset, {0, 0});
    EXPECT_FALSE(grid->view()->isUserInteractionEnabled());
    ASSERT_TRUE(test_support::runMainUntil(
        [&] { return std::dynamic_pointer_cast<ui::ActivityViewController>(grid->presentedViewController()) != nullptr; }));
    dispatch::Clock::advance(1);
    const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(grid->presentedViewController());
    EXPECT_EQ(sheet->popoverSourceView.lock(), cell);
    EXPECT_TRUE(grid->view()->isUserInteractionEnabled());
    sheet->cancel();
    dispatch::Clock::advance(1);
    ASSERT_FALSE(grid->presentedViewController());

    const auto rawCell = grid->collectionView()->cellForItem({0, 1});
    ASSERT_TRUE(rawCell);
    ASSERT_NE(rawCell, cell);
    grid->shareAsset(raw, {0, 1});
    dispatch::Clock::advance(1);
    const auto chooser = std::dynamic_pointer_cast<ui::AlertController>(grid->presentedViewController());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->preferredStyle(), ui::AlertController::Style::actionSheet);
    EXPECT_EQ(chooser->popoverSourceView.lock(), rawCell);
    ASSERT_TRUE(chooser->tapAction("JPEG"));
    dispatch::Clock::advance(1);
    ASSERT_TRUE(test_support::runMainUntil(
        [&] { return std::dynamic_pointer_cast<ui::ActivityViewController>(grid->presentedViewController()) != nullptr; }));
    dispatch::Clock::advance(1);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::ActivityViewController>(grid->presentedViewController())->popoverSourceView.lock(), rawCell);
}

// Sharing from the menu by kind: a Live Photo or a lone photo goes straight to a sheet of its image
// data; a RAW with a processed companion first asks which, where Cancel gives the grid its touches
// back and shares nothing, and "RAW" shares a file named after the RAW, gone once the sheet closes.
TEST_F(PhotoGridTest, SharingPicksThePathByTheAssetsResources) {
    const auto live = save({{ResourceType::photo, ""}, {ResourceType::pairedVideo, "com.apple.quicktime-movie", true}});
    const auto pair = save({{ResourceType::photo, ""}, {ResourceType::alternatePhoto, "com.adobe.raw-image"}}, 1001);
    const auto grid = std::make_shared<CameraRollGC>();
    const auto window = show(grid);
    const auto presented = [&] { return grid->presentedViewController(); };

    grid->shareAsset(live, {0, 0});
    ASSERT_TRUE(test_support::runMainUntil([&] { return std::dynamic_pointer_cast<ui::ActivityViewController>(presented()) != nullptr; }));
    {
        const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(presented());
        ASSERT_EQ(sheet->activityItems().size(), 1u);
        EXPECT_TRUE(sheet->activityItems().front().data) << "the still image's data, not a file";
        sheet->cancel();
        dispatch::Clock::advance(1);
        ASSERT_TRUE(test_support::runMainUntil([&] { return !presented(); }));
    }

    grid->shareAsset(pair, {0, 1});
    EXPECT_FALSE(grid->view()->isUserInteractionEnabled());
    ASSERT_TRUE(test_support::runMainUntil([&] { return std::dynamic_pointer_cast<ui::AlertController>(presented()) != nullptr; }));
    dispatch::Clock::advance(1);
    auto chooser = std::dynamic_pointer_cast<ui::AlertController>(presented());
    std::vector<std::string> titles;
    for (const auto& action : chooser->actions()) titles.push_back(action->title().value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"Cancel", "JPEG", "RAW"}));
    ASSERT_TRUE(chooser->tapAction("Cancel"));
    dispatch::Clock::advance(1);
    ASSERT_TRUE(test_support::runMainUntil([&] { return !presented() && grid->view()->isUserInteractionEnabled(); }));
    dispatch::Clock::advance(1);
    EXPECT_FALSE(presented()) << "Cancel shares nothing";

    grid->shareAsset(pair, {0, 1});
    ASSERT_TRUE(test_support::runMainUntil([&] { return std::dynamic_pointer_cast<ui::AlertController>(presented()) != nullptr; }));
    dispatch::Clock::advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::AlertController>(presented())->tapAction("RAW"));
    dispatch::Clock::advance(1);
    ASSERT_TRUE(test_support::runMainUntil([&] { return std::dynamic_pointer_cast<ui::ActivityViewController>(presented()) != nullptr; }));
    const auto sheet = std::dynamic_pointer_cast<ui::ActivityViewController>(presented());
    ASSERT_EQ(sheet->activityItems().size(), 1u);
    ASSERT_TRUE(sheet->activityItems().front().file);
    const fs::path file = *sheet->activityItems().front().file;
    const auto raw = AssetSharing::rawCompanion(pair);
    ASSERT_TRUE(raw);
    EXPECT_EQ(file.filename(), TemporaryShareFile::safeBaseName(raw->originalFilename(), "RAW.DNG"));
    EXPECT_TRUE(fs::exists(file));
    ASSERT_TRUE(test_support::runMainUntil([&] { return grid->view()->isUserInteractionEnabled(); }));
    sheet->cancel();
    dispatch::Clock::advance(1);
    ASSERT_TRUE(test_support::runMainUntil([&] { return !presented(); }));
    EXPECT_FALSE(fs::exists(file)) << "the staged file goes with its sheet";
}

// The drag from a page back to its grid cell. The pager reports 0.4 s, answers beside any other
// gesture, and hands out its interaction controller only while a drag runs. While the finger
// moves, the page follows with resistance (0.8 sideways, 0.92 down) and the pop animator, a 0.4 s
// spring of damping 0.9 that takes touches and is hit-tested by hand, is scrubbed. Let go short,
// the page springs back (system 17 on: 0.3 s of bounce 0.2; before: 0.3 s at damping 0.8 with a
// start speed of 30); let go with a flick, it flies to the cell on a spring of mass 4, stiffness
// 5000 and damping 300 that carries the flick's speed, over the progress's time, and the grid and
// the bar take touches again.
TEST_F(PhotoGridTest, TheDragBackToTheGridItsFollowAndItsSprings) {
    for (int i = 0; i < 3; ++i) save({{ResourceType::photo, ""}}, 1000 + i);
    struct Case {
        const char* name;
        int system;
        bool flick;
    };
    for (const auto& c : {Case{"short, system 17", 17, false}, Case{"short, system 16", 16, false}, Case{"flick", 17, true}}) {
        SCOPED_TRACE(c.name);
        configurePhone(c.system);
        const auto [grid, navigation, window] = showInNavigation();
        grid->didSelectItem(*grid->collectionView(), {0, 1});
        dispatch::Clock::advance(2);
        const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->topViewController());
        ASSERT_TRUE(pager);
        EXPECT_DOUBLE_EQ(pager->transitionDuration(nullptr), 0.4);
        ui::PanGestureRecognizer a, b;
        EXPECT_TRUE(pager->shouldRecognizeSimultaneouslyWith(a, b));
        EXPECT_FALSE(pager->interactionController(*navigation, nullptr)) << "no drag yet";

        const auto page = pager->firstPage();
        const auto start = page->view()->center();
        const gfx::Point from = pager->view()->convertPointTo(pager->view()->bounds().center(), nullptr);
        const auto touch = window->touchBegan(from);
        const int steps = c.flick ? 4 : 10;
        const double down = c.flick ? 120 : 40;
        for (int i = 1; i <= steps; ++i) {
            dispatch::Clock::advance(c.flick ? 0.01 : 1.0 / 60);
            window->touchMoved({from.x + 10.0 * i / steps, from.y + down * i / steps}, touch);
        }
        EXPECT_TRUE(pager->interactionController(*navigation, nullptr)) << "while the drag runs";
        const auto moved = page->view()->center();
        EXPECT_NEAR(moved.x - start.x, std::pow(10.0, 0.8), 0.5);
        const auto pop = test_support::AnimationFacts::of(page->view()->layer(), "transform");
        EXPECT_EQ(pop.curve, "spring");
        EXPECT_NEAR(pop.dampingRatio.value_or(0), 0.9, 1e-6);
        EXPECT_DOUBLE_EQ(pop.duration, 0.4);

        if (!c.flick) dispatch::Clock::advance(0.5);
        window->touchEnded({from.x + 10, from.y + down}, touch);
        const auto after = test_support::AnimationFacts::of(page->view()->layer(), "position");
        EXPECT_EQ(after.curve, "spring");
        if (!c.flick && c.system >= 17) {
            EXPECT_NEAR(after.dampingRatio.value_or(0), 0.8, 1e-6);
            EXPECT_NEAR(after.springPeriod.value_or(0), 0.3, 1e-6);
        } else if (!c.flick) {
            EXPECT_NEAR(after.dampingRatio.value_or(0), 0.8, 1e-6);
            EXPECT_DOUBLE_EQ(after.duration, 0.3);
            EXPECT_DOUBLE_EQ(after.springInitialVelocity, 30);
        } else {
            // Critically damped (300 / (2 sqrt(4 x 5000)) is above 1), carrying the flick on.
            EXPECT_NEAR(after.dampingRatio.value_or(0), 1, 1e-6);
            const double p = std::pow(moved.y - start.y, 1 / 0.92) / (1.5 * pager->view()->bounds().size.height);
            EXPECT_NEAR(after.duration, std::max(0.05, p), 0.01);
            EXPECT_GT(std::abs(after.springInitialVelocity), 0) << "the flick's speed goes on";
        }
        dispatch::Clock::advance(2);
        if (c.flick) {
            EXPECT_EQ(navigation->topViewController(), grid);
            EXPECT_TRUE(grid->view()->isUserInteractionEnabled());
            EXPECT_TRUE(navigation->navigationBar()->isUserInteractionEnabled());
        } else {
            EXPECT_EQ(navigation->topViewController(), pager);
        }
        EXPECT_FALSE(pager->interactionController(*navigation, nullptr)) << "the drag's transition is let go";
    }
    ui::Screen::configure(nullptr);
    ui::Screen::reset();
}

}  // namespace photo_grid_tests
