// The album list fills its cells' names, counts and posters once they are read on a queue of its
// own: until every cell shown has them, the screen counts as not at rest (a script's `wait-until
// still` waits for them). Every cell gets its name and count whether or not a poster comes: an
// empty album, an album of a small photo, an album whose photo cannot be decoded.
#include "tests/support/RunMainUntil.h"
#include "camera_roll/CameraRollAlbumListCG.h"
#include "camera_roll/CameraRollGC.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ScreenStep.h"
#include "platform/ui/Window.h"

#include "tests/camera_roll/AlbumListWindowTest.h"
#include "tests/support/GreyJpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace album_list_loading_tests {
namespace {

class AlbumListLoadingTest : public test_support::AlbumListWindowTest {
protected:
    void TearDown() override {
        // The answers still on their way are let in before the window goes.
        runUntil([] { return ui::ScreenStep::pendingCount() == 0; });
        test_support::AlbumListWindowTest::TearDown();
    }

    // The list laid out in a window, the main queue not yet turned: the cells' answers wait on it.
    void show() {
        putInWindow();
        window->layoutIfNeeded();
    }

    // A user album holding one photo made of `still` (none when empty); answers nothing.
    void addAlbum(const std::string& title, const std::optional<foundation::Bytes>& still) {
        const auto outcome = library->performChangesAndWait([&] {
            const auto album = photos::AssetCollectionChangeRequest::creationRequestForAssetCollection(title);
            if (!still) return;
            auto request = photos::AssetCreationRequest::creationRequestForAsset();
            request->addResource(photos::ResourceType::photo, *still);
            photos::AssetCollectionChangeRequest::addAssets(album, {request->placeholderLocalIdentifier()});
        });
        ASSERT_TRUE(outcome) << outcome.error();
    }

    std::shared_ptr<CameraRollAlbumListCCell> cellNamed(const std::string& name) const {
        for (const auto& cell : albumCells())
            if (cell->albumName() == name) return cell;
        return nullptr;
    }

    std::vector<std::shared_ptr<CameraRollAlbumListCCell>> albumCells() const {
        std::vector<std::shared_ptr<CameraRollAlbumListCCell>> cells;
        for (const auto& cell : list->collectionView()->visibleCells())
            if (auto album = std::dynamic_pointer_cast<CameraRollAlbumListCCell>(cell)) cells.push_back(std::move(album));
        return cells;
    }

    // Turns the main queue one item at a time, the other queues working meanwhile, until
    // `condition` holds (false after 20 s of the machine's time).
    static bool runUntil(const std::function<bool()>& condition) { return test_support::runMainUntil(condition); }
};

}  // namespace

TEST_F(AlbumListLoadingTest, TheScreenIsNotAtRestUntilEveryCellShowsItsNameAndCount) {
    show();
    const auto cells = albumCells();
    ASSERT_GE(cells.size(), 2u);
    // Just laid out: what the cells show is still being read.
    EXPECT_EQ(cells.front()->albumName(), "");
    EXPECT_GT(ui::ScreenStep::pendingCount(), 0);

    ASSERT_TRUE(runUntil([] { return ui::ScreenStep::pendingCount() == 0; }));
    std::vector<std::string> names;
    for (const auto& cell : cells) {
        names.push_back(cell->albumName());
        EXPECT_EQ(cell->albumItemCount(), "0") << cell->albumName();
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "All Photos"), names.end()) << ::testing::PrintToString(names);
    EXPECT_EQ(std::find(names.begin(), names.end(), ""), names.end()) << ::testing::PrintToString(names);
}

TEST_F(AlbumListLoadingTest, EveryAlbumShowsItsNameAndCountAndAPosterOnlyWhenItHasOne) {
    // A photo small enough that its poster is drawn larger than the photo itself.
    addAlbum("Trip", test_support::greyJpeg(24));
    addAlbum("Nothing yet", std::nullopt);
    addAlbum("Broken", foundation::Bytes{0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3});
    show();
    // The user's albums come after the smart ones; scrolled to the end so all three are shown.
    const auto view = list->collectionView();
    view->setContentOffset({0, std::max(0.0, view->contentSize().height - view->bounds().size.height)});
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([] { return ui::ScreenStep::pendingCount() == 0; }));

    const struct {
        const char* name;
        const char* count;
        bool poster;
    } cases[] = {
        {"Trip", "1", true},
        {"Nothing yet", "0", false},
        {"Broken", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = cellNamed(c.name);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->albumItemCount(), c.count);
        EXPECT_EQ(cell->hasPoster(), c.poster);
    }
}


