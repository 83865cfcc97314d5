/*
 * Draws a level reticle from three nested shape layers and turns motion readings into its
 * movement, colours and haptics. make builds it in the upright form; setLevelWindow must then
 * supply a window before an upright tilt can count as level. A reading enters through
 * updateUpright or updateFaceUp, which switches the shapes if the posture changed, moves the
 * marks, and compares the new level result with a stored flag, calling a mark method only when the
 * two differ. The tilt flag serves both postures, while the pitch flag changes only on upright
 * readings.
 */
#include "preview/LevelOverlay.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "platform/gfx/Color.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transform3D.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TraitCollection.h"

#include <cmath>
#include <numbers>

namespace level_overlay {

constexpr double kPhoneRing = 32, kOtherRing = 48;
// The marks are three times the ring's size. The upright arms fill the outer thirds, so the gap
// between them is exactly one ring wide: 96 / 3 = 32 and 144 / 3 = 48. Change the two sizes
// together.
constexpr double kPhoneMarks = 96, kOtherMarks = 144;
// Half the one-point thickness of a bar, so a rounded end becomes a half circle.
constexpr gfx::Size kRadii{0.5, 0.5};
// The pitch bar's colour changes run under one key, so that each replaces the last instead of
// piling up on the layer.
constexpr const char* kPitchColourKey = "pitchLevelColour";

constexpr unsigned kTop = gfx::topLeft | gfx::topRight;
constexpr unsigned kBottom = gfx::bottomLeft | gfx::bottomRight;
constexpr unsigned kLeft = gfx::topLeft | gfx::bottomLeft;
constexpr unsigned kRight = gfx::topRight | gfx::bottomRight;

// Looked up on each call rather than kept, which is what lets updateColors pick up a changed
// colour. The fallback is half-transparent white.
gfx::Color gridColour() { return gfx::Color::named("Grid Color").value_or(gfx::Color::fromWhite(1, 0.5)); }
gfx::Color green() { return gfx::Color::named("Green").value_or(gfx::Color{0.2, 0.78, 0.35, 1}); }

void addRounded(gfx::Path& path, const gfx::Rect& r, unsigned corners) {
    path.append(gfx::Path::roundedRect(r, corners, kRadii));
}

// Two ovals, the inner inset by one point, give a band one point wide only under the even-odd
// rule; a non-zero fill could paint the whole disc.
void addRing(gfx::Path& path, double w) {
    path.append(gfx::Path::oval({0, 0, w, w}));
    path.append(gfx::Path::oval({1, 1, w - 2, w - 2}));
}

// The layer's path becomes the new one over 0.3 s (ease-out), from the one it has now.
void morph(layers::ShapeLayer& layer, const gfx::Path& to) {
    auto animation = layers::BasicAnimation::make("path");
    animation->fromValue = layer.path();
    animation->toValue = to;
    animation->duration = 0.3;
    animation->timingFunction = layers::MediaTimingFunction::easeOut();
    layer.add(animation, "path");
    // The layer's own path is set as well, so the new shape stays when the animation ends and is
    // removed. With actions disabled, the setter starts no animation of its own beside the one
    // just added.
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    layer.setPath(to);
    layers::Transaction::commit();
}

// Runs the changes in a transaction of the given animation duration.
template <typename Changes>
void inTransaction(double duration, Changes changes) {
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(duration);
    changes();
    layers::Transaction::commit();
}

}  // namespace level_overlay

std::shared_ptr<LevelOverlay> LevelOverlay::make() {
    auto overlay = std::make_shared<LevelOverlay>(Key{});
    overlay->configureLayers();
    return overlay;
}

