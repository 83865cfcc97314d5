// The album list on the notched phone held sideways: the posters it asks for are the size shown
// when it first appears sideways, its columns follow a turn while it is open, and the album in the
// middle of a scrolled list stays in view across the turn.
#include "camera_roll/CameraRollAlbumListCG.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Window.h"

#include "tests/camera_roll/AlbumListWindowTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace album_list_turn_tests {
namespace {

class AlbumListTurnTest : public test_support::AlbumListWindowTest {
protected:
    // The list alone in a window held as the application is.
    void show() {
        putInWindow();
        dispatch::Clock::advance(0);
        window->layoutIfNeeded();
    }
    void turn(ui::InterfaceOrientation orientation) {
        ui::Application::shared()->setInterfaceOrientation(orientation, false);
        dispatch::Clock::advance(0);
        window->layoutIfNeeded();
    }
    // The left edges of the visible cells, in hundredths of a point.
    std::set<long> columns() const {
        std::set<long> lefts;
        for (const auto& cell : list->collectionView()->visibleCells()) lefts.insert(std::lround(cell->frame().origin.x * 100));
        return lefts;
    }
};

}  // namespace

TEST_F(AlbumListTurnTest, FirstShownSidewaysItAsksForPostersTheSizeShownAndSpreadsThreeColumns) {
    ui::Application::shared()->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft, false);
    show();
    // 844 by 390: posters of (390 - 60) / 2 = 165 points, 64 more for the labels, at 3 pixels a point.
    ASSERT_TRUE(list->thumbnailSize());
    EXPECT_DOUBLE_EQ(list->thumbnailSize()->width, 165 * 3);
    EXPECT_DOUBLE_EQ(list->thumbnailSize()->height, (165 + 64) * 3);
    EXPECT_EQ(columns(), (std::set<long>{8725, 33950, 59175}));
}

TEST_F(AlbumListTurnTest, TurnedWhileOpenItTakesTheColumnsOfTheNewSide) {
    show();
    EXPECT_EQ(columns(), (std::set<long>{2000, 20500}));
    turn(ui::InterfaceOrientation::landscapeRight);
    EXPECT_EQ(columns(), (std::set<long>{8725, 33950, 59175}));
    turn(ui::InterfaceOrientation::portrait);
    EXPECT_EQ(columns(), (std::set<long>{2000, 20500}));
}

TEST_F(AlbumListTurnTest, TheAlbumInTheMiddleStaysInViewAcrossATurn) {
    // Thirty albums of the user's after the smart albums: a list many screens long.
    ASSERT_FALSE(library->performChangesAndWait([] {
        for (int i = 0; i < 30; ++i) photos::AssetCollectionChangeRequest::creationRequestForAssetCollection("Album " + std::to_string(i));
    }));
    show();
    const auto view = list->collectionView();
    view->setContentOffset({0, 3000});
    window->layoutIfNeeded();
    const auto middle = view->indexPathForItem({100, 3000 + view->bounds().size.height / 2});
    ASSERT_TRUE(middle);
    for (const auto orientation : {ui::InterfaceOrientation::landscapeLeft, ui::InterfaceOrientation::portrait}) {
        turn(orientation);
        const auto shown = view->bounds();
        const auto item = view->layoutAttributesForItem(*middle);
        ASSERT_TRUE(item);
        EXPECT_GE(item->center().y, shown.origin.y) << static_cast<int>(orientation);
        EXPECT_LE(item->center().y, shown.origin.y + shown.size.height) << static_cast<int>(orientation);
    }
}
}  // namespace album_list_turn_tests
