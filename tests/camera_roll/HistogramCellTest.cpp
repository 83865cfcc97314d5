// The histogram card: how it sets up its curves, the larger preview of a long press (twice the
// card's height, in the type the card shows), and no preview without a picture or on a phone
// turned sideways.
#include "camera_roll/HistogramCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace histogram_cell_tests {

namespace {

class HistogramCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        window = ui::Window::make();
        window->setRootViewController(ui::ViewController::make());
        window->makeKeyAndVisible();
        cell->setFrame({0, 0, 390, 146});
        window->addSubview(cell);
        cell->layoutIfNeeded();
    }
    void TearDown() override {
        window.reset();
        ui::Application::resetShared();
        ui::Screen::reset();
    }
    static std::shared_ptr<imaging::Image> picture() {
        auto buffer = imaging::PixelBuffer::make(48, 32, imaging::PixelFormat::bgra8);
        return imaging::Image::make(buffer);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HistogramCell> cell = HistogramCell::make();
};

}  // namespace

TEST_F(HistogramCellTest, TheCardsCurvesAndTheLargerPreview) {
    const auto& curves = cell->histogramView();
    EXPECT_EQ(curves->frame(), (gfx::Rect{16, 28, 358, 90}));
    EXPECT_EQ(curves->curvePush, 1);
    EXPECT_EQ(curves->histogramFactor, 8);
    EXPECT_EQ(curves->histogramTimerDuration, 0.2);
    EXPECT_EQ(curves->bottomEdgePoint, 0);
    EXPECT_EQ(curves->backgroundColor(), gfx::Color::fromWhite(0, 0.2));
    EXPECT_FALSE(cell->makePreview()) << "no picture, no preview";

    cell->showHistogram(picture());
    EXPECT_EQ(curves->histogramTimerDuration, 0) << "the panel's updates are not animated";
    curves->type = HistogramDisplay::Type::luminance;
    const auto preview = cell->makePreview();
    ASSERT_TRUE(preview);
    const auto container = preview->view();
    EXPECT_EQ(container->bounds().size, (gfx::Size{358, 180}));
    EXPECT_EQ(preview->preferredContentSize(), (gfx::Size{358, 180}));
    EXPECT_EQ(container->backgroundColor(), gfx::Color::systemBackground());
    ASSERT_EQ(container->subviews().size(), 1u);
    const auto large = std::dynamic_pointer_cast<HistogramDisplay>(container->subviews().front());
    ASSERT_TRUE(large);
    EXPECT_EQ(large->frame(), (gfx::Rect{0, 24, 358, 132}));
    EXPECT_EQ(large->type, HistogramDisplay::Type::luminance);
    EXPECT_EQ(large->histogramFactor, 2);
    EXPECT_EQ(large->histogramTimerDuration, 0.1);
    EXPECT_EQ(large->curvePush, 1);
    EXPECT_EQ(large->bottomEdgePoint, 0);
    EXPECT_EQ(large->imageRef(), curves->imageRef());
    EXPECT_EQ(large->backgroundColor(), gfx::Color::label().withAlphaComponent(0.1));
}

TEST_F(HistogramCellTest, NoMenuOnAPhoneTurnedSideways) {
    cell->showHistogram(picture());
    const auto interaction = ui::ContextMenuInteraction::make(cell);
    EXPECT_TRUE(cell->contextMenuConfiguration(*interaction, {20, 40}));
    ui::Application::shared()->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft, false);
    dispatch::Clock::advance(0);
    EXPECT_FALSE(cell->contextMenuConfiguration(*interaction, {20, 40}));
}

}  // namespace histogram_cell_tests