void LevelOverlay::configureLayers() {
    const double scale = ui::Screen::main()->scale();
    const double ring = app::isPhone() ? level_overlay::kPhoneRing : level_overlay::kOtherRing;
    const double marks = app::isPhone() ? level_overlay::kPhoneMarks : level_overlay::kOtherMarks;

    // Bounds come first here and for both marks, because the path functions derive their shapes
    // from them.
    setBounds({0, 0, ring, ring});
    setContentsScale(scale);
    // The tilt mark is larger than the ring and centred on it: on a phone it runs from -32 to 64
    // in the ring's coordinates. Clipping would cut its upright arms away.
    setMasksToBounds(false);
    setFillColor(level_overlay::gridColour());
    setStrokeColor(gfx::Color::black());
    setLineWidth(0.1);
    setFillRule(gfx::FillRule::evenOdd);
    setPath(uprightRingPath(bounds()));

    tiltLevel->setBounds({0, 0, marks, marks});
    tiltLevel->setPosition({ring / 2, ring / 2});
    tiltLevel->setContentsScale(scale);
    tiltLevel->setFillColor(level_overlay::gridColour());
    tiltLevel->setFillRule(gfx::FillRule::evenOdd);
    tiltLevel->setStrokeColor(std::nullopt);
    tiltLevel->setPath(uprightTiltPath(tiltLevel->bounds()));

    pitchLevel->setBounds({0, 0, marks, marks});
    // Centred in the tilt mark, its parent, not in the ring; hence marks / 2 where the tilt mark
    // uses ring / 2.
    pitchLevel->setPosition({marks / 2, marks / 2});
    pitchLevel->setContentsScale(scale);
    pitchLevel->setFillColor(level_overlay::gridColour());
    pitchLevel->setStrokeColor(std::nullopt);
    pitchLevel->setPath(pitchBarPath(pitchLevel->bounds()));

    addSublayer(tiltLevel);
    tiltLevel->addSublayer(pitchLevel);
}

// ---- Shapes ------------------------------------------------------------------------------------

gfx::Path LevelOverlay::uprightRingPath(const gfx::Rect& in) {
    const double w = in.size.width, h = in.size.height;
    gfx::Path path;
    level_overlay::addRounded(path, {(w - 1) / 2, 1, 1, h / 3 - 1}, level_overlay::kBottom);
    level_overlay::addRounded(path, {(w - 1) / 2, 2 * h / 3, 1, h / 3 - 1}, level_overlay::kTop);
    level_overlay::addRounded(path, {1, (h - 1) / 2, w / 3 - 1, 1}, level_overlay::kRight);
    level_overlay::addRounded(path, {2 * w / 3, (h - 1) / 2, w / 3 - 1, 1}, level_overlay::kLeft);
    level_overlay::addRing(path, w);
    path.closePath();
    return path;
}

// The ticks now reach the centre: at 32 points, 1 to 16 and 16 to 31. Bars and ovals are appended
// in the same order as in uprightRingPath, so that a morph pairs each piece with its counterpart;
// keep the two in step.
gfx::Path LevelOverlay::faceUpRingPath(const gfx::Rect& in) {
    const double w = in.size.width, h = in.size.height;
    gfx::Path path;
    level_overlay::addRounded(path, {(w - 1) / 2, 1, 1, h / 2 - 1}, level_overlay::kBottom);
    level_overlay::addRounded(path, {(w - 1) / 2, h / 2, 1, h / 2 - 1}, level_overlay::kTop);
    level_overlay::addRounded(path, {1, (h - 1) / 2, w / 2 - 1, 1}, level_overlay::kRight);
    level_overlay::addRounded(path, {w / 2, (h - 1) / 2, w / 2 - 1, 1}, level_overlay::kLeft);
    level_overlay::addRing(path, w);
    return path;
}

gfx::Path LevelOverlay::uprightTiltPath(const gfx::Rect& in) {
    const double w = in.size.width, h = in.size.height;
    gfx::Path path;
    level_overlay::addRounded(path, {(w - 1) / 2, 0, 1, h / 3}, level_overlay::kTop);
    level_overlay::addRounded(path, {(w - 1) / 2, 2 * h / 3, 1, h / 3}, level_overlay::kBottom);
    level_overlay::addRounded(path, {0, (h - 1) / 2, w / 3, 1}, level_overlay::kLeft);
    level_overlay::addRounded(path, {2 * w / 3, (h - 1) / 2, w / 3, 1}, level_overlay::kRight);
    return path;
}

