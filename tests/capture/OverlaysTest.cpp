// The overlays over the preview: the grid's four lines for every kind on phones and tablets, their
// slide from one kind to the next, the dual-photo frames and their fades, and the steps that follow
// an overlay's animation when the overlay has been replaced in the meantime.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/LevelOverlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace overlays_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

// The boxes of a path's closed subpaths, in order.
std::vector<gfx::Rect> subpathBoxes(const gfx::Path& path) {
    std::vector<gfx::Rect> boxes;
    // Each subpath is rebuilt in a path of its own, so bounds() measures that one figure and not
    // the whole drawing.
    gfx::Path current;
    for (const gfx::PathElement& e : path.elements()) {
        // A moveTo starts a new figure, so the one gathered so far is stored first. The emptiness
        // test keeps the very first moveTo from storing a box for nothing.
        if (e.type == gfx::PathElementType::moveTo && !current.isEmpty()) {
            boxes.push_back(current.bounds());
            current = gfx::Path();
        }
        switch (e.type) {
            case gfx::PathElementType::moveTo: current.moveTo(e.points[0]); break;
            case gfx::PathElementType::lineTo: current.lineTo(e.points[0]); break;
            // The element keeps its points in another order than the call takes them: the last
            // stored point goes first, then the others in their stored order. The same holds for
            // curveTo below.
            case gfx::PathElementType::quadCurveTo: current.quadCurveTo(e.points[1], e.points[0]); break;
            case gfx::PathElementType::curveTo: current.curveTo(e.points[2], e.points[0], e.points[1]); break;
            case gfx::PathElementType::closeSubpath: current.closePath(); break;
        }
    }
    // No moveTo follows the last figure, so it is stored here. A path without elements gives an
    // empty list.
    if (!current.isEmpty()) boxes.push_back(current.bounds());
    return boxes;
}

// The checks are EXPECTs, so a wrong rectangle reports all the sides that differ. The tolerance
// covers expected values rounded to four decimals, such as 173.0833 for 520 / 3 - 0.25.
void expectRectNear(const gfx::Rect& actual, const gfx::Rect& expected) {
    constexpr double e = 1e-3;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, e);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, e);
    EXPECT_NEAR(actual.size.width, expected.size.width, e);
    EXPECT_NEAR(actual.size.height, expected.size.height, e);
}

// The endless groups on a layer (the gray-card window's pulse).
int endlessGroups(const layers::Layer& layer) {
    int count = 0;
    for (const auto& key : layer.animationKeys()) {
        // The cast gives null for an animation that is not a group, so plain animations on the
        // layer are passed over, and a group with a finite repeat count is not counted either.
        const auto a = std::dynamic_pointer_cast<const layers::AnimationGroup>(layer.animationForKey(key));
        if (a && std::isinf(a->repeatCount)) ++count;
    }
    return count;
}

// Holds one controller and the harness around it for a test. Tests that need a different start, or
// several profiles without a controller, make their own harness and leave these two members null.
class OverlaysTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The controller reference goes before the harness that built it, and the devices are
        // reset last, once both references are gone. This also runs when an ASSERT has ended a
        // test early.
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }

    // A controller with its view tree laid out on the profile's screen.
    void build(const std::string& profile) {
        // The new harness is made before the assignment destroys an old one. A test that builds
        // more than once therefore resets camera and harness itself at the end of each round, so
        // that two never overlap.
        harness = std::make_unique<CameraScreenHarness>(loadProfile(profile));
        harness->buildWithoutAppearing();
        camera = harness->controller();
        // The view set-up queued by the session's configuration runs now, not in the middle of a
        // test's overlay.
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        // The order matters: the wait lets the session queue finish handing over its work, and the
        // zero advance then runs what is due without moving the time.
        dispatch::Clock::advance(0);
    }

    // Declared before camera, so that without a TearDown the members would still be destroyed in
    // the same order, camera first.
    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
};

