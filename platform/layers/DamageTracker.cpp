#include "platform/layers/DamageTracker.h"

#include "platform/dispatch/Clock.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/CairoContext.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/LayerRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace layers {

namespace damage_tracker {
namespace {

// More areas than this are drawn as the one around them all.
constexpr std::size_t kMostAreas = 8;

bool none(const gfx::Rect& r) { return r.isNull() || !(r.width() > 0) || !(r.height() > 0); }

gfx::Rect join(const gfx::Rect& a, const gfx::Rect& b) {
    if (none(a)) return none(b) ? gfx::Rect::null() : b.standardized();
    if (none(b)) return a.standardized();
    return a.unionWith(b);
}

double area(const gfx::Rect& r) { return none(r) ? 0 : r.width() * r.height(); }

// The frames a second an animation is drawn at when it names a range: the rate it prefers, or
// with no preference (0) the least it accepts, which spares the frames a slow fade does not need;
// 0 when it names no range or an unbounded one.
double pacedRate(const FrameRateRange& range) {
    const double most = range.maximum;
    if (!(most > 0) || !std::isfinite(most)) return 0;
    const double least = std::isfinite(range.minimum) && range.minimum > 0 ? std::min(range.minimum, most) : most;
    if (std::isfinite(range.preferred) && range.preferred > 0) return std::clamp(range.preferred, least, most);
    return least;
}

// The time between two frames of a layer's animations when every one of them names a range (the
// fastest of their paced rates); 0 when any wants every frame.
double animationPace(const Layer& layer) {
    double fastest = 0;
    for (const auto& key : layer.animationKeys()) {
        const auto animation = layer.animationForKey(key);
        if (!animation) continue;
        const double rate = pacedRate(animation->preferredFrameRateRange);
        if (!(rate > 0)) return 0;
        fastest = std::max(fastest, rate);
    }
    return fastest > 0 ? 1 / fastest : 0;
}

// How much a transform stretches lengths at most.
double stretch(const gfx::AffineTransform& t) { return std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d)); }

// How far a layer's shadow reaches past what it shadows, in the root's points (at `scale` pixels
// a point), as the renderer draws it: a pixel of the shadow is the blurred picture of the layer's
// tree (three boxes deep) from the offset away, sampled between two pixels where the offset falls
// between them. A shadow path's shadow is drawn within its blur's margin around the path moved by
// the offset. The same reach is how far around a pixel of the shadow the tree is read.
double shadowReach(const Layer& shown, const gfx::AffineTransform& toRoot, double scale, bool ofPath) {
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const gfx::Size offset = shown.shadowOffset();
    if (ofPath) {
        const double margin = std::max(std::fabs(offset.width), std::fabs(offset.height)) + 1.5 * shown.shadowRadius() + 1;
        return margin * stretch(toRoot) + 1 / scale;
    }
    const gfx::Size moved = toRoot.applyToSize(offset);
    const double lengths = std::sqrt(std::fabs(toRoot.determinant()));
    const double blur = gfx::CairoContext::shadowBlurReach(shown.shadowRadius() * lengths, scale);
    return (blur + std::max(std::fabs(moved.width), std::fabs(moved.height)) * scale + 1) / scale;
}

// The rectangle grown out to whole pixels at `scale`.
gfx::Rect onPixels(const gfx::Rect& r, double scale) {
    const double x0 = std::floor(r.minX() * scale) / scale, y0 = std::floor(r.minY() * scale) / scale;
    const double x1 = std::ceil(r.maxX() * scale) / scale, y1 = std::ceil(r.maxY() * scale) / scale;
    return {x0, y0, x1 - x0, y1 - y0};
}