// A plus in the middle third: at 96 points its vertical arms run from 32 to 48 and from 48 to 64,
// so it is 32 across, as wide as the ring. The order of arms matches uprightTiltPath for the
// morph.
gfx::Path LevelOverlay::faceUpTiltPath(const gfx::Rect& in) {
    const double w = in.size.width, h = in.size.height;
    gfx::Path path;
    level_overlay::addRounded(path, {(w - 1) / 2, h / 3, 1, h / 6}, level_overlay::kTop);
    level_overlay::addRounded(path, {(w - 1) / 2, h / 2, 1, h / 6}, level_overlay::kBottom);
    level_overlay::addRounded(path, {w / 3, (h - 1) / 2, w / 6, 1}, level_overlay::kLeft);
    level_overlay::addRounded(path, {w / 2, (h - 1) / 2, w / 6, 1}, level_overlay::kRight);
    return path;
}

// With no pitch offset, the two pieces lie exactly over the horizontal arms of the upright tilt
// mark.
gfx::Path LevelOverlay::pitchBarPath(const gfx::Rect& in) {
    const double w = in.size.width, h = in.size.height;
    gfx::Path path;
    path.append(gfx::Path::roundedRect({0, (h - 1) / 2, w / 3, 1}, 0.5));
    path.append(gfx::Path::roundedRect({2 * w / 3, (h - 1) / 2, w / 3, 1}, 0.5));
    return path;
}

// ---- Readings ----------------------------------------------------------------------------------

void LevelOverlay::setLevelWindow(double angle) {
    const double turn = 2 * std::numbers::pi;
    // floor also brings negative angles into range: -π/2 gives floor(-0.25) = -1, hence 3π/2,
    // about 4.712, and a window from 4.692 to 4.732. A result just short of a full turn must
    // become 0, or a tilt of 0.01 would miss a window lying around 6.283.
    double reference = angle - turn * std::floor(angle / turn);
    // A turn added up from quarter turns may land a rounding short of a full one.
    if (turn - reference < 1e-9) reference = 0;
    levelDidLevelCapMin = reference - 0.02;
    levelDidLevelCapMax = reference + 0.02;
}

bool LevelOverlay::isTiltLevel(double t) const {
    const double turn = 2 * std::numbers::pi;
    // The second test serves a window around 0: a tilt of 6.27 less a turn is about -0.013, which
    // lies within ±0.02. Both limits are exclusive.
    return (levelDidLevelCapMin < t && t < levelDidLevelCapMax) ||
           (levelDidLevelCapMin < t - turn && t - turn < levelDidLevelCapMax);
}

void LevelOverlay::updateUpright(double tilt, double pitch) {
    if (isLevelFaceUp) {
        isLevelFaceUp = false;
        setFaceUp(false);
    }
    // Both transforms are absolute, so readings don't add up. The pitch bar is a sublayer of the
    // tilt mark, so its shift follows the rotated axes.
    level_overlay::inTransaction(0.2, [&] {
        tiltLevel->setTransform(layers::Transform3D::rotation(tilt, 0, 0, 1));
        pitchLevel->setTransform(layers::Transform3D::translation(0, pitch, 0));
    });

    // The flag remembers the last result: tilts of 0.01 and then 0.015 around a reference of 0
    // mark level once, and 0.03 then marks unlevel once.
    const bool tiltLevelNow = isTiltLevel(tilt);
    if (tiltLevelNow && !isTiltStraight) {
        isTiltStraight = true;
        markTiltLevel();
    } else if (!tiltLevelNow && isTiltStraight) {
        isTiltStraight = false;
        markTiltUnlevel();
    }

    // While the bar is hidden, its level flag stays frozen and it causes no colour change or
    // haptic.
    if (pitchLevel->isHidden()) return;
    const bool pitchLevelNow = isPitchLevel(pitch);
    if (pitchLevelNow && !isPitchStraight) {
        isPitchStraight = true;
        markPitchLevel();
    } else if (!pitchLevelNow && isPitchStraight) {
        isPitchStraight = false;
        markPitchUnlevel();
    }
}