// Checks the path builder by itself, without a controller: the position and thickness of the four
// lines, then the fill where lines cross. The kinds are compared with fixed numbers, so a change
// of inset, thickness or proportion shows up here.
TEST_F(OverlaysTest, GridLinesOfEveryKindOnPhonesAndTablets) {
    using R = gfx::Rect;
    // Phones: everything from the container C = (0, 0, 390, 520). Tablets: the root view
    // V = (0, 0, 1024, 1366) for thirds, golden and quadrant; C = (0, 0, 1024, 1200) for the rest.
    const gfx::Rect phoneView{0, 0, 390, 844}, phoneContainer{0, 0, 390, 520};
    // The tablet's lines are 1 thick and start 36 in: 1024 / 3 - 0.5 = 340.8333, and 1024 - 72 =
    // 952 long. The vertical lines are 172 shorter than the height they use, so 1366 gives 1194
    // and 1200 gives 1028.
    const gfx::Rect tabletView{0, 0, 1024, 1366}, tabletContainer{0, 0, 1024, 1200};
    // One row for a profile and a kind. Kind 9 stands for a number without a layout of its own:
    // its row equals that of kind 0, with all four lines parked outside the container.
    struct Case {
        const char* profile;
        int kind;
        std::array<R, 4> lines;  // vertical 1, vertical 2, horizontal 1, horizontal 2
    };
    // On phones a line is 0.5 thick and inset by 16. Kind 1: 390 / 3 - 0.25 = 129.75, length 520 -
    // 32 = 488. Kind 2 uses 3/8 and 5/8: 390 * 0.375 - 0.25 = 146. Kind 3 has two lines of 0.25
    // that touch at the centre, 195. Kind 4 bounds a square as wide as the container, 455 - 65 =
    // 390, with its vertical lines outside.
    const std::vector<Case> cases = {
        {"phone-notched", 1, {R{129.75, 16, 0.5, 488}, R{259.75, 16, 0.5, 488}, R{16, 173.0833, 358, 0.5}, R{16, 346.4167, 358, 0.5}}},
        {"phone-notched", 2, {R{146, 16, 0.5, 488}, R{243.5, 16, 0.5, 488}, R{16, 194.75, 358, 0.5}, R{16, 324.75, 358, 0.5}}},
        {"phone-notched", 3, {R{194.75, 16, 0.25, 488}, R{195, 16, 0.25, 488}, R{16, 259.75, 358, 0.25}, R{16, 260, 358, 0.25}}},
        {"phone-notched", 4, {R{-1, 16, 0.5, 488}, R{391, 16, 0.5, 488}, R{16, 65, 358, 0.5}, R{16, 455, 358, 0.5}}},
        {"phone-notched", 0, {R{-2, 16, 0.5, 488}, R{392, 16, 0.5, 488}, R{16, -2, 358, 0.5}, R{16, 530, 358, 0.5}}},
        {"phone-classic", 9, {R{-2, 16, 0.5, 488}, R{392, 16, 0.5, 488}, R{16, -2, 358, 0.5}, R{16, 530, 358, 0.5}}},
        {"tablet", 1, {R{340.8333, 36, 1, 1194}, R{682.1667, 36, 1, 1194}, R{36, 454.8333, 952, 1}, R{36, 910.1667, 952, 1}}},
        {"tablet", 2, {R{383.5, 36, 1, 1194}, R{639.5, 36, 1, 1194}, R{36, 511.75, 952, 1}, R{36, 853.25, 952, 1}}},
        {"tablet", 3, {R{511.5, 36, 0.5, 1194}, R{512, 36, 0.5, 1194}, R{36, 682.5, 952, 0.5}, R{36, 683, 952, 0.5}}},
        {"tablet", 4, {R{-1, 36, 1, 1028}, R{1025, 36, 1, 1028}, R{36, 171, 952, 1}, R{36, 1195, 952, 1}}},
        {"tablet", 0, {R{-2, 36, 1, 1028}, R{1026, 36, 1, 1028}, R{36, -121, 952, 1}, R{36, 1321, 952, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " kind " + std::to_string(c.kind));
        // The path builder is static and is not told the profile, so the harness that loads it has
        // to live until the end of this round.
        CameraScreenHarness screen(loadProfile(c.profile));
        const bool tablet = std::string(c.profile) == "tablet";
        const gfx::Path path = MainViewController::gridOverlayPath(c.kind, tablet ? tabletView : phoneView,
                                                                   tablet ? tabletContainer : phoneContainer);
        EXPECT_EQ(path.fillRule(), gfx::FillRule::evenOdd);
        const auto boxes = subpathBoxes(path);
        // Every kind has four subpaths, also when lines are out of sight. That lets a path
        // animation carry each line from one kind to the next. It is an ASSERT because the loop
        // below indexes the boxes.
        ASSERT_EQ(boxes.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            expectRectNear(boxes[i], c.lines[i]);
        }
        // Where a vertical line crosses a horizontal one the even-odd rule leaves a hole; elsewhere
        // a line is filled.
        const gfx::Rect v = c.lines[0], h = c.lines[2];
        const gfx::Point crossing{v.midX(), h.midY()};
        // One point below the top of the line is still above the first horizontal line in view: y
        // = 17 against 173.0833 for thirds on a phone. Only one rectangle covers it, so it must be
        // filled.
        const gfx::Point onVertical{v.midX(), v.minY() + 1};
        EXPECT_TRUE(path.contains(onVertical));
        // Kinds 0 and 4 have their vertical lines outside, so nothing crosses and the check is
        // skipped. For thirds on a phone the point is (130, 173.33), inside both lines; two
        // rectangles cover it, an even number, hence the hole.
        if (h.minX() < crossing.x && crossing.x < h.maxX() && v.minY() < crossing.y && crossing.y < v.maxY()) {
            EXPECT_FALSE(path.contains(crossing));
        }
    }
}

// Follows two grid changes through the layer's own path, which jumps to the new kind, and its
// presentation, which slides there. The controller's stored grid number stays out of it.
TEST_F(OverlaysTest, AGridChangeSlidesTheLinesWhileTheModelTakesTheNewKindAtOnce) {
    build("phone-notched");
    camera->setUpGridOverlay();
    const auto grid = MainViewControllerPeer::gridOverlayShapeLayer(*camera);
    const gfx::Rect viewBounds = camera->view()->bounds(), container = camera->previewContainerView->bounds();
    const gfx::Path off = MainViewController::gridOverlayPath(0, viewBounds, container);
    const gfx::Path thirds = MainViewController::gridOverlayPath(1, viewBounds, container);
    const gfx::Path golden = MainViewController::gridOverlayPath(2, viewBounds, container);
    // The starting point is the path of kind 0 and not an empty path, so the first change has four
    // lines to move from.
    ASSERT_EQ(grid->path(), off);
    EXPECT_EQ(grid->superlayer(), camera->previewContainerView->layer());
    dispatch::Clock::advance(0);

    camera->gridNumberChanged(1);
    EXPECT_EQ(grid->path(), thirds);
    const auto slide = std::dynamic_pointer_cast<const layers::BasicAnimation>(grid->animationForKey("path"));
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->value("id").stringValue(), "changeGridOverlay");
    // The slide carries an id but no delegate, so no step is called when it starts or stops.
    EXPECT_EQ(slide->delegate.lock(), nullptr);
    EXPECT_DOUBLE_EQ(slide->duration, 0.4);
    EXPECT_EQ(slide->timingFunction, layers::MediaTimingFunction(1, 0, 0.5, 1));
    EXPECT_EQ(slide->fillMode, layers::FillMode::forwards);
    // Together with the forwards fill this leaves the finished slide on the layer under the key
    // \"path\". The next change replaces it under that key.
    EXPECT_FALSE(slide->isRemovedOnCompletion);
    EXPECT_EQ(slide->preferredFrameRateRange, (layers::FrameRateRange{80, 120, 120}));

    // The first vertical line comes in from just outside the left edge.
    dispatch::Clock::advance(0.1);
    // At 0.1 s of 0.4 s the line has left its parking place at -2 but has not reached the first
    // third at 129.75. Strict bounds on both sides rule out a jump to either end.
    const double outside = subpathBoxes(off)[0].minX(), third = subpathBoxes(thirds)[0].minX();
    const double sliding = subpathBoxes(std::static_pointer_cast<layers::ShapeLayer>(grid->presentation())->path())[0].minX();
    EXPECT_GT(sliding, outside);
    EXPECT_LT(sliding, third);

    // A second change on the way starts from the kind the model already shows.
    camera->gridNumberChanged(2);
    const auto second = std::dynamic_pointer_cast<const layers::BasicAnimation>(grid->animationForKey("path"));
    ASSERT_NE(second, nullptr);
    // The slide starts from the full thirds path, which the model has held since the first change,
    // and not from the half-way position on screen.
    EXPECT_EQ(second->fromValue, layers::AnimationValue(thirds));
    // 0.45 s is just past the 0.4 s duration, so the presentation shows the end of the second
    // slide.
    dispatch::Clock::advance(0.45);
    EXPECT_EQ(std::static_pointer_cast<layers::ShapeLayer>(grid->presentation())->path(), golden);
    EXPECT_EQ(MainViewControllerPeer::previewOverlays(*camera).gridNumber, 0) << "only the set-up sets the number";
}

// Starts a camera the whole way, through a window, in place of build(), because the grid number is
// read from the stored settings during that start.
TEST_F(OverlaysTest, TheViewSetUpShowsTheStoredGridAndTheOverlaysAtOnce) {
    capture::Authorization::reset();
    CameraScreenHarness screen(loadProfile("phone-notched"));
    // Written before startCamera runs the view set-up, which takes the grid number from here. A
    // value stored later would miss it.
    defaults::UserDefaults::standard()->set(4, "QuickSettingsGridNumber");
    defaults::UserDefaults::standard()->set(8, "SettingsShootingModeNumber");
    const auto controller = std::make_shared<MainViewController>();
    const auto window = testing_support::startCamera(controller);

    EXPECT_EQ(MainViewControllerPeer::previewOverlays(*controller).gridNumber, 4);
    const auto grid = MainViewControllerPeer::gridOverlayShapeLayer(*controller);
    EXPECT_EQ(grid->path(), MainViewController::gridOverlayPath(4, controller->view()->bounds(),
                                                                 controller->previewContainerView->bounds()));
    EXPECT_EQ(grid->animationForKey("path"), nullptr) << "shown without a slide";
    // Thin lines of the grid colour with a dark hairline edge, over the whole container.
    EXPECT_EQ(grid->frame(), controller->previewContainerView->bounds());
    EXPECT_EQ(grid->fillColor(), gfx::Color::named("Grid Color"));
    EXPECT_EQ(grid->strokeColor(), gfx::Color::fromWhite(0, 1));
    EXPECT_DOUBLE_EQ(grid->lineWidth(), 0.1);
    EXPECT_EQ(grid->fillRule(), gfx::FillRule::evenOdd);
    const auto& overlays = controller->previewContainerView->layer()->sublayers();
    // ASSERT, because the next line dereferences the layer.
    ASSERT_NE(MainViewControllerPeer::tapFocusExposeShapeLayer(*controller), nullptr);
    EXPECT_TRUE(MainViewControllerPeer::tapFocusExposeShapeLayer(*controller)->isHidden());
    ASSERT_NE(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*controller), nullptr);
    // The three shape layers are cast to the base type so that the list has one element type and
    // can be compared with the container's sublayers. The test is membership, not order.
    for (const auto& overlay : {std::static_pointer_cast<layers::Layer>(grid),
                                std::static_pointer_cast<layers::Layer>(MainViewControllerPeer::tapFocusExposeShapeLayer(*controller)),
                                std::static_pointer_cast<layers::Layer>(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*controller))})
        EXPECT_NE(std::find(overlays.begin(), overlays.end(), overlay), overlays.end());
    // Changing the grid on screen must not touch the number taken at set-up, so it is still 4
    // after showing kind 1.
    controller->changeGridOverlay(1);
    EXPECT_EQ(MainViewControllerPeer::previewOverlays(*controller).gridNumber, 4);
}