// The parts of `r` outside `hole`, as up to four rectangles: the bands above and below it, and
// beside it between them.
void appendOutside(const gfx::Rect& r, const gfx::Rect& hole, std::vector<gfx::Rect>& out) {
    const gfx::Rect inside = r.intersection(hole);
    if (none(inside)) {
        out.push_back(r);
        return;
    }
    const auto keep = [&](double x0, double y0, double x1, double y1) {
        if (x1 > x0 && y1 > y0) out.push_back({x0, y0, x1 - x0, y1 - y0});
    };
    keep(r.minX(), r.minY(), r.maxX(), inside.minY());
    keep(r.minX(), inside.maxY(), r.maxX(), r.maxY());
    keep(r.minX(), inside.minY(), inside.minX(), inside.maxY());
    keep(inside.maxX(), inside.minY(), r.maxX(), inside.maxY());
}

// Areas that overlap, or whose joint rectangle wastes little (a twentieth, or a few points'
// square), become one; past kMostAreas, all do. A frame of the preview beside a shadowed ruler
// thus stays two areas, rather than one that takes in the labels about them both.
std::vector<gfx::Rect> merged(std::vector<gfx::Rect> areas) {
    constexpr double kLittleWaste = 16 * 16;
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < areas.size() && !again; ++i)
            for (std::size_t j = i + 1; j < areas.size() && !again; ++j) {
                const gfx::Rect both = areas[i].unionWith(areas[j]);
                const double parts = area(areas[i]) + area(areas[j]);
                if (areas[i].intersects(areas[j]) || area(both) <= std::max(1.05 * parts, parts + kLittleWaste)) {
                    areas[i] = both;
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    again = true;
                }
            }
    }
    if (areas.size() > kMostAreas) {
        gfx::Rect all = gfx::Rect::null();
        for (const auto& r : areas) all = join(all, r);
        areas = {all};
    }
    return areas;
}

// The part of a picture at (x, y) of that size, in pixels (within it).
gfx::Bitmap cropped(const gfx::Bitmap& picture, int x, int y, int width, int height) {
    if (x < 0 || y < 0 || x >= picture.pixelWidth() || y >= picture.pixelHeight()) return {};
    width = std::clamp(width, 0, picture.pixelWidth() - x);
    height = std::clamp(height, 0, picture.pixelHeight() - y);
    gfx::Bitmap part(width, height, picture.scale());
    for (int row = 0; row < height; ++row)
        std::memcpy(part.data() + std::size_t(row) * std::size_t(width),
                    picture.data() + std::size_t(y + row) * std::size_t(picture.pixelWidth()) + std::size_t(x),
                    std::size_t(width) * 4);
    return part;
}

}  // namespace
}  // namespace damage_tracker

struct DamageTracker::Walk {
    std::unordered_map<const Layer*, Seen> seen;
    std::unordered_map<const Layer*, std::uint64_t> maskStamps;
    std::vector<gfx::Rect> damage;
    // Changes of layers that clip their own drawing to their bounds: nothing of it reaches past
    // the pixels the bounds touch, and no pixel more is drawn round them.
    std::vector<gfx::Rect> clippedDamage;
    // Layers drawn whole or not at all: a backdrop reader (its picture depends on what it reads
    // behind it) and a layer with a shadow (whose blur is made from all it shadows). A change
    // where one reads draws it again whole, with all it reads.
    struct Whole {
        gfx::Rect reads, draws;
        // A backdrop reader's picture changes with what it reads; a shadowed layer's changes
        // only where what lies under it does.
        bool readsBackdrop = false;
        bool backdropReader = false;
        // A shadowed layer: how far its shadow reaches past what it shadows, and whether
        // anything of its tree changed (else its picture, shadow included, is as it was).
        double reach = 0;
        bool treeChanged = true;
        // The wholes met in its tree (walked before it): [firstNested, its own index).
        std::size_t firstNested = 0;
    };
    std::vector<Whole> wholes;
    // Layers with an animation in progress met so far.
    std::size_t animating = 0;
    std::unordered_map<const Layer*, double> pacedDraws;
    bool moving = false;
    double scale = 1;
    double now = 0;
    // The layers met that paint a rectangle opaquely; whether the layers above the one walked
    // leave its drawing as it is (no transparency layer, opacity or shadow), and what they clip
    // it to (null: nothing).
    std::vector<Cover> covers;
    bool plain = true;
    gfx::Rect clip = gfx::Rect::null();
};

