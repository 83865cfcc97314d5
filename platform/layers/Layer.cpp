/*
 * Keeps a tree of layers with their geometry, looks and contents, and animates changes to them.
 * beginChange notes the value on screen, and endChange hands it to runImplicitAction, which may
 * pass an animation to add. Timers on the main run loop then report start and end by entry id, and
 * the transactions waiting for an entry are released when it stops. Animated values stay out of
 * the model: presentation() clones the layer and applies the running entries to the copy. Counters
 * shared by all layers record the latest shown change and the latest layout request.
 */
#include "platform/layers/Layer.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Animation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/layers/PropertyAnimation.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transition.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace layers {

// One animation added to the layer: the copy it runs, when it began and how long a cycle lasts.
struct Layer::AnimationEntry {
    // Timers find their entry by this id, because a key can be taken over and positions in the
    // list shift when entries are erased.
    std::uint64_t id = 0;
    std::string key;
    std::shared_ptr<Animation> animation;
    double begin = 0;     // on the clock
    double duration = 0;  // the effective simple duration
    // The transactions that wait for this animation. Whichever way the entry goes, they must be
    // handed to Transaction::animationStopped, or their wait would not end.
    std::vector<std::shared_ptr<Transaction::Group>> groups;
    // Zero means that no timer is outstanding, so there is nothing to cancel.
    std::uint64_t startTimer = 0;
    std::uint64_t endTimer = 0;
    // Keeps the start from being told twice, since entryEnded tells it too when the end comes
    // first.
    bool startTold = false;
    bool ended = false;  // ran its course and was kept (not removed on completion)
    // How many animations in a row took the key over while the one before still ran: a readout
    // that follows live values (a histogram's curve re-aimed at every tick) never lets one end.
    int takeovers = 0;
};

namespace layer {

// From this many takeovers in a row an animation is part of a stream that has no end.
constexpr int kStreamTakeovers = 3;
// An animation added no later than this after the last of its key ended follows straight on from
// it, as a takeover would: a frame, less than the eye sees as a stop.
constexpr double kStreamGap = 1.0 / 60;

}  // namespace layer

// Lets scheduled callbacks find out whether the layer still exists.
struct Layer::Pending {
    // Locked during a callback, so that the layer outlives the call even if the callback drops the
    // last other reference.
    std::weak_ptr<Layer> owner;
    Layer* layer = nullptr;
};