// Checks the static frame path for one container size on three profiles. The container is the same
// each time, so the different number of frames comes from the loaded device alone.
TEST_F(OverlaysTest, TheDualPhotoFrameFramesTheCentreHalfAndOnATripleCameraTheCentreQuarter) {
    const struct {
        const char* profile;
        std::size_t frames;
    } cases[] = {{"phone-notched", 2}, {"phone-classic", 1}, {"tablet", 1}};
    // With 400 by 600 the centre half is 200 by 300 at (100, 150), and the centre quarter is 100
    // by 150 at (150, 225).
    const gfx::Rect container{0, 0, 400, 600};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        CameraScreenHarness screen(loadProfile(c.profile));
        const gfx::Path path = MainViewController::dualPhotoOverlayPath(container);
        const auto boxes = subpathBoxes(path);
        // A frame is two nested rectangles, the inner one 0.5 smaller on every side. Under the
        // even-odd rule the ring between them is filled and the middle stays clear, so one frame
        // gives two boxes and two frames give four.
        ASSERT_EQ(boxes.size(), 2 * c.frames);
        expectRectNear(boxes[0], {100, 150, 200, 300});
        expectRectNear(boxes[1], {100.5, 150.5, 199, 299});
        EXPECT_TRUE(path.contains({100.25, 300}));   // on the outer frame
        EXPECT_FALSE(path.contains({101, 300}));      // inside it
        EXPECT_FALSE(path.contains({99.5, 300}));     // outside it
        // This point lies within both boxes of the outer frame. With a second frame a third box
        // covers it, an odd number, so it is filled; without one the count is two and it is clear.
        EXPECT_EQ(path.contains({150.25, 300}), c.frames == 2);
        if (c.frames == 2) {
            expectRectNear(boxes[2], {150, 225, 100, 150});
            expectRectNear(boxes[3], {150.5, 225.5, 99, 149});
        }
        // TearDown runs once, after the whole loop, so the devices are reset here between
        // profiles.
        capture::Device::resetAll();
    }
}

