// The histogram card: how it sets up its curves, the larger preview of a long press (twice the
// card's height, in the type the card shows), and no preview without a picture or on a phone
// turned sideways.
#include "camera_roll/HistogramCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/ui/Application.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/layers/Layer.h"
#include "platform/ui/GestureRecognizer.h"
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

// How the card is built and kept: it clips and takes no margins from the safe area; its hairline
// one pixel high at the bottom in the label colour at 40 % (light) or 20 % (dark), set again when
// the style changes; the card itself answers the histogram's long press; a reused card keeps its
// curves and their type until the panel hands it out again.
TEST_F(HistogramCellTest, HowTheCardIsBuiltAndKept) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    window->updateTraits();
    EXPECT_TRUE(cell->clipsToBounds());
    EXPECT_FALSE(cell->insetsLayoutMarginsFromSafeArea());
    const auto& layers = cell->contentView()->layer()->sublayers();
    ASSERT_FALSE(layers.empty());
    const auto hairline = layers.front();
    const double pixel = 1 / ui::Screen::main()->scale();
    EXPECT_EQ(hairline->contentsScale(), ui::Screen::main()->scale());
    const auto f = hairline->frame();
    EXPECT_NEAR(f.origin.x, 16, 1e-9);
    EXPECT_NEAR(f.origin.y, 145, 1e-9);
    EXPECT_NEAR(f.size.width, 358, 1e-9);
    EXPECT_NEAR(f.size.height, pixel, 1e-9);
    EXPECT_EQ(hairline->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::light).withAlphaComponent(0.4));
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    window->updateTraits();
    EXPECT_EQ(hairline->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::dark).withAlphaComponent(0.2));

    std::shared_ptr<ui::ContextMenuInteraction> interaction;
    for (const auto& recognizer : cell->histogramView()->gestureRecognizers())
        if (const auto found = std::dynamic_pointer_cast<ui::ContextMenuInteraction>(recognizer->delegate())) interaction = found;
    ASSERT_TRUE(interaction) << "no context menu on the histogram";
    EXPECT_EQ(interaction->delegate(), cell);

    const auto image = picture();
    cell->showHistogram(image);
    cell->histogramView()->type = HistogramDisplay::Type::luminance;
    cell->prepareForReuse();
    EXPECT_EQ(cell->histogramView()->imageRef(), image);
    EXPECT_EQ(cell->histogramView()->type, HistogramDisplay::Type::luminance);
}

// The lifted histogram, opening and closing alike: no shadow path, a faint dark background, set
// in the content view at the histogram's centre; nothing for an interaction without a view.
TEST_F(HistogramCellTest, TheLiftedHistogram) {
    const auto interaction = ui::ContextMenuInteraction::make(cell);
    interaction->addTo(cell->histogramView());
    const auto configuration = ui::ContextMenuConfiguration::make(std::nullopt, nullptr, nullptr);
    for (const bool opening : {true, false}) {
        SCOPED_TRACE(opening ? "opening" : "closing");
        const auto preview = opening ? cell->previewForHighlightingMenu(*interaction, *configuration)
                                     : cell->previewForDismissingMenu(*interaction, *configuration);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->view, cell->histogramView());
        EXPECT_FALSE(preview->parameters.shadowPath);
        EXPECT_EQ(preview->parameters.backgroundColor, gfx::Color::fromWhite(0, 0.1));
        ASSERT_TRUE(preview->target);
        EXPECT_EQ(preview->target->container.lock(), cell->contentView());
        EXPECT_EQ(preview->target->center, (gfx::Point{16 + 358 / 2.0, 28 + 45}));
    }
    const auto loose = ui::ContextMenuInteraction::make(cell);
    EXPECT_FALSE(cell->previewForHighlightingMenu(*loose, *configuration));
}

}  // namespace histogram_cell_tests
