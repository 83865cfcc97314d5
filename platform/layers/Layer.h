#pragma once
// A layer: a rectangle of content in a tree, with geometry (bounds, position, anchor point, 3D
// transform), appearance (background, border, corner radius, shadow, opacity, mask, contents)
// and animations.
//
// Geometry: a point p of the layer's bounds maps into its superlayer as
//   (p − anchorInBounds) · transform + position, anchorInBounds = bounds.origin + anchorPoint·size.
// frame() is the bounding box of the bounds so mapped.
//
// Contents drawing: setNeedsDisplay() marks the layer; when it next renders (or displayIfNeeded()
// runs), display() draws it once into a bitmap of bounds × contentsScale pixels through
// drawInContext() (the draw hook, else the delegate's drawLayer) and keeps that bitmap as its
// contents, so later renders reuse it; a layer with neither hook nor delegate keeps the contents
// it was given. Shape, text and gradient layers draw their own content directly at every render,
// above contents.
//
// Animations: add() puts a copy of an animation under a key; presentation() is a copy of the
// layer with every animation applied at the current clock time. Animations progress on the
// dispatch clock; their delegates are told on main run loop turns.
//
// Implicit actions: setting an animatable property adds an animation of Transaction's duration
// (0.25 s by default) and timing function (the default curve unless set) under the property's
// name, from the value on screen to the new one, unless the transaction disables actions, the
// layer has implicit animations turned off, the delegate's actionForLayer says otherwise, or the
// layer was created during the current run loop turn (it has not been shown yet). The delegate is
// asked first: its answer holds even for layers with implicit animations turned off. A write by
// key path to a part of a property ("transform.rotation.z") animates that part, under that path.
//
// Main thread only.

#include "platform/foundation/ObserverToken.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationValue.h"
#include "platform/layers/LayerDelegate.h"
#include "platform/layers/Transform3D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

class Animation;

enum class ContentsGravity {
    center, top, bottom, left, right, topLeft, topRight, bottomLeft, bottomRight,
    resize, resizeAspect, resizeAspectFill,
};

// How the layer's rounded corners bend (circular or continuous): the shape gfx draws.
using CornerCurve = gfx::CornerCurve;

// Corners for maskedCorners, as bits (the same bits as gfx::RectCorner, y down).
enum LayerCorner : unsigned {
    minXMinYCorner = 1u << 0,  // top left
    maxXMinYCorner = 1u << 1,  // top right
    minXMaxYCorner = 1u << 2,  // bottom left
    maxXMaxYCorner = 1u << 3,  // bottom right
    allLayerCorners = 0xFu,
};

class Layer : public std::enable_shared_from_this<Layer> {
public:
    Layer();
    virtual ~Layer();
    Layer& operator=(const Layer&) = delete;

    static std::shared_ptr<Layer> make() { return std::make_shared<Layer>(); }

    // A copy of the properties (not the tree, animations or observers), of the same class. The
    // presentation copy is made with it; subclasses with properties of their own override it.
    virtual std::shared_ptr<Layer> clone() const;

    std::string name;