// Takes one frame through its life on a stepped clock: fade-in, pulse after two seconds, fade-out,
// removal. The model opacity takes its final value at once in both directions, while the animation
// shows the change.
TEST_F(OverlaysTest, TheDualPhotoFrameFadesInPulsesOrangeAndFadesAway) {
    build("phone-notched");
    camera->addDualPhotoOverlay();
    const auto frame = MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera);
    ASSERT_NE(frame, nullptr);
    // The frame is put in at the front of the sublayer list, not appended after the overlays
    // already there.
    EXPECT_EQ(camera->previewContainerView->layer()->sublayers().front(), frame);
    EXPECT_EQ(frame->frame(), camera->previewContainerView->bounds());
    EXPECT_DOUBLE_EQ(frame->opacity(), 1);
    const auto fadeIn = frame->animationForKey("opacity");
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(fadeIn->value("id").stringValue(), "dualPhotoOverlayIn");
    // Without a delegate the end of the fade-in triggers nothing. The pulse checked below is timed
    // from the adding of the frame, not from this animation.
    EXPECT_EQ(fadeIn->delegate.lock(), nullptr);
    EXPECT_DOUBLE_EQ(fadeIn->duration, 0.2);
    EXPECT_EQ(frame->fillColor(), gfx::Color::named("Grid Color"));
    EXPECT_EQ(frame->strokeColor(), gfx::Color::fromWhite(0, 0.8));
    EXPECT_DOUBLE_EQ(frame->lineWidth(), 0.1);
    EXPECT_EQ(frame->fillRule(), gfx::FillRule::evenOdd);

    // The two advances bracket the two-second mark: at 1.9 s there is no pulse yet, at 2.1 s there
    // is one.
    dispatch::Clock::advance(1.9);
    EXPECT_EQ(frame->animationForKey("fillColor"), nullptr);
    dispatch::Clock::advance(0.2);
    const auto pulse = std::dynamic_pointer_cast<const layers::BasicAnimation>(frame->animationForKey("fillColor"));
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->toValue, layers::AnimationValue(gfx::Color::named("Orange")));
    EXPECT_TRUE(pulse->autoreverses);
    // Two repeats of 0.5 s out and 0.5 s back make the pulse last 2 s, so it is still running when
    // the frame is removed next.
    EXPECT_DOUBLE_EQ(pulse->repeatCount, 2);
    EXPECT_DOUBLE_EQ(pulse->duration, 0.5);
    EXPECT_EQ(pulse->timingFunction, layers::MediaTimingFunction::easeOut());

    camera->removeDualPhotoOverlay();
    EXPECT_EQ(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera), frame) << "kept while it fades";
    const auto fadeOut = frame->animationForKey("opacity");
    ASSERT_NE(fadeOut, nullptr);
    EXPECT_EQ(fadeOut->value("id").stringValue(), "dualPhotoOverlayOut");
    EXPECT_DOUBLE_EQ(fadeOut->duration, 0.3);
    EXPECT_DOUBLE_EQ(frame->opacity(), 0);
    dispatch::Clock::advance(0.35);
    // The controller lets go of the layer once the 0.3 s fade-out has ended, not when the removal
    // is asked for.
    EXPECT_EQ(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera), nullptr);
    EXPECT_EQ(frame->superlayer(), nullptr);
    // The pulse would have run on until about 4 s, and the clock stands at 2.45 s, so taking the
    // frame away must also clear animations that are still running.
    EXPECT_FALSE(frame->hasAnimations());
}