gfx::Rect DamageTracker::walk(Layer& layer, const gfx::AffineTransform& toRoot, const Layer* superlayer,
                              std::size_t index, Walk& state) {
    using damage_tracker::join;
    using damage_tracker::none;
    layer.displayIfNeeded();
    const auto presentation = layer.hasAnimations() ? layer.presentation() : nullptr;
    const Layer& shown = presentation ? *presentation : layer;
    bool moving = layer.hasAnimationInProgress();
    state.moving = state.moving || moving;
    // What its tree adds, to tell whether anything of it changed.
    const std::size_t damageBefore = state.damage.size() + state.clippedDamage.size(), wholesBefore = state.wholes.size(),
                      seenBefore = state.seen.size(), animatingBefore = state.animating;
    if (moving) ++state.animating;
    const auto before = seen_.find(&layer);
    // Animations that ask for a few frames a second (a slow cross-fade) are drawn at that pace,
    // not at every frame of the window.
    bool paced = false;
    if (moving && before != seen_.end() && before->second.stamp == layer.changeStamp()) {
        if (const double pace = damage_tracker::animationPace(layer); pace > 0) {
            const auto last = pacedDraws_.find(&layer);
            if (last != pacedDraws_.end() && state.now - last->second < pace - 1e-6 && state.now >= last->second) {
                paced = true;
                moving = false;
                state.pacedDraws[&layer] = last->second;
            } else {
                state.pacedDraws[&layer] = state.now;
            }
        }
    }
    bool changed = moving || before == seen_.end() || before->second.stamp != layer.changeStamp();
    // A mask is no sublayer: its changes are its layer's.
    if (const auto mask = shown.mask()) {
        const auto maskBefore = maskStamps_.find(mask.get());
        changed = changed || mask->hasAnimationInProgress() || maskBefore == maskStamps_.end() ||
                  maskBefore->second != mask->changeStamp();
        state.moving = state.moving || mask->hasAnimationInProgress();
        if (mask->hasAnimationInProgress()) ++state.animating;
        state.maskStamps[mask.get()] = mask->changeStamp();
    }

    Placing placing;
    placing.toRoot = toRoot;
    placing.sublayerTransform = shown.sublayerTransform().affine();
    placing.bounds = shown.bounds();
    placing.opacity = shown.isHidden() ? 0 : shown.opacity();
    placing.zPosition = shown.zPosition();
    placing.cornerRadius = shown.cornerRadius();
    placing.masksToBounds = shown.masksToBounds();
    placing.shadowed = shown.shadowOpacity() > 0 && shown.shadowColor().has_value();
    placing.mask = shown.mask().get();
    placing.superlayer = superlayer;
    placing.index = index;

    gfx::Rect drawn = gfx::Rect::null();
    gfx::Rect own = gfx::Rect::null();
    std::optional<Walk::Whole> shadow;
    if (!shown.isHidden() && shown.opacity() > 0) {
        const gfx::Rect bounds = shown.bounds().standardized();
        own = toRoot.applyToRect(shown.drawingBounds());
        drawn = own;
        // The sublayers, in their superlayer's coordinates after its sublayer transform.
        gfx::AffineTransform inner = toRoot;
        if (const Transform3D sublayer = shown.sublayerTransform(); !sublayer.isIdentity()) {
            const gfx::Point anchor{bounds.minX() + shown.anchorPoint().x * bounds.width(),
                                    bounds.minY() + shown.anchorPoint().y * bounds.height()};
            inner = gfx::AffineTransform::translation(-anchor.x, -anchor.y)
                        .concatenating(sublayer.affine())
                        .concatenating(gfx::AffineTransform::translation(anchor.x, anchor.y))
                        .concatenating(toRoot);
        }
        // Whether it paints a rectangle of the root opaquely, and what its sublayers are drawn in.
        const bool wasPlain = state.plain;
        const gfx::Rect wasClip = state.clip;
        const bool axisAligned = toRoot.b == 0 && toRoot.c == 0;
        state.plain = wasPlain && shown.opacity() >= 1 && !shown.mask() && shown.activeTransitions().empty() &&
                      !placing.shadowed;
        if (const auto background = shown.backgroundColor();
            state.plain && axisAligned && background && background->alpha() >= 1 && shown.cornerRadius() <= 0) {
            gfx::Rect rect = toRoot.applyToRect(bounds);
            if (!none(state.clip)) rect = rect.intersection(state.clip);
            if (!none(rect)) state.covers.push_back({layer.weak_from_this(), rect});
        }
        if (shown.masksToBounds()) {
            // A rounded clip leaves out its corners: inside it, the rectangle clear of them (a
            // continuous corner, though it reaches farther along the sides, stays outside the
            // rectangle inset by the radius too).
            const double radius = std::max(0.0, shown.cornerRadius());
            const gfx::Rect inside = toRoot.applyToRect(bounds.insetBy(radius, radius));
            state.plain = state.plain && axisAligned;
            state.clip = none(state.clip) ? inside : state.clip.intersection(inside);
            if (none(state.clip)) state.plain = false;
        }
        // (A copy: drawing contents on the way could change the list.)
        const std::vector<std::shared_ptr<Layer>> sublayers = layer.sublayers();
        for (std::size_t k = 0; k < sublayers.size(); ++k) {
            const auto& sub = sublayers[k];
            if (!sub) continue;
            // The sublayer's place as it is shown now.
            const auto subPresentation = sub->hasAnimations() ? sub->presentation() : nullptr;
            const Layer& subShown = subPresentation ? *subPresentation : *sub;
            drawn = join(drawn, walk(*sub, subShown.transformToSuperlayer().concatenating(inner), &layer, k, state));
        }
        state.plain = wasPlain;
        state.clip = wasClip;
        if (shown.masksToBounds()) {
            const gfx::Rect clip = toRoot.applyToRect(bounds);
            drawn = none(drawn) ? drawn : drawn.intersection(clip);
        }
        if (shown.shadowOpacity() > 0 && shown.shadowColor() && !none(drawn)) {
            const auto path = shown.shadowPath();
            const double reach = damage_tracker::shadowReach(shown, toRoot, state.scale, path.has_value());
            if (path) drawn = join(drawn, toRoot.applyToRect(path->bounds()));
            drawn = drawn.insetBy(-reach, -reach);
            shadow = Walk::Whole{drawn, drawn, false, false, reach, true, wholesBefore};
        }
        if (const double reach = shown.backdropReach(); reach >= 0 && !none(drawn)) {
            Walk::Whole reader{toRoot.applyToRect(bounds.insetBy(-reach, -reach)), drawn, true};
            reader.backdropReader = true;
            state.wholes.push_back(reader);
        }
    }
    if (changed) {
        // Placed as it was: its own drawing alone changed (its sublayers answer for theirs).
        const bool inPlace = before != seen_.end() && !moving && !placing.shadowed && before->second.placing == placing;
        const gfx::Rect was = before == seen_.end() ? gfx::Rect::null() : inPlace ? before->second.own : before->second.area;
        const gfx::Rect is = inPlace ? own : drawn;
        if (inPlace && shown.masksToBounds() && !shown.isHidden()) {
            // Its drawing, clipped to its bounds, changed within them.
            if (const gfx::Rect within = own.intersection(toRoot.applyToRect(shown.bounds().standardized())); !none(within))
                state.clippedDamage.push_back(within);
        } else {
            if (!none(was)) state.damage.push_back(was);
            if (!none(is)) state.damage.push_back(is);
        }
    }
    // Its tree: itself and the layers under it (a layer taken out of it changes its picture too).
    const std::size_t treeSize = state.seen.size() - seenBefore + 1;
    if (shadow) {
        shadow->treeChanged = changed || state.damage.size() + state.clippedDamage.size() > damageBefore ||
                              state.animating > animatingBefore ||
                              before == seen_.end() || before->second.treeSize != treeSize;
        state.wholes.push_back(*shadow);
    }
    // A layer left for a later frame is remembered as it was last drawn.
    Seen now = paced && !changed ? before->second : Seen{layer.changeStamp(), drawn, own, placing};
    now.treeSize = treeSize;
    state.seen[&layer] = now;
    return paced && !changed ? before->second.area : drawn;
}

