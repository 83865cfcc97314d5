/*
 * Implements the view tree on top of layers. Geometry, opacity, hidden state and background live
 * in the view's layer; subviews, constraints, margins, tint and text size limits are kept here.
 * Geometry setters compare with the layer's value, offer the change to animateChange(), write the
 * layer and then pass on safe area or layout effects. Views enter the tree through insertAt() and
 * leave it through removeFromSuperview(), which run hooks before and after relinking.
 * setNeedsLayout() marks work that layoutIfNeeded() or the layer's own layout carries out later.
 */
#include "platform/ui/View.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/RecordingContext.h"
#include "platform/layers/Layer.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/MotionEffect.h"
#include "platform/ui/MotionEffectEngine.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace view {

const gfx::Color& defaultTint() {
    // Looked up once, on first use, and kept for the life of the process. The fixed colour stands
    // in when the catalogue has no such name.
    static const gfx::Color tint = gfx::Color::named("Blue").value_or(gfx::Color(0, 122 / 255.0, 1));
    return tint;
}

// The point of the bounds that the center (the layer's position) refers to.
gfx::Point anchorInBounds(const layers::Layer& layer) {
    gfx::Rect b = layer.bounds();
    gfx::Point a = layer.anchorPoint();
    // The bounds origin is part of the sum, so a view whose bounds start at y 30 shows its content
    // 30 points higher in its superview. This is what makes scrolling by bounds origin work.
    return {b.origin.x + a.x * b.size.width, b.origin.y + a.y * b.size.height};
}

// The map from a view's bounds coordinates to its superview's.
gfx::AffineTransform toSuperview(const layers::Layer& layer) {
    // The anchor is moved to the origin first so that the transform turns and scales about it, and
    // is then placed at the position. With bounds 100 by 50, anchor (0.5, 0.5), position (200,
    // 100) and no transform, the point (0, 0) goes to (-50, -25) and then to (150, 75).
    gfx::Point a = anchorInBounds(layer);
    gfx::Point p = layer.position();
    return gfx::AffineTransform::translation(-a.x, -a.y)
        .concatenating(layer.affineTransform())
        .concatenating(gfx::AffineTransform::translation(p.x, p.y));
}

bool isFinite(const gfx::Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// A negative inset means that edge already lies inside the safe or margin rectangle, so nothing
// has to be kept clear there.
EdgeInsets nonNegative(EdgeInsets e) {
    return {std::max(0.0, e.top), std::max(0.0, e.left), std::max(0.0, e.bottom), std::max(0.0, e.right)};
}

}  // namespace view

std::optional<ContentMode> contentModeFromRaw(int raw) {
    if (raw < 0 || raw > 12) return std::nullopt;
    return static_cast<ContentMode>(raw);
}

// ---- Construction -------------------------------------------------------------------------------

View::View() : View(gfx::Rect{}) {}

View::View(const gfx::Rect& frame) : layer_(layers::Layer::make()) { setUpLayer(frame); }

View::View(std::shared_ptr<layers::Layer> layer, const gfx::Rect& frame)
    : layer_(layer ? std::move(layer) : layers::Layer::make()) {
    setUpLayer(frame);
}

std::shared_ptr<View> View::make(const gfx::Rect& frame) { return std::make_shared<View>(frame); }

void View::setUpLayer(const gfx::Rect& frame) {
    // The layer holds its delegate weakly; this handle expires with the view without owning it.
    delegateAnchor_ = std::shared_ptr<layers::LayerDelegate>(static_cast<layers::LayerDelegate*>(this),
                                                             [](layers::LayerDelegate*) {});
    layer_->delegate = delegateAnchor_;
    // The scale comes from the main screen because the view has no window yet.
    layer_->setContentsScale(Screen::main()->scale());
    // Runs inside the constructor, where sharedView() is still null, so the first frame is written
    // without an animation even if the view is made in an animation block.
    setFrame(frame);
}

View::~View() {
    // Subviews may outlive this view when others hold them, and they are left as roots of their
    // own trees.
    for (auto& sub : subviews_) {
        sub->superview_.reset();
    }
    // The layer can be held elsewhere too, so it is detached from the view that is going away.
    if (layer_) layer_->delegate.reset();
}

void View::linkOrphanedSubviews() {
    // A view that adds subviews while it is being made (a cell filling its content view) cannot
    // yet name itself as their superview: they are linked once the view is placed in a tree, so
    // that frames converted from them and the responder chain go through it.
    auto self = sharedView();
    // Null while this view is itself being constructed. The links then wait until it is inserted
    // somewhere, since insertAt() calls this for the inserted view and the recursion covers its
    // whole subtree.
    if (!self) return;
    for (auto& sub : subviews_) {
        if (sub->superview_.expired()) sub->superview_ = self;
        sub->linkOrphanedSubviews();
    }
}

// Null during construction, once destruction has begun, and for a view not owned by a shared_ptr.
// Code that may run from a constructor has to allow for that.
std::shared_ptr<View> View::sharedView() { return std::static_pointer_cast<View>(weak_from_this().lock()); }

std::shared_ptr<const View> View::sharedView() const {
    return std::static_pointer_cast<const View>(weak_from_this().lock());
}

// ---- Geometry -----------------------------------------------------------------------------------

gfx::Rect View::frame() const {
    // No frame is stored: it is worked out from bounds, anchor, transform and position at each
    // call. With a transform set, its size can therefore differ from the size of the bounds.
    gfx::Rect b = layer_->bounds();
    gfx::Rect local{b.origin, b.size};
    return view::toSuperview(*layer_).applyToRect(local);
}

