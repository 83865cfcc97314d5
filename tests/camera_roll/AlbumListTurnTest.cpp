// The album list on the notched phone held sideways: the posters it asks for are the size shown
// when it first appears sideways, its columns follow a turn while it is open, and the album in the
// middle of a scrolled list stays in view across the turn.
#include "camera_roll/CameraRollAlbumListCG.h"
#include "platform/photos/AssetCollectionChangeRequest.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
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
    ASSERT_TRUE(library->performChangesAndWait([] {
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

namespace album_list_turn_tests {

// The poster square for each device and side: a phone (W - 60) / 2 upright and (H - 60) / 2
// sideways, a tablet (W - 208) / 3 upright and (W - 260) / 4 sideways, always 64 pt taller for
// the labels; upright the posters asked for follow the square at the screen's scale.
TEST_F(AlbumListTurnTest, ThePosterSquareForEachDeviceAndSide) {
    struct Case {
        const char* profile;
        ui::InterfaceOrientation orientation;
        double (*side)(double W, double H);
        bool upright;
    };
    const Case cases[] = {
        {"phone-notched", ui::InterfaceOrientation::portrait, [](double W, double) { return (W - 60) * 0.5; }, true},
        {"phone-notched", ui::InterfaceOrientation::landscapeLeft, [](double, double H) { return (H - 60) * 0.5; }, false},
        {"tablet", ui::InterfaceOrientation::portrait, [](double W, double) { return (W - 208) / 3; }, true},
        {"tablet", ui::InterfaceOrientation::landscapeLeft, [](double W, double) { return (W - 260) * 0.25; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + (c.upright ? " upright" : " sideways"));
        window.reset();
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(c.profile)));
        ui::Screen::reset();
        list = std::make_shared<CameraRollAlbumListCG>();
        ui::Application::shared()->setInterfaceOrientation(c.orientation, false);
        show();
        const auto b = list->view()->bounds();
        ASSERT_EQ(b.size.width < b.size.height, c.upright);
        const double s = c.side(b.size.width, b.size.height);
        const auto layout = list->collectionViewLayout();
        const auto size = list->sizeForItem(*list->collectionView(), *layout, {0, 0});
        ASSERT_TRUE(size);
        EXPECT_DOUBLE_EQ(size->width, s);
        EXPECT_DOUBLE_EQ(size->height, s + 64);
        if (c.upright) {
            const double scale = ui::Screen::main()->scale();
            EXPECT_DOUBLE_EQ(list->thumbnailSize()->width, s * scale);
            EXPECT_DOUBLE_EQ(list->thumbnailSize()->height, s * scale);
        }
    }
}

}  // namespace album_list_turn_tests