std::vector<gfx::Rect> DamageTracker::collect(Layer& root, double scale) {
    const gfx::Rect bounds = root.bounds().standardized();
    const bool everything = root_ != &root || rootAlive_.expired() || rootSize_ != bounds.size || scale_ != scale ||
                       style_ != gfx::Color::currentStyle();
    if (!everything && !moving_ && Layer::lastChangeStamp() == lastStamp_) return {};

    Walk state;
    state.scale = scale;
    state.now = dispatch::Clock::now();
    state.seen.reserve(seen_.size() + 16);
    walk(root, gfx::AffineTransform::translation(0, 0), nullptr, 0, state);
    covers_ = std::move(state.covers);
    // A layer gone from the tree (or under a hidden one) leaves where it was drawn.
    for (const auto& [layer, seen] : seen_) {
        if (damage_tracker::none(seen.area) || state.seen.contains(layer)) continue;
        state.damage.push_back(seen.area);
        // It may have been in a shadowed layer's tree, whose shadow then changes with it.
        for (auto& whole : state.wholes)
            if (!whole.backdropReader && whole.draws.intersects(seen.area)) whole.treeChanged = true;
    }
    // Where the pixels change: the layers' own changes, and the whole picture of a backdrop
    // reader that reads a change (which another may read in turn). A shadowed layer changes
    // only where what lies under it does.
    // (The clipped changes first: they alone are drawn without a pixel more round them.)
    std::vector<gfx::Rect> changes = state.clippedDamage;
    changes.insert(changes.end(), state.damage.begin(), state.damage.end());
    for (bool again = true; again;) {
        again = false;
        for (auto& whole : state.wholes) {
            if (!whole.readsBackdrop || damage_tracker::none(whole.reads)) continue;
            const bool touched = std::any_of(changes.begin(), changes.end(),
                                             [&](const gfx::Rect& r) { return r.intersects(whole.reads); });
            if (!touched) continue;
            changes.push_back(whole.draws);
            whole.reads = damage_tracker::join(whole.reads, whole.draws);
            whole.readsBackdrop = false;
            again = true;
        }
    }
    for (auto& whole : state.wholes)
        if (whole.readsBackdrop) whole.reads = damage_tracker::join(whole.reads, whole.draws);
    // A shadowed layer over a backdrop reader that reads a change changes with it.
    for (std::size_t w = 0; w < state.wholes.size(); ++w) {
        auto& whole = state.wholes[w];
        if (whole.backdropReader || whole.treeChanged) continue;
        for (std::size_t n = whole.firstNested; n < w; ++n)
            if (state.wholes[n].backdropReader && !state.wholes[n].readsBackdrop) whole.treeChanged = true;
    }

    // From here on, on whole pixels: each change with a pixel more all round (antialiased edges
    // touch the pixels just past their shapes), and what each layer drawn whole reads and draws,
    // so that the parts cut from an area below meet without a gap or an overlap.
    const double margin = 1 / scale;
    const auto onPixels = [&](const gfx::Rect& r) {
        return damage_tracker::none(r) ? r
                                       : damage_tracker::onPixels(r.insetBy(-margin, -margin), scale).intersection(bounds);
    };
    struct Change {
        gfx::Rect area;
        bool whole = false;  // holds the picture of a layer drawn whole: never cut
    };
    std::vector<Change> pending;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const gfx::Rect& r = changes[i];
        const gfx::Rect snapped =
            i < state.clippedDamage.size()
                ? (damage_tracker::none(r) ? r : damage_tracker::onPixels(r, scale).intersection(bounds))
                : onPixels(r);
        if (!damage_tracker::none(snapped)) pending.push_back({snapped, false});
    }
    for (auto& whole : state.wholes) {
        whole.reads = onPixels(whole.reads);
        whole.draws = onPixels(whole.draws);
    }
    // A layer drawn whole (a backdrop reader, a shadowed layer whose tree changed) is drawn in one
    // area with all it reads wherever an area meets its picture: no part of it is drawn alone.
    // What a change covers beyond it stays an area of its own, unless it holds another such
    // picture, which joins whole. An area that only reaches what it reads leaves it alone.
    // A shadowed layer whose tree is as it was changes only where what lies under it does: it
    // is drawn within those areas, from its tree as far around them as its shadow reaches.
    std::vector<bool> joinedWhole(state.wholes.size(), false);
    std::vector<Shadowed> shadowed;
    for (std::size_t w = 0; w < state.wholes.size(); ++w) {
        const auto& whole = state.wholes[w];
        if (whole.backdropReader || whole.treeChanged) continue;
        joinedWhole[w] = true;
        if (!damage_tracker::none(whole.draws)) shadowed.push_back({whole.draws, whole.reach});
    }
    for (bool again = true; again;) {
        again = false;
        for (std::size_t w = 0; w < state.wholes.size(); ++w) {
            if (joinedWhole[w]) continue;
            const auto& whole = state.wholes[w];
            if (damage_tracker::none(whole.draws)) continue;
            const bool touched = std::any_of(pending.begin(), pending.end(),
                                             [&](const Change& c) { return c.area.intersects(whole.draws); });
            if (!touched) continue;
            gfx::Rect joined = whole.reads;
            std::vector<Change> rest;
            for (const auto& c : pending) {
                if (!c.area.intersects(whole.reads)) {
                    rest.push_back(c);
                } else if (c.whole) {
                    joined = damage_tracker::join(joined, c.area);
                } else {
                    std::vector<gfx::Rect> outside;
                    damage_tracker::appendOutside(c.area, whole.reads, outside);
                    for (const auto& r : outside) rest.push_back({r, false});
                }
            }
            rest.push_back({joined, true});
            pending = std::move(rest);
            joinedWhole[w] = true;
            again = true;
        }
    }
    state.damage.clear();
    for (const auto& c : pending) state.damage.push_back(c.area);

    seen_ = std::move(state.seen);
    maskStamps_ = std::move(state.maskStamps);
    pacedDraws_ = std::move(state.pacedDraws);
    root_ = &root;
    rootAlive_ = root.weak_from_this();
    rootSize_ = bounds.size;
    scale_ = scale;
    style_ = gfx::Color::currentStyle();
    moving_ = state.moving;
    shadowed_ = std::move(shadowed);
    lastStamp_ = Layer::lastChangeStamp();

    std::vector<gfx::Rect> areas;
    if (everything) {
        areas.push_back(bounds);
        return areas;
    }
    for (const auto& r : state.damage)
        if (!damage_tracker::none(r)) areas.push_back(damage_tracker::onPixels(r, scale));
    return damage_tracker::merged(std::move(areas));
}