void View::setFrame(const gfx::Rect& frame) {
    // NaN compares unequal to everything, itself included, so it would pass the equality checks
    // below and reach the layer.
    if (!view::isFinite(frame)) {
        foundation::logOnce("ui.view.frame", "A view's frame was set to a value that is not finite; ignored.");
        return;
    }
    gfx::Rect r = frame.standardized();
    gfx::Rect oldBounds = layer_->bounds();
    // Setting the frame changes the size but keeps the bounds origin, so a scrolled view stays
    // scrolled.
    gfx::Rect newBounds{oldBounds.origin, r.size};
    // The position is the anchor's place within the new rectangle: frame (10, 20, 100, 50) with
    // anchor (0.5, 0.5) gives (60, 45).
    gfx::Point a = layer_->anchorPoint();
    // The transform is kept and applies about the center: the untransformed view covers `r`.
    gfx::Point position{r.origin.x + a.x * r.size.width, r.origin.y + a.y * r.size.height};
    if (!(newBounds == oldBounds)) {
        animateChange("bounds", oldBounds, newBounds);
        writeLayer([&] { layer_->setBounds(newBounds); });
        boundsDidChange(oldBounds);
    }
    // Size and position are compared and animated separately, so a plain move causes no layout of
    // the subviews through boundsDidChange(), and a change of size alone leaves out the position
    // animation where the anchor stays put.
    gfx::Point oldPosition = layer_->position();
    if (!(position == oldPosition)) {
        animateChange("position", oldPosition, position);
        writeLayer([&] { layer_->setPosition(position); });
        notifySafeAreaChanged();
    }
}

gfx::Rect View::bounds() const { return layer_->bounds(); }

void View::setBounds(const gfx::Rect& bounds) {
    if (!view::isFinite(bounds)) {
        foundation::logOnce("ui.view.bounds", "A view's bounds were set to a value that is not finite; ignored.");
        return;
    }
    // The position is left alone, so the view grows about its anchor: widening from 100 to 120
    // with a centred anchor adds 10 on either side in the superview.
    gfx::Rect old = layer_->bounds();
    if (old == bounds) return;
    animateChange("bounds", old, bounds);
    writeLayer([&] { layer_->setBounds(bounds); });
    boundsDidChange(old);
}

gfx::Point View::center() const { return layer_->position(); }

void View::setCenter(gfx::Point center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) {
        foundation::logOnce("ui.view.center", "A view's center was set to a value that is not finite; ignored.");
        return;
    }
    gfx::Point old = layer_->position();
    if (center == old) return;
    animateChange("position", old, center);
    writeLayer([&] { layer_->setPosition(center); });
    // The safe area is measured where the view lies in its superview, so moving a view can change
    // its insets although its size is the same.
    notifySafeAreaChanged();
}

gfx::AffineTransform View::transform() const { return layer_->affineTransform(); }

void View::setTransform(const gfx::AffineTransform& transform) {
    gfx::AffineTransform old = layer_->affineTransform();
    if (old == transform) return;
    // The change is offered as a 3D transform value, while the layer is written through its affine
    // setter.
    animateChange("transform", layers::Transform3D::fromAffine(old), layers::Transform3D::fromAffine(transform));
    writeLayer([&] { layer_->setAffineTransform(transform); });
    notifySafeAreaChanged();
}

void View::boundsDidChange(const gfx::Rect& old) {
    gfx::Rect now = layer_->bounds();
    // A change of the bounds origin alone, as in scrolling, asks for no layout here; it still
    // moves the subviews against the safe area, which is passed on below.
    if (!(old.size == now.size)) {
        setNeedsLayout();
        // Reads drawState_ as it stands instead of probing. This also runs from the constructor,
        // where draw() would reach View's own version and a subclass that draws would be recorded
        // as drawing nothing.
        if (drawState_ == DrawState::draws || contentMode_ == ContentMode::redraw) setNeedsDisplay();
    }
    notifySafeAreaChanged();
}

gfx::Point View::convertPointTo(gfx::Point point, const View* view) const {
    // Up to the root of the tree (the window), then down to the target.
    gfx::Point p = point;
    for (const View* v = this;;) {
        // Tested before climbing, so a target that is this view or one of its ancestors is reached
        // without going through the root. A root's own position is not applied, which makes root
        // coordinates the window's own.
        if (v == view) return p;
        auto s = v->superview_.lock();
        if (!s) break;
        p = view::toSuperview(*v->layer_).apply(p);
        v = s.get();
    }
    // A null target means the coordinates of the root. Any other target is reached from there,
    // which is meaningful when both views hang from the same root.
    if (!view) return p;
    return view->convertPointFrom(p, nullptr);
}

gfx::Point View::convertPointFrom(gfx::Point point, const View* view) const {
    if (view == this) return point;
    gfx::Point p = view ? view->convertPointTo(point, nullptr) : point;
    // From the root down to this view, through the inverse of each view's map.
    std::vector<const View*> chain;
    // Collects this view and its ancestors except the root, nearest first. The loop below walks
    // the list backwards, because a point in root coordinates has to pass through the outermost
    // view's map first.
    for (const View* v = this; v->superview_.lock(); v = v->superview_.lock().get()) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        auto inverse = view::toSuperview(*(*it)->layer_).inverted();
        // A transform that flattens the view, such as a scale of 0, has no inverse, and no single
        // point in the view matches. The result is then NaN in both coordinates.
        if (!inverse) return {NAN, NAN};
        p = inverse->apply(p);
    }
    return p;
}