// A folder shows its name over a count of one blank; choosing it opens a list of just its albums
// and folders, titled with its name, and choosing an album there opens a grid of that album.
TEST_F(AlbumListLoadingTest, AFolderOpensAListOfItsOwnAndAnAlbumInItAGridOfItsPhotos) {
    const auto outcome = library->performChangesAndWait([] {
        const auto folder = photos::AssetCollectionChangeRequest::creationRequestForCollectionList("Holidays");
        const auto beach = photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Beach", folder);
        photos::AssetCollectionChangeRequest::creationRequestForCollectionList("Older", folder);
        auto request = photos::AssetCreationRequest::creationRequestForAsset();
        request->addResource(photos::ResourceType::photo, test_support::greyJpeg(24));
        photos::AssetCollectionChangeRequest::addAssets(beach, {request->placeholderLocalIdentifier()});
    });
    ASSERT_TRUE(outcome) << outcome.error();
    const auto navigation = putInNavigation();
    const auto view = list->collectionView();
    view->setContentOffset({0, std::max(0.0, view->contentSize().height - view->bounds().size.height)});
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([] { return ui::ScreenStep::pendingCount() == 0; }));

    const auto folderIn = [](CameraRollAlbumListCG& in, const std::string& name) -> std::optional<ui::IndexPath> {
        for (const auto& cell : in.collectionView()->visibleCells()) {
            const auto folder = std::dynamic_pointer_cast<CameraRollFolderCCell>(cell);
            if (folder && folder->albumName() == name) return in.collectionView()->indexPathForCell(*folder);
        }
        return std::nullopt;
    };
    const auto holidays = folderIn(*list, "Holidays");
    ASSERT_TRUE(holidays);
    const auto folderCell = std::dynamic_pointer_cast<CameraRollFolderCCell>(view->cellForItem(*holidays));
    EXPECT_EQ(folderCell->albumItemCount(), " ");
    list->didSelectItem(*view, *holidays);
    dispatch::Clock::advance(1);
    window->layoutIfNeeded();
    const auto inner = std::dynamic_pointer_cast<CameraRollAlbumListCG>(navigation->topViewController());
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->title(), "Holidays");
    EXPECT_EQ(inner->collectionView()->numberOfItems(0), 2) << "only the folder's album and folder";
    ASSERT_TRUE(runUntil([] { return ui::ScreenStep::pendingCount() == 0; }));
    EXPECT_TRUE(folderIn(*inner, "Older"));

    std::shared_ptr<CameraRollAlbumListCCell> beach;
    for (const auto& cell : inner->collectionView()->visibleCells())
        if (auto album = std::dynamic_pointer_cast<CameraRollAlbumListCCell>(cell); album && album->albumName() == "Beach") beach = album;
    ASSERT_TRUE(beach);
    EXPECT_EQ(beach->albumItemCount(), "1");
    inner->didSelectItem(*inner->collectionView(), *inner->collectionView()->indexPathForCell(*beach));
    dispatch::Clock::advance(1);
    const auto grid = std::dynamic_pointer_cast<CameraRollGC>(navigation->topViewController());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->title(), "Beach");
    ASSERT_TRUE(grid->assetsFetchResults());
    EXPECT_EQ(grid->assetsFetchResults()->count(), 1u);
    ASSERT_TRUE(grid->assetCollection());
    EXPECT_EQ(grid->assetCollection()->localizedTitle(), "Beach");
}

// The album names and counts are drawn at the text size in force, and follow it when it changes
// while the list is open.
TEST_F(AlbumListLoadingTest, NamesAndCountsFollowTheTextSize) {
    show();
    ASSERT_TRUE(runUntil([] { return ui::ScreenStep::pendingCount() == 0; }));
    const auto cells = albumCells();
    ASSERT_FALSE(cells.empty());
    const auto cell = cells.front();
    std::vector<std::shared_ptr<ui::Label>> labels;
    for (const auto& v : cell->contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(v)) labels.push_back(std::move(label));
    ASSERT_EQ(labels.size(), 2u);
    const double before = labels.front()->font().pointSize();
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    window->updateTraits();
    const auto base = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 17).value_or(gfx::Font::systemFont(17));
    for (const auto& label : labels) {
        EXPECT_EQ(label->font(), ui::FontMetrics(ui::TextStyle::subheadline).scaledFont(base, cell->traitCollection()));
        EXPECT_GT(label->font().pointSize(), before);
    }
}

}  // namespace album_list_loading_tests

