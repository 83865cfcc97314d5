// The two passive overlays over the live preview: the composition grid, whose four lines slide
// between the kinds, and the dual-photo frame, which fades in, pulses orange and fades out.
#include "capture/MainViewController.h"
#include "common/CatalogColors.h"
#include "common/CurrentDevice.h"
#include "common/SettingsKey.h"
#include "preview/PreviewOverlays.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>

namespace main_view_controller_overlays {

// All of these are in seconds. The pulse delay runs from the call to addDualPhotoOverlay, so the
// 0.2 second fade-in is long over when the pulse starts at 2.0.
constexpr double kGridChangeDuration = 0.4;
constexpr double kDualPhotoFadeIn = 0.2;
constexpr double kDualPhotoFadeOut = 0.3;
constexpr double kDualPhotoPulseDelay = 2.0;
constexpr double kDualPhotoPulseDuration = 0.5;
constexpr layers::FrameRateRange kGridFrameRates{80, 120, 120};

// Half-transparent white stands in when the colour catalogue has no such name. The grid and the
// dual-photo frame both fill with this colour.
gfx::Color gridColor() { return gfx::Color::named("Grid Color").value_or(gfx::Color::fromWhite(1, 0.5)); }

using Lines = std::array<gfx::Rect, 4>;

// Thirds and golden share their layout: the lines at fractions f1 and f2 of the box, each of the
// given width, kept `margin` points from the box's edges (`bottomMargin` from its bottom).
Lines fractionLines(const gfx::Rect& box, double f1, double f2, double width, double margin, double bottomMargin) {
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    const double half = width / 2;
    // Every layout returns its lines in the same order: left, right, upper, lower. Half the width
    // is taken off so that a line is centred on its fraction: in a box 390 wide, f1 = 1/3 and
    // width 0.5 give x = 129.75, straddling 130. The bottom margin only shortens the vertical
    // lines; the horizontal ones still sit at fractions of the full height.
    return {gfx::Rect{x + w * f1 - half, y + margin, width, h - margin - bottomMargin},
            gfx::Rect{x + w * f2 - half, y + margin, width, h - margin - bottomMargin},
            gfx::Rect{x + margin, y + h * f1 - half, w - 2 * margin, width},
            gfx::Rect{x + margin, y + h * f2 - half, w - 2 * margin, width}};
}

// The quadrant cross: per axis two adjacent rectangles of half the line width, meeting at the middle.
Lines quadrantLines(const gfx::Rect& box, double half, double margin, double bottomMargin) {
    const double x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    // Splitting each line in two keeps the count at four, so both lines of a pair can slide
    // together from a thirds or golden layout. With w = 390 and half = 0.25 they cover 194.75 to
    // 195 and 195 to 195.25, which reads as one line of 0.5.
    return {gfx::Rect{x + w / 2 - half, y + margin, half, h - margin - bottomMargin},
            gfx::Rect{x + w / 2, y + margin, half, h - margin - bottomMargin},
            gfx::Rect{x + margin, y + h / 2 - half, w - 2 * margin, half},
            gfx::Rect{x + margin, y + h / 2, w - 2 * margin, half}};
}

// The last two cases measure from zero and ignore c's origin, so the caller has to pass bounds
// that start at zero.
Lines phoneLines(int kind, const gfx::Rect& c) {
    const double w = c.size.width, h = c.size.height;
    switch (kind) {
        case 1: return fractionLines(c, 1.0 / 3, 2.0 / 3, 0.5, 16, 16);
        case 2: return fractionLines(c, 3.0 / 8, 5.0 / 8, 0.5, 16, 16);
        case 3: return quadrantLines(c, 0.25, 16, 16);
        // A centred square as wide as the container. The vertical lines wait one point outside the
        // left and right edges, and the horizontal ones mark the square: for 390 by 520 they lie
        // at 65 and 455, which is 390 apart.
        case 4:
            return {gfx::Rect{-1, 16, 0.5, h - 32}, gfx::Rect{w + 1, 16, 0.5, h - 32},
                    gfx::Rect{16, (h - w) / 2, w - 32, 0.5}, gfx::Rect{16, (h - w) / 2 + w, w - 32, 0.5}};
        // Any other number parks all four lines just outside the container instead of returning
        // none, so that a later change has lines to slide in.
        default:
            return {gfx::Rect{-2, 16, 0.5, h - 32}, gfx::Rect{w + 2, 16, 0.5, h - 32}, gfx::Rect{16, -2, w - 32, 0.5},
                    gfx::Rect{16, h + 10, w - 32, 0.5}};
    }
}

// Kinds 1 to 3 are laid out in the whole view v, the others mainly in the container c. The
// vertical lines keep 36 points from the top and 136 from the bottom, which is where the 172 in
// the last two cases comes from.
Lines otherIdiomLines(int kind, const gfx::Rect& v, const gfx::Rect& c) {
    const double w = c.size.width, h = c.size.height;
    switch (kind) {
        case 1: return fractionLines(v, 1.0 / 3, 2.0 / 3, 1, 36, 136);
        case 2: return fractionLines(v, 3.0 / 8, 5.0 / 8, 1, 36, 136);
        case 3: return quadrantLines(v, 0.5, 36, 136);
        // The square takes its side from the container's width but is centred on the view's
        // height: a view 1024 high with w = 768 gives lines at 128 and 896.
        case 4: {
            const double top = (v.size.height - w) / 2;
            return {gfx::Rect{-1, 36, 1, h - 172}, gfx::Rect{w + 1, 36, 1, h - 172}, gfx::Rect{36, top, w - 72, 1},
                    gfx::Rect{36, top + w, w - 72, 1}};
        }
        // Here the horizontal lines are parked 121 points above and below the container, much
        // farther out than on the phone.
        default:
            return {gfx::Rect{-2, 36, 1, h - 172}, gfx::Rect{w + 2, 36, 1, h - 172}, gfx::Rect{36, -121, w - 72, 1},
                    gfx::Rect{36, h + 121, w - 72, 1}};
    }
}

// A rounded rectangle and a second one 0.5 points inside it: under the even-odd rule, a frame.
void appendFrame(gfx::Path& path, const gfx::Rect& r, double cornerRadius) {
    path.append(gfx::Path::roundedRect(r, cornerRadius));
    // The inner radius shrinks by the same 0.5 as the inset, which keeps the frame equally thick
    // around its corners.
    path.append(gfx::Path::roundedRect({r.origin.x + 0.5, r.origin.y + 0.5, r.size.width - 1, r.size.height - 1},
                                       cornerRadius - 0.5));
}

// Setting a property on a layer would otherwise start an implicit animation, which would compete
// with the explicit one just added. The change runs before this returns, so callers may capture
// locals by reference.
void setWithoutActions(const std::function<void()>& change) {
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    change();
    layers::Transaction::commit();
}

}  // namespace main_view_controller_overlays