gfx::Rect View::convertRectTo(const gfx::Rect& rect, const View* view) const {
    gfx::Rect r = rect.standardized();
    // Under rotation a rectangle does not stay upright, so its four corners are converted and the
    // smallest upright rectangle around them is returned. A 100 by 50 rectangle turned by 90
    // degrees comes back as 50 by 100.
    gfx::Point corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (auto c : corners) {
        gfx::Point p = convertPointTo(c, view);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

gfx::Rect View::convertRectFrom(const gfx::Rect& rect, const View* view) const {
    gfx::Rect r = rect.standardized();
    gfx::Point corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (auto c : corners) {
        gfx::Point p = convertPointFrom(c, view);
        minX = std::min(minX, p.x), minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---- Appearance ---------------------------------------------------------------------------------

double View::alpha() const { return layer_->opacity(); }

void View::setAlpha(double alpha) {
    double old = layer_->opacity();
    // The clamped value is what gets compared and animated, so setting 1.5 on a view that is fully
    // opaque changes nothing.
    double clamped = std::clamp(alpha, 0.0, 1.0);
    if (old == clamped) return;
    animateChange("opacity", old, clamped);
    writeLayer([&] { layer_->setOpacity(clamped); });
}

bool View::isHidden() const { return layer_->isHidden(); }
void View::setHidden(bool hidden) {
    if (isHidden() == hidden) return;
    writeLayer([&] { layer_->setHidden(hidden); });
    // Containers that give hidden views no space arrange again.
    if (auto s = superview()) s->setNeedsLayout();
    // A window is told after its layer is hidden, and only on the change from shown to hidden,
    // since an unchanged value returned above.
    if (auto w = dynamic_cast<Window*>(this); w && hidden) w->didHide();
}
bool View::clipsToBounds() const { return layer_->masksToBounds(); }
void View::setClipsToBounds(bool clips) {
    writeLayer([&] { layer_->setMasksToBounds(clips); });
}
std::optional<gfx::Color> View::backgroundColor() const { return layer_->backgroundColor(); }

void View::setBackgroundColor(std::optional<gfx::Color> color) {
    auto old = layer_->backgroundColor();
    if (old == color) return;
    // Nothing animates as clear.
    animateChange("backgroundColor", old.value_or(gfx::Color::clear()), color.value_or(gfx::Color::clear()));
    writeLayer([&] { layer_->setBackgroundColor(color); });
}

bool View::isOpaque() const { return layer_->isOpaque(); }
void View::setOpaque(bool opaque) { layer_->setOpaque(opaque); }

gfx::Color View::tintColor() const {
    // The nearest tint set on this view or an ancestor wins; without one, the default tint
    // applies.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v->tintColor_) return *v->tintColor_;
    }
    return view::defaultTint();
}

void View::setTintColor(std::optional<gfx::Color> color) {
    // Compares the tint in effect, not the stored value: setting the same colour that was
    // inherited, or clearing it back to that colour, tells nobody.
    gfx::Color before = tintColor();
    tintColor_ = color;
    if (!(tintColor() == before)) notifyTintChanged();
}

void View::notifyTintChanged() {
    tintColorDidChange();
    // A subview with a tint of its own sees no change, and neither does what inherits from it, so
    // that branch is skipped. The list is copied because tintColorDidChange() may add or remove
    // subviews.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
        if (!sub->tintColor_) sub->notifyTintChanged();
    }
}

void View::setContentMode(ContentMode mode) {
    contentMode_ = mode;
    using G = layers::ContentsGravity;
    // Indexed by the raw value of the mode, 0 to 12, so the entries must stay in the order of the
    // ContentMode enum.
    static const G gravities[] = {G::resize, G::resizeAspect, G::resizeAspectFill, G::resize, G::center,
                                  G::top, G::bottom, G::left, G::right, G::topLeft, G::topRight,
                                  G::bottomLeft, G::bottomRight};
    layer_->setContentsGravity(gravities[static_cast<int>(mode)]);
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth first, starting with this view: of several views with the same tag, the first one met
    // from back to front is returned.
    if (tag_ == tag) return sharedView();
    for (auto& sub : subviews_) {
        if (auto found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// ---- Drawing ------------------------------------------------------------------------------------

void View::draw(const gfx::Rect&) { baseDrawReached_ = true; }

void View::setDrawsContent(bool draws) {
    // Settles the question by hand, so probeDraws() does not run draw() to find out.
    drawState_ = draws ? DrawState::draws : DrawState::drawsNothing;
    if (draws) layer_->setNeedsDisplay();
}

bool View::probeDraws() {
    // The probe calls draw() once for real, outside the layer's drawing, and the answer is kept
    // from then on. An override must therefore cope with being run as soon as setNeedsDisplay() is
    // called, before the view is on screen.
    if (drawState_ == DrawState::unknown) {
        // Whether the class draws at all: the base draw() is reached only when it does not
        // override it. The probe draws into a recording that is thrown away.
        auto probe = std::make_shared<gfx::RecordingContext>();
        gfx::ContextScope scope(probe);
        baseDrawReached_ = false;
        draw(bounds());
        drawState_ = baseDrawReached_ ? DrawState::drawsNothing : DrawState::draws;
    }
    return drawState_ == DrawState::draws;
}

void View::setNeedsDisplay() {
    // A view that draws nothing leaves its layer unmarked.
    if (probeDraws()) layer_->setNeedsDisplay();
}

void View::setNeedsDisplayInRect(const gfx::Rect&) { setNeedsDisplay(); }

void View::drawLayer(layers::Layer& layer, gfx::Context& ctx) {
    if (&layer != layer_.get()) return;
    // draw() runs with this view's traits in force so that dynamic colours resolve for its style
    // and contrast. The former traits are set back because drawing can happen while another view's
    // traits are in use.
    TraitCollection previous = TraitCollection::current();
    TraitCollection::setCurrent(traitCollection());
    draw(layer.bounds());
    TraitCollection::setCurrent(previous);
}

// ---- Tree ---------------------------------------------------------------------------------------

std::shared_ptr<Window> View::window() const { return window_.lock(); }

std::shared_ptr<Window> View::windowOrSelf() const {
    if (auto w = window_.lock()) return w;
    // A window counts as the window of its own subviews, so a view added directly to it gets the
    // right one even though the window has no window above it.
    if (dynamic_cast<const Window*>(this)) {
        return std::static_pointer_cast<Window>(std::const_pointer_cast<View>(sharedView()));
    }
    return nullptr;
}

bool View::isDescendantOf(const View* view) const {
    if (!view) return false;
    // Starts with this view itself, so a view counts as its own descendant. insertAt() depends on
    // that to refuse adding a view to itself.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v == view) return true;
    }
    return false;
}

void View::addSubview(const std::shared_ptr<View>& view) {
    if (!view) return;
    insertAt(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view) return;
    insertAt(view, index);
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    if (!view) return;
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // Without a usable sibling the view goes to the front; insertSubviewBelow() puts it at the
    // back in the same case.
    if (it == subviews_.end() || sibling == view) {
        insertAt(view, subviews_.size());
        return;
    }
    std::size_t index = static_cast<std::size_t>(it - subviews_.begin()) + 1;
    // Taking the view out of this superview first shifts the sibling down by one.
    auto own = std::find(subviews_.begin(), subviews_.end(), view);
    // With subviews A, B, C, placing A above C gives index 3, lowered to 2. Once A is taken out,
    // B, C remain and inserting at 2 yields B, C, A.
    if (own != subviews_.end() && own < it) --index;
    insertAt(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    if (!view) return;
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (it == subviews_.end() || sibling == view) {
        insertAt(view, 0);
        return;
    }
    std::size_t index = static_cast<std::size_t>(it - subviews_.begin());
    auto own = std::find(subviews_.begin(), subviews_.end(), view);
    // The same shift applies here: placing A below C in A, B, C starts from index 2, becomes 1 and
    // yields B, A, C.
    if (own != subviews_.end() && own < it) --index;
    insertAt(view, index);
}

void View::insertAt(const std::shared_ptr<View>& view, std::size_t index) {
    // Refuse cycles: the view itself or one of this view's ancestors.
    if (isDescendantOf(view.get())) return;
    auto self = sharedView();
    auto keep = view;  // the view may be owned only by its former superview
    auto oldSuperview = view->superview();
    // Compared with the view's present window, so that moving between two superviews in one window
    // runs the superview hooks but no window hooks.
    auto newWindow = windowOrSelf();
    bool windowChanges = view->window() != newWindow;

    if (oldSuperview.get() == this) {
        // A move among the subviews: no hooks.
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        subviews_.erase(it);
        // The index refers to the list without the view. addSubview() passes the old size, one too
        // many after the erase, and the limit turns that into the last place.
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        placeSublayer(index);
        setNeedsLayout();
        return;
    }

    // The will-hooks run while the view is still in its old place, so they can read the former
    // superview and window.
    view->willMoveToSuperview(self);
    if (windowChanges) view->notifyWillMoveToWindow(newWindow);
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(view);
        auto& siblings = oldSuperview->subviews_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), view));
        oldSuperview->setNeedsLayout();
    }
    view->layer_->removeFromSuperlayer();
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    // When this view is still being constructed, self is null and the link stays empty;
    // linkOrphanedSubviews() fills it in once this view is placed.
    view->superview_ = self;
    view->linkOrphanedSubviews();
    placeSublayer(index);
    if (windowChanges) {
        // The whole subtree gets its new window before the first did-hook runs, so a hook that
        // looks at other views in the subtree finds them in the new window.
        view->moveToWindow(newWindow);
        view->notifyDidMoveToWindow();
    }
    view->didMoveToSuperview();
    didAddSubview(view);
    view->setNeedsLayout();
    setNeedsLayout();
    // A view without its own tint may inherit another colour here. It is compared with what the
    // old superview gives, or the default for a view that had none, and a notice goes out only if
    // they differ.
    if (!view->tintColor_ && !(view->tintColor() == (oldSuperview ? oldSuperview->tintColor() : view::defaultTint()))) {
        view->notifyTintChanged();
    }
    view->notifySafeAreaChanged();
}

void View::placeSublayer(std::size_t index) {
    // Below the layer of the subview that now follows, so that sublayers that are not views'
    // keep their place relative to the views; the front-most view's layer goes on top.
    const auto& layer = subviews_[index]->layer_;
    if (index + 1 < subviews_.size()) {
        layer_->insertSublayerBelow(layer, subviews_[index + 1]->layer_);
    } else {
        layer_->addSublayer(layer);
    }
}

void View::removeFromSuperview() {
    // The superview's list may hold the last reference, and the hooks below still need the view
    // alive after it is erased.
    auto keep = sharedView();
    auto superview = superview_.lock();
    if (!superview) return;
    bool windowChanges = window() != nullptr;
    willMoveToSuperview(nullptr);
    if (windowChanges) notifyWillMoveToWindow(nullptr);
    superview->willRemoveSubview(keep);
    auto& siblings = superview->subviews_;
    auto it = std::find(siblings.begin(), siblings.end(), keep);
    if (it != siblings.end()) siblings.erase(it);
    superview_.reset();
    layer_->removeFromSuperlayer();
    // Constraints that tie this tree to views outside it can no longer hold.
    for (View* v = superview.get(); v; v = v->superview_.lock().get()) {
        // Collected first, because removeConstraint() erases from the list being walked.
        std::vector<std::shared_ptr<LayoutConstraint>> gone;
        for (auto& c : v->constraints_) {
            auto first = c->firstAnchor().itemView();
            auto second = c->secondAnchor() ? c->secondAnchor()->itemView() : nullptr;
            // Either end is enough: a constraint held above that names a view in this subtree lost
            // its common ancestor. isDescendantOf() still works here, as the links inside the
            // subtree are whole.
            if ((first && first->isDescendantOf(this)) || (second && second->isDescendantOf(this))) {
                gone.push_back(c);
            }
        }
        for (auto& c : gone) v->removeConstraint(c);
    }
    if (windowChanges) {
        moveToWindow(nullptr);
        notifyDidMoveToWindow();
    }
    didMoveToSuperview();
    superview->setNeedsLayout();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    // insertAt() takes the path for a move among the subviews, so reordering runs no hooks.
    insertAt(view, subviews_.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    insertAt(view, 0);
}

void View::notifyWillMoveToWindow(const std::shared_ptr<Window>& window) {
    // The controller hears first, then the view, then its subviews, from the top down. The list is
    // copied since a hook may change the subviews while it is walked.
    if (auto vc = viewController()) vc->rootViewWillMoveToWindow(window);
    willMoveToWindow(window);
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyWillMoveToWindow(window);
}

void View::moveToWindow(const std::shared_ptr<Window>& window) {
    window_ = window;
    // Runs no hooks, so the list cannot change under the loop and needs no copy.
    for (auto& sub : subviews_) sub->moveToWindow(window);
}

void View::notifyDidMoveToWindow() {
    if (auto vc = viewController()) vc->rootViewDidMoveToWindow();
    // A drawing view shows its drawing once it is on screen.
    if (window() && !layer_->contents() && probeDraws()) layer_->setNeedsDisplay();
    didMoveToWindow();
    TraitCollection now = traitCollection();
    // The first time in a window the traits are just recorded. A view that comes back to a window
    // with other traits, say from light to dark, is told, with the ones it last saw as the
    // previous value.
    if (window() && seenTraits_ && !(*seenTraits_ == now)) {
        TraitCollection previous = *seenTraits_;
        seenTraits_ = now;
        traitCollectionDidChange(previous);
    } else if (window()) {
        seenTraits_ = now;
    }
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyDidMoveToWindow();
}

void View::notifyTraitsChanged(const TraitCollection& previous) {
    TraitCollection now = traitCollection();
    // What this view last saw goes before the passed value, because its own text size limits can
    // make the two differ. The passed value serves a view that has recorded nothing yet.
    TraitCollection before = seenTraits_.value_or(previous);
    // Recorded before the callbacks, so a change of traits made inside one is measured against the
    // new value.
    seenTraits_ = now;
    if (!(before == now)) {
        TraitCollection saved = TraitCollection::current();
        TraitCollection::setCurrent(now);
        traitCollectionDidChange(before);
        if (auto vc = viewController()) vc->traitCollectionDidChange(before);
        TraitCollection::setCurrent(saved);
        if (before.hasDifferentColorAppearance(now)) setNeedsDisplay();
        // Texts take other sizes: whatever places them by their sizes places them again.
        if (before.preferredContentSizeCategory != now.preferredContentSizeCategory) setNeedsLayout();
    }
    // The walk goes on even where this view saw no change: each subview makes its own comparison.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifyTraitsChanged(previous);
}

void View::setViewController(const std::shared_ptr<ViewController>& controller) {
    viewController_ = controller;
    // The same controller is also kept as a Responder, which is what nextResponder() reads.
    viewControllerResponder_ = std::static_pointer_cast<Responder>(controller);
}

// ---- Layout -------------------------------------------------------------------------------------

void View::setNeedsLayout() {
    // Three things are needed: the flag tells layoutPass() to act, the mark on the layer brings in
    // layoutSublayersOfLayer(), and the window schedules the pass. A view outside a window just
    // keeps its marks.
    needsLayout_ = true;
    layer_->setNeedsLayout();
    if (auto w = windowOrSelf()) w->scheduleLayout();
}

void View::layoutIfNeeded() {
    // Marked ancestors first: their layout may move this view.
    std::shared_ptr<View> top;
    for (auto v = sharedView(); v; v = v->superview()) {
        // Overwritten on the way up, so it ends at the topmost marked view. If the root and this
        // view are marked but the parent is not, layout starts at the root and comes down to this
        // view.
        if (v->needsLayout_) top = v;
    }
    if (top && top.get() != this) {
        top->layoutPass();
    } else {
        // Taken when no ancestor is marked. Even if this view is unmarked too, the pass goes down
        // and lays out marked subviews.
        layoutPass();
    }
}

void View::layoutPass() {
    // A hook may remove this view from its superview; the reference keeps it alive until the
    // subviews are done.
    auto keep = sharedView();
    if (needsLayout_ && !inLayout_) {
        // Cleared before the hooks run, so a setNeedsLayout() made during layout stays set for a
        // later pass. inLayout_ keeps a nested pass from entering layoutSubviews() again.
        needsLayout_ = false;
        inLayout_ = true;
        TraitCollection saved = TraitCollection::current();
        TraitCollection::setCurrent(traitCollection());
        // Comes before the controller and layoutSubviews(), which place content by these insets.
        refreshSafeArea();
        auto vc = viewController();
        if (vc) vc->viewWillLayoutSubviews();
        layoutSubviews();
        if (vc) vc->viewDidLayoutSubviews();
        TraitCollection::setCurrent(saved);
        inLayout_ = false;
    }
    // Runs whether or not this view was marked, after its own layout, so the subviews are laid out
    // with the sizes it has just given them.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutPass();
}

void View::layoutSubviews() { LayoutEngine::layout(*this); }

void View::layoutSublayersOfLayer(layers::Layer& layer) {
    if (&layer != layer_.get()) return;
    // The layer's layout arrives here. The flag is the same one layoutPass() clears, so a view
    // laid out by one route is passed over by the other.
    if (needsLayout_ && !inLayout_) {
        auto keep = sharedView();
        needsLayout_ = false;
        inLayout_ = true;
        auto vc = viewController();
        if (vc) vc->viewWillLayoutSubviews();
        layoutSubviews();
        if (vc) vc->viewDidLayoutSubviews();
        inLayout_ = false;
    }
}

void View::setTranslatesAutoresizingMaskIntoConstraints(bool value) {
    if (translatesAutoresizingMask_ == value) return;
    translatesAutoresizingMask_ = value;
    // The superview is the one that arranges this view, so it has to lay out again.
    if (auto s = superview()) s->setNeedsLayout();
}

void View::addConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    if (!constraint) return;
    if (std::find(constraints_.begin(), constraints_.end(), constraint) != constraints_.end()) return;
    constraints_.push_back(constraint);
    // A constraint in the list has this view as its container and is active; removeConstraint()
    // undoes both.
    constraint->container_ = sharedView();
    if (!constraint->isActive()) constraint->active_ = true;
    setNeedsLayout();
}

void View::addConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints) addConstraint(c);
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    auto it = std::find(constraints_.begin(), constraints_.end(), constraint);
    if (it == constraints_.end()) return;
    constraints_.erase(it);
    constraint->active_ = false;
    constraint->container_.reset();
    setNeedsLayout();
}