// A removed frame still has two steps ahead of it: the end of its fade-out and the pulse due two
// seconds after it was added. Each case places a removal or a new frame differently among these
// and checks who is left.
TEST_F(OverlaysTest, AFrameReplacedOrRemovedMeanwhileIsLeftAloneByTheStepsThatFollow) {
    struct Case {
        const char* name;
        double removeAt;  // seconds after the first add
        double addAgainAt;  // seconds after the removal; negative: not added again
        bool framed;  // a frame shows at the end
    };
    // The first frame goes at 1.0 s and its fade ends at 1.3 s. Adding again after 0.1 s falls
    // inside that fade, after 0.5 s behind it, and both come before the first frame's pulse time
    // at 2.0 s.
    const Case cases[] = {
        {"left within two seconds: the pulse finds nothing", 1.0, -1, false},
        {"added again while fading out", 1.0, 0.1, true},
        {"added again after the fade", 1.0, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build("phone-classic");
        camera->addDualPhotoOverlay();
        const auto first = MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera);
        dispatch::Clock::advance(c.removeAt);
        camera->removeDualPhotoOverlay();
        if (c.addAgainAt >= 0) {
            dispatch::Clock::advance(c.addAgainAt);
            camera->addDualPhotoOverlay();
        }
        // Long enough for the fade-out and for the two-second waits of both frames to pass, so no
        // step is still outstanding when the result is checked.
        dispatch::Clock::advance(5);
        EXPECT_EQ(first->superlayer(), nullptr);
        const auto now = MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera);
        EXPECT_EQ(now != nullptr, c.framed);
        if (now) {
            EXPECT_NE(now, first);
            EXPECT_EQ(now->superlayer(), camera->previewContainerView->layer());
            // The presentation is read, not the model, so a fade-out wrongly running on the new
            // frame would be seen.
            EXPECT_DOUBLE_EQ(now->presentation()->opacity(), 1);
        }
        // In the first case no frame is left, and the call must cope with that.
        camera->removeDualPhotoOverlay();
        dispatch::Clock::advance(1);
        camera.reset();
        harness.reset();
    }
}

