// The level guide's overlay: its shapes, the tilt window (both sides of a full turn), and the
// colour changes, haptics and morphs that happen only when a level state or the appearance
// changes.
#include "preview/LevelOverlay.h"

#include "platform/dispatch/Clock.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Animation.h"
#include "platform/layers/Transform3D.h"
#include "platform/ui/FeedbackLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace level_overlay_tests {
namespace {

constexpr double pi = std::numbers::pi;

gfx::Color grid() { return *gfx::Color::named("Grid Color"); }
gfx::Color green() { return *gfx::Color::named("Green"); }

std::size_t selections() {
    std::size_t n = 0;
    for (const auto& d : ui::FeedbackLog::shared().descriptions()) n += d == "selection";
    return n;
}

// Whether the point is painted by the path under the even-odd rule.
bool painted(gfx::Path path, gfx::Point p) {
    path.usesEvenOddFillRule = true;
    return path.contains(p);
}

class LevelOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        overlay = LevelOverlay::make();
        // The portrait window.
        overlay->levelDidLevelCapMin = -0.02;
        overlay->levelDidLevelCapMax = 0.02;
        dispatch::Clock::advance(0);
        ui::FeedbackLog::shared().clear();
    }
    // Lets the transactions of the last update run out.
    void settle() { dispatch::Clock::advance(1); }

    std::shared_ptr<LevelOverlay> overlay;
};

}  // namespace