void View::removeConstraints(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints) removeConstraint(c);
}

LayoutAnchor View::anchor(LayoutAttribute attribute) {
    return LayoutAnchor(std::weak_ptr<View>(sharedView()), attribute);
}

std::shared_ptr<LayoutGuide> View::safeAreaLayoutGuide() {
    // Made on first request and then kept, so constraints made at different times refer to one
    // guide. It is marked by its kind and does not go into layoutGuides_.
    if (!safeAreaGuide_) {
        safeAreaGuide_ = LayoutGuide::make();
        safeAreaGuide_->kind_ = LayoutGuide::Kind::safeArea;
        safeAreaGuide_->owningView_ = sharedView();
        safeAreaGuide_->identifier = "SafeAreaLayoutGuide";
    }
    return safeAreaGuide_;
}

std::shared_ptr<LayoutGuide> View::layoutMarginsGuide() {
    if (!marginsGuide_) {
        marginsGuide_ = LayoutGuide::make();
        marginsGuide_->kind_ = LayoutGuide::Kind::layoutMargins;
        marginsGuide_->owningView_ = sharedView();
        marginsGuide_->identifier = "LayoutMarginsGuide";
    }
    return marginsGuide_;
}

void View::addLayoutGuide(const std::shared_ptr<LayoutGuide>& guide) {
    if (!guide) return;
    // A guide belongs to one view at a time. The former owner gives it up first, because
    // removeLayoutGuide() clears the owner that is set below.
    if (auto owner = guide->owningView(); owner && owner.get() != this) owner->removeLayoutGuide(guide);
    if (std::find(layoutGuides_.begin(), layoutGuides_.end(), guide) != layoutGuides_.end()) return;
    guide->owningView_ = sharedView();
    layoutGuides_.push_back(guide);
}

