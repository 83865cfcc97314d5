#include "camera_roll/CameraRollGCell.h"

#include "platform/gfx/Color.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

double screenScale() { return ui::Screen::main() ? ui::Screen::main()->scale() : 2.0; }

}  // namespace

CameraRollGCell::CameraRollGCell() : badge(layers::Layer::make()), unavailableGlyph(ui::ImageView::make()) {
    setClipsToBounds(true);
    badge->setFrame({0, 0, 56, 28});
    badge->setBackgroundColor(gfx::Color::clear());
    badge->setContentsScale(screenScale());
    contentView()->layer()->addSublayer(badge);
    contentView()->layer()->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    unavailableGlyph->setImage(ui::Image::systemImage("exclamationmark.triangle"));
    unavailableGlyph->setContentMode(ui::ContentMode::center);
    unavailableGlyph->setTintColor(gfx::Color::secondaryLabel());
    unavailableGlyph->setAccessibilityLabel("This photo cannot be shown.");
    unavailableGlyph->setHidden(true);
    contentView()->addSubview(unavailableGlyph);
}

void CameraRollGCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    unavailableGlyph->setFrame(contentView()->bounds());
}

void CameraRollGCell::showUnavailable() {
    setThumbnail(std::nullopt);
    contentView()->setBackgroundColor(gfx::Color::tertiarySystemBackground());
    unavailableGlyph->setHidden(false);
}

void CameraRollGCell::setThumbnail(std::optional<gfx::Bitmap> image) {
    const auto& layer = contentView()->layer();
    layer->setContentsGravity(layers::ContentsGravity::resizeAspectFill);
    unavailableGlyph->setHidden(true);
    contentView()->setBackgroundColor(std::nullopt);
    if (image) {
        imageSize = image->size();
        layer->setContents(std::move(*image));
    } else {
        layer->setContents(layers::Contents{});
        imageSize = {};
    }
}

void CameraRollGCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    badge->setContents(layers::Contents{});
    representedAssetIdentifier.reset();
    // A reused cell starts empty, so the last asset's thumbnail never shows in its new place.
    setThumbnail(std::nullopt);
    requestID = 0;
}

CameraRollGFooter::CameraRollGFooter() : line(layers::Layer::make()), label_(ui::Label::make()) {
    const auto base = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 16).value_or(gfx::Font::systemFont(16));
    label_->setFont(ui::FontMetrics(ui::TextStyle::footnote).scaledFont(base));
    label_->setTextAlignment(gfx::TextAlignment::center);
    label_->setTextColor(gfx::Color::secondaryLabel());
    addSubview(label_);
    line->setBackgroundColor(gfx::Color::label().withAlphaComponent(0.3));
    line->setContentsScale(screenScale());
    layer()->addSublayer(line);
}

void CameraRollGFooter::prepareForReuse() {
    ui::CollectionReusableView::prepareForReuse();
    label_->setText("");
}

void CameraRollGFooter::layoutSubviews() {
    ui::CollectionReusableView::layoutSubviews();
    label_->setFrame(bounds());
    line->setFrame({0, 0, bounds().size.width, 0.5});
}
