// The album list fills its cells' names, counts and posters once they are read on a queue of its
// own: until every cell shown has them, the screen counts as not at rest (a script's `wait-until
// still` waits for them). Here every album is empty: each says 0.
#include "camera_roll/CameraRollAlbumListCG.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenStep.h"
#include "platform/ui/Window.h"

#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace album_list_loading_tests {
namespace {

class AlbumListLoadingTest : public test_support::PhotoLibraryTest {
protected:
    void SetUp() override {
        test_support::PhotoLibraryTest::SetUp();
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(device::DeviceProfile::load("phone-notched")));
        ui::Screen::reset();
    }
    void TearDown() override {
        // The answers still on their way are let in before the window goes.
        runUntil([] { return ui::ScreenStep::pendingCount() == 0; });
        window.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        test_support::PhotoLibraryTest::TearDown();
    }

    // The list laid out in a window, the main queue not yet turned: the cells' answers wait on it.
    void show() {
        window = ui::Window::make();
        window->setRootViewController(list);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    std::vector<std::shared_ptr<CameraRollAlbumListCCell>> albumCells() const {
        std::vector<std::shared_ptr<CameraRollAlbumListCCell>> cells;
        for (const auto& cell : list->collectionView()->visibleCells())
            if (auto album = std::dynamic_pointer_cast<CameraRollAlbumListCCell>(cell)) cells.push_back(std::move(album));
        return cells;
    }

    // Turns the main queue one item at a time, the other queues working meanwhile, until
    // `condition` holds (false after 20 s of the machine's time).
    static bool runUntil(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!dispatch::RunLoop::main().runUntil(condition, 0)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }

    std::shared_ptr<CameraRollAlbumListCG> list = std::make_shared<CameraRollAlbumListCG>();
    std::shared_ptr<ui::Window> window;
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

}  // namespace album_list_loading_tests