void View::removeLayoutGuide(const std::shared_ptr<LayoutGuide>& guide) {
    auto it = std::find(layoutGuides_.begin(), layoutGuides_.end(), guide);
    if (it == layoutGuides_.end()) return;
    layoutGuides_.erase(it);
    guide->owningView_.reset();
}

// ---- Safe area and margins ----------------------------------------------------------------------

EdgeInsets View::computedSafeAreaInsets() const {
    gfx::Rect b = bounds();
    EdgeInsets e;
    if (auto w = dynamic_cast<const Window*>(this)) {
        e = w->windowSafeAreaInsets();
    } else if (auto s = superview()) {
        // The superview's safe rectangle, seen from this view.
        EdgeInsets si = s->safeAreaInsets();
        if (!(si == EdgeInsets{})) {
            gfx::Rect safe = convertRectFrom(s->bounds().inset(si), s.get());
            // Take a view at y 10, 50 tall, in a superview 200 tall with a top inset of 20. Seen
            // from the view the safe rectangle runs from 10 to 190, so top is 10, while bottom is
            // 50 - 190 = -140 and becomes 0.
            e = view::nonNegative({safe.minY() - b.minY(), safe.minX() - b.minX(), b.maxY() - safe.maxY(),
                             b.maxX() - safe.maxX()});
        }
    }
    // The view's own extra insets and its controller's are added together on top, after the limit
    // to zero.
    EdgeInsets extra = additionalSafeArea_;
    if (auto vc = viewController()) {
        EdgeInsets more = vc->additionalSafeAreaInsets();
        extra = {extra.top + more.top, extra.left + more.left, extra.bottom + more.bottom, extra.right + more.right};
    }
    return {e.top + extra.top, e.left + extra.left, e.bottom + extra.bottom, e.right + extra.right};
}

