#pragma once
// A cell of the photo grid: the thumbnail as its content layer's contents, and the format badge.

#include "platform/layers/Layer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>
#include <optional>
#include <string>

class CameraRollGCell : public ui::CollectionViewCell {
public:
    CameraRollGCell();

    // The asset the cell was last configured for; a thumbnail is applied only while it matches.
    const std::optional<std::string>& representedAssetIdentifier() const { return representedAssetIdentifier_; }
    void setRepresentedAssetIdentifier(std::optional<std::string> identifier) { representedAssetIdentifier_ = std::move(identifier); }
    // The long-press menu is attached once per cell, which keeps it through reuse.
    bool hasContextMenu() const { return hasContextMenu_; }
    void setHasContextMenu(bool has) { hasContextMenu_ = has; }
    // The format badge's layer.
    const std::shared_ptr<layers::Layer>& badge() const { return badge_; }
    // The size of the thumbnail shown; zero while there is none.
    gfx::Size imageSize() const { return imageSize_; }
    // The request whose answers the cell waits for.
    void setRequestID(int requestID) { requestID_ = requestID; }

    // Shows the thumbnail (none clears it).
    void setThumbnail(std::optional<gfx::Bitmap> image);
    // Shows the glyph in place of a thumbnail that cannot be made.
    void showUnavailable();
    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    std::optional<std::string> representedAssetIdentifier_;
    bool hasContextMenu_ = false;
    const std::shared_ptr<layers::Layer> badge_;
    gfx::Size imageSize_;
    int requestID_ = 0;
    // Stands in for the thumbnail of a photo whose file no longer decodes; hidden otherwise.
    const std::shared_ptr<ui::ImageView> unavailableGlyph_;
};

// The section footer of the photo grid: the photo and video counts, or the empty-album text.
class CameraRollGFooter : public ui::CollectionReusableView {
public:
    CameraRollGFooter();
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    // The hairline above the counts.
    const std::shared_ptr<layers::Layer>& line() const { return line_; }
    void prepareForReuse() override;
    void layoutSubviews() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

private:
    const std::shared_ptr<layers::Layer> line_;
    std::shared_ptr<ui::Label> label_;
};