namespace layer {

// The latest change stamp given (main thread only, as layers are).
std::uint64_t lastLayerChangeStamp = 0;
// Moves with every request for layout (main thread only, as layers are).
std::uint64_t lastLayerLayoutRequest = 0;

// Counting starts at 1 and ids are not reused, so a late timer cannot mistake a new entry for its
// own.
std::uint64_t nextEntryId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

void tellStarted(const std::shared_ptr<Animation>& animation) {
    if (auto delegate = animation->delegate.lock()) delegate->animationDidStart(*animation);
    if (animation->didStart) animation->didStart(*animation);
}

void tellStopped(const std::shared_ptr<Animation>& animation, bool finished) {
    if (auto delegate = animation->delegate.lock()) delegate->animationDidStop(*animation, finished);
    if (animation->didStop) animation->didStop(*animation, finished);
}

// Tells of a stop on the next turn, then releases the transactions that waited for it.
void tellStoppedLater(std::shared_ptr<Animation> animation, std::vector<std::shared_ptr<Transaction::Group>> groups) {
    // The closure owns the animation and the groups, so the stop can still be told after the layer
    // is destroyed. Waiting a turn also keeps callbacks from changing the animation list while the
    // caller is working on it.
    dispatch::RunLoop::main().perform([animation = std::move(animation), groups = std::move(groups)] {
        tellStopped(animation, false);
        Transaction::animationStopped(groups);
    });
}

// Takes root names only. "hidden", "masksToBounds" and "contentsScale" can be read and written by
// key path but are absent here, so a change to them starts no implicit animation unless an
// override of isAnimatableKey allows it.
bool isTopLevelAnimatable(std::string_view key) {
    static constexpr std::string_view keys[] = {
        "position",     "bounds",       "zPosition",     "anchorPoint",   "transform",
        "sublayerTransform", "opacity", "backgroundColor", "cornerRadius", "borderWidth",
        "borderColor",  "shadowColor",  "shadowOpacity", "shadowOffset",  "shadowRadius",
        "shadowPath",   "contents",
    };
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// "transform.rotation.z" gives "transform". Without a dot, find returns npos and the whole path
// comes back.
std::string_view rootOf(std::string_view keyPath) { return keyPath.substr(0, keyPath.find('.')); }

// Reads and writes of a transform's components by the rest of a key path ("" for the whole
// transform, "rotation.z", "scale", "translation.x", ...).
AnimationValue transformComponent(const Transform3D& t, std::string_view rest) {
    if (rest.empty()) return t;
    const auto c = t.decompose();
    if (rest == "rotation" || rest == "rotation.z") return c.rotationZ;
    // One number has to stand for both axes, so scales of 2 and 4 read as 3. Writing "scale" sets
    // x and y to the same number.
    if (rest == "scale") return (c.scaleX + c.scaleY) / 2;
    if (rest == "scale.x") return c.scaleX;
    if (rest == "scale.y") return c.scaleY;
    if (rest == "scale.z") return c.scaleZ;
    if (rest == "translation") return gfx::Size{c.translationX, c.translationY};
    if (rest == "translation.x") return c.translationX;
    if (rest == "translation.y") return c.translationY;
    if (rest == "translation.z") return c.translationZ;
    return {};
}

// Takes the transform apart, replaces one component and puts it together again, so the other
// components keep their values. An unknown component or a value of the wrong kind gives nullopt,
// and the caller then leaves the layer alone.
std::optional<Transform3D> withTransformComponent(const Transform3D& t, std::string_view rest, const AnimationValue& v) {
    if (rest.empty()) return v.transformValue();
    auto c = t.decompose();
    if (rest == "translation") {
        const auto s = v.sizeValue();
        if (!s) return std::nullopt;
        c.translationX = s->width;
        c.translationY = s->height;
        return t.recomposed(c);
    }
    const auto d = v.doubleValue();
    // One infinite or NaN component would spoil the whole recomposed matrix, so it is refused.
    if (!d || !std::isfinite(*d)) return std::nullopt;
    if (rest == "rotation" || rest == "rotation.z") c.rotationZ = *d;
    else if (rest == "scale") c.scaleX = c.scaleY = *d;
    else if (rest == "scale.x") c.scaleX = *d;
    else if (rest == "scale.y") c.scaleY = *d;
    else if (rest == "scale.z") c.scaleZ = *d;
    else if (rest == "translation.x") c.translationX = *d;
    else if (rest == "translation.y") c.translationY = *d;
    else if (rest == "translation.z") c.translationZ = *d;
    else return std::nullopt;
    return t.recomposed(c);
}

// The rest of a key path after `root` and a dot, or nothing when the path has another root.
std::optional<std::string_view> restAfter(std::string_view path, std::string_view root) {
    if (path == root) return std::string_view{};
    // The dot must follow the root directly, so "transformed" does not match "transform". The size
    // test comes first to keep the index inside the path.
    if (path.size() > root.size() && path.substr(0, root.size()) == root && path[root.size()] == '.')
        return path.substr(root.size() + 1);
    return std::nullopt;
}

// Moves p to the origin, applies t and moves back, so p itself stays put when t has no
// translation. Doubling about (50, 50) takes (60, 50) to (10, 0), then (20, 0), then (70, 50).
gfx::AffineTransform aboutPoint(const gfx::AffineTransform& t, gfx::Point p) {
    return gfx::AffineTransform::translation(-p.x, -p.y).concatenating(t).concatenating(
        gfx::AffineTransform::translation(p.x, p.y));
}

}  // namespace layer

// ---- Life ------------------------------------------------------------------------------------

Layer::Layer() : createdInTurn_(Transaction::turn()) {
    // The turn that creates a layer ends with a commit; only after it does the layer animate.
    Transaction::noteChange();
    noteShownChange();
}

// Copies looks and geometry but leaves out sublayers, superlayer, observers, animations and
// callbacks, so a copy starts outside the tree with nothing running. The mask is shared, not
// cloned. Unlike the default constructor this notes no change, so making a presentation copy moves
// no stamp. A member added to the class must be listed here too, or copies will show its default.
Layer::Layer(const Layer& other)
    : std::enable_shared_from_this<Layer>(),
      name(other.name),
      delegate(other.delegate),
      drawHook(other.drawHook),
      bounds_(other.bounds_),
      position_(other.position_),
      zPosition_(other.zPosition_),
      anchorPoint_(other.anchorPoint_),
      transform_(other.transform_),
      sublayerTransform_(other.sublayerTransform_),
      hidden_(other.hidden_),
      opacity_(other.opacity_),
      masksToBounds_(other.masksToBounds_),
      mask_(other.mask_),
      backgroundColor_(other.backgroundColor_),
      cornerRadius_(other.cornerRadius_),
      maskedCorners_(other.maskedCorners_),
      cornerCurve_(other.cornerCurve_),
      borderWidth_(other.borderWidth_),
      borderColor_(other.borderColor_),
      shadowColor_(other.shadowColor_),
      shadowOpacity_(other.shadowOpacity_),
      shadowOffset_(other.shadowOffset_),
      shadowRadius_(other.shadowRadius_),
      shadowPath_(other.shadowPath_),
      opaque_(other.opaque_),
      contents_(other.contents_),
      contentsScale_(other.contentsScale_),
      contentsGravity_(other.contentsGravity_),
      needsDisplayOnBoundsChange_(other.needsDisplayOnBoundsChange_),
      implicitAnimationsEnabled_(other.implicitAnimationsEnabled_),
      createdInTurn_(other.createdInTurn_) {}

Layer::~Layer() {
    // Animations still running stop unfinished with their layer.
    for (auto& entry : animations_) {
        if (entry.startTimer) dispatch::RunLoop::main().cancel(entry.startTimer);
        if (entry.endTimer) dispatch::RunLoop::main().cancel(entry.endTimer);
        // An ended entry has already told its stop and released its groups. The others tell it on
        // the next turn, when the layer is gone, which works because the closure holds all it
        // needs.
        if (!entry.ended) layer::tellStoppedLater(entry.animation, std::move(entry.groups));
    }
    // Sublayers find their superlayer gone through their weak link; a presentation copy only
    // borrows the model's sublayers and leaves them alone.
}

std::shared_ptr<Layer> Layer::clone() const { return std::shared_ptr<Layer>(new Layer(*this)); }

// ---- Tree ------------------------------------------------------------------------------------

bool Layer::acceptsSublayer(const std::shared_ptr<Layer>& layer) const {
    // Presentation copies are throwaway snapshots, so they neither take sublayers nor become one.
    if (!layer || isPresentation_ || layer->isPresentation_) return false;
    // Prevents cycles, which would make the walks up and down the tree endless. A layer counts as
    // its own descendant, so adding it to itself is refused as well.
    return !isDescendantOf(*layer);
}

void Layer::detachSublayer(const Layer* layer) {
    const auto it = std::find_if(sublayers_.begin(), sublayers_.end(),
                                 [layer](const std::shared_ptr<Layer>& s) { return s.get() == layer; });
    if (it == sublayers_.end()) return;
    // The list may hold the last reference, and the layer is still used after the erase.
    auto keep = *it;
    // What showed it changes where it was.
    keep->noteShownChange();
    sublayers_.erase(it);
    keep->superlayer_.reset();
    markNeedsLayout();
    Transaction::noteChange();
}

void Layer::insertAt(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!acceptsSublayer(layer)) return;
    auto keep = layer;  // the argument may live in a list that the removal changes
    keep->removeFromSuperlayer();
    // The index is clamped after the removal, which may have shortened this very list. With A, B,
    // C, moving A to index 3 finds two layers left, so 3 becomes 2 and the order is B, C, A.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    // The link up is weak while the list down is strong, so parent and child do not keep each
    // other alive. The parent must itself be held by a shared_ptr, or the link stays empty.
    keep->superlayer_ = weak_from_this();
    markNeedsLayout();
    // It shows where it goes in (and in front of what it now covers).
    keep->noteShownChange();
    Transaction::noteChange();
}

void Layer::setSublayers(std::vector<std::shared_ptr<Layer>> layers) {
    if (isPresentation_) return;
    auto old = std::move(sublayers_);
    sublayers_.clear();
    for (auto& sub : old)
        if (sub && sub->superlayer_.expired()) sub->superlayer_.reset();
    // Each layer is appended in turn and those that acceptsSublayer refuses are skipped. A layer
    // listed twice is taken out and added again, so A, B, A ends as B, A.
    for (auto& layer : layers) insertAt(layer, sublayers_.size());
    markNeedsLayout();
    Transaction::noteChange();
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) { insertAt(layer, sublayers_.size()); }

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) { insertAt(layer, index); }

void Layer::insertSublayerBelow(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling) {
    if (!acceptsSublayer(layer) || layer == sibling) return;
    auto keep = layer;
    keep->removeFromSuperlayer();
    // The sibling is looked up after the removal, since that may shift it. Putting A below C in A,
    // B, C first leaves B, C with C at 1, and the result is B, A, C.
    const auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    // Without the sibling in this list the layer goes to the back, at index 0.
    insertAt(keep, sibling && it != sublayers_.end() ? static_cast<std::size_t>(it - sublayers_.begin()) : 0);
}

void Layer::insertSublayerAbove(const std::shared_ptr<Layer>& layer, const std::shared_ptr<Layer>& sibling) {
    if (!acceptsSublayer(layer) || layer == sibling) return;
    auto keep = layer;
    keep->removeFromSuperlayer();
    const auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    // One past the sibling puts the layer just in front of it. Without the sibling in this list it
    // goes to the front of all.
    insertAt(keep, sibling && it != sublayers_.end() ? static_cast<std::size_t>(it - sublayers_.begin()) + 1
                                                     : sublayers_.size());
}