TEST(LevelOverlayShapeTest, RingTicksReachTheThirdsUprightAndTheCentreFaceUp) {
    const gfx::Rect ring{0, 0, 32, 32};
    struct Case {
        const char* where;
        gfx::Point point;
        bool upright, faceUp;
    };
    const Case cases[] = {
        {"the ring at the top", {16, 0.5}, true, true},
        {"inside the ring, off the ticks", {8, 8}, false, false},
        {"the top tick near the ring", {16, 5}, true, true},
        {"the top tick short of the centre", {16, 13}, false, true},
        {"the left tick short of the centre", {13, 16}, false, true},
        {"the right tick at its outer end", {30, 16}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(painted(LevelOverlay::uprightRingPath(ring), c.point), c.upright);
        EXPECT_EQ(painted(LevelOverlay::faceUpRingPath(ring), c.point), c.faceUp);
    }

    const gfx::Rect marks{0, 0, 96, 96};
    // Upright, the tilt mark runs from the edges to the thirds; face up it is a plus of a third.
    EXPECT_TRUE(painted(LevelOverlay::uprightTiltPath(marks), {48, 2}));
    EXPECT_FALSE(painted(LevelOverlay::uprightTiltPath(marks), {48, 40}));
    EXPECT_FALSE(painted(LevelOverlay::faceUpTiltPath(marks), {48, 2}));
    EXPECT_TRUE(painted(LevelOverlay::faceUpTiltPath(marks), {48, 40}));
    // At rest the pitch bar lies on the tilt mark's horizontal ticks.
    for (const gfx::Point p : {gfx::Point{10, 48}, gfx::Point{86, 48}, gfx::Point{48, 48}})
        EXPECT_EQ(painted(LevelOverlay::pitchBarPath(marks), p), painted(LevelOverlay::uprightTiltPath(marks), p));
}

TEST_F(LevelOverlayTest, TheTiltIsLevelWithinTheWindowOnEitherSideOfAFullTurn) {
    struct Case {
        double tilt;
        bool level;
    };
    const Case cases[] = {
        {0, true},           {0.019, true},           {0.021, false},          {-0.019, true},
        {2 * pi, true},      {2 * pi - 0.019, true},  {2 * pi - 0.021, false}, {2 * pi + 0.019, true},
        {pi, false},         {0.02, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tilt);
        EXPECT_EQ(overlay->isTiltLevel(c.tilt), c.level);
    }
    // A window never set (an unknown orientation) never counts as level.
    overlay->levelDidLevelCapMin = overlay->levelDidLevelCapMax = 0;
    EXPECT_FALSE(overlay->isTiltLevel(0));
    EXPECT_FALSE(overlay->isTiltLevel(2 * pi));
}

TEST_F(LevelOverlayTest, ColoursAndHapticsChangeOnlyWhenTheTiltCrossesTheWindow) {
    overlay->pitchLevel->setHidden(true);
    // Readings just below a full turn, tilted slightly the other way, stay level: one haptic.
    for (const double tilt : {2 * pi - 0.01, 0.015, 2 * pi - 0.005}) overlay->updateUpright(tilt, 0);
    settle();
    EXPECT_TRUE(overlay->isTiltStraight);
    EXPECT_EQ(overlay->tiltLevel->fillColor(), green());
    EXPECT_EQ(selections(), 1u);
    // The mark turns with the tilt.
    EXPECT_NEAR(overlay->tiltLevel->transform().decompose().rotationZ, 2 * pi - 0.005 - 2 * pi, 1e-9);

    overlay->updateUpright(0.05, 0);
    EXPECT_EQ(overlay->tiltLevel->animationForKey("fillColor")->duration, 0.5);
    settle();
    EXPECT_FALSE(overlay->isTiltStraight);
    EXPECT_EQ(overlay->tiltLevel->fillColor(), grid());
    EXPECT_EQ(selections(), 1u);
    // With the pitch bar hidden there is no pitch test.
    overlay->updateUpright(0.05, 0.5);
    EXPECT_FALSE(overlay->isPitchStraight);
}

TEST_F(LevelOverlayTest, ThePitchBarMovesAPointPerDegreeAndShowsLevelWithinOneDegree) {
    struct Step {
        double pitch;
        bool straight;
        std::size_t haptics;
    };
    const Step steps[] = {{5, false, 0}, {0.9, true, 1}, {-0.9, true, 1}, {-1, false, 1}, {0.2, true, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pitch);
        overlay->updateUpright(1.0, s.pitch);
        settle();
        EXPECT_DOUBLE_EQ(overlay->pitchLevel->transform().decompose().translationY, s.pitch);
        EXPECT_EQ(overlay->isPitchStraight, s.straight);
        EXPECT_EQ(selections(), s.haptics);
        // The colour shown is the one the last transition left on the bar.
        const auto shown = std::dynamic_pointer_cast<layers::ShapeLayer>(overlay->pitchLevel->presentation());
        const gfx::Color expected = s.straight ? green() : (s.haptics ? gfx::Color::fromWhite(1, 0.5) : grid());
        ASSERT_TRUE(shown->fillColor());
        EXPECT_NEAR(shown->fillColor()->green(), expected.green(), 0.01);
        EXPECT_NEAR(shown->fillColor()->red(), expected.red(), 0.01);
        EXPECT_NEAR(shown->fillColor()->alpha(), expected.alpha(), 0.01);
        // Transitions replace one another instead of piling up.
        EXPECT_LE(overlay->pitchLevel->animationKeys().size(), 1u);
    }
}

TEST_F(LevelOverlayTest, LyingFlatMorphsToTheCrossWhoseBubbleFollowsRollAndPitch) {
    overlay->updateUpright(0.5, 5);
    settle();
    ui::FeedbackLog::shared().clear();

    overlay->updateFaceUp(30, -20);
    EXPECT_TRUE(overlay->isLevelFaceUp);
    EXPECT_EQ(selections(), 1u);  // the morph
    const auto morph = overlay->animationForKey("path");
    ASSERT_TRUE(morph);
    EXPECT_DOUBLE_EQ(morph->duration, 0.3);
    EXPECT_EQ(overlay->path(), LevelOverlay::faceUpRingPath(overlay->bounds()));
    EXPECT_EQ(overlay->tiltLevel->path(), LevelOverlay::faceUpTiltPath(overlay->tiltLevel->bounds()));
    EXPECT_EQ(overlay->pitchLevel->fillColor(), gfx::Color::fromWhite(1, 0));
    EXPECT_TRUE(overlay->pitchLevel->animationKeys().empty());
    settle();
    // One point per hundredth of a radian; the translation replaces the rotation.
    const auto moved = overlay->tiltLevel->transform().decompose();
    EXPECT_DOUBLE_EQ(moved.translationX, 30);
    EXPECT_DOUBLE_EQ(moved.translationY, -20);
    EXPECT_DOUBLE_EQ(moved.rotationZ, 0);

    // Level within a hundredth of a radian either way; repeated readings change nothing more.
    for (const double roll : {0.5, -0.9, 0.0}) overlay->updateFaceUp(roll, 0.3);
    settle();
    EXPECT_TRUE(overlay->isTiltStraight);
    EXPECT_EQ(overlay->tiltLevel->fillColor(), green());
    EXPECT_EQ(selections(), 2u);
    // The pitch bar is not tested face up (its readings would have been level).
    EXPECT_FALSE(overlay->isPitchStraight);

    // Standing up again morphs back, with one haptic, and the bar returns in "Grid Color".
    overlay->updateUpright(1.0, 5);
    settle();
    EXPECT_FALSE(overlay->isLevelFaceUp);
    EXPECT_EQ(overlay->path(), LevelOverlay::uprightRingPath(overlay->bounds()));
    EXPECT_EQ(overlay->pitchLevel->fillColor(), grid());
    EXPECT_EQ(selections(), 3u);

    // Look at it.
    gfx::ImageContext canvas({96, 96}, 3);
    canvas.context()->setFillColor(gfx::Color::fromWhite(0.2));
    canvas.context()->fillRect({0, 0, 96, 96});
    // The overlay draws in its own 32-point bounds; its marks reach 32 points beyond them.
    canvas.context()->concatCTM(gfx::AffineTransform::translation(32, 32));
    overlay->render(*canvas.context());
    const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "preview";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(canvas.makeImage().writePNG(dir / "level-upright.png"));
}

// A pitch bar that was level when the device was laid flat comes back in "Grid Color", still
// counted level: it turns green again only once the pitch has left the level band and come back.
TEST_F(LevelOverlayTest, APitchLevelBeforeLyingFlatComesBackUncolouredUntilItReenters) {
    const auto shownFill = [&] {
        const auto shown = std::dynamic_pointer_cast<layers::ShapeLayer>(overlay->pitchLevel->presentation());
        return shown && shown->fillColor() ? *shown->fillColor() : gfx::Color();
    };
    auto near = [](const gfx::Color& a, const gfx::Color& b) {
        return std::abs(a.red() - b.red()) < 0.01 && std::abs(a.green() - b.green()) < 0.01 &&
               std::abs(a.blue() - b.blue()) < 0.01 && std::abs(a.alpha() - b.alpha()) < 0.01;
    };
    overlay->updateUpright(1.0, 0);
    settle();
    ASSERT_TRUE(overlay->isPitchStraight);
    ASSERT_TRUE(near(shownFill(), green()));
    overlay->updateFaceUp(5, 5);
    settle();
    overlay->updateUpright(1.0, 0.5);
    settle();
    EXPECT_TRUE(overlay->isPitchStraight);
    EXPECT_TRUE(near(shownFill(), grid()));
    overlay->updateUpright(1.0, 3);
    settle();
    overlay->updateUpright(1.0, 0.5);
    settle();
    EXPECT_TRUE(near(shownFill(), green()));
}

TEST_F(LevelOverlayTest, ATraitChangeGivesGridColourBackButKeepsTheLevelStates) {
    overlay->updateUpright(2 * pi, 0);
    settle();
    ASSERT_EQ(overlay->tiltLevel->fillColor(), green());
    overlay->updateColors();
    settle();
    EXPECT_EQ(overlay->tiltLevel->fillColor(), grid());
    EXPECT_TRUE(overlay->isTiltStraight);
    // Face up the pitch bar stays invisible.
    overlay->updateFaceUp(5, 5);
    overlay->updateColors();
    EXPECT_EQ(overlay->pitchLevel->fillColor(), gfx::Color::fromWhite(1, 0));
}
}  // namespace level_overlay_tests
