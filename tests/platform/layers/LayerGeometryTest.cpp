// Layer geometry, the tree, hit testing and reads and writes by key path.
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace layer_geometry_tests {

using namespace layers;

namespace {

constexpr double kPi = std::numbers::pi;

// The 1e-9 tolerance absorbs the rounding that rotations leave: the sine and cosine of a quarter
// turn are not exactly 1 and 0. Both checks are non-fatal, so a failure reports each coordinate
// that is off, by its label.
void expectPoint(gfx::Point actual, gfx::Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << "y";
}

// Origin and size are checked apart, so a wrongly placed rectangle can be told from one of the
// wrong size.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9) << "x";
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9) << "y";
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9) << "width";
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9) << "height";
}

}  // namespace

TEST(LayerGeometry, FrameFollowsPositionAnchorAndTransform) {
    auto layer = Layer::make();
    layer->setBounds({0, 0, 100, 40});
    layer->setPosition({50, 20});
    // The anchor starts at the centre, so the frame's origin is the position less half the size:
    // 50 - 100/2 = 0 and 20 - 40/2 = 0.
    expectRect(layer->frame(), {0, 0, 100, 40});

    // Changing the anchor leaves the position alone, so the layer itself moves: its top left
    // corner now sits on {50, 20}.
    layer->setAnchorPoint({0, 0});
    expectRect(layer->frame(), {50, 20, 100, 40});

    // A quarter turn about the anchor at the top left swings the layer to the left of it.
    layer->setTransform(Transform3D::rotation(kPi / 2, 0, 0, 1));
    // The turn takes (x, y) to (-y, x) about the anchor. The corners then span x from -40 to 0 and
    // y from 0 to 100, and adding the position {50, 20} gives this rectangle.
    expectRect(layer->frame(), {10, 20, 40, 100});

    // The bounds' origin shifts what is shown, not where the layer is.
    layer->setTransform({});
    layer->setBounds({10, 10, 100, 40});
    expectRect(layer->frame(), {50, 20, 100, 40});
}

TEST(LayerGeometry, SetFrameKeepsTransformAndBoundsOrigin) {
    auto layer = Layer::make();
    layer->setBounds({5, 5, 10, 10});
    layer->setFrame({20, 30, 100, 50});
    // The position is where the centred anchor falls in the new frame: 20 + 100/2 = 70 and 30 +
    // 50/2 = 55. The bounds take only the frame's size and keep their origin of {5, 5}.
    expectPoint(layer->position(), {70, 55});
    expectRect(layer->bounds(), {5, 5, 100, 50});

    // With a transform the frame is applied to the untransformed layer.
    layer->setTransform(Transform3D::scaling(2, 2));
    layer->setFrame({0, 0, 10, 10});
    expectPoint(layer->position(), {5, 5});
    EXPECT_EQ(layer->bounds().size, (gfx::Size{10, 10}));
    EXPECT_EQ(layer->transform(), Transform3D::scaling(2, 2));
    // Reading the frame does not give back what was set. The 10 by 10 layer around {5, 5} is
    // doubled about its centre, so it reaches from -5 to 15 on both axes.
    expectRect(layer->frame(), {-5, -5, 20, 20});

    // A frame of negative size is read as its standardised rectangle.
    layer->setTransform({});
    layer->setFrame({10, 10, -4, -6});
    expectRect(layer->frame(), {6, 4, 4, 6});
}