void Layer::replaceSublayer(const std::shared_ptr<Layer>& oldLayer, const std::shared_ptr<Layer>& newLayer) {
    if (!oldLayer || oldLayer == newLayer || oldLayer->superlayer().get() != this) return;
    // The arguments may be references into the sublayer list, which the removals below change, so
    // both layers are held by local copies.
    auto keepOld = oldLayer;
    auto keepNew = newLayer;
    if (!keepNew) {
        keepOld->removeFromSuperlayer();
        return;
    }
    // This is checked before anything is removed, so a refused replacement leaves both layers
    // where they were.
    if (!acceptsSublayer(keepNew) || keepOld->isDescendantOf(*keepNew)) return;
    keepNew->removeFromSuperlayer();
    const auto it = std::find(sublayers_.begin(), sublayers_.end(), keepOld);
    // Taken after the new layer has left its place, as it may have been a sibling further back.
    // Replacing O with N in N, O, X leaves O, X, so the index is 0 and the result is N, X.
    const auto index = static_cast<std::size_t>(it - sublayers_.begin());
    keepOld->removeFromSuperlayer();
    insertAt(keepNew, index);
}

void Layer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    if (!parent) {
        superlayer_.reset();
        return;
    }
    // The superlayer may hold the only reference to this layer.
    auto keep = weak_from_this().lock();
    parent->detachSublayer(this);
}

// The walk starts at the layer itself, so a layer is its own descendant. acceptsSublayer relies on
// that.
bool Layer::isDescendantOf(const Layer& ancestor) const {
    for (const Layer* l = this; l;) {
        if (l == &ancestor) return true;
        auto parent = l->superlayer_.lock();
        l = parent.get();
    }
    return false;
}

// A layer without a superlayer is its own root. The result is null when no shared_ptr owns the
// layer.
std::shared_ptr<Layer> Layer::rootLayer() {
    auto top = weak_from_this().lock();
    for (auto parent = superlayer_.lock(); parent; parent = parent->superlayer_.lock()) top = parent;
    return top;
}

// ---- Geometry --------------------------------------------------------------------------------

void Layer::setBounds(const gfx::Rect& r) {
    if (bounds_ == r) return;
    // Compared before the write replaces bounds_. A change of origin alone, as in scrolling, asks
    // for neither layout nor a new drawing here.
    const bool resized = bounds_.size != r.size;
    setProperty(bounds_, r, "bounds");
    if (resized && !isPresentation_) {
        markNeedsLayout();
        if (needsDisplayOnBoundsChange_) setNeedsDisplay();
    }
}

void Layer::setPosition(gfx::Point p) { setProperty(position_, p, "position"); }
void Layer::setZPosition(double z) { setProperty(zPosition_, z, "zPosition"); }
void Layer::setAnchorPoint(gfx::Point p) { setProperty(anchorPoint_, p, "anchorPoint"); }
void Layer::setTransform(const Transform3D& t) { setProperty(transform_, t, "transform"); }
void Layer::setAffineTransform(const gfx::AffineTransform& t) { setTransform(Transform3D::fromAffine(t)); }
void Layer::setSublayerTransform(const Transform3D& t) { setProperty(sublayerTransform_, t, "sublayerTransform"); }

// The anchor point lands on position_, and the transform turns and scales about it. With bounds
// 100 by 50 at the origin, anchor (0.5, 0.5), position (200, 100) and no transform, the corner (0,
// 0) goes to (-50, -25) and then to (150, 75).
gfx::AffineTransform Layer::transformToSuperlayer() const {
    const gfx::Point anchor{bounds_.origin.x + anchorPoint_.x * bounds_.size.width,
                            bounds_.origin.y + anchorPoint_.y * bounds_.size.height};
    return gfx::AffineTransform::translation(-anchor.x, -anchor.y)
        .concatenating(transform_.affine())
        .concatenating(gfx::AffineTransform::translation(position_.x, position_.y));
}

// The frame is not stored. It is worked out from bounds, anchor point, transform and position on
// each call, so it follows a change to any of them.
gfx::Rect Layer::frame() const { return transformToSuperlayer().applyToRect(bounds_); }

void Layer::setFrame(const gfx::Rect& r) {
    const gfx::Rect s = r.standardized();
    gfx::Rect b = bounds_;
    b.size = s.size;
    // A frame at (10, 20) sized 100 by 40 with the anchor at (0.5, 0.5) gives position (60, 40).
    // The origin of the bounds is kept, so a scrolled layer stays scrolled.
    setPosition({s.origin.x + anchorPoint_.x * s.size.width, s.origin.y + anchorPoint_.y * s.size.height});
    setBounds(b);
}

namespace layer {

// The map from a layer's coordinates to its superlayer's, the superlayer's sublayer transform
// included.
gfx::AffineTransform toParent(const Layer& layer) {
    gfx::AffineTransform t = layer.transformToSuperlayer();
    if (auto parent = layer.superlayer(); parent && !parent->sublayerTransform().isIdentity()) {
        const gfx::Rect b = parent->bounds();
        const gfx::Point anchor{b.origin.x + parent->anchorPoint().x * b.size.width,
                                b.origin.y + parent->anchorPoint().y * b.size.height};
        // Appended after the layer's own transform, because the sublayer transform works in the
        // superlayer's coordinates, about the superlayer's anchor point.
        t = t.concatenating(aboutPoint(parent->sublayerTransform().affine(), anchor));
    }
    return t;
}

// Climbs to the topmost layer and stops before applying that layer's own transform, so "root"
// means the coordinates inside the topmost layer. hold keeps the parent alive while the raw
// pointer is in use.
gfx::AffineTransform toRoot(const Layer* layer) {
    gfx::AffineTransform t;
    std::shared_ptr<Layer> hold;
    for (const Layer* l = layer; l;) {
        auto parent = l->superlayer();
        if (!parent) break;
        t = t.concatenating(toParent(*l));
        hold = parent;
        l = hold.get();
    }
    return t;
}

// Goes up to the root and down again. A null target asks for root coordinates, and a target whose
// transform cannot be inverted, such as one scaled to zero, gives them as well.
gfx::Point mapPoint(gfx::Point p, const Layer* from, const Layer* to) {
    const gfx::Point inRoot = toRoot(from).apply(p);
    if (!to) return inRoot;
    const auto back = toRoot(to).inverted();
    return back ? back->apply(inRoot) : inRoot;
}

gfx::Rect mapRect(const gfx::Rect& r, const Layer* from, const Layer* to) {
    gfx::AffineTransform t = toRoot(from);
    if (to) {
        // Both steps are joined into one transform first, so the rectangle is converted once and
        // not once per step.
        if (const auto back = toRoot(to).inverted()) t = t.concatenating(*back);
    }
    return t.applyToRect(r);
}

}  // namespace layer