EdgeInsets View::safeAreaInsets() const {
    // Outside a window there is no safe area, and the additional insets do not count either.
    if (!window() && !dynamic_cast<const Window*>(this)) return {};
    return computedSafeAreaInsets();
}

void View::setAdditionalSafeAreaInsets(const EdgeInsets& insets) {
    if (additionalSafeArea_ == insets) return;
    additionalSafeArea_ = insets;
    notifySafeAreaChanged();
}

void View::notifySafeAreaChanged() {
    if (!window() && !dynamic_cast<Window*>(this)) return;
    refreshSafeArea();
    // Goes down even if this view's insets are unchanged, because moving or scrolling it can still
    // shift where its subviews lie.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->notifySafeAreaChanged();
}

void View::refreshSafeArea() {
    if (!window() && !dynamic_cast<Window*>(this)) return;
    EdgeInsets now = safeAreaInsets();
    if (now == lastSafeArea_) return;
    // Stored before the hooks run, so a hook that leads back here finds nothing changed and the
    // calls come to an end.
    lastSafeArea_ = now;
    safeAreaInsetsDidChange();
    if (auto vc = viewController()) vc->viewSafeAreaInsetsDidChange();
    if (insetsMarginsFromSafeArea_) layoutMarginsDidChange();
    setNeedsLayout();
    // The subviews see the change at their own layout (or now, when they moved with it).
    for (auto& sub : subviews_) sub->setNeedsLayout();
}