TEST(LayerGeometry, ConversionsBetweenLayersOfOneTree) {
    auto root = Layer::make();
    root->setBounds({0, 0, 400, 400});
    // Half of the size as position puts the root's top left corner at zero. Its own space and the
    // space outside it then agree, which is why converting to the root and to nullptr give the
    // same numbers below.
    root->setPosition({200, 200});
    auto a = Layer::make();
    a->setFrame({100, 100, 100, 100});
    auto b = Layer::make();
    b->setFrame({10, 20, 30, 30});
    root->addSublayer(a);
    a->addSublayer(b);

    expectPoint(b->convertPointTo({0, 0}, root.get()), {110, 120});
    expectPoint(b->convertPointTo({0, 0}, nullptr), {110, 120});
    expectPoint(root->convertPointTo({110, 120}, b.get()), {0, 0});
    expectPoint(b->convertPointFrom({110, 120}, root.get()), {0, 0});
    expectPoint(b->convertPointFrom({110, 120}, nullptr), {0, 0});
    expectRect(b->convertRectTo({0, 0, 30, 30}, root.get()), {110, 120, 30, 30});
    expectRect(root->convertRectTo({110, 120, 30, 30}, b.get()), {0, 0, 30, 30});

    // Scaling the middle layer about its centre, and the root's sublayer transform, carry over.
    a->setTransform(Transform3D::scaling(2, 2));
    // The corner of b is at (10, 20) in a, which is (-40, -30) from a's centre. Doubled, that is
    // (-80, -60), and from the centre at (150, 150) in the root it lands on (70, 90).
    expectPoint(b->convertPointTo({0, 0}, root.get()), {70, 90});
    expectPoint(b->convertPointFrom({70, 90}, root.get()), {0, 0});
    root->setSublayerTransform(Transform3D::translation(5, -5));
    expectPoint(b->convertPointTo({0, 0}, root.get()), {75, 85});

    // A singular transform cannot be undone: the point is left in root space, not corrupted.
    a->setTransform(Transform3D::scaling(0, 0));
    // Only finiteness is asked for, not a particular point: dividing by the zero scale would give
    // infinity or NaN.
    const gfx::Point p = root->convertPointTo({1, 2}, b.get());
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(LayerTree, InsertionsMoveLayersAndRefuseCycles) {
    auto parent = Layer::make();
    auto other = Layer::make();
    other->name = "o";
    auto a = Layer::make(), b = Layer::make(), c = Layer::make();
    a->name = "a";
    b->name = "b";
    c->name = "c";
    parent->addSublayer(a);
    parent->addSublayer(b);
    parent->insertSublayer(c, 99);  // clamped
    // Reads the live list on each call, so it shows the order after the latest change.
    const auto names = [&] {
        std::string s;
        for (const auto& l : parent->sublayers()) s += l->name;
        return s;
    };
    EXPECT_EQ(names(), "abc");
    // Inserting a layer that is already a sublayer moves it instead of listing it twice.
    parent->insertSublayerBelow(c, a);
    EXPECT_EQ(names(), "cab");
    parent->insertSublayerAbove(c, b);
    EXPECT_EQ(names(), "abc");
    // The index counts places after the layer has been taken out: "abc" without a is "bc", and
    // place 2 is then the end. Counted before the removal it would give "bac".
    parent->insertSublayer(parent->sublayers()[0], 2);  // the argument lives in the list it changes
    EXPECT_EQ(names(), "bca");
    // The newcomer takes over the exact slot, and the replaced layer loses its superlayer.
    parent->replaceSublayer(c, other);
    EXPECT_EQ(names(), "boa");
    EXPECT_EQ(c->superlayer(), nullptr);
    EXPECT_EQ(other->superlayer(), parent);

    // Moving to another superlayer leaves the first.
    other->addSublayer(b);
    EXPECT_EQ(b->superlayer(), other);
    EXPECT_EQ(names(), "oa");

    // Cycles are refused.
    b->addSublayer(parent);
    EXPECT_EQ(parent->superlayer(), nullptr);
    b->addSublayer(b);
    EXPECT_TRUE(b->sublayers().empty());
    EXPECT_TRUE(b->isDescendantOf(*parent));
    EXPECT_EQ(b->rootLayer(), parent);

    // A layer whose only owner is its superlayer survives being told to leave.
    std::weak_ptr<Layer> weak;
    {
        auto temp = Layer::make();
        weak = temp;
        parent->addSublayer(temp);
    }
    // The pointer from lock() lasts until the end of the statement. Once it is gone nothing may
    // own the layer, so an expired weak pointer shows that the parent has let go.
    weak.lock()->removeFromSuperlayer();
    EXPECT_TRUE(weak.expired());
}

TEST(LayerTree, HitTestFindsFrontMostVisibleLayer) {
    auto root = Layer::make();
    root->setFrame({0, 0, 200, 200});
    auto back = Layer::make();
    back->setFrame({0, 0, 100, 100});
    auto front = Layer::make();
    front->setFrame({50, 50, 100, 100});
    auto child = Layer::make();
    child->setFrame({90, 90, 40, 40});  // reaches outside back's bounds
    root->addSublayer(back);
    root->addSublayer(front);
    back->addSublayer(child);

    EXPECT_EQ(root->hitTest({10, 10}), back);
    // Both siblings cover this point; with equal z positions the one added later is in front.
    EXPECT_EQ(root->hitTest({60, 60}), front);
    EXPECT_EQ(root->hitTest({199, 199}), root);
    EXPECT_EQ(root->hitTest({250, 10}), nullptr);

    back->setZPosition(1);
    EXPECT_EQ(root->hitTest({60, 60}), back);
    // The point also lies in front, whose frame runs from 50 to 150. The child wins because it is
    // raised along with its superlayer, though its own z position is unchanged.
    EXPECT_EQ(root->hitTest({125, 125}), child);  // outside back, still hit
    // Masking cuts the child off at 100, so the hit falls through to front, and to the root once
    // front is hidden.
    back->setMasksToBounds(true);
    EXPECT_EQ(root->hitTest({125, 125}), front);
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({125, 125}), root);

    // A rotated layer is hit where it is drawn.
    auto turned = Layer::make();
    turned->setBounds({0, 0, 100, 10});
    turned->setPosition({100, 100});
    turned->setTransform(Transform3D::rotation(kPi / 2, 0, 0, 1));
    auto solo = Layer::make();
    solo->setFrame({0, 0, 200, 200});
    solo->addSublayer(turned);
    // Turned about its centre, the layer covers x from 95 to 105 and y from 50 to 150. The second
    // point would hit only the unturned shape, so it reaches the layer behind.
    EXPECT_EQ(solo->hitTest({100, 140}), turned);
    EXPECT_EQ(solo->hitTest({140, 100}), solo);
}