gfx::Point Layer::convertPointTo(gfx::Point p, const Layer* layer) const { return layer::mapPoint(p, this, layer); }
gfx::Point Layer::convertPointFrom(gfx::Point p, const Layer* layer) const {
    // A null source means that the point is already in root coordinates, so only the way down is
    // needed.
    if (!layer) {
        const auto back = layer::toRoot(this).inverted();
        return back ? back->apply(p) : p;
    }
    return layer::mapPoint(p, layer, this);
}
gfx::Rect Layer::convertRectTo(const gfx::Rect& r, const Layer* layer) const { return layer::mapRect(r, this, layer); }
gfx::Rect Layer::convertRectFrom(const gfx::Rect& r, const Layer* layer) const {
    if (!layer) {
        const auto back = layer::toRoot(this).inverted();
        return back ? back->applyToRect(r) : r;
    }
    return layer::mapRect(r, layer, this);
}

bool Layer::containsPoint(gfx::Point p) const { return bounds_.contains(p); }

// Takes the point in the superlayer's coordinates and tries the sublayers before the layer itself,
// as they lie in front. Opacity and mask play no part: a fully transparent layer can still be hit,
// while a hidden one takes its whole subtree out.
std::shared_ptr<Layer> Layer::hitTest(gfx::Point p) {
    if (hidden_) return nullptr;
    const auto inverse = transformToSuperlayer().inverted();
    // A layer squashed to nothing has no area to hit.
    if (!inverse) return nullptr;
    const gfx::Point local = inverse->apply(p);
    // Clipped sublayers cannot be seen outside the bounds. Without clipping the search goes on, so
    // a sublayer that sticks out can be hit there.
    if (masksToBounds_ && !containsPoint(local)) return nullptr;
    gfx::Point forSublayers = local;
    if (!sublayerTransform_.isIdentity()) {
        const gfx::Point anchor{bounds_.origin.x + anchorPoint_.x * bounds_.size.width,
                                bounds_.origin.y + anchorPoint_.y * bounds_.size.height};
        const auto back = layer::aboutPoint(sublayerTransform_.affine(), anchor).inverted();
        if (back) forSublayers = back->apply(local);
    }
    // Front-most first: the last drawn of the highest zPosition.
    std::vector<std::shared_ptr<Layer>> order = sublayers_;
    // The sort must be stable: equal zPositions keep the list order, which the reverse walk turns
    // into last added first. A at 0, B at 1 and C at 0 sort to A, C, B and are tried as B, C, A.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a->zPosition() < b->zPosition(); });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto hit = (*it)->hitTest(forSublayers)) return hit;
    if (containsPoint(local)) return weak_from_this().lock();
    return nullptr;
}

// ---- Appearance ------------------------------------------------------------------------------

void Layer::setHidden(bool hidden) { setProperty(hidden_, hidden, "hidden"); }

void Layer::setOpacity(double opacity) {
    // std::clamp would let NaN through, as its comparisons are false for it. Other values are
    // brought into range, so 1.5 is stored as 1.
    if (std::isnan(opacity)) return;
    setProperty(opacity_, std::clamp(opacity, 0.0, 1.0), "opacity");
}

void Layer::setMasksToBounds(bool masks) { setProperty(masksToBounds_, masks, "masksToBounds"); }

void Layer::setMask(std::shared_ptr<Layer> mask) {
    if (mask.get() == this) return;
    // A mask belongs to its layer and not to the tree, so it leaves its superlayer first and is
    // not drawn a second time as a sublayer.
    if (mask) mask->removeFromSuperlayer();
    setProperty(mask_, mask, "mask");
}

void Layer::setBackgroundColor(std::optional<gfx::Color> color) { setProperty(backgroundColor_, color, "backgroundColor"); }
void Layer::setCornerRadius(double radius) {
    // Infinity and NaN leave the old radius in place, while a negative radius becomes 0.
    if (!std::isfinite(radius)) return;
    setProperty(cornerRadius_, std::max(0.0, radius), "cornerRadius");
}
void Layer::setMaskedCorners(unsigned corners) { setProperty(maskedCorners_, corners & allLayerCorners, "maskedCorners"); }
void Layer::setCornerCurve(CornerCurve curve) { setProperty(cornerCurve_, curve, "cornerCurve"); }

gfx::Path Layer::cornerOutline(const gfx::Rect& r, double radius) const {
    const gfx::Rect s = r.standardized();
    // Half the shorter side is the most that two corners on one side can share. A rectangle of 100
    // by 30 with radius 20 gets corners of 15.
    const double kept = std::min(radius, std::min(s.width(), s.height()) / 2);
    const unsigned corners = maskedCorners_ & allLayerCorners;
    // Written as a negation so that NaN also ends in the plain rectangle.
    if (!(kept > 0) || corners == 0) return gfx::Path::rect(s);
    // Layer corners and path corners share their bits.
    return gfx::Path::roundedRect(s, corners, {kept, kept}, cornerCurve_);
}
void Layer::setBorderWidth(double width) {
    if (!std::isfinite(width)) return;
    setProperty(borderWidth_, std::max(0.0, width), "borderWidth");
}
void Layer::setBorderColor(std::optional<gfx::Color> color) { setProperty(borderColor_, color, "borderColor"); }
void Layer::setShadowColor(std::optional<gfx::Color> color) { setProperty(shadowColor_, color, "shadowColor"); }
void Layer::setShadowOpacity(double opacity) {
    if (std::isnan(opacity)) return;
    setProperty(shadowOpacity_, std::clamp(opacity, 0.0, 1.0), "shadowOpacity");
}
void Layer::setShadowOffset(gfx::Size offset) { setProperty(shadowOffset_, offset, "shadowOffset"); }
void Layer::setShadowRadius(double radius) {
    if (!std::isfinite(radius)) return;
    setProperty(shadowRadius_, std::max(0.0, radius), "shadowRadius");
}
void Layer::setShadowPath(std::optional<gfx::Path> path) { setProperty(shadowPath_, path, "shadowPath"); }
void Layer::setOpaque(bool opaque) { setProperty(opaque_, opaque, "opaque"); }

// ---- Contents --------------------------------------------------------------------------------

void Layer::setContents(Contents contents) { setProperty(contents_, contents, "contents"); }

void Layer::setContents(gfx::Bitmap bitmap) {
    setContents(Contents(std::make_shared<const gfx::Bitmap>(std::move(bitmap))));
}

void Layer::setContentsScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return;
    setProperty(contentsScale_, scale, "contentsScale");
}

void Layer::setContentsGravity(ContentsGravity gravity) { setProperty(contentsGravity_, gravity, "contentsGravity"); }

// Only marks the layer. The drawing waits for displayIfNeeded, so several calls before that cost
// one drawing.
void Layer::setNeedsDisplay() {
    if (isPresentation_) return;
    needsDisplay_ = true;
    noteShownChange();
    Transaction::noteChange();
}

void Layer::displayIfNeeded() {
    if (needsDisplay_) display();
}

