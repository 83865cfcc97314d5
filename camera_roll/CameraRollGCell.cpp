/*
 * Shows one photo of the grid, and the counts footer below it. A cell's bitmap goes straight into
 * its content view's layer, not into an image view, with the badge as a sublayer and a warning
 * glyph for photos that cannot be shown. Every change of picture passes through setThumbnail,
 * which first returns the cell to its plain look, so showUnavailable and prepareForReuse build on
 * it.
 */
#include "camera_roll/CameraRollGCell.h"

#include "common/CurrentDevice.h"
#include "platform/gfx/Color.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

CameraRollGCell::CameraRollGCell() : badge_(layers::Layer::make()), unavailableGlyph_(ui::ImageView::make()) {
    setClipsToBounds(true);
    // The badge keeps this frame in the top left corner; layoutSubviews resizes only the glyph.
    badge_->setFrame({0, 0, 56, 28});
    badge_->setBackgroundColor(gfx::Color::clear());
    badge_->setContentsScale(app::screenScale());
    contentView()->layer()->addSublayer(badge_);
    contentView()->layer()->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    unavailableGlyph_->setImage(ui::Image::systemImage("exclamationmark.triangle"));
    unavailableGlyph_->setContentMode(ui::ContentMode::center);
    unavailableGlyph_->setTintColor(gfx::Color::secondaryLabel());
    unavailableGlyph_->setAccessibilityLabel("This photo cannot be shown.");
    unavailableGlyph_->setHidden(true);
    contentView()->addSubview(unavailableGlyph_);
}

void CameraRollGCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    unavailableGlyph_->setFrame(contentView()->bounds());
}

// The order matters: setThumbnail hides the glyph and drops the background, so calling it last
// would leave the cell blank.
void CameraRollGCell::showUnavailable() {
    setThumbnail(std::nullopt);
    contentView()->setBackgroundColor(gfx::Color::tertiarySystemBackground());
    unavailableGlyph_->setHidden(false);
}

void CameraRollGCell::setThumbnail(std::optional<gfx::Bitmap> image) {
    const auto& layer = contentView()->layer();
    layer->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    unavailableGlyph_->setHidden(true);
    contentView()->setBackgroundColor(std::nullopt);
    if (image) {
        // The size is read before the bitmap is moved into the layer, as a moved-from image can no
        // longer be relied on for it.
        imageSize_ = image->size();
        layer->setContents(std::move(*image));
    } else {
        layer->setContents(layers::Contents{});
        imageSize_ = {};
    }
}

void CameraRollGCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    badge_->setContents(layers::Contents{});
    // With no identifier, a late thumbnail for the previous asset finds no match. hasContextMenu_
    // stays as it is, because the menu remains attached to the cell.
    representedAssetIdentifier_.reset();
    // A reused cell starts empty, so the last asset's thumbnail never shows in its new place.
    setThumbnail(std::nullopt);
    requestID_ = 0;
}

CameraRollGFooter::CameraRollGFooter() : line_(layers::Layer::make()), label_(ui::Label::make()) {
    // Falls back to the system font at the same size when the named font is not available.
    const auto base = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 16).value_or(gfx::Font::systemFont(16));
    label_->setFont(base, ui::TextStyle::footnote);
    label_->setAdjustsFontForContentSizeCategory(true);
    label_->setTextAlignment(gfx::TextAlignment::center);
    label_->setTextColor(gfx::Color::secondaryLabel());
    addSubview(label_);
    line_->setBackgroundColor(gfx::Color::tertiaryLabel());
    line_->setContentsScale(app::screenScale());
    layer()->addSublayer(line_);
}

void CameraRollGFooter::prepareForReuse() {
    ui::CollectionReusableView::prepareForReuse();
    label_->setText("");
}

void CameraRollGFooter::layoutSubviews() {
    ui::CollectionReusableView::layoutSubviews();
    label_->setFrame(bounds());
    // Half a point high, which is one pixel on a 2x screen.
    line_->setFrame({0, 0, bounds().size.width, 0.5});
}

void CameraRollGFooter::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::CollectionReusableView::traitCollectionDidChange(previous);
    // The hairline's colour is set again so that it resolves for the new appearance.
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle) line_->setBackgroundColor(gfx::Color::tertiaryLabel());
}