TEST(LayerKeyPaths, ReadsAndWritesByKeyPath) {
    auto layer = Layer::make();
    layer->setBounds({0, 0, 100, 50});
    layer->setPosition({10, 20});

    struct Case {
        const char* path;
        AnimationValue write;
        AnimationValue read;  // what the path reads after the write
    };
    const Case cases[] = {
        {"position", gfx::Point{3, 4}, gfx::Point{3, 4}},
        {"position.y", 7.0, 7.0},
        {"bounds.size", gfx::Size{30, 40}, gfx::Size{30, 40}},
        {"bounds.size.width", 60.0, 60.0},
        {"bounds.origin.x", 5.0, 5.0},
        {"opacity", 0.5, 0.5},
        {"opacity", 3.0, 1.0},  // clamped
        {"hidden", true, true},
        {"cornerRadius", 8, 8.0},
        {"backgroundColor", gfx::Color(1, 0, 0), gfx::Color(1, 0, 0)},
        {"backgroundColor", nullptr, nullptr},
        {"transform.rotation.z", kPi / 4, kPi / 4},
        {"transform.scale", 2.0, 2.0},
        {"transform.translation.x", 15.0, 15.0},
        {"transform.scale.y", 3.0, 3.0},
        {"shadowOffset", gfx::Size{1, 2}, gfx::Size{1, 2}},
        {"anchorPoint.x", 0.0, 0.0},
    };
    // All rows write to the same layer in table order, and the checks after the loop rely on what
    // they leave behind. Reordering rows can change those results.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(layer->setValueForKeyPath(c.write, c.path));
        const AnimationValue read = layer->valueForKeyPath(c.path);
        // Numbers are compared with a tolerance, since transform components are recovered by
        // decomposition. Booleans are kept out of this branch and compared exactly, with the
        // points, sizes, colours and nulls.
        if (const auto d = c.read.doubleValue(); d && !c.read.holds<bool>()) {
            ASSERT_TRUE(read.doubleValue());
            EXPECT_NEAR(*read.doubleValue(), *d, 1e-9);
        } else {
            EXPECT_EQ(read, c.read) << read;
        }
    }
    // The transform components were written one by one and kept each other.
    const auto t = layer->transform().decompose();
    EXPECT_NEAR(t.rotationZ, kPi / 4, 1e-9);
    EXPECT_NEAR(t.scaleX, 2, 1e-9);
    EXPECT_NEAR(t.scaleY, 3, 1e-9);
    EXPECT_NEAR(t.translationX, 15, 1e-9);
    // Pieced together from separate writes: the size {30, 40}, then the width 60, then the
    // origin's x of 5. Each partial write kept the other parts.
    EXPECT_EQ(layer->bounds(), (gfx::Rect{5, 0, 60, 40}));

    // Unknown paths and wrong types are refused and change nothing.
    const Case refused[] = {
        {"nonsense", 1.0, nullptr},
        {"position.z", 1.0, nullptr},
        {"transform.rotation.w", 1.0, nullptr},
        {"opacity", gfx::Point{1, 1}, 1.0},
        {"position", 4.0, gfx::Point{3, 7}},
        {"hidden", 1.0, true},
        {"backgroundColor", 1.0, nullptr},
    };
    // The expected readings are what the first table left: opacity clamped to 1, and position {3,
    // 4} with its y replaced by 7. Unknown paths read as null.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(layer->setValueForKeyPath(c.write, c.path));
        EXPECT_EQ(layer->valueForKeyPath(c.path), c.read);
    }
}