void Layer::display() {
    // Cleared before the drawing, so a setNeedsDisplay made while drawing stays for the next pass.
    needsDisplay_ = false;
    if (isPresentation_) return;
    // Without anything that draws, the contents set from outside stay.
    if (!drawHook && !delegate.lock()) return;
    Contents drawn;
    // With empty or infinite bounds no bitmap is made, and drawn stays null, which clears the old
    // contents.
    if (!bounds_.isEmpty() && std::isfinite(bounds_.size.width) && std::isfinite(bounds_.size.height)) {
        gfx::ImageContext image(bounds_.standardized().size, contentsScale_, opaque_);
        auto ctx = image.context();
        {
            gfx::ContextScope scope(ctx);
            ctx->saveGState();
            // Brings the corner of the bounds to the corner of the image. In a layer scrolled to y
            // = 300, something drawn at 300 lands at 0.
            ctx->translateCTM(-bounds_.minX(), -bounds_.minY());
            drawInContext(*ctx);
            ctx->restoreGState();
        }
        drawn = std::make_shared<const gfx::Bitmap>(image.takeImage());
    }
    // The drawing replaces the contents without an animation.
    contents_ = std::move(drawn);
    // The write above bypasses setContents, so the stamp and the observers have to be seen to
    // here.
    noteShownChange();
    notifyObservers("contents");
}

void Layer::drawInContext(gfx::Context& ctx) {
    // The hook wins: while it is set, the delegate is not asked to draw.
    if (drawHook) {
        drawHook(*this, ctx);
    } else if (auto d = delegate.lock()) {
        d->drawLayer(*this, ctx);
    }
}

// ---- Layout ----------------------------------------------------------------------------------

void Layer::setNeedsLayout() {
    if (isPresentation_) return;
    markNeedsLayout();
    Transaction::noteChange();
}

void Layer::markNeedsLayout() {
    needsLayout_ = true;
    ++layer::lastLayerLayoutRequest;
}

// Two equal readings mean that no layer was marked for layout in between.
std::uint64_t Layer::lastLayoutRequest() { return layer::lastLayerLayoutRequest; }

void Layer::layoutIfNeeded() {
    if (isPresentation_) return;
    // Layout code may remove this layer from the tree, so a reference is held until the walk is
    // done.
    auto keep = weak_from_this().lock();
    if (needsLayout_) {
        // Cleared first, so a request made during the layout is kept for the next pass.
        needsLayout_ = false;
        if (auto d = delegate.lock()) d->layoutSublayersOfLayer(*this);
        else layoutSublayers();
    }
    // Copied after this layer's own layout, so sublayers it has just added are included. The copy
    // also stays steady when a sublayer's layout changes the list.
    const auto subs = sublayers_;
    for (const auto& sub : subs) sub->layoutIfNeeded();
}

// ---- Key paths -------------------------------------------------------------------------------

AnimationValue Layer::valueForKeyPath(std::string_view path) const {
    // An unknown path falls through to a null value. isAnimatableKey uses that to turn down parts
    // that do not exist.
    if (path == "position") return position_;
    if (path == "position.x") return position_.x;
    if (path == "position.y") return position_.y;
    if (path == "bounds") return bounds_;
    if (path == "bounds.origin") return bounds_.origin;
    if (path == "bounds.origin.x") return bounds_.origin.x;
    if (path == "bounds.origin.y") return bounds_.origin.y;
    if (path == "bounds.size") return bounds_.size;
    if (path == "bounds.size.width") return bounds_.size.width;
    if (path == "bounds.size.height") return bounds_.size.height;
    if (path == "zPosition") return zPosition_;
    if (path == "anchorPoint") return anchorPoint_;
    if (path == "anchorPoint.x") return anchorPoint_.x;
    if (path == "anchorPoint.y") return anchorPoint_.y;
    // For plain "transform" the rest is empty but present, which reads the whole transform.
    if (auto rest = layer::restAfter(path, "transform")) return layer::transformComponent(transform_, *rest);
    if (auto rest = layer::restAfter(path, "sublayerTransform")) return layer::transformComponent(sublayerTransform_,
        *rest);
    if (path == "opacity") return opacity_;
    if (path == "hidden") return hidden_;
    if (path == "masksToBounds") return masksToBounds_;
    if (path == "backgroundColor") return backgroundColor_;
    if (path == "cornerRadius") return cornerRadius_;
    if (path == "borderWidth") return borderWidth_;
    if (path == "borderColor") return borderColor_;
    if (path == "shadowColor") return shadowColor_;
    if (path == "shadowOpacity") return shadowOpacity_;
    if (path == "shadowOffset") return shadowOffset_;
    if (path == "shadowRadius") return shadowRadius_;
    if (path == "shadowPath") return shadowPath_ ? AnimationValue(*shadowPath_) : AnimationValue();
    if (path == "contents") return contents_;
    if (path == "contentsScale") return contentsScale_;
    return {};
}

bool Layer::setValueForKeyPath(const AnimationValue& value, std::string_view path) {
    // A write to a part of a property animates (implicitly) that part, under its own key path.
    const bool part = path.find('.') != std::string_view::npos;
    // The outer change raises the depth, so a change begun by the setter inside is nested and
    // takes no action of its own. Writing "position.x" therefore animates under that path and
    // leaves an animation of "position.y" running.
    if (part) beginChange(path);
    const bool ok = writeKeyPath(value, path);
    // Runs after a refused write too, since the depth must come down again. The value is then
    // unchanged and no animation starts.
    if (part) endChange(path, false);
    return ok;
}

