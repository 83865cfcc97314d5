#pragma once
// The level guide's reticle over the centre of the preview: a ring (the overlay itself), a tilt
// mark that turns with the horizon (tiltLevel) and a pitch bar inside it that slides with the
// forward tilt (pitchLevel). Lying face up or face down, the ring shows a full cross and the
// tilt mark becomes a small plus that wanders like a spirit level's bubble. The marks turn
// "Green", with a selection haptic, when the camera is level; colours, haptics and shape changes
// happen only on transitions, never on repeated readings.
//
// Sizes by idiom: on a phone the ring is 32 points and the marks 96; elsewhere 48 and 144.
// Main thread only.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"
#include "platform/layers/ShapeLayer.h"

#include <memory>

class LevelOverlay : public layers::ShapeLayer {
    struct Key {};

public:
    // A configured overlay, with its two marks, in the upright appearance.
    static std::shared_ptr<LevelOverlay> make();
    explicit LevelOverlay(Key) {}

    // The tilt mark, a sublayer of the overlay, and the pitch bar, a sublayer of the tilt mark
    // (it turns with it).
    std::shared_ptr<layers::ShapeLayer> tiltLevel = layers::ShapeLayer::make();
    std::shared_ptr<layers::ShapeLayer> pitchLevel = layers::ShapeLayer::make();
    // The tilt's level window, in radians (both 0 until set: the tilt then never counts as level).
    double levelDidLevelCapMin = 0;
    double levelDidLevelCapMax = 0;
    bool isLevelFaceUp = false;
    bool isTiltStraight = false;
    bool isPitchStraight = false;

    // Sizes, positions, paths and colours of the three layers; the marks become sublayers.
    void configureLayers();

    // A reading held upright: the tilt in radians (level about the window), the pitch in degrees
    // (one point of travel per degree, level within ±1 degree while the pitch bar shows).
    void updateUpright(double tilt, double pitch);
    // A reading lying face up or down: roll and pitch in hundredths of a radian (one point of
    // travel per hundredth, level when both lie within ±1).
    void updateFaceUp(double roll, double pitch);
    // Morphs the shapes to the face-up or the upright appearance (0.3 s) with a selection haptic.
    void setFaceUp(bool faceUp);
    // "Grid Color" again (after a change of appearance); the level states are left as they are.
    void updateColors();
    void markTiltLevel();
    void markTiltUnlevel();
    void markPitchLevel();
    void markPitchUnlevel();

    // The shapes, for a layer's bounds. A rectangle rounded at one side has the two corners of
    // that side rounded with radii (0.5, 0.5).
    static gfx::Path uprightRingPath(const gfx::Rect& in);
    static gfx::Path faceUpRingPath(const gfx::Rect& in);
    static gfx::Path uprightTiltPath(const gfx::Rect& in);
    static gfx::Path faceUpTiltPath(const gfx::Rect& in);
    static gfx::Path pitchBarPath(const gfx::Rect& in);

    // Centres the window on the tilt that reads level with the interface turned by `angle`
    // (radians), ±0.02 rad. The angle is taken as a turn in [0, 2π): a tilt reads in [0, 2π], so
    // a quarter turn back is three quarters forward, and a full turn is none, where the test of a
    // full turn lower counts both sides of level.
    void setLevelWindow(double angle);
    // Whether a tilt lies inside the window, taken as it is or a full turn lower.
    bool isTiltLevel(double tilt) const;
    static bool isPitchLevel(double pitch) { return pitch > -1 && pitch < 1; }
    static bool isFaceUpLevel(double roll, double pitch) { return roll > -1 && roll < 1 && pitch > -1 && pitch < 1; }
};