EdgeInsets View::layoutMargins() const {
    EdgeInsets m = layoutMargins_;
    if (insetsMarginsFromSafeArea_) {
        EdgeInsets s = safeAreaInsets();
        // The safe area is added to the margins, whereas the superview's margins below act as a
        // lower limit edge by edge.
        m = {m.top + s.top, m.left + s.left, m.bottom + s.bottom, m.right + s.right};
    }
    if (preservesSuperviewMargins_) {
        if (auto sup = superview()) {
            gfx::Rect b = bounds();
            gfx::Rect inner = convertRectFrom(sup->bounds().inset(sup->layoutMargins()), sup.get());
            // With a superview margin of 20 on the left and this view at x 5, the superview's
            // inner rectangle begins at 15 here. An own left margin of 8 then becomes 15, and one
            // of 30 stays.
            EdgeInsets from = view::nonNegative({inner.minY() - b.minY(), inner.minX() - b.minX(),
                                           b.maxY() - inner.maxY(), b.maxX() - inner.maxX()});
            m = {std::max(m.top, from.top), std::max(m.left, from.left), std::max(m.bottom, from.bottom),
                 std::max(m.right, from.right)};
        }
    }
    return m;
}

void View::setLayoutMargins(const EdgeInsets& margins) {
    if (layoutMargins_ == margins) return;
    layoutMargins_ = margins;
    layoutMarginsDidChange();
    setNeedsLayout();
}

DirectionalEdgeInsets View::directionalLayoutMargins() const {
    return DirectionalEdgeInsets::fromEdgeInsets(layoutMargins());
}

void View::setDirectionalLayoutMargins(const DirectionalEdgeInsets& margins) {
    setLayoutMargins(margins.toEdgeInsets());
}

void View::setInsetsLayoutMarginsFromSafeArea(bool value) {
    if (insetsMarginsFromSafeArea_ == value) return;
    insetsMarginsFromSafeArea_ = value;
    layoutMarginsDidChange();
    setNeedsLayout();
}

void View::setPreservesSuperviewLayoutMargins(bool value) {
    if (preservesSuperviewMargins_ == value) return;
    preservesSuperviewMargins_ = value;
    layoutMarginsDidChange();
    setNeedsLayout();
}

// ---- Sizes --------------------------------------------------------------------------------------

void View::invalidateIntrinsicContentSize() {
    setNeedsLayout();
    if (auto s = superview()) {
        // The size a view asks for affects the layout that places it, so the superview is marked
        // as well as the view. It is then told which subview changed, after the marking.
        s->setNeedsLayout();
        s->subviewIntrinsicContentSizeDidChange(*this);
    }
}

LayoutPriority View::contentHuggingPriority(LayoutConstraintAxis axis) const {
    return hugging_[static_cast<int>(axis)];
}

void View::setContentHuggingPriority(LayoutPriority priority, LayoutConstraintAxis axis) {
    // Priorities are held between 1 and 1000. A change goes through
    // invalidateIntrinsicContentSize() because the superview's layout has to weigh it again.
    hugging_[static_cast<int>(axis)] = std::clamp(priority, 1.0f, 1000.0f);
    invalidateIntrinsicContentSize();
}

LayoutPriority View::contentCompressionResistancePriority(LayoutConstraintAxis axis) const {
    return compressionResistance_[static_cast<int>(axis)];
}

void View::setContentCompressionResistancePriority(LayoutPriority priority, LayoutConstraintAxis axis) {
    compressionResistance_[static_cast<int>(axis)] = std::clamp(priority, 1.0f, 1000.0f);
    invalidateIntrinsicContentSize();
}

// The base answer is the present size, so sizeToFit() leaves an untransformed view as it is unless
// a subclass overrides this.
gfx::Size View::sizeThatFits(gfx::Size) const { return bounds().size; }

void View::sizeToFit() {
    gfx::Rect f = frame();
    gfx::Size s = sizeThatFits(f.size);
    setFrame({f.origin, s});
}

// ---- Traits -------------------------------------------------------------------------------------

TraitCollection View::traitCollection() const {
    TraitCollection traits;
    if (auto own = dynamic_cast<const Window*>(this)) {
        traits = own->windowTraitCollection();
    } else if (auto w = window()) {
        traits = w->windowTraitCollection();
    } else {
        traits = Screen::main()->traitCollection();
    }
    // The text size limits of this view and of every view above it.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (!v->minimumCategory_ && !v->maximumCategory_) continue;
        auto category = traits.preferredContentSizeCategory == ContentSizeCategory::unspecified
                            ? ContentSizeCategory::large
                            : traits.preferredContentSizeCategory;
        if (v->minimumCategory_ && category < *v->minimumCategory_) category = *v->minimumCategory_;
        // Applied after the minimum, so the maximum wins if one view's two limits contradict each
        // other.
        if (v->maximumCategory_ && category > *v->maximumCategory_) category = *v->maximumCategory_;
        // An unspecified category is treated as large for the comparison, and stays unspecified if
        // the limits leave it there.
        if (category != ContentSizeCategory::large || traits.preferredContentSizeCategory != ContentSizeCategory::unspecified)
            traits.preferredContentSizeCategory = category;
    }
    return traits;
}

void View::setMinimumContentSizeCategory(std::optional<ContentSizeCategory> category) {
    setContentSizeLimits(category, maximumCategory_);
}

void View::setMaximumContentSizeCategory(std::optional<ContentSizeCategory> category) {
    setContentSizeLimits(minimumCategory_, category);
}

void View::setContentSizeLimits(std::optional<ContentSizeCategory> minimum, std::optional<ContentSizeCategory> maximum) {
    // Read before the limits change, as it is the previous value handed to subviews that have
    // recorded none.
    const TraitCollection previous = traitCollection();
    minimumCategory_ = minimum;
    maximumCategory_ = maximum;
    // Outside a window nobody is told now; notifyDidMoveToWindow() compares with the traits last
    // seen when the view enters one.
    if (window()) notifyTraitsChanged(previous);
}