// Converts the value and calls the matching setter. True means that the path is known and the
// value had a fitting type, not that it was stored as given: 3 written to "opacity" returns true
// and is stored as 1.
bool Layer::writeKeyPath(const AnimationValue& value, std::string_view path) {
    const auto number = [&](auto&& apply) {
        const auto d = value.doubleValue();
        if (!d || std::isnan(*d)) return false;
        apply(*d);
        return true;
    };
    const auto point = [&](auto&& apply) {
        const auto p = value.pointValue();
        if (!p) return false;
        apply(*p);
        return true;
    };
    const auto color = [&](auto&& apply) {
        // Null is accepted and clears the colour. Any other value that is not a colour is refused,
        // so a mistake does not erase it.
        if (!value.isNull() && !value.holds<gfx::Color>()) return false;
        apply(value.colorValue());
        return true;
    };
    if (path == "position") return point([&](gfx::Point p) { setPosition(p); });
    if (path == "position.x") return number([&](double d) { setPosition({d, position_.y}); });
    if (path == "position.y") return number([&](double d) { setPosition({position_.x, d}); });
    if (path == "bounds") {
        const auto r = value.rectValue();
        if (!r) return false;
        setBounds(*r);
        return true;
    }
    if (path == "bounds.origin") return point([&](gfx::Point p) { setBounds({p, bounds_.size}); });
    if (path == "bounds.origin.x") return number([&](double d) { setBounds({{d, bounds_.origin.y}, bounds_.size}); });
    if (path == "bounds.origin.y") return number([&](double d) { setBounds({{bounds_.origin.x, d}, bounds_.size}); });
    if (path == "bounds.size") {
        const auto s = value.sizeValue();
        if (!s) return false;
        setBounds({bounds_.origin, *s});
        return true;
    }
    if (path == "bounds.size.width") return number([&](double d) { setBounds({bounds_.origin, {d, bounds_.size.height}}); });
    if (path == "bounds.size.height") return number([&](double d) { setBounds({bounds_.origin, {bounds_.size.width, d}}); });
    if (path == "zPosition") return number([&](double d) { setZPosition(d); });
    if (path == "anchorPoint") return point([&](gfx::Point p) { setAnchorPoint(p); });
    if (path == "anchorPoint.x") return number([&](double d) { setAnchorPoint({d, anchorPoint_.y}); });
    if (path == "anchorPoint.y") return number([&](double d) { setAnchorPoint({anchorPoint_.x, d}); });
    if (auto rest = layer::restAfter(path, "transform")) {
        // Starts from the model's transform, so the components that the path does not name keep
        // their model values.
        const auto t = layer::withTransformComponent(transform_, *rest, value);
        if (!t) return false;
        setTransform(*t);
        return true;
    }
    if (auto rest = layer::restAfter(path, "sublayerTransform")) {
        const auto t = layer::withTransformComponent(sublayerTransform_, *rest, value);
        if (!t) return false;
        setSublayerTransform(*t);
        return true;
    }
    if (path == "opacity") return number([&](double d) { setOpacity(d); });
    if (path == "hidden" || path == "masksToBounds") {
        const auto b = value.boolValue();
        if (!b) return false;
        if (path == "hidden") setHidden(*b);
        else setMasksToBounds(*b);
        return true;
    }
    if (path == "backgroundColor") return color([&](std::optional<gfx::Color> c) { setBackgroundColor(c); });
    if (path == "cornerRadius") return number([&](double d) { setCornerRadius(d); });
    if (path == "borderWidth") return number([&](double d) { setBorderWidth(d); });
    if (path == "borderColor") return color([&](std::optional<gfx::Color> c) { setBorderColor(c); });
    if (path == "shadowColor") return color([&](std::optional<gfx::Color> c) { setShadowColor(c); });
    if (path == "shadowOpacity") return number([&](double d) { setShadowOpacity(d); });
    if (path == "shadowOffset") {
        const auto s = value.sizeValue();
        if (!s) return false;
        setShadowOffset(*s);
        return true;
    }
    if (path == "shadowRadius") return number([&](double d) { setShadowRadius(d); });
    if (path == "shadowPath") {
        if (value.isNull()) setShadowPath(std::nullopt);
        else if (const auto p = value.pathValue()) setShadowPath(*p);
        else return false;
        return true;
    }
    if (path == "contents") {
        if (!value.isNull() && !value.holds<Contents>()) return false;
        setContents(value.contentsValue());
        return true;
    }
    if (path == "contentsScale") {
        const auto d = value.doubleValue();
        // setContentsScale ignores such values without a word, so they are caught here to report
        // the failure.
        if (!d || !std::isfinite(*d) || *d <= 0) return false;
        setContentsScale(*d);
        return true;
    }
    return false;
}

bool Layer::isAnimatableKey(std::string_view key) const {
    const auto root = layer::rootOf(key);
    if (!layer::isTopLevelAnimatable(root)) return false;
    // A whole property counts even when its value is null, as with a background colour that is not
    // set. A part must be readable: "transform.scale.x" passes, "opacity.x" does not.
    return key == root || !valueForKeyPath(key).isNull();
}

// ---- Changes and implicit actions ------------------------------------------------------------

void Layer::willChangeValue(std::string_view key) { beginChange(key); }

void Layer::didChangeValue(std::string_view key) { endChange(key, true); }

// Opens a change and keeps the old value until the matching endChange. The two must come in pairs,
// because an unclosed change would leave the depth above zero and silence later implicit
// animations.
void Layer::beginChange(std::string_view key) {
    if (isPresentation_) return;
    // Noted before the depth test, so nested changes and those that do not animate still count as
    // changes on screen.
    noteShownChange();
    Transaction::noteChange();
    if (changeDepth_++ > 0) return;  // a change made by another change takes no action of its own
    pendingOld_.clear();
    if (Transaction::disableActions() || !isAnimatableKey(key)) return;
    // The change starts from what is on screen.
    AnimationValue old = hasAnimations() ? presentation()->valueForKeyPath(key) : valueForKeyPath(key);
    // If opacity is set back to 0 while a running fade shows 0.5, then 0.5 is kept, so the next
    // animation starts there without a jump.
    pendingOld_.emplace_back(std::string(key), std::move(old));
}

void Layer::endChange(std::string_view key, bool notify) {
    if (isPresentation_) return;
    // A didChangeValue without its willChangeValue must not take the depth below zero.
    if (changeDepth_ > 0) --changeDepth_;
    // Only the outermost change gets here with depth 0, and its key has to be the one that
    // beginChange stored.
    if (changeDepth_ == 0 && !pendingOld_.empty() && pendingOld_.front().first == key) {
        AnimationValue old = std::move(pendingOld_.front().second);
        pendingOld_.clear();
        // The delegate is asked for an action and could drop the last reference to this layer.
        auto keep = weak_from_this().lock();
        runImplicitAction(key, old);
    }
    if (notify) notifyObservers(key);
}

void Layer::notifyObservers(std::string_view key) {
    if (observers_.empty()) return;
    // Observers may add or remove observers while being told, so the walk uses a copy. One removed
    // by an earlier observer is skipped by the check below, and one added now waits for the next
    // change.
    const auto observers = observers_;
    for (const auto& [token, observer] : observers) {
        const bool stillThere = std::any_of(observers_.begin(), observers_.end(),
                                            [&](const auto& o) { return o.first == token; });
        if (stillThere && observer) observer(*this, key);
    }
}

void Layer::runImplicitAction(std::string_view key, const AnimationValue& oldValue) {
    if (isPresentation_ || Transaction::disableActions()) return;
    // Setting a property to what is already on screen needs no animation.
    if (valueForKeyPath(key) == oldValue) return;
    std::shared_ptr<Animation> action;
    std::optional<std::shared_ptr<Animation>> answer;
    if (auto d = delegate.lock()) answer = d->actionForLayer(*this, key);
    // The answer has three cases: no answer means the default animation, an answer holding null
    // means none at all, and an answer with an animation is used in place of the default.
    if (answer) {
        if (!*answer) return;
        // The key path and start value may be filled in below, and a clone keeps the delegate's
        // own object unchanged.
        action = (*answer)->clone();
    } else {
        // A new layer takes its first values without moving to them. A copy inherits the turn of
        // its original, so it follows the same rule.
        if (!implicitAnimationsEnabled_ || createdInTurn_ == Transaction::turn()) return;
        const double duration = Transaction::animationDuration();
        if (!(duration > 0)) return;
        auto basic = BasicAnimation::make(std::string(key));
        basic->duration = duration;
        basic->timingFunction = Transaction::animationTimingFunction().value_or(MediaTimingFunction::defaultCurve());
        action = basic;
    }
    if (auto* property = dynamic_cast<PropertyAnimation*>(action.get()); property && property->keyPath.empty())
        property->keyPath = std::string(key);
    // An animation that names its own start keeps it. Otherwise it runs from the value shown
    // before the change.
    if (auto* basic = dynamic_cast<BasicAnimation*>(action.get()); basic && basic->fromValue.isNull())
        basic->fromValue = oldValue;
    // The property's key serves as the animation key, so a second change to the same property
    // replaces the animation of the first.
    add(action, key);
}