    // ---- Tree --------------------------------------------------------------------------------
    std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Replaces the sublayers (each leaves its former superlayer).
    void setSublayers(std::vector<std::shared_ptr<Layer>> layers);
    // Each insertion first takes the layer out of its former superlayer (this one included).
    // Inserting a layer into itself or into one of its own sublayers is refused (nothing happens).
    void addSublayer(const std::shared_ptr<Layer>& layer);
    void insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index);  // index clamped
    // A sibling that is not a sublayer of this layer appends (below: inserts at the front).
    void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling);
    void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling);
    void replaceSublayer(const std::shared_ptr<Layer>& oldLayer, const std::shared_ptr<Layer>& newLayer);
    void removeFromSuperlayer();
    bool isDescendantOf(const Layer& ancestor) const;  // true for the layer itself
    // The top of the tree (this layer when it has no superlayer).
    std::shared_ptr<Layer> rootLayer();

    // ---- Geometry ----------------------------------------------------------------------------
    gfx::Rect bounds() const { return bounds_; }
    void setBounds(const gfx::Rect& r);
    gfx::Point position() const { return position_; }
    void setPosition(gfx::Point p);
    double zPosition() const { return zPosition_; }
    void setZPosition(double z);
    gfx::Point anchorPoint() const { return anchorPoint_; }  // unit coordinates, (0.5, 0.5) default
    void setAnchorPoint(gfx::Point p);
    Transform3D transform() const { return transform_; }
    void setTransform(const Transform3D& t);
    gfx::AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const gfx::AffineTransform& t);
    Transform3D sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const Transform3D& t);

    gfx::Rect frame() const;
    // Sets position and bounds size so that the (transformed) layer covers r; with a
    // non-identity transform, as the platform does, the frame is applied to the untransformed
    // layer and the transform kept.
    void setFrame(const gfx::Rect& r);

    // The map from this layer's coordinates to its superlayer's, and back.
    gfx::AffineTransform transformToSuperlayer() const;

    // Point and rectangle conversion between layers of one tree (a null layer: the tree's root
    // coordinate space, i.e. the top-most superlayer's).
    gfx::Point convertPointTo(gfx::Point p, const Layer* layer) const;
    gfx::Point convertPointFrom(gfx::Point p, const Layer* layer) const;
    gfx::Rect convertRectTo(const gfx::Rect& r, const Layer* layer) const;
    gfx::Rect convertRectFrom(const gfx::Rect& r, const Layer* layer) const;

    // Whether p (in this layer's coordinates) is inside its bounds.
    virtual bool containsPoint(gfx::Point p) const;
    // The front-most visible descendant (or this layer) containing p, p given in the superlayer's
    // coordinates; null when none. Hidden layers and their trees are skipped; masksToBounds clips.
    std::shared_ptr<Layer> hitTest(gfx::Point p);

    // ---- Appearance --------------------------------------------------------------------------
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);  // clamped to 0...1
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    std::shared_ptr<Layer> mask() const { return mask_; }
    // The mask layer (geometry in this layer's coordinates); its rendered alpha masks this layer.
    // A mask has no superlayer: it leaves the one it had. A layer cannot be its own mask.
    void setMask(std::shared_ptr<Layer> mask);
    std::optional<gfx::Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    unsigned maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(unsigned corners);
    CornerCurve cornerCurve() const { return cornerCurve_; }
    void setCornerCurve(CornerCurve curve);
    // The rectangle r with the masked corners rounded by radius along the corner curve, the
    // radius kept to half r's shorter side: with r the bounds and radius the corner radius, what
    // the background fills, the bounds clip to and the shadow of that fill follows.
    gfx::Path cornerOutline(const gfx::Rect& r, double radius) const;
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    std::optional<gfx::Color> borderColor() const { return borderColor_; }  // black by default
    void setBorderColor(std::optional<gfx::Color> color);
    std::optional<gfx::Color> shadowColor() const { return shadowColor_; }  // black by default
    void setShadowColor(std::optional<gfx::Color> color);
    double shadowOpacity() const { return shadowOpacity_; }  // 0 by default: no shadow
    void setShadowOpacity(double opacity);
    gfx::Size shadowOffset() const { return shadowOffset_; }  // (0, −3) by default
    void setShadowOffset(gfx::Size offset);
    double shadowRadius() const { return shadowRadius_; }  // 3 by default
    void setShadowRadius(double radius);
    std::optional<gfx::Path> shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<gfx::Path> path);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque);

    // ---- Contents ----------------------------------------------------------------------------
    Contents contents() const { return contents_; }
    void setContents(Contents contents);
    void setContents(gfx::Bitmap bitmap);
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale);  // non-positive or non-finite is refused
    ContentsGravity contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(ContentsGravity gravity);

    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    void displayIfNeeded();
    // Draws the contents bitmap through drawInContext (a layer with empty bounds gets no contents).
    virtual void display();
    // The drawing of display(): the draw hook when set, else the delegate's drawLayer.
    virtual void drawInContext(gfx::Context& ctx);
    bool needsDisplayOnBoundsChange() const { return needsDisplayOnBoundsChange_; }
    void setNeedsDisplayOnBoundsChange(bool value) { needsDisplayOnBoundsChange_ = value; }

    std::weak_ptr<LayerDelegate> delegate;
    std::function<void(Layer& layer, gfx::Context& ctx)> drawHook;

    // ---- Layout ------------------------------------------------------------------------------
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out this layer when marked (delegate's layoutSublayersOfLayer, else layoutSublayers),
    // then its sublayers, top down.
    void layoutIfNeeded();
    virtual void layoutSublayers() {}
    // A stamp that moves whenever any layer is marked for layout (setNeedsLayout, a sublayer put
    // in or taken out, a new size), and so whenever a view is. A tree walked for layout since it
    // last moved has nothing left to lay out.
    static std::uint64_t lastLayoutRequest();

    // ---- Key paths ---------------------------------------------------------------------------
    // Reads and writes of properties by name: the property names above ("position", "bounds",
    // "opacity", "backgroundColor", "cornerRadius", "contents", ...), their components
    // ("position.x", "bounds.size.width", ...) and the transform's ("transform.rotation.z",
    // "transform.scale", "transform.scale.x", "transform.translation.x", ...). "transform.rotation"
    // is the z rotation; "transform.scale" reads the mean of the x and y scales and writes both;
    // "transform.translation" is a size. An unknown key path reads as null; a write to it, or of a
    // value of the wrong type, is refused (returns false).
    virtual AnimationValue valueForKeyPath(std::string_view keyPath) const;
    virtual bool setValueForKeyPath(const AnimationValue& value, std::string_view keyPath);
    // Whether changes of the key have an implicit animation.
    virtual bool isAnimatableKey(std::string_view key) const;

    // ---- Animations --------------------------------------------------------------------------
    // Adds a copy of the animation under the key (an empty key makes a key of its own, which
    // animationKeys() lists). An animation already under the key is removed and its delegate
    // told it stopped unfinished. A property animation without a key path is refused.
    void add(const std::shared_ptr<Animation>& animation, std::string_view key = {});
    std::shared_ptr<const Animation> animationForKey(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }
    // Whether an animation on the layer has yet to run its course: one whose active period ends
    // (a finite duration and repeat count, a positive speed), begun or still to begin, and not
    // yet ended. One that repeats without end or is held still (speed 0) never counts: nothing
    // that waits for the screen to come to rest could wait for it; nor does one that took its key
    // over from a running one, or came within a frame of its end, after two such takeovers before
    // it (a stream of animations re-aimed at live values, like a histogram's curve at each tick).
    // With `shorterThan`, only animations whose active period lasts less than that many seconds of
    // the clock count.
    bool hasFiniteAnimationRunning(double shorterThan = std::numeric_limits<double>::infinity()) const;
    // The first layer of the tree (this layer, its mask and every layer below them, depth first)
    // with such an animation; null when none is running anywhere in it.
    const Layer* firstLayerWithFiniteAnimation(double shorterThan = std::numeric_limits<double>::infinity()) const;
    // Removes at once (the presentation no longer shows it); the delegate is told it stopped
    // unfinished on the next run loop turn.
    void removeAnimation(std::string_view key);
    void removeAllAnimations();

    // A copy of the layer (clone()) with its animations applied at the current clock time. It
    // shares the model's sublayers and superlayer for reading, but is not part of the tree.
    std::shared_ptr<Layer> presentation() const;
    // For a presentation copy, the layer it was made from; for a model layer, itself.
    std::shared_ptr<Layer> modelLayer();

    // Off for layers whose changes should never animate implicitly (views' backing layers).
    bool implicitAnimationsEnabled() const { return implicitAnimationsEnabled_; }
    void setImplicitAnimationsEnabled(bool enabled) { implicitAnimationsEnabled_ = enabled; }

    // ---- Observation -------------------------------------------------------------------------
    // Called after a property of the model changes by a setter or key path, with its name (the
    // top-level name: "position", "transform", ...).
    using Observer = std::function<void(Layer& layer, std::string_view key)>;
    foundation::ObserverToken addObserver(Observer observer);
    void removeObserver(foundation::ObserverToken token);

    // ---- Changes seen on screen ----------------------------------------------------------------
    // A stamp that moves whenever something the layer shows may have changed: a property (by
    // setter or key path), its contents drawn again or marked to be, the layer put into or taken
    // out of a superlayer, an animation added, ended or removed. Stamps are unique to the process (a new layer's is
    // new), and lastChangeStamp() is the latest given to any layer. A renderer that keeps its
    // last picture (DamageTracker) compares them to find what to draw again.
    std::uint64_t changeStamp() const { return changeStamp_; }
    static std::uint64_t lastChangeStamp();
    // Whether an animation on the layer is still to run its course (one that ended and is held
    // shows a still picture).
    bool hasAnimationInProgress() const;
    // Where, in the layer's coordinates, its own drawing (background, contents, own content,
    // border) may reach: its bounds and its contents as the gravity places them. Subclasses
    // that draw past their bounds say how far.
    virtual gfx::Rect drawingBounds() const;
    // How far (points) beyond its bounds the layer's own drawing reads what is drawn behind it
    // (a backdrop blur): anything changing there changes the layer too. Negative, the default,
    // when it reads nothing behind it.
    virtual double backdropReach() const { return -1; }

    // ---- Rendering ---------------------------------------------------------------------------
    // Renders the layer and its sublayers into ctx in the layer's own coordinates (its bounds),
    // as they look now (presentation values). See LayerRenderer.
    void render(gfx::Context& ctx);
    // The content a subclass paints itself (shape, text, gradient), in the layer's coordinates,
    // after background and contents and before sublayers and border. Called on the presentation.
    virtual void drawOwnContent(gfx::Context& /*ctx*/) const {}

    // Presentation-only: a contents cross-fade in progress (from an animation of "contents").
    Contents crossfadeContents() const { return crossfadeFrom_; }
    double crossfadeFraction() const { return crossfadeFraction_; }
    void setCrossfade(Contents from, double fraction);

    // Presentation-only: transitions in progress (type and subtype as in Transition, the snapshot
    // they leave behind, progress 0...1).
    struct ActiveTransition {
        std::string type;
        std::string subtype;
        Contents snapshot;
        double progress = 0;
    };
    const std::vector<ActiveTransition>& activeTransitions() const { return activeTransitions_; }
    void addActiveTransition(ActiveTransition t) { activeTransitions_.push_back(std::move(t)); }

protected:
    Layer(const Layer& other);

    // Subclass setters call these: records the old value for an implicit action, then notifies
    // observers after the change.
    void willChangeValue(std::string_view key);
    void didChangeValue(std::string_view key);

    template <typename T>
    void setProperty(T& field, const T& value, std::string_view key) {
        if (field == value) return;
        willChangeValue(key);
        field = value;
        didChangeValue(key);
    }

private:
    friend class LayerRenderer;
    struct AnimationEntry;
    struct Pending;

    void insertAt(const std::shared_ptr<Layer>& layer, std::size_t index);
    void detachSublayer(const Layer* layer);
    bool acceptsSublayer(const std::shared_ptr<Layer>& layer) const;
    void addAnimationEntry(std::shared_ptr<Animation> copy, std::string key, double begin);
    void stopEntry(std::size_t index, bool finished, bool deferred);
    void scheduleCallbacks(AnimationEntry& entry);
    void entryStarted(std::uint64_t id);
    void entryEnded(std::uint64_t id);
    void runImplicitAction(std::string_view key, const AnimationValue& oldValue);
    void beginChange(std::string_view key);
    void endChange(std::string_view key, bool notify);
    void notifyObservers(std::string_view key);
    // Gives the layer a new change stamp.
    void noteShownChange();
    // Marks the layer for layout and moves lastLayoutRequest().
    void markNeedsLayout();
    bool writeKeyPath(const AnimationValue& value, std::string_view keyPath);

    // Tree.
    std::weak_ptr<Layer> superlayer_;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    std::weak_ptr<Layer> model_;  // set on presentation copies
    bool isPresentation_ = false;

    // Properties (copied by clone()).
    gfx::Rect bounds_;
    gfx::Point position_;
    double zPosition_ = 0;
    gfx::Point anchorPoint_{0.5, 0.5};
    Transform3D transform_;
    Transform3D sublayerTransform_;
    bool hidden_ = false;
    double opacity_ = 1;
    bool masksToBounds_ = false;
    std::shared_ptr<Layer> mask_;
    std::optional<gfx::Color> backgroundColor_;
    double cornerRadius_ = 0;
    unsigned maskedCorners_ = allLayerCorners;
    CornerCurve cornerCurve_ = CornerCurve::circular;
    double borderWidth_ = 0;
    std::optional<gfx::Color> borderColor_ = gfx::Color::black();
    std::optional<gfx::Color> shadowColor_ = gfx::Color::black();
    double shadowOpacity_ = 0;
    gfx::Size shadowOffset_{0, -3};
    double shadowRadius_ = 3;
    std::optional<gfx::Path> shadowPath_;
    bool opaque_ = false;
    Contents contents_;
    double contentsScale_ = 1;
    ContentsGravity contentsGravity_ = ContentsGravity::resize;
    bool needsDisplayOnBoundsChange_ = false;
    bool implicitAnimationsEnabled_ = true;

    // State (not copied).
    std::uint64_t changeStamp_ = 0;
    bool needsDisplay_ = false;
    bool needsLayout_ = false;
    std::uint64_t createdInTurn_ = 0;
    std::vector<AnimationEntry> animations_;
    // The last animation of a key to have run its course: when it ended, and how many takeovers
    // led to it. One of the same key added within a frame of that end follows straight on from it.
    struct EndedStream {
        std::string key;
        double endedAt = 0;
        int takeovers = 0;
    };
    std::optional<EndedStream> lastEnded_;
    std::shared_ptr<Pending> pending_;  // scheduled callbacks hold it weakly
    std::vector<std::pair<foundation::ObserverToken, Observer>> observers_;
    std::vector<std::pair<std::string, AnimationValue>> pendingOld_;  // for implicit actions
    int changeDepth_ = 0;

    // Presentation-only state.
    Contents crossfadeFrom_;
    double crossfadeFraction_ = 1;
    std::vector<ActiveTransition> activeTransitions_;
};

}  // namespace layers
