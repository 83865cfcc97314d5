// The animated application icon: the intro's steps chained by the stop handler, the replay tap and
// the icon left half-played outside a window.
#include "onboarding/IconView.h"

#include "platform/dispatch/Clock.h"
#include "platform/layers/Animation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace icon_view_tests {
namespace {

using dispatch::Clock;

double strokeStart(const layers::ShapeLayer& layer) { return layer.presentation()->valueForKeyPath("strokeStart").doubleValue().value_or(-1); }
double strokeEnd(const layers::ShapeLayer& layer) { return layer.presentation()->valueForKeyPath("strokeEnd").doubleValue().value_or(-1); }
gfx::Rect bounds(const layers::Layer& layer) { return layer.presentation()->bounds(); }

class IconViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        icon = std::make_shared<IconView>();
        icon->setFrame({131, 200, 128, 128});
        root->view()->addSubview(icon);
        Clock::advance(0);
    }

    void play() {
        icon->revealIconShapes();
        icon->animateIconShapes();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<IconView> icon;
};

TEST_F(IconViewTest, TheIntroComesToRestAsAnOpenCWithAnArcAndThreeBars) {
    play();
    // Red and blue grow at 1.0 s, green at 1.2 s; each is 60 high 0.2 s later.
    Clock::advance(1.1);
    EXPECT_GT(bounds(*icon->iconRShape()).height(), 12);
    EXPECT_DOUBLE_EQ(bounds(*icon->iconGShape()).height(), 12);
    Clock::advance(0.1);
    EXPECT_NEAR(bounds(*icon->iconRShape()).height(), 60, 1e-6);
    EXPECT_FALSE(icon->iconTapGesture()->isEnabled()) << "no replay during the intro";
    Clock::advance(2);
    EXPECT_NEAR(strokeStart(*icon->iconCShape()), 0.145, 1e-9);
    EXPECT_NEAR(strokeEnd(*icon->iconCShape()), 0.855, 1e-9);
    EXPECT_NEAR(strokeStart(*icon->iconRing()), 0.395, 1e-9);
    EXPECT_NEAR(strokeEnd(*icon->iconRing()), 0.605, 1e-9);
    for (const auto& bar : {icon->iconRShape(), icon->iconGShape(), icon->iconBShape()}) {
        EXPECT_DOUBLE_EQ(bounds(*bar).height(), 56);
        EXPECT_DOUBLE_EQ(bounds(*bar).width(), 12);
    }
    EXPECT_TRUE(icon->iconTapGesture()->isEnabled());
}

TEST_F(IconViewTest, ATapClosesTheIconAndPlaysTheIntroOnceMore) {
    play();
    Clock::advance(3);
    ui::FeedbackLog::shared().clear();
    icon->iconTapGestureTapped();
    EXPECT_FALSE(icon->iconTapGesture()->isEnabled());
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact light");
    Clock::advance(0.3);
    // Back to the full circle and the dots.
    EXPECT_NEAR(strokeStart(*icon->iconCShape()), 0, 1e-9);
    EXPECT_NEAR(strokeEnd(*icon->iconCShape()), 1, 1e-9);
    EXPECT_DOUBLE_EQ(bounds(*icon->iconRShape()).height(), 12);
    // One replay, not two: the bars stretch once and settle again.
    Clock::advance(3);
    EXPECT_NEAR(strokeStart(*icon->iconCShape()), 0.145, 1e-9);
    EXPECT_DOUBLE_EQ(bounds(*icon->iconBShape()).height(), 56);
    EXPECT_TRUE(icon->iconTapGesture()->isEnabled());
    // The intro's opening of the C ran twice in all: once at first, once for the tap.
    std::size_t openings = 0;
    for (const auto& key : icon->iconCShape()->animationKeys())
        if (const auto animation = icon->iconCShape()->animationForKey(key);
            animation && animation->value("id").stringValue() == std::optional<std::string>("iconCShapeNew"))
            ++openings;
    EXPECT_EQ(openings, 2u);
}

TEST_F(IconViewTest, OutsideAWindowTheIntroStopsHalfPlayedAndTheTapStaysOff) {
    play();
    icon->removeFromSuperview();
    Clock::advance(3);
    EXPECT_FALSE(icon->iconTapGesture()->isEnabled());
    // The C opened but never narrowed.
    EXPECT_NEAR(strokeStart(*icon->iconCShape()), 0.165, 1e-9);
}

TEST_F(IconViewTest, RemovingTheLayersLeavesAnEmptyView) {
    play();
    icon->removeIconLayers();
    EXPECT_TRUE(icon->layer()->sublayers().empty());
    EXPECT_FALSE(icon->iconCShape()->hasAnimations());
}

}  // namespace
}  // namespace icon_view_tests