// ---- Events -------------------------------------------------------------------------------------

std::shared_ptr<View> View::hitTest(gfx::Point point, const Event* event) {
    // Rules out the whole subtree, not just this view: a visible button inside a hidden or
    // disabled container cannot be hit.
    if (isHidden() || !userInteractionEnabled_ || alpha() < 0.01) return nullptr;
    // A subview that sticks out of these bounds is not hit in the part outside, even when it is
    // drawn there.
    if (!pointInside(point, event)) return nullptr;
    // From the last subview to the first, because later ones lie in front. If none takes the
    // point, this view is the answer.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto& sub = *it;
        gfx::Point p = sub->convertPointFrom(point, this);
        if (auto hit = sub->hitTest(p, event)) return hit;
    }
    return sharedView();
}

bool View::pointInside(gfx::Point point, const Event*) const { return bounds().contains(point); }

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) != recognizers_.end()) return;
    // The former view lets go first. Its removal sets the recogniser's view to null, which would
    // wipe out the new link if it came after.
    if (auto former = recognizer->view(); former && former.get() != this) former->removeGestureRecognizer(recognizer);
    recognizers_.push_back(recognizer);
    recognizer->setView(sharedView());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (it == recognizers_.end()) return;
    // The argument may refer to the very list entry that is erased next, so a copy keeps the
    // recogniser alive for the last call.
    auto keep = recognizer;
    recognizers_.erase(it);
    keep->setView(nullptr);
}

void View::addMotionEffect(const std::shared_ptr<MotionEffect>& effect) {
    if (!effect || std::find(motionEffects_.begin(), motionEffects_.end(), effect) != motionEffects_.end()) return;
    motionEffects_.push_back(effect);
    // The engine is told after the list has changed, so it can read the new set from the view.
    MotionEffectEngine::shared().effectsChanged(sharedView());
}

void View::removeMotionEffect(const std::shared_ptr<MotionEffect>& effect) {
    auto it = std::find(motionEffects_.begin(), motionEffects_.end(), effect);
    if (it == motionEffects_.end()) return;
    motionEffects_.erase(it);
    MotionEffectEngine::shared().effectsChanged(sharedView());
}

std::shared_ptr<Responder> View::nextResponder() const {
    // The root view of a controller passes events to that controller; other views go straight to
    // their superview.
    if (auto r = viewControllerResponder_.lock()) return r;
    if (auto s = superview()) return s;
    return nullptr;
}

// ---- Animation ----------------------------------------------------------------------------------

void View::animate(double duration, double delay, ViewAnimationOptions options,
                   const std::function<void()>& animations, std::function<void(bool)> completion) {
    ViewAnimation::Parameters p;
    p.duration = duration;
    p.delay = delay;
    p.options = options;
    ViewAnimation::run(p, animations, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
    animate(duration, 0, ViewAnimationOptions::none, animations, std::move(completion));
}

void View::animate(double duration, double delay, double dampingRatio, double initialSpringVelocity,
                   ViewAnimationOptions options, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    ViewAnimation::Parameters p;
    p.duration = duration;
    p.delay = delay;
    p.options = options;
    // A spring is described here by its damping ratio, in animateSpring() by its bounce. Each
    // overload fills in just its own field and leaves the other at its default.
    p.springDampingRatio = dampingRatio;
    p.springInitialVelocity = initialSpringVelocity;
    ViewAnimation::run(p, animations, std::move(completion));
}

void View::animateSpring(double duration, double bounce, double initialSpringVelocity, double delay,
                         ViewAnimationOptions options, const std::function<void()>& animations,
                         std::function<void(bool)> completion) {
    ViewAnimation::Parameters p;
    p.duration = duration;
    p.delay = delay;
    p.options = options;
    p.springBounce = bounce;
    p.springInitialVelocity = initialSpringVelocity;
    ViewAnimation::run(p, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& block) { ViewAnimation::performWithoutAnimation(block); }
bool View::areAnimationsEnabled() { return ViewAnimation::areAnimationsEnabled(); }
void View::setAnimationsEnabled(bool enabled) { ViewAnimation::setAnimationsEnabled(enabled); }

void View::animateChange(std::string_view keyPath, const layers::AnimationValue& from,
                         const layers::AnimationValue& to) {
    if (!ViewAnimation::isCapturing()) return;
    auto run = ViewAnimation::current();
    auto self = sharedView();
    // A view not yet owned by a shared_ptr cannot be handed to the animation, so its change is
    // simply written to the layer.
    if (!run || !self) return;
    // From what is on screen now, which differs from the model while an animation is in flight.
    layers::AnimationValue shown = from;
    // If opacity is on its way from 0 to 1 and shows 0.5 when it is set to 0, the model says 1.
    // Starting from the shown 0.5 avoids a jump.
    if (layer_->hasAnimations()) {
        auto value = layer_->presentation()->valueForKeyPath(keyPath);
        if (!value.isNull()) shown = value;
    }
    run->addAnimation(self, layer_, std::string(keyPath), shown, to);
}

std::optional<std::shared_ptr<layers::Animation>> View::actionForLayer(layers::Layer& layer, std::string_view key) {
    // A view's own property changes were animated already (or need none); outside animation blocks
    // the backing layer never animates implicitly.
    if (suppressLayerAction_) return std::shared_ptr<layers::Animation>();
    // Covers changes made directly on the backing layer inside an animation block; they join the
    // running view animation if the key can be animated.
    if (&layer == layer_.get() && ViewAnimation::isCapturing() && layer.isAnimatableKey(key)) {
        if (auto run = ViewAnimation::current()) {
            if (auto self = sharedView()) return run->actionAnimation(self, layer_, std::string(key));
        }
    }
    return std::shared_ptr<layers::Animation>();
}

}  // namespace ui
