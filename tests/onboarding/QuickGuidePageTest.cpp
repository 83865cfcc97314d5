// A quick guide's page on its own: the captions of step 2 coming one a second, each drawing its
// line, the chain ending with the last caption a page has; the final line of step 3 on every page
// but the default one; the swipe loops of step 1 by page; the page hidden from the return to the
// foreground until the application is active; and the text-size range by system version.
#include "artwork/QuickGuideIllustrations.h"
#include "onboarding/OnboardingPageContentVC.h"
#include "onboarding/OnboardingStoryboard.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/ImageContext.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quick_guide_page_tests {
namespace {

using dispatch::Clock;

class QuickGuidePageTest : public ::testing::Test {
protected:
    void TearDown() override {
        page.reset();
        window.reset();
        device::DeviceProfile::resetCurrent();
    }
    void useSystem(int system) {
        auto profile = *device::DeviceProfile::load("phone-notched");
        profile.systemVersion = device::SystemVersion(system);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    }
    // The page of the screen over a phone's container, its marked button under the shutter.
    void show(int screen) {
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        page = OnboardingStoryboard::instantiateViewController(OnboardingStoryboard::pageIdentifier(screen));
        ASSERT_TRUE(page);
        page->setNotchPhone(true);
        root->addChild(page);
        page->view()->setFrame({0, 49, 390, 520});
        root->view()->addSubview(page->view());
        page->didMove(root);
        page->setBottomButton(gfx::Rect{91, 588, 64, 64});
        window->layoutIfNeeded();
        Clock::advance(0);
    }
    // The lines drawn and showing.
    int linesShown() const {
        int shown = 0;
        for (const auto& layer : page->view()->layer()->sublayers())
            if (std::dynamic_pointer_cast<layers::ShapeLayer>(layer) && !layer->isHidden()) ++shown;
        return shown;
    }
    std::vector<std::shared_ptr<ui::ImageView>> pictures() const {
        std::vector<std::shared_ptr<ui::ImageView>> out;
        for (const auto& view : page->view()->subviews())
            if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(view)) out.push_back(image);
        return out;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<OnboardingPageContentVC> page;
};

// Step 2 brings its captions one after another, each a second after the one before has faded in
// (0.2 s), each followed by its line; a page of three captions
// (ISO and duration) ends the chain at the third, a page of four draws four.
TEST_F(QuickGuidePageTest, TheCaptionsComeOneAfterAnotherEachWithItsLine) {
    useSystem(18);
    for (const auto& [screen, captions] : {std::pair{1, 4}, std::pair{3, 3}}) {
        SCOPED_TRACE(screen);
        show(screen);
        page->entryAnimation2();
        Clock::advance(0.25);
        EXPECT_EQ(linesShown(), 1);
        for (int shown = 2; shown <= captions; ++shown) {
            Clock::advance(1.1);
            EXPECT_EQ(linesShown(), shown - 1) << "the caption is still fading in";
            Clock::advance(0.1);
            EXPECT_EQ(linesShown(), shown);
        }
        Clock::advance(3);
        EXPECT_EQ(linesShown(), captions) << "the chain ends with the last caption";
        // Every line grows to the middle of its there-and-back route: the whole way to its control.
        for (const auto& layer : page->view()->layer()->sublayers())
            if (const auto line = std::dynamic_pointer_cast<layers::ShapeLayer>(layer)) {
                EXPECT_EQ(line->strokeEnd(), 0.5);
                EXPECT_EQ(line->lineWidth(), 1);
                EXPECT_EQ(line->strokeColor(), gfx::Color::named("Orange"));
            }
        page->exitAnimation2();
        Clock::advance(0.5);
        EXPECT_EQ(linesShown(), 0);
        page.reset();
        window.reset();
    }
}

// After a turn the page lays its targets out for its new size and redraws every line it shows to
// them; a hidden line keeps its old path, and the page comes back into sight.
TEST_F(QuickGuidePageTest, RedrawingRoutesTheShownLinesToTheNewTargets) {
    useSystem(18);
    show(1);
    page->entryAnimation2();
    Clock::advance(6);
    std::vector<std::shared_ptr<layers::ShapeLayer>> lines;
    for (const auto& layer : page->view()->layer()->sublayers())
        if (const auto line = std::dynamic_pointer_cast<layers::ShapeLayer>(layer)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u);
    // On a notched phone every target of the focus page starts at the page's bottom edge, so each
    // line ends 4 points above it.
    for (const auto& line : lines) EXPECT_DOUBLE_EQ(line->path().bounds().maxY(), 520 - 4);

    lines[0]->setHidden(true);
    page->view()->setAlpha(0);
    page->view()->setFrame({0, 49, 390, 400});
    window->layoutIfNeeded();
    page->redrawLines();
    EXPECT_DOUBLE_EQ(lines[0]->path().bounds().maxY(), 520 - 4) << "a hidden line is left alone";
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_DOUBLE_EQ(lines[i]->path().bounds().maxY(), 400 - 4);
    EXPECT_EQ(page->view()->alpha(), 1);
    // The final line, not drawn yet, is not made by the redraw.
    int shapes = 0;
    for (const auto& layer : page->view()->layer()->sublayers())
        shapes += std::dynamic_pointer_cast<layers::ShapeLayer>(layer) != nullptr;
    EXPECT_EQ(shapes, 4);
}

// Step 3 draws the final line to the marked button on every page but the default one; the press
// pictures pulse on both.
TEST_F(QuickGuidePageTest, TheFinalLineIsDrawnOnEveryPageButTheDefaultOne) {
    useSystem(18);
    for (const auto& [screen, line] : {std::pair{0, false}, std::pair{1, true}}) {
        SCOPED_TRACE(screen);
        show(screen);
        page->entryAnimation3();
        Clock::advance(0.5);
        EXPECT_EQ(linesShown(), line ? 1 : 0);
        Clock::advance(0.5);
        int pulsing = 0;
        for (const auto& picture : pictures())
            for (const auto& key : picture->layer()->animationKeys())
                if (const auto animation = picture->layer()->animationForKey(key); animation &&
                    animation->value("id").stringValue().value_or("").rfind("tapGesture", 0) == 0)
                    ++pulsing;
        EXPECT_GE(pulsing, 1);
        // Each press picture is the press gesture drawn at 160 x 160 with lines 2 wide.
        const gfx::Bitmap press = gfx::renderImage({160, 160}, ui::Screen::main()->scale(), false,
                                                   [] { drawOnboardingPressGestureIllustration({0, 0, 160, 160}, 2); });
        int pressPictures = 0;
        for (const auto& picture : pictures()) {
            const auto image = picture->image();
            if (!image || image->bitmap().pixelWidth() != press.pixelWidth()) continue;
            if (std::memcmp(image->bitmap().data(), press.data(), std::size_t(press.stride()) * press.pixelHeight()) == 0)
                ++pressPictures;
        }
        EXPECT_GE(pressPictures, 1);
        page.reset();
        window.reset();
    }
}

// Step 1's swipe loops: one picture every 3.5 s on most pages; on the ISO page two pictures every
// 7 s, the second 3.5 s after the first; on the white-balance page one picture up, down and back,
// then right, left and back, every 8 s.
TEST_F(QuickGuidePageTest, EachPageLoopsItsSwipePictures) {
    useSystem(18);
    struct Loop {
        double beginsAfter;  // from the loops' start
        double period;
        std::size_t members;
    };
    struct Case {
        int screen;
        std::vector<Loop> loops;
    };
    for (const auto& c : {Case{1, {{0.5, 3.5, 3}}}, Case{3, {{0.5, 7, 3}, {4, 7, 3}}}, Case{4, {{0.5, 8, 6}}}}) {
        SCOPED_TRACE(c.screen);
        show(c.screen);
        page->entryAnimation();
        // The intro fades in (0.3 s), the pictures spring in 0.2 s later (0.3 s): the loops start.
        Clock::advance(0.3);
        Clock::advance(0.5);
        const double start = layers::currentMediaTime();
        Clock::advance(0.6);  // the white-balance page starts its loop half a second on
        std::vector<Loop> seen;
        for (const auto& picture : pictures())
            for (const auto& key : picture->layer()->animationKeys()) {
                const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(picture->layer()->animationForKey(key));
                if (!group || group->value("id").stringValue() != std::optional<std::string>("gestureAnimation")) continue;
                EXPECT_EQ(group->repeatCount, 20);
                seen.push_back({group->beginTime - start, group->duration, group->animations.size()});
            }
        ASSERT_EQ(seen.size(), c.loops.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].beginsAfter, c.loops[i].beginsAfter, 0.05) << "loop " << i;
            EXPECT_EQ(seen[i].period, c.loops[i].period) << "loop " << i;
            EXPECT_EQ(seen[i].members, c.loops[i].members) << "loop " << i;
        }
        page.reset();
        window.reset();
    }
}