// ---- Animations ------------------------------------------------------------------------------

void Layer::add(const std::shared_ptr<Animation>& animation, std::string_view key) {
    // Presentation copies do not take animations. A property animation without a key path has
    // nothing to write to and is dropped as well.
    if (!animation || isPresentation_) return;
    if (const auto* property = dynamic_cast<const PropertyAnimation*>(animation.get());
        property && property->keyPath.empty())
        return;
    // The layer runs its own copy, so the caller may change or reuse the animation without
    // affecting this run.
    auto copy = animation->clone();
    const double now = dispatch::Clock::now();

    std::string entryKey(key);
    auto* transition = dynamic_cast<Transition*>(copy.get());
    // Unnamed transitions share one key, so a new one replaces the last. Other unnamed animations
    // get a fresh key each and run side by side.
    if (entryKey.empty() && transition) entryKey = "transition";
    if (entryKey.empty()) {
        static std::uint64_t counter = 0;
        entryKey = "animation-" + std::to_string(++counter);
    }

    // The negated test also catches NaN. A missing or unusable duration is taken from the current
    // transaction.
    if (!(copy->duration > 0) || !std::isfinite(copy->duration)) copy->duration = Transaction::animationDuration();
    // A begin time of 0 stands for now.
    if (copy->beginTime == 0 || !std::isfinite(copy->beginTime)) copy->beginTime = now;

    // Values resolved when the animation is added: an animation without any values runs from what
    // is on screen now; a transition keeps the look it replaces.
    if (auto* basic = dynamic_cast<BasicAnimation*>(copy.get());
        basic && basic->fromValue.isNull() && basic->toValue.isNull() && basic->byValue.isNull())
        basic->fromValue = presentation()->valueForKeyPath(basic->keyPath);
    if (transition && !transition->snapshot)
        transition->snapshot = std::make_shared<const gfx::Bitmap>(LayerRenderer::snapshot(*this, contentsScale_));

    // The running animation is stopped only after the start value has been read from
    // presentation(). Stopping it sooner would make that reading fall back to the model's value,
    // and the new animation would jump.
    const auto existing = std::find_if(animations_.begin(), animations_.end(),
                                       [&](const AnimationEntry& e) { return e.key == entryKey; });
    int takeovers = 0;
    if (existing != animations_.end()) {
        // An entry that ended and was merely kept was not interrupted, so replacing it is not a
        // takeover by this test.
        if (!existing->ended) takeovers = existing->takeovers + 1;
        // Deferred, so the old animation's stop callback cannot change the list in the middle of
        // this call. The iterator is no longer valid afterwards.
        stopEntry(static_cast<std::size_t>(existing - animations_.begin()), false, true);
    }
    // If the last curve ended at 10.000 and this one comes at 10.010, the gap of 0.010 s is under
    // a frame of about 0.0167 s and the count goes on. At 10.050 it would start again from 0.
    if (takeovers == 0 && lastEnded_ && lastEnded_->key == entryKey && now - lastEnded_->endedAt <= layer::kStreamGap) {
        // The one before ran its course as this one came (a readout's tick due when its last
        // curve arrives): the stream goes on, as if this one had taken the key over.
        takeovers = lastEnded_->takeovers + 1;
    }

    const double begin = copy->beginTime;
    addAnimationEntry(std::move(copy), std::move(entryKey), begin);
    animations_.back().takeovers = takeovers;
}

void Layer::addAnimationEntry(std::shared_ptr<Animation> copy, std::string key, double begin) {
    AnimationEntry entry;
    entry.id = layer::nextEntryId();
    entry.key = std::move(key);
    entry.begin = begin;
    entry.duration = copy->duration;
    entry.animation = std::move(copy);
    // Ties the entry to the transactions open now. entryEnded, stopEntry and the destructor each
    // pass these groups on once the animation stops.
    entry.groups = Transaction::registerAnimation();
    animations_.push_back(std::move(entry));
    noteShownChange();
    // Must be given the entry inside the list, because the timer ids are written into it for a
    // later cancel.
    scheduleCallbacks(animations_.back());
}

void Layer::scheduleCallbacks(AnimationEntry& entry) {
    // Made on first use and not in the constructor, where weak_from_this is still empty.
    if (!pending_) {
        pending_ = std::make_shared<Pending>();
        pending_->owner = weak_from_this();
        pending_->layer = this;
    }
    // The closures hold a weak link and an id, not the layer or the entry. A timer thus does not
    // keep the layer alive, and entries can move within the vector.
    const std::weak_ptr<Pending> weakPending = pending_;
    const std::uint64_t id = entry.id;
    const double now = dispatch::Clock::now();
    auto& loop = dispatch::RunLoop::main();
    // A begin time already past is scheduled for now.
    entry.startTimer = loop.schedule(std::max(now, entry.begin), [weakPending, id] {
        if (auto p = weakPending.lock()) {
            auto keep = p->owner.lock();
            p->layer->entryStarted(id);
        }
    });
    const Animation& a = *entry.animation;
    const double speed = std::isfinite(a.speed) ? a.speed : 1;
    const double active = a.activeDuration(entry.duration);
    // A stopped or reversed clock and an endless repeat have no end to schedule. Such an entry
    // stays until it is removed or replaced, or the layer goes.
    if (speed <= 0 || !std::isfinite(active)) return;  // runs until removed
    // An active time of 2 s at speed 2, begun at 10, ends at 11.
    const double end = entry.begin + active / speed;
    if (!std::isfinite(end)) return;
    entry.endTimer = loop.schedule(std::max(now, end), [weakPending, id] {
        if (auto p = weakPending.lock()) {
            auto keep = p->owner.lock();
            p->layer->entryEnded(id);
        }
    });
}

void Layer::entryStarted(std::uint64_t id) {
    const auto it = std::find_if(animations_.begin(), animations_.end(), [id](const AnimationEntry& e) { return e.id == id; });
    // The entry may have been removed since, or entryEnded may already have told the start.
    if (it == animations_.end() || it->startTold) return;
    it->startTimer = 0;
    it->startTold = true;
    // The callback may remove the entry, which would leave the iterator dangling, so the animation
    // is held on its own.
    const auto animation = it->animation;
    layer::tellStarted(animation);
}

void Layer::entryEnded(std::uint64_t id) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [id](const AnimationEntry& e) { return e.id == id; });
    if (it == animations_.end() || it->ended) return;
    it->endTimer = 0;
    // The end can come first when both times are due together. The start is then told here, so
    // listeners still hear start before stop.
    if (!it->startTold) {
        it->startTold = true;
        if (it->startTimer) dispatch::RunLoop::main().cancel(it->startTimer);
        it->startTimer = 0;
        const auto animation = it->animation;
        layer::tellStarted(animation);
        // The start callback may have added or removed animations, so the old iterator cannot be
        // trusted.
        it = std::find_if(animations_.begin(), animations_.end(), [id](const AnimationEntry& e) { return e.id == id; });
        if (it == animations_.end()) return;  // removed by the start callback, which told the stop
    }
    const auto animation = it->animation;
    // Taken out before the entry goes and before callbacks run, so the groups are released once
    // and outlive the entry.
    const auto groups = std::move(it->groups);
    it->groups.clear();
    // add compares this with the next animation of the same key to tell whether a stream goes on.
    lastEnded_ = EndedStream{it->key, dispatch::Clock::now(), it->takeovers};
    // A kept entry stays in the list, and presentation() goes on applying it.
    if (animation->isRemovedOnCompletion) animations_.erase(it);
    else it->ended = true;
    noteShownChange();
    // Told last, when the list is settled, so the callback can add a new animation under the same
    // key. The waiting transactions follow after it.
    layer::tellStopped(animation, true);
    Transaction::animationStopped(groups);
}

