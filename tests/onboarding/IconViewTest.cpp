// The animated application icon: the intro's steps chained by the stop handler, the replay tap and
// the icon left half-played outside a window.
#include "onboarding/IconView.h"

#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/Transform3D.h"
#include "platform/layers/Animation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <utility>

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
    // Let go of, it says so.
    testsupport::LogCapture::begin();
    icon->removeFromSuperview();
    icon.reset();
    EXPECT_EQ(testsupport::LogCapture::end(), "Icon Deinit\n");
}

// Before the intro: the ring and the C as one grey circle of no width, the ring turned half round
// the square's middle, the dots unseen at their places, the bars' gradients from each colour to
// its lighter partner, the bars on top, and the tap off. The reveal then widens both lines to 6
// and grows the dots, the ring's stroke holding nothing yet.
TEST_F(IconViewTest, TheEmblemsPartsStartUnseenAndTheRevealDrawsTheCircleAndTheDots) {
    const auto circle = gfx::Path::oval({8, 8, 112, 112});
    const gfx::Color grey{0.8, 0.8, 0.8, 1};
    const auto& ring = *icon->iconRing();
    const auto& c = *icon->iconCShape();
    // The ring has no size at the origin (its frame shows its turn).
    EXPECT_EQ(ring.bounds().size, (gfx::Size{0, 0}));
    EXPECT_EQ(ring.position(), (gfx::Point{0, 0}));
    EXPECT_EQ(c.frame(), (gfx::Rect{0, 0, 128, 128}));
    for (const auto* shape : {&ring, &c}) {
        EXPECT_EQ(shape->path(), circle);
        EXPECT_EQ(shape->lineWidth(), 0);
        EXPECT_EQ(shape->lineCap(), gfx::LineCap::round);
        EXPECT_EQ(shape->strokeColor(), grey);
        ASSERT_TRUE(shape->fillColor());
        EXPECT_EQ(shape->fillColor()->alpha(), 0);
    }
    EXPECT_EQ(ring.transform(), layers::Transform3D::rotation(std::numbers::pi, 0, 0, 1)
                                    .concatenating(layers::Transform3D::translation(128, 128, 0)));
    EXPECT_EQ(c.transform(), layers::Transform3D::identity());
    const std::pair<std::shared_ptr<layers::GradientLayer>, const char*> bars[] = {
        {icon->iconRShape(), "Red"}, {icon->iconGShape(), "Green"}, {icon->iconBShape(), "Blue"}};
    for (int i = 0; i < 3; ++i) {
        const auto& [bar, name] = bars[i];
        SCOPED_TRACE(name);
        // Its place is that of a 12-point dot (its frame shows the hundredth it is scaled to).
        EXPECT_EQ(bar->bounds().size, (gfx::Size{12, 12}));
        EXPECT_EQ(bar->position(), (gfx::Point{42.0 + 22 * i, 64}));
        EXPECT_EQ(bar->transform(), layers::Transform3D::scaling(0.01, 0.01, 1));
        EXPECT_EQ(bar->cornerRadius(), 6);
        const auto base = gfx::Color::named(name);
        ASSERT_TRUE(base);
        ASSERT_EQ(bar->colors().size(), 2u);
        EXPECT_EQ(bar->colors()[0], *base);
        const auto partner = bar->colors()[1];
        EXPECT_NEAR(partner.red(), std::min(1.0, base->red() * 1.8), 1e-6);
        EXPECT_NEAR(partner.green(), std::min(1.0, base->green() * 1.8), 1e-6);
        EXPECT_NEAR(partner.blue(), std::min(1.0, base->blue() * 1.8), 1e-6);
        EXPECT_EQ(partner.alpha(), 1);
    }
    const auto& order = icon->layer()->sublayers();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[0], icon->iconRing());
    EXPECT_EQ(order[1], icon->iconCShape());
    EXPECT_EQ(order[4], icon->iconBShape());
    const auto& tap = *icon->iconTapGesture();
    EXPECT_FALSE(tap.isEnabled());
    EXPECT_EQ(tap.numberOfTapsRequired(), 1);
    EXPECT_FALSE(tap.cancelsTouchesInView());
    EXPECT_FALSE(tap.delaysTouchesEnded());

    icon->revealIconShapes();
    Clock::advance(0.6);
    EXPECT_EQ(ring.strokeStart(), 0.5);
    EXPECT_EQ(ring.strokeEnd(), 0.5);
    for (const auto* shape : {&ring, &c})
        EXPECT_DOUBLE_EQ(shape->presentation()->valueForKeyPath("lineWidth").doubleValue().value_or(-1), 6);
    EXPECT_NEAR(strokeStart(c), 0, 1e-9);
    EXPECT_NEAR(strokeEnd(c), 1, 1e-9) << "a full circle";
    for (const auto& [bar, name] : bars) EXPECT_NEAR(bar->presentation()->transform().m11, 1, 1e-9) << name;
    // Then the C opens first to 0.165 ... 0.835 and the ring grows to 0.375 ... 0.625, at 1.5 s.
    icon->animateIconShapes();
    Clock::advance(0.5);
    EXPECT_NEAR(strokeStart(c), 0, 1e-9) << "the opening begins half a second on";
    Clock::advance(1.0);
    EXPECT_NEAR(strokeStart(c), 0.165, 1e-6);
    EXPECT_NEAR(strokeEnd(*icon->iconRing()), 0.625, 1e-6);
}

// From version 15 every step of the icon, group members included, asks for 80 to 120 frames a
// second; before it, none asks for any rate.
TEST(IconViewFrameRates, EveryStepAsksForItsRateFromVersion15) {
    for (const auto& [system, hinted] : {std::pair{14, false}, std::pair{15, true}}) {
        SCOPED_TRACE(system);
        auto profile = *device::DeviceProfile::load("phone-notched");
        profile.systemVersion = device::SystemVersion(system);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
        const auto window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        window->makeKeyAndVisible();
        const auto icon = std::make_shared<IconView>();
        icon->setFrame({131, 200, 128, 128});
        window->addSubview(icon);
        icon->revealIconShapes();
        icon->animateIconShapes();
        Clock::advance(1.55);  // the chained steps have begun too
        const layers::FrameRateRange expected = hinted ? layers::FrameRateRange{80, 120, 120} : layers::FrameRateRange{};
        int seen = 0;
        for (const auto& layer : icon->layer()->sublayers())
            for (const auto& key : layer->animationKeys()) {
                const auto animation = layer->animationForKey(key);
                ASSERT_TRUE(animation);
                EXPECT_EQ(animation->preferredFrameRateRange, expected) << key;
                ++seen;
                if (const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(animation)) {
                    for (const auto& member : group->animations) EXPECT_EQ(member->preferredFrameRateRange, expected) << key;
                }
            }
        EXPECT_GT(seen, 8);
        device::DeviceProfile::resetCurrent();
    }
}

}  // namespace
}  // namespace icon_view_tests