// ---- Grid ---------------------------------------------------------------------------------------

gfx::Path MainViewController::gridOverlayPath(int kind, const gfx::Rect& viewBounds, const gfx::Rect& containerBounds) {
    const main_view_controller_overlays::Lines lines = app::isPhone() ? main_view_controller_overlays::phoneLines(kind, containerBounds) : main_view_controller_overlays::otherIdiomLines(kind, viewBounds, containerBounds);
    gfx::Path path;
    for (const gfx::Rect& line : lines) path.append(gfx::Path::rect(line));
    // Where a vertical and a horizontal line cross, the area is covered twice, so this rule leaves
    // it unfilled.
    path.usesEvenOddFillRule = true;
    return path;
}

// Frame and path are taken from the bounds as they are at this call, so the container must already
// have its size.
void MainViewController::setUpGridOverlay() {
    const auto grid = gridOverlayShapeLayer;
    if (!grid) return;
    // Shown as it is, without sliding in.
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    grid->setContentsScale(ui::Screen::main()->scale());
    grid->setFillColor(main_view_controller_overlays::gridColor());
    grid->setStrokeColor(gfx::Color::fromWhite(0, 1));
    grid->setLineWidth(0.1);
    grid->setFrame(previewContainerView->bounds());
    // A missing settings object or stored value leaves gridNumber as it was. This has to come
    // before the path is built, which reads it.
    if (settings)
        if (const auto stored = settings_key::gridNumber.stored(*settings)) previewOverlays_->gridNumber = *stored;
    grid->setPath(gridOverlayPath(previewOverlays_->gridNumber, view()->bounds(), previewContainerView->bounds()));
    grid->setFillRule(gfx::FillRule::evenOdd);
    layers::Transaction::commit();
    previewContainerView->layer()->insertSublayer(grid, 0);
}

// Slides the lines to another kind but does not record it: previewOverlays_->gridNumber is left
// alone. The slide starts from the layer's own path, so that is read before the last line
// overwrites it.
void MainViewController::changeGridOverlay(int to) {
    const auto grid = gridOverlayShapeLayer;
    if (!grid) return;
    gfx::Path path = gridOverlayPath(to, view()->bounds(), previewContainerView->bounds());
    auto slide = layers::BasicAnimation::make("path");
    slide->fromValue = grid->path();
    slide->toValue = path;
    slide->duration = main_view_controller_overlays::kGridChangeDuration;
    // A slow start, a fast middle and a soft landing.
    slide->timingFunction = layers::MediaTimingFunction(1, 0, 0.5, 1);
    slide->fillMode = layers::FillMode::forwards;
    // The finished slide stays on the layer showing its end value, until the next one replaces it
    // under the same "path" key.
    slide->isRemovedOnCompletion = false;
    slide->setValue(foundation::Value("changeGridOverlay"), "id");
    if (app::takesFrameRateHints()) slide->preferredFrameRateRange = main_view_controller_overlays::kGridFrameRates;
    grid->add(slide, "path");
    // The layer's own path jumps to the target at once, so the next change starts from the right
    // lines. The path can be moved away here because the slide already has its copy.
    main_view_controller_overlays::setWithoutActions([&] { grid->setPath(std::move(path)); });
}

void MainViewController::gridNumberChanged(int to) { changeGridOverlay(to); }