void LevelOverlay::updateFaceUp(double roll, double pitch) {
    if (!isLevelFaceUp) {
        isLevelFaceUp = true;
        setFaceUp(true);
    }
    // The bubble replaces any rotation of the upright mark.
    level_overlay::inTransaction(0.2,
                                 [&] { tiltLevel->setTransform(layers::Transform3D::translation(roll, pitch, 1)); });

    // Uses the same flag as the upright tilt, so going from level in one posture to level in the
    // other doesn't mark it again. Limits are exclusive: roll 0.5 with pitch -0.9 is level, roll 1
    // is not.
    const bool level = isFaceUpLevel(roll, pitch);
    if (level && !isTiltStraight) {
        isTiltStraight = true;
        markTiltLevel();
    } else if (!level && isTiltStraight) {
        isTiltStraight = false;
        markTiltUnlevel();
    }
}

// ---- Appearance --------------------------------------------------------------------------------

void LevelOverlay::setFaceUp(bool faceUp) {
    if (faceUp) {
        // The bar's level colour lives in an animation held on the layer, which would cover the
        // clear fill set next, so it has to go first.
        pitchLevel->removeAllAnimations();
        level_overlay::inTransaction(0, [&] { pitchLevel->setFillColor(gfx::Color::fromWhite(1,
            0)); });
        level_overlay::morph(*this, faceUpRingPath(bounds()));
        level_overlay::morph(*tiltLevel, faceUpTiltPath(tiltLevel->bounds()));
    } else {
        level_overlay::morph(*this, uprightRingPath(bounds()));
        level_overlay::morph(*tiltLevel, uprightTiltPath(tiltLevel->bounds()));
        level_overlay::inTransaction(0.2,
                                     [&] { pitchLevel->setFillColor(level_overlay::gridColour()); });
    }
    app::hapticSelection();
}

void LevelOverlay::updateColors() {
    setFillColor(level_overlay::gridColour());
    tiltLevel->setFillColor(level_overlay::gridColour());
    // Face up, the bar is hidden by a clear fill, which must not be overwritten; setFaceUp(false)
    // restores the grid colour.
    if (!isLevelFaceUp) pitchLevel->setFillColor(level_overlay::gridColour());
}

void LevelOverlay::markTiltLevel() {
    // Commits changes still pending in an implicit transaction before the fade to green begins.
    layers::Transaction::flush();
    level_overlay::inTransaction(0.2, [&] { tiltLevel->setFillColor(level_overlay::green()); });
    app::hapticSelection();
}

void LevelOverlay::markTiltUnlevel() {
    level_overlay::inTransaction(0.5,
                                 [&] { tiltLevel->setFillColor(level_overlay::gridColour()); });
}

namespace level_overlay {

// The pitch bar's colour change: fill from → to and its path from and to its own shape, held at
// the end; the model fill stays as it was.
void changePitchColour(layers::ShapeLayer& bar, std::optional<gfx::Color> from, gfx::Color to, double duration,
                       layers::MediaTimingFunction timing) {
    auto fill = layers::BasicAnimation::make("fillColor");
    fill->fromValue = from;
    fill->toValue = to;
    auto path = layers::BasicAnimation::make("path");
    path->fromValue = bar.path();
    path->toValue = LevelOverlay::pitchBarPath(bar.bounds());
    // The members hold their end as the group does.
    fill->fillMode = layers::FillMode::forwards;
    path->fillMode = layers::FillMode::forwards;
    auto group = layers::AnimationGroup::make();
    group->animations = {fill, path};
    group->duration = duration;
    group->timingFunction = timing;
    group->fillMode = layers::FillMode::forwards;
    // Together with the forwards fill mode, this keeps the end colour showing after the duration,
    // until another group under the same key replaces it or the animations are removed.
    group->isRemovedOnCompletion = false;
    bar.add(group, kPitchColourKey);
}

}  // namespace level_overlay

void LevelOverlay::markPitchLevel() {
    level_overlay::changePitchColour(*pitchLevel, pitchLevel->fillColor(), level_overlay::green(),
                                     0.1, layers::MediaTimingFunction::easeOut());
    app::hapticSelection();
}

void LevelOverlay::markPitchUnlevel() {
    // Starts from an explicit green because the layer's own fill never became green; only the held
    // animation shows it.
    level_overlay::changePitchColour(*pitchLevel, level_overlay::green(), gfx::Color::fromWhite(1,
        0.5), 0.5, layers::MediaTimingFunction::easeIn());
}
