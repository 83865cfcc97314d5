/*
 * Shows an image by rendering it to pixels and giving them to the view's layer, rather than by a
 * draw method. displayedImage picks between the normal and the highlighted image, and both the
 * size queries and refresh go through it. Setters, tint, trait and window changes lead to refresh,
 * which renders the image in the view's own traits and replaces the layer's contents. imageRect
 * works out the placement from the content mode and changes nothing.
 */
#include "platform/ui/ImageView.h"

#include "platform/layers/Layer.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

ImageView::ImageView() : ImageView(gfx::Rect{}) {}

ImageView::ImageView(const gfx::Rect& frame) : View(frame) {
    // Touches are off from the start; an owner that wants them on an image view has to turn them
    // on.
    setUserInteractionEnabled(false);
}

// The frame is computed by the delegated constructor before the image is moved into its member.
// The members are then set directly, so one refresh serves both images.
ImageView::ImageView(std::shared_ptr<Image> image, std::shared_ptr<Image> highlightedImage)
    : ImageView(image ? gfx::Rect{{0, 0}, image->size()} : gfx::Rect{}) {
    image_ = std::move(image);
    highlightedImage_ = std::move(highlightedImage);
    refresh();
}

std::shared_ptr<ImageView> ImageView::make(std::shared_ptr<Image> image, std::shared_ptr<Image> highlightedImage) {
    return std::make_shared<ImageView>(std::move(image), std::move(highlightedImage));
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    if (image == image_) return;
    // Read before the assignment so that the two sizes can be compared: swapping images of equal
    // size costs no new layout, nor does a change hidden behind the highlighted image.
    const gfx::Size before = intrinsicContentSize();
    image_ = std::move(image);
    if (!(intrinsicContentSize() == before)) invalidateIntrinsicContentSize();
    refresh();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    if (image == highlightedImage_) return;
    highlightedImage_ = std::move(image);
    if (highlighted_) refresh();
}

void ImageView::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    // Without a highlighted image the flag does not alter what is shown, so the render is skipped.
    if (highlightedImage_) refresh();
}

std::shared_ptr<Image> ImageView::displayedImage() const {
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

gfx::Size ImageView::intrinsicContentSize() const {
    auto image = displayedImage();
    if (!image) return {noIntrinsicMetric, noIntrinsicMetric};
    return image->size();
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    auto image = displayedImage();
    // Without an image the view asks to keep its present size.
    return image ? image->size() : bounds().size;
}

gfx::Rect ImageView::imageRect() const {
    auto image = displayedImage();
    const gfx::Rect b = bounds().standardized();
    if (!image) return {};
    const gfx::Size size = image->size();
    const double bw = b.width(), bh = b.height();
    switch (contentMode()) {
        case ContentMode::scaleToFill:
        case ContentMode::redraw:
            return b;
        case ContentMode::scaleAspectFit:
        case ContentMode::scaleAspectFill: {
            // An image without area would divide by zero below.
            if (size.width <= 0 || size.height <= 0) return b;
            const double sx = bw / size.width, sy = bh / size.height;
            // The smaller ratio fits the whole image, the larger covers the bounds. A 100 × 50
            // image in 200 × 200 has ratios 2 and 4: fit gives 200 × 100 starting at y 50, fill
            // gives 400 × 200 starting at x −100.
            const double k = contentMode() == ContentMode::scaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const double w = size.width * k, h = size.height * k;
            return {b.minX() + (bw - w) / 2, b.minY() + (bh - h) / 2, w, h};
        }
        default:
            break;
    }
    // Starts centred on both axes; an edge mode then overrides one axis and a corner mode both. An
    // image 40 wide in bounds of 100 starts at 30 when centred and at 60 when right-aligned.
    double x = b.minX() + (bw - size.width) / 2;
    double y = b.minY() + (bh - size.height) / 2;
    const double right = b.maxX() - size.width, bottom = b.maxY() - size.height;
    switch (contentMode()) {
        case ContentMode::top: y = b.minY(); break;
        case ContentMode::bottom: y = bottom; break;
        case ContentMode::left: x = b.minX(); break;
        case ContentMode::right: x = right; break;
        case ContentMode::topLeft: x = b.minX(); y = b.minY(); break;
        case ContentMode::topRight: x = right; y = b.minY(); break;
        case ContentMode::bottomLeft: x = b.minX(); y = bottom; break;
        case ContentMode::bottomRight: x = right; y = bottom; break;
        default: break;
    }
    return {x, y, size.width, size.height};
}

void ImageView::tintColorDidChange() {
    refresh();
}

void ImageView::traitCollectionDidChange(const TraitCollection& previous) {
    View::traitCollectionDidChange(previous);
    refresh();
}

void ImageView::didMoveToWindow() {
    // The window may have another scale or style than the screen the image was drawn for.
    refresh();
}

void ImageView::refresh() {
    auto image = displayedImage();
    if (!image) {
        // Empties the layer, since otherwise the previous picture would stay on screen.
        layer()->setContents(layers::Contents{});
        return;
    }
    const TraitCollection traits = traitCollection();
    // A display scale of 0 falls back to the main screen's.
    const double scale = traits.displayScale > 0 ? traits.displayScale : Screen::main()->scale();
    // The tint resolves in this view's interface style.
    const TraitCollection saved = TraitCollection::current();
    // The current traits are shared state, so they are put back as soon as the render is done.
    TraitCollection::setCurrent(traits);
    // Symbols are rasterised for the display, so 17 points at scale 3 become 51 pixels; a bitmap
    // passes 0 and keeps its own pixels.
    gfx::Bitmap bitmap = image->rendered(tintColor(), image->isSymbolImage() ? scale : 0);
    TraitCollection::setCurrent(saved);
    // The layer follows the bitmap's scale, not the screen's: a bitmap of scale 2 stays at 2 on a
    // display of scale 3.
    if (bitmap.scale() > 0) layer()->setContentsScale(bitmap.scale());
    layer()->setContents(std::move(bitmap));
}

}  // namespace ui