// ---- Dual-photo frame ---------------------------------------------------------------------------

gfx::Path MainViewController::dualPhotoOverlayPath(const gfx::Rect& in) {
    const double w = in.size.width, h = in.size.height;
    gfx::Path path;
    // A centred frame of half the width and height. Only the size of `in` is used, so its origin
    // is taken to be zero.
    main_view_controller_overlays::appendFrame(path, {w / 4, h / 4, w / 2, h / 2}, 4);
    // With a triple camera on the back a second, centred frame of a quarter of each side is added:
    // at a width of 400 the first spans 100 to 300 and this one 150 to 250.
    if (capture::Device::defaultDevice(capture::DeviceType::builtInTripleCamera(), capture::MediaType::video,
                                       capture::DevicePosition::back))
        main_view_controller_overlays::appendFrame(path, {3 * w / 8, 3 * h / 8, w / 4, h / 4}, 2);
    // Going inwards, the four outlines are counted 1, 2, 3, 4; only the odd bands are filled,
    // which leaves two thin frames with clear space between them.
    path.usesEvenOddFillRule = true;
    return path;
}

void MainViewController::addDualPhotoOverlay() {
    // removeDualPhotoOverlay sets the opacity to 0 as soon as its fade starts, so a zero here
    // means the frame is on its way out, even if it can still be seen.
    if (const auto fading = dualPhotoOverlayShapeLayer; fading && fading->opacity() == 0) {
        // Still fading out: the end of that fade takes this frame away, so a new one takes its place.
        dualPhotoOverlayShapeLayer.reset();
        fading->removeAllAnimations();
        fading->removeFromSuperlayer();
    }
    // A frame that is still showing is kept, and only its fade-in and delayed pulse are started
    // again.
    if (!dualPhotoOverlayShapeLayer) {
        const gfx::Rect bounds = previewContainerView->bounds();
        auto frame = layers::ShapeLayer::make();
        frame->setContentsScale(ui::Screen::main()->scale());
        frame->setFrame(bounds);
        frame->setFillColor(main_view_controller_overlays::gridColor());
        frame->setStrokeColor(gfx::Color::fromWhite(0, 0.8));
        frame->setLineWidth(0.1);
        frame->setFillRule(gfx::FillRule::evenOdd);
        // Invisible until the fade-in takes over, so the frame does not flash up when it is
        // inserted.
        frame->setOpacity(0);
        frame->setPath(dualPhotoOverlayPath(bounds));
        previewContainerView->layer()->insertSublayer(frame, 0);
        dualPhotoOverlayShapeLayer = frame;
    }
    fadeInDualPhotoOverlay();
    // The waiting block must not keep the controller alive for two seconds, so it holds it weakly.
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->after(main_view_controller_overlays::kDualPhotoPulseDelay, [weak] {
        if (const auto self = weak.lock()) self->pulseDualPhotoOverlay();
    });
}

void MainViewController::fadeInDualPhotoOverlay() {
    const auto frame = dualPhotoOverlayShapeLayer;
    if (!frame) return;
    auto fadeIn = layers::BasicAnimation::make("opacity");
    fadeIn->fromValue = 0.0;
    fadeIn->toValue = 1.0;
    fadeIn->duration = main_view_controller_overlays::kDualPhotoFadeIn;
    fadeIn->setValue(foundation::Value("dualPhotoOverlayIn"), "id");
    frame->add(fadeIn, "opacity");
    // The fade is removed when it ends, and this value then shows. It also tells
    // addDualPhotoOverlay that the frame is not fading out.
    main_view_controller_overlays::setWithoutActions([&] { frame->setOpacity(1); });
}

void MainViewController::pulseDualPhotoOverlay() {
    // A frame removed in the meantime has nothing to pulse.
    const auto frame = dualPhotoOverlayShapeLayer;
    if (!frame) return;
    auto flash = layers::BasicAnimation::make("fillColor");
    flash->fromValue = frame->fillColor();
    flash->toValue = app::orange();
    flash->duration = main_view_controller_overlays::kDualPhotoPulseDuration;
    // Half a second to orange and half a second back, twice, makes two seconds. The layer's own
    // fill colour never changes, so the frame ends in the grid colour.
    flash->autoreverses = true;
    flash->repeatCount = 2;
    flash->timingFunction = layers::MediaTimingFunction::easeOut();
    frame->add(flash, "fillColor");
}

void MainViewController::removeDualPhotoOverlay() {
    const auto frame = dualPhotoOverlayShapeLayer;
    if (!frame) return;
    auto fadeOut = layers::BasicAnimation::make("opacity");
    fadeOut->fromValue = 1.0;
    fadeOut->toValue = 0.0;
    fadeOut->duration = main_view_controller_overlays::kDualPhotoFadeOut;
    // The member keeps the frame during the fade; taking it away is left to the delegate, which is
    // given the frame here.
    setAnimationDelegate(*fadeOut, "dualPhotoOverlayOut", frame);
    frame->add(fadeOut, "opacity");
    main_view_controller_overlays::setWithoutActions([&] { frame->setOpacity(0); });
}