// Step 1 draws its swipe pictures afresh at 160 x 160: the picture with four arrows on the
// white-balance page, the one with arrows up and down on every other page, twice on the exposure
// page, which has a second swipe view.
TEST_F(QuickGuidePageTest, EachPageDrawsItsSwipePicturesAtTheirSize) {
    useSystem(18);
    struct Case {
        int screen;
        int upAndDown, fourWays;  // pictures of each kind
    };
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 0}, Case{2, 1, 0}, Case{3, 2, 0}, Case{4, 0, 1}}) {
        SCOPED_TRACE(c.screen);
        show(c.screen);
        page->entryAnimation();
        int upAndDown = 0, fourWays = 0;
        for (const auto& view : pictures()) {
            const auto image = view->image();
            if (!image) continue;
            EXPECT_EQ(image->size(), (gfx::Size{160, 160}));
            // Both kinds have the arrow up; only the four-way one has a shaft at the left.
            EXPECT_GT(image->bitmap().pixelAtPoint({80, 21}).a, 60);
            ++(image->bitmap().pixelAtPoint({21, 80}).a > 60 ? fourWays : upAndDown);
        }
        EXPECT_EQ(upAndDown, c.upAndDown);
        EXPECT_EQ(fourWays, c.fourWays);
        page.reset();
        window.reset();
    }
}