const gfx::Bitmap& DamageTracker::draw(Layer& root, const gfx::Rect& area, double scale) {
    // A shadowed layer met in the area is drawn there from its tree as far around as its shadow
    // reaches (and a shadowed layer met there in turn, further): the picture is drawn that far,
    // and the area is what is right in it.
    const gfx::Rect bounds = root.bounds().standardized();
    std::vector<gfx::Rect> reached{area};
    gfx::Rect picture = area;
    std::vector<bool> met(shadowed_.size(), false);
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < shadowed_.size(); ++i) {
            if (met[i]) continue;
            gfx::Rect inside = gfx::Rect::null();
            for (const auto& r : reached)
                if (r.intersects(shadowed_[i].draws))
                    inside = damage_tracker::join(inside, r.intersection(shadowed_[i].draws));
            if (damage_tracker::none(inside)) continue;
            met[i] = true;
            again = true;
            const gfx::Rect around =
                damage_tracker::onPixels(inside.insetBy(-shadowed_[i].reach, -shadowed_[i].reach), scale).intersection(bounds);
            if (damage_tracker::none(around)) continue;
            reached.push_back(around);
            picture = damage_tracker::join(picture, around);
        }
    }
    // Drawn in place in one picture of the whole root, kept from frame to frame, so that every
    // pixel is worked out from the same position as in a whole render (a scaled picture's samples
    // fall where they would) without a picture of that size made and cleared at each frame. Only
    // the part drawn is cleared; outside the area, what the picture holds is left unspecified.
    if (!picture_ || pictureSize_ != bounds.size || pictureScale_ != scale) {
        pictureInPlace_ = false;
        picture_ = std::make_unique<gfx::ImageContext>(bounds.size, scale);
        // A camera frame or a layer's contents is scaled into it once, and copied into every area
        // that shows it again.
        picture_->keepScaledImages();
        pictureSize_ = bounds.size;
        pictureScale_ = scale;
    }
    // The last layer met that paints all the area opaquely (the topmost one, as layers are mostly
    // met in the order they are drawn): what lies under it is not drawn, nor the picture cleared.
    // (Around the area, as far as shadows reach, the picture is drawn for the shadows alone, each
    // made from its own layer's tree: what the pixels there hold does not matter.)
    std::shared_ptr<const Layer> cover;
    for (auto it = covers_.rbegin(); it != covers_.rend() && !cover; ++it) {
        if (it->rect.minX() > area.minX() || it->rect.minY() > area.minY() || it->rect.maxX() < area.maxX() ||
            it->rect.maxY() < area.maxY())
            continue;
        // Still in the tree the walk met it in.
        cover = it->layer.lock();
        const Layer* up = cover.get();
        while (up && up != &root) up = up->superlayer().get();
        if (!up) cover.reset();
    }
    auto ctx = picture_->context();
    gfx::ContextScope scope(ctx);
    ctx->saveGState();
    ctx->translateCTM(-bounds.minX(), -bounds.minY());
    if (!cover) ctx->clearRect(picture);
    ctx->clipToRect(picture);
    const auto drawn = [&](const Layer& layer) {
        const auto it = seen_.find(&layer);
        if (it == seen_.end()) return true;
        if (damage_tracker::none(it->second.area)) return false;
        return std::any_of(reached.begin(), reached.end(), [&](const gfx::Rect& r) { return it->second.area.intersects(r); });
    };
    LayerRenderer::render(root, *ctx, drawn, cover.get());
    ctx->restoreGState();
    static const gfx::Bitmap drawnInPlace;
    return pictureInPlace_ ? drawnInPlace : picture_->pixels();
}

void DamageTracker::drawIn(std::unique_ptr<gfx::ImageContext> picture, gfx::Size pointSize, double scale) {
    invalidate();
    picture_ = std::move(picture);
    pictureInPlace_ = picture_ != nullptr;
    pictureSize_ = pointSize;
    pictureScale_ = scale;
    // A camera frame or a layer's contents is scaled into it once, and copied into every area
    // that shows it again.
    if (picture_) picture_->keepScaledImages();
}

gfx::Bitmap DamageTracker::render(Layer& root, const gfx::Rect& area, double scale) {
    const gfx::Bitmap& whole = draw(root, area, scale);
    const gfx::Rect bounds = root.bounds().standardized();
    return damage_tracker::cropped(whole, static_cast<int>(std::lround((area.minX() - bounds.minX()) * scale)),
                                   static_cast<int>(std::lround((area.minY() - bounds.minY()) * scale)),
                                   static_cast<int>(std::lround(area.width() * scale)),
                                   static_cast<int>(std::lround(area.height() * scale)));
}

void DamageTracker::invalidate() {
    root_ = nullptr;
    seen_.clear();
    pacedDraws_.clear();
    maskStamps_.clear();
    shadowed_.clear();
}

}  // namespace layers