// The Live Photo indicator's animation reaches the bookkeeping with a name it has no step for, as
// would any other unknown name: with the dual-photo frame, the gray card and the level guide up,
// its start and stop (finished or not) on any of their layers take nothing away and stop nothing.
TEST_F(OverlaysTest, AnAnimationWithoutAStepLeavesTheOverlaysAsTheyAre) {
    build("phone-notched");
    camera->addDualPhotoOverlay();
    camera->presentManualWhiteBalanceOverlay();
    // The level number is set before the guide is added, since it is the choice the guide is added
    // for.
    MainViewControllerPeer::levelNumber(*camera) = 2;
    camera->addLevelGuide(false);
    // One second lets the openings finish but stays short of the frame's pulse at two seconds. The
    // loop below advances by zero, so the recorded animation keys cannot change of themselves.
    dispatch::Clock::advance(1);
    const auto frame = MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera);
    const auto card = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
    const auto level = MainViewControllerPeer::levelOverlay(*camera);
    const auto motion = MainViewControllerPeer::levelGuide(*camera).motionManager;
    ASSERT_TRUE(frame && card && level && motion);
    const std::vector<std::shared_ptr<layers::Layer>> layersUp = {frame, card, level};
    std::vector<std::shared_ptr<layers::Layer>> parents;
    std::vector<std::vector<std::string>> keys;
    for (const auto& layer : layersUp) {
        parents.push_back(layer->superlayer());
        keys.push_back(layer->animationKeys());
    }
    // The grid and dual-photo names do belong to real animations, but those run without a
    // delegate, so they have no step here either.
    for (const char* id : {"livePhotoIndicator", "changeGridOverlay", "dualPhotoOverlayIn", "noSuchAnimation", ""}) {
        for (const auto& layer : layersUp) {
            // The loop variable is a reference into the vector, so the difference of addresses is
            // the layer's index. A copy would make the subtraction meaningless.
            SCOPED_TRACE(std::string(id) + " on " + std::to_string(&layer - &layersUp[0]));
            auto animation = layers::BasicAnimation::make("opacity");
            // The animation is tagged with the name and layer but never added to a layer. The
            // callbacks are then called by hand, so nothing but the bookkeeping can react.
            camera->setAnimationDelegate(*animation, id, layer);
            camera->animationDidStart(*animation);
            camera->animationDidStop(*animation, true);
            camera->animationDidStop(*animation, false);
            // Runs any step that a callback has queued, so that its effect would be seen by the
            // checks below.
            dispatch::Clock::advance(0);
            EXPECT_EQ(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera), frame);
            EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*camera), card);
            EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera), level);
            EXPECT_EQ(MainViewControllerPeer::levelGuide(*camera).motionManager, motion);
            EXPECT_TRUE(motion->isDeviceMotionActive());
            for (std::size_t i = 0; i < layersUp.size(); ++i) {
                EXPECT_EQ(layersUp[i]->superlayer(), parents[i]);
                EXPECT_EQ(layersUp[i]->animationKeys(), keys[i]);
            }
        }
    }
    camera->removeLevelGuide(false);
}