// Takes an entry out early, by removal or takeover. It leaves the list before anything is told, so
// callbacks find the list without it.
void Layer::stopEntry(std::size_t index, bool finished, bool deferred) {
    if (index >= animations_.size()) return;
    AnimationEntry entry = std::move(animations_[index]);
    animations_.erase(animations_.begin() + static_cast<std::ptrdiff_t>(index));
    noteShownChange();
    auto& loop = dispatch::RunLoop::main();
    if (entry.startTimer) loop.cancel(entry.startTimer);
    if (entry.endTimer) loop.cancel(entry.endTimer);
    // Its groups were released at that time too, so nothing is left to do.
    if (entry.ended) return;  // its stop was told when it ended
    if (deferred) {
        layer::tellStoppedLater(entry.animation, std::move(entry.groups));
    } else {
        layer::tellStopped(entry.animation, finished);
        Transaction::animationStopped(entry.groups);
    }
}

// An animation that took its key over from a running one, which had itself done so twice, is part
// of a stream without end (a live readout) and is left out like an endless one.
bool Layer::hasFiniteAnimationRunning(double shorterThan) const {
    for (const auto& entry : animations_) {
        // The first animation of a key has 0 takeovers and its replacements have 1, 2 and 3, so
        // the fourth in a row is the first to be left out.
        if (entry.ended || entry.takeovers >= layer::kStreamTakeovers) continue;
        const Animation& a = *entry.animation;
        const double speed = std::isfinite(a.speed) ? a.speed : 1;
        const double active = a.activeDuration(entry.duration);
        if (!(speed > 0) || !std::isfinite(active)) continue;
        const double length = active / speed;
        // Compares the whole length and not the time left: with a limit of 2 s, a 3 s animation
        // does not count even in its last second.
        if (std::isfinite(entry.begin + length) && length < shorterThan) return true;
    }
    return false;
}

// Searches the layer itself, then its mask, then its sublayers in depth. The pointer is borrowed
// and is good only while the tree keeps that layer.
const Layer* Layer::firstLayerWithFiniteAnimation(double shorterThan) const {
    if (hasFiniteAnimationRunning(shorterThan)) return this;
    if (mask_)
        if (auto found = mask_->firstLayerWithFiniteAnimation(shorterThan)) return found;
    for (const auto& sublayer : sublayers_)
        if (auto found = sublayer->firstLayerWithFiniteAnimation(shorterThan)) return found;
    return nullptr;
}

// Gives the layer's own copy, not the object passed to add. An ended animation that was kept is
// found as well.
std::shared_ptr<const Animation> Layer::animationForKey(std::string_view key) const {
    for (const auto& entry : animations_)
        if (entry.key == key) return entry.animation;
    return nullptr;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    keys.reserve(animations_.size());
    for (const auto& entry : animations_) keys.push_back(entry.key);
    return keys;
}

void Layer::removeAnimation(std::string_view key) {
    const auto it = std::find_if(animations_.begin(), animations_.end(), [&](const AnimationEntry& e) { return e.key == key; });
    // The stop is told on the next turn as unfinished. A key that is not there changes nothing.
    if (it != animations_.end()) stopEntry(static_cast<std::size_t>(it - animations_.begin()), false, true);
}

// Each round erases one entry, and the stops are told later, so no stop callback can add an
// animation while this loop runs.
void Layer::removeAllAnimations() {
    while (!animations_.empty()) stopEntry(0, false, true);
}

std::shared_ptr<Layer> Layer::presentation() const {
    // clone is virtual, so a subclass brings its own properties along and they can be animated
    // too.
    auto copy = clone();
    // Must be set before the animations are applied. It turns off stamps, implicit actions and new
    // animations for the writes that follow.
    copy->isPresentation_ = true;
    copy->model_ = std::const_pointer_cast<Layer>(weak_from_this().lock());
    // The sublayers are shared with the model and still name the model's superlayer link as their
    // own, so the copy must not rearrange them.
    copy->sublayers_ = sublayers_;
    copy->superlayer_ = superlayer_;
    const double now = dispatch::Clock::now();
    // Applied in the order added, so when two animations write the same property, the later one
    // shows.
    for (const auto& entry : animations_) entry.animation->apply(*copy, now - entry.begin, entry.duration);
    return copy;
}

std::shared_ptr<Layer> Layer::modelLayer() {
    if (isPresentation_) {
        // The link to the model is weak. Once the model is gone, the copy returns itself.
        if (auto model = model_.lock()) return model;
    }
    return weak_from_this().lock();
}

// ---- Observation -----------------------------------------------------------------------------

foundation::ObserverToken Layer::addObserver(Observer observer) {
    const auto token = foundation::ObserverToken::make();
    observers_.emplace_back(token, std::move(observer));
    return token;
}

void Layer::removeObserver(foundation::ObserverToken token) {
    std::erase_if(observers_, [&](const auto& o) { return o.first == token; });
}

// ---- Changes seen on screen -------------------------------------------------------------------

std::uint64_t Layer::lastChangeStamp() { return layer::lastLayerChangeStamp; }

// One counter serves all layers, so the larger of two stamps is the later change, whichever layers
// they belong to.
void Layer::noteShownChange() { changeStamp_ = ++layer::lastLayerChangeStamp; }

// Endless animations and streams count here, unlike in hasFiniteAnimationRunning. Entries that
// have ended and were kept do not.
bool Layer::hasAnimationInProgress() const {
    return std::any_of(animations_.begin(), animations_.end(), [](const AnimationEntry& e) { return !e.ended; });
}

gfx::Rect Layer::drawingBounds() const {
    // The two gravities excluded below fit the contents to the bounds. With the others the
    // contents can reach beyond them, so their rectangle is added to the area.
    gfx::Rect area = bounds_.standardized();
    if (contents_ && !contents_->isEmpty() && contentsGravity_ != ContentsGravity::resize &&
        contentsGravity_ != ContentsGravity::resizeAspect)
        area = area.unionWith(LayerRenderer::contentsRect(*this, *contents_));
    return area;
}

// ---- Rendering -------------------------------------------------------------------------------

void Layer::render(gfx::Context& ctx) { LayerRenderer::render(*this, ctx); }

void Layer::setCrossfade(Contents from, double fraction) {
    // Stored plainly: no stamp moves, no observer is told and no implicit action runs.
    crossfadeFrom_ = std::move(from);
    crossfadeFraction_ = fraction;
}

}  // namespace layers