// The captions' labels take their faces by tag: titles (even tags) bold as headlines, texts (odd
// tags) medium as subheadlines.
TEST_F(QuickGuidePageTest, TheCaptionsTakeTheirFacesByTag) {
    useSystem(18);
    show(1);
    int found = 0;
    for (int tag = 10; tag <= 21; ++tag) {
        const auto label = std::dynamic_pointer_cast<ui::Label>(page->view()->viewWithTag(tag));
        if (!label) continue;
        ++found;
        EXPECT_EQ(label->font().name(), tag % 2 == 0 ? "SofiaSansSemiCondensed-Regular_Bold" : "SofiaSansSemiCondensed-Regular_Medium")
            << tag;
    }
    EXPECT_GE(found, 10);
}

// Back from the background the page stays out of sight until the application is active again.
TEST_F(QuickGuidePageTest, ThePageWaitsForTheApplicationToBeActive) {
    useSystem(18);
    show(1);
    const auto center = foundation::NotificationCenter::defaultCenter();
    center->post(ui::Application::willEnterForegroundNotification);
    EXPECT_EQ(page->view()->alpha(), 0);
    center->post(ui::Application::didBecomeActiveNotification);
    EXPECT_EQ(page->view()->alpha(), 1);
}

// From version 15 the page's text stays between small and extra-large; before, the reader's size
// holds.
TEST_F(QuickGuidePageTest, TheTextSizeIsHeldInItsRangeFromVersion15) {
    for (const auto& [system, limited] : {std::pair{14, false}, std::pair{15, true}}) {
        SCOPED_TRACE(system);
        useSystem(system);
        show(1);
        const auto view = page->view();
        EXPECT_EQ(view->minimumContentSizeCategory().has_value(), limited);
        EXPECT_EQ(view->maximumContentSizeCategory().has_value(), limited);
        if (limited) {
            EXPECT_EQ(*view->minimumContentSizeCategory(), ui::ContentSizeCategory::small);
            EXPECT_EQ(*view->maximumContentSizeCategory(), ui::ContentSizeCategory::extraLarge);
        }
        page.reset();
        window.reset();
    }
}

}  // namespace
}  // namespace quick_guide_page_tests