// Adding while a frame is up must reuse the layer: the same object, still at the front, with a new
// fade-in.
TEST_F(OverlaysTest, AddingAShownFrameAgainRepeatsItsFadeIn) {
    build("phone-classic");
    camera->addDualPhotoOverlay();
    const auto frame = MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera);
    dispatch::Clock::advance(0.5);
    // Unlike the grid's slide, a finished fade-in is taken off the layer, so finding the key again
    // later proves that a new one was added.
    EXPECT_EQ(frame->animationForKey("opacity"), nullptr);
    camera->addDualPhotoOverlay();
    EXPECT_EQ(MainViewControllerPeer::dualPhotoOverlayShapeLayer(*camera), frame);
    EXPECT_NE(frame->animationForKey("opacity"), nullptr);
    EXPECT_EQ(camera->previewContainerView->layer()->sublayers().front(), frame);
}

// The breathing starts when an opening ends. With three overlays opened in quick succession, the
// end of an earlier opening must not start it on the overlay that is current by then.
TEST_F(OverlaysTest, TheGrayCardWindowBreathesOnlyOnTheOverlayItsOpeningBelongsTo) {
    build("phone-notched");
    camera->presentManualWhiteBalanceOverlay();
    const auto first = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
    ASSERT_NE(first, nullptr);
    dispatch::Clock::advance(0.7);
    EXPECT_EQ(endlessGroups(*first), 1) << "the window breathes once it has opened";

    // Closed and opened again before the close has finished: the new overlay breathes once, of its
    // own opening; the old one goes.
    camera->removeManualWhiteBalanceOverlay();
    dispatch::Clock::advance(0.05);
    camera->presentManualWhiteBalanceOverlay();
    const auto second = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
    ASSERT_NE(second, first);
    dispatch::Clock::advance(0.02);
    // The second overlay is closed 0.02 s into its opening and the third opened with no time
    // between. What follows from the first two therefore arrives while the third is the current
    // one.
    camera->removeManualWhiteBalanceOverlay();
    camera->presentManualWhiteBalanceOverlay();
    const auto third = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
    dispatch::Clock::advance(1.0);
    EXPECT_EQ(first->superlayer(), nullptr);
    EXPECT_EQ(second->superlayer(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::mwbOverlayShapeLayer(*camera), third);
    EXPECT_NE(third->superlayer(), nullptr);
    // Two endless groups would mean that an older opening had added its own, none that an older
    // close had taken the third's away.
    EXPECT_EQ(endlessGroups(*third), 1);
}

// Here the guide's motion is at stake as well as its layer: the end of the first guide's scale-out
// must stop neither the second guide nor the motion started for it.
TEST_F(OverlaysTest, ALevelGuideScalingOutLeavesTheGuideChosenAgainMeanwhileRunning) {
    build("phone-notched");
    MainViewControllerPeer::levelNumber(*camera) = 1;
    camera->addLevelGuide(true);
    const auto first = MainViewControllerPeer::levelOverlay(*camera);
    ASSERT_NE(first, nullptr);
    dispatch::Clock::advance(0.3);
    EXPECT_NE(MainViewControllerPeer::levelGuide(*camera).motionManager, nullptr) << "the motion starts when the scale-in ends";

    camera->removeLevelGuide(true);
    dispatch::Clock::advance(0.05);
    // Added without animation there is no scale-in to wait for, so the motion manager exists at
    // once. That puts it in place before the old guide's scale-out ends.
    camera->addLevelGuide(false);
    const auto second = MainViewControllerPeer::levelOverlay(*camera);
    ASSERT_NE(second, first);
    // Kept so that the last check compares the same object. A motion stopped and started again
    // with a new manager would fail there.
    const auto motion = MainViewControllerPeer::levelGuide(*camera).motionManager;
    ASSERT_NE(motion, nullptr);
    dispatch::Clock::advance(0.5);
    EXPECT_EQ(first->superlayer(), nullptr);
    EXPECT_EQ(MainViewControllerPeer::levelOverlay(*camera), second);
    EXPECT_EQ(second->superlayer(), camera->previewContainerView->layer());
    EXPECT_EQ(MainViewControllerPeer::levelGuide(*camera).motionManager, motion) << "the old guide's end leaves the new guide's motion alone";
}

// Once open, the gray-card window breathes out to a square half the preview's width plus 8 points,
// centred on the picture grown by 2 points a side (the container on a phone, the whole view on a
// tablet), its edge turning pale white, for 1.5 s each way without end.
TEST_F(OverlaysTest, TheGrayCardWindowBreathesToASquareCentredOnTheGrownPicture) {
    // The two profiles differ in the rectangle the window is centred on, the container or the
    // whole view, so both branches are needed.
    for (const char* profile : {"phone-notched", "tablet"}) {
        SCOPED_TRACE(profile);
        build(profile);
        camera->presentManualWhiteBalanceOverlay();
        const auto overlay = MainViewControllerPeer::mwbOverlayShapeLayer(*camera);
        ASSERT_NE(overlay, nullptr);
        dispatch::Clock::advance(0.7);
        std::shared_ptr<const layers::AnimationGroup> breath;
        for (const auto& key : overlay->animationKeys())
            if (const auto g = std::dynamic_pointer_cast<const layers::AnimationGroup>(overlay->animationForKey(key));
                g && std::isinf(g->repeatCount))
                breath = g;
        ASSERT_TRUE(breath);
        EXPECT_DOUBLE_EQ(breath->duration, 1.5);
        EXPECT_TRUE(breath->autoreverses);
        EXPECT_EQ(breath->timingFunction, layers::MediaTimingFunction(1, 0, 1, 1));
        EXPECT_TRUE(breath->delegate.expired());
        // The order in the group is fixed, edge colour first and shape second, and the casts below
        // rely on it.
        ASSERT_EQ(breath->animations.size(), 2u);
        const auto edge = std::dynamic_pointer_cast<const layers::BasicAnimation>(breath->animations[0]);
        const auto shape = std::dynamic_pointer_cast<const layers::BasicAnimation>(breath->animations[1]);
        ASSERT_TRUE(edge && shape);
        EXPECT_EQ(edge->keyPath, "strokeColor");
        EXPECT_EQ(edge->toValue, layers::AnimationValue(gfx::Color::fromWhite(1, 0.5)));
        EXPECT_EQ(shape->keyPath, "path");

        const bool phone = std::string(profile) == "phone-notched";
        const gfx::Rect b = phone ? camera->previewContainerView->bounds() : camera->view()->bounds();
        // Growing by the same amount on all sides leaves the centre where it was, so this changes
        // the outer rectangle below but not the place of the square.
        const gfx::Rect grown{b.origin.x - 2, b.origin.y - 2, b.size.width + 4, b.size.height + 4};
        const double w = camera->previewView->bounds().size.width;
        const double side = w / 2 + 8;
        // The corner is the centre less half the side. A preview 390 wide would give a side of 390
        // / 2 + 8 = 203, a half of 101.5 and a corner radius of 203 / 5 + 4 = 44.6.
        gfx::Path target = gfx::Path::roundedRect({grown.midX() - (w / 4 + 4), grown.midY() - (w / 4 + 4), side, side},
                                                  side / 5 + 4);
        // The surrounding rectangle is one point larger on each side than the grown size. With the
        // even-odd rule set next, the square becomes a clear window in a filled sheet.
        target.append(gfx::Path::rect({-1, -1, grown.size.width + 2, grown.size.height + 2}));
        target.usesEvenOddFillRule = true;
        EXPECT_EQ(shape->toValue, layers::AnimationValue(target));
        // Released here in the order TearDown uses, before the next profile is loaded and built.
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
    }
}

}  // namespace
}  // namespace overlays_tests