TEST(LayerKeyPaths, ShapeLayerPropertiesAndAnimatableKeys) {
    auto shape = ShapeLayer::make();
    EXPECT_TRUE(shape->setValueForKeyPath(0.25, "strokeEnd"));
    EXPECT_EQ(shape->strokeEnd(), 0.25);
    EXPECT_TRUE(shape->setValueForKeyPath(gfx::Path::rect({0, 0, 4, 4}), "path"));
    EXPECT_EQ(shape->path(), gfx::Path::rect({0, 0, 4, 4}));
    // Null is a valid write for a colour and clears it, unlike the number for the path below,
    // which is refused.
    EXPECT_TRUE(shape->setValueForKeyPath(nullptr, "fillColor"));
    EXPECT_FALSE(shape->fillColor());
    EXPECT_FALSE(shape->setValueForKeyPath(1.0, "path"));
    EXPECT_EQ(shape->path(), gfx::Path::rect({0, 0, 4, 4}));
    // The base properties still work through the subclass.
    EXPECT_TRUE(shape->setValueForKeyPath(0.5, "opacity"));
    EXPECT_EQ(shape->opacity(), 0.5);

    for (const char* key : {"position", "bounds.size", "transform.rotation.z", "opacity", "path", "strokeEnd"})
        EXPECT_TRUE(shape->isAnimatableKey(key)) << key;
    // Being writable is not enough to be animatable: "hidden" can be set by key path yet is
    // refused here. The whole path is judged, so a known first part does not carry an unknown
    // component.
    for (const char* key : {"hidden", "masksToBounds", "nonsense", "transform.nonsense", "lineCap"})
        EXPECT_FALSE(shape->isAnimatableKey(key)) << key;
}

TEST(LayerObservation, ObserversHearTopLevelNames) {
    auto layer = Layer::make();
    std::vector<std::string> heard;
    // The key arrives as a view, so it is copied into a string to outlast the call.
    const auto token = layer->addObserver([&](Layer&, std::string_view key) { heard.emplace_back(key); });
    layer->setOpacity(0.5);
    layer->setOpacity(0.5);  // no change, no call
    layer->setValueForKeyPath(1.0, "transform.rotation.z");
    layer->setValueForKeyPath(3.0, "position.x");
    layer->removeObserver(token);
    // A real change, from 0.5 to 1, so it would be heard if the observer were still registered.
    layer->setOpacity(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"opacity", "transform", "position"}));
}

}  // namespace layer_geometry_tests