namespace album_list_loading_tests {

namespace {

std::vector<std::shared_ptr<ui::ImageView>> imageViewsOf(ui::CollectionViewCell& cell) {
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (const auto& v : cell.contentView()->subviews())
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(v)) views.push_back(std::move(image));
    return views;
}

}  // namespace

// The list's cells and what it does to them: it prefetches for its own view; a folder cell has
// its four posters and the quad behind them rounded 12 pt without a border, in the names' font;
// pressing an album dims its poster to half and a folder its four posters, letting go brings them
// back; a reused cell forgets its name, count and poster; every segue plays a light tap, also one
// the list does not know.
TEST_F(AlbumListLoadingTest, ItsCellsLookHighlightAndReuseAndEverySegueTaps) {
    const auto outcome = library->performChangesAndWait([] {
        const auto folder = photos::AssetCollectionChangeRequest::creationRequestForCollectionList("Holidays");
        const auto album = photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Beach");
        auto request = photos::AssetCreationRequest::creationRequestForAsset();
        request->addResource(photos::ResourceType::photo, test_support::greyJpeg(24));
        photos::AssetCollectionChangeRequest::addAssets(album, {request->placeholderLocalIdentifier()});
        (void)folder;
    });
    ASSERT_TRUE(outcome) << outcome.error();
    const auto navigation = putInNavigation();
    const auto view = list->collectionView();
    EXPECT_EQ(std::dynamic_pointer_cast<CameraRollAlbumListCG>(view->prefetchDataSource()), list);
    EXPECT_TRUE(view->isPrefetchingEnabled);
    view->setContentOffset({0, std::max(0.0, view->contentSize().height - view->bounds().size.height)});
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([] { return ui::ScreenStep::pendingCount() == 0; }));

    std::shared_ptr<CameraRollFolderCCell> folder;
    std::shared_ptr<CameraRollAlbumListCCell> album;
    for (const auto& cell : view->visibleCells()) {
        if (auto f = std::dynamic_pointer_cast<CameraRollFolderCCell>(cell); f && f->albumName() == "Holidays") folder = f;
        if (auto a = std::dynamic_pointer_cast<CameraRollAlbumListCCell>(cell); a && a->albumName() == "Beach") album = a;
    }
    ASSERT_TRUE(folder && album);
    ASSERT_TRUE(album->hasPoster());

    const auto folderViews = imageViewsOf(*folder);
    ASSERT_EQ(folderViews.size(), 5u) << "the quad and four posters";
    for (const auto& v : folderViews) {
        EXPECT_DOUBLE_EQ(v->layer()->cornerRadius(), 12);
        EXPECT_EQ(v->layer()->cornerCurve(), layers::CornerCurve::continuous);
        EXPECT_DOUBLE_EQ(v->layer()->borderWidth(), 0);
    }
    const auto base = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 17).value_or(gfx::Font::systemFont(17));
    for (const auto& v : folder->contentView()->subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(v)) {
            EXPECT_EQ(label->font(), ui::FontMetrics(ui::TextStyle::subheadline).scaledFont(base, folder->traitCollection()));
            EXPECT_TRUE(label->adjustsFontForContentSizeCategory());
        }
    }

    const auto albumPath = *view->indexPathForCell(*album);
    const auto folderPath = *view->indexPathForCell(*folder);
    const auto albumPoster = imageViewsOf(*album).front();
    for (const bool down : {true, false}) {
        const double alpha = down ? 0.5 : 1;
        if (down) {
            list->didHighlightItem(*view, albumPath);
            list->didHighlightItem(*view, folderPath);
        } else {
            list->didUnhighlightItem(*view, albumPath);
            list->didUnhighlightItem(*view, folderPath);
        }
        EXPECT_DOUBLE_EQ(albumPoster->alpha(), alpha);
        for (std::size_t i = 1; i < folderViews.size(); ++i) EXPECT_DOUBLE_EQ(folderViews[i]->alpha(), alpha) << i;
        EXPECT_DOUBLE_EQ(folderViews[0]->alpha(), 1) << "the quad stays";
    }

    ui::FeedbackLog::shared().clear();
    list->prepareForSegue({"someOtherSegue", list, std::make_shared<ui::ViewController>()}, nullptr);
    const auto felt = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(felt.begin(), felt.end(), "impact light"), 1);

    album->prepareForReuse();
    folder->prepareForReuse();
    EXPECT_EQ(album->albumName(), "");
    EXPECT_EQ(album->albumItemCount(), "");
    EXPECT_FALSE(album->hasPoster());
    EXPECT_EQ(folder->albumName(), "");
    EXPECT_EQ(folder->albumItemCount(), "");
}

}  // namespace album_list_loading_tests
