#pragma once
// The summary card of the metadata panel: camera and lens, a strip of four shot values, three
// badges, the resolution and the file size (texts by ExifSummaryTexts).

#include "camera_roll/ExifAssetLayer.h"
#include "camera_roll/ExifSummaryTexts.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

class ExifSummaryCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "SummaryCell";
    static constexpr double height = 206;

    ExifSummaryCell();
    // The cell with its views; collection views make their cells this way.
    static std::shared_ptr<ExifSummaryCell> make();

    // The slots: the two lines, the strip, the badges, the resolution and the file size.
    const std::shared_ptr<ui::Label>& deviceLabel() const { return deviceLabel_; }
    const std::shared_ptr<ui::Label>& lensLabel() const { return lensLabel_; }
    const std::shared_ptr<ui::Label>& focalLegthLabel() const { return focalLegthLabel_; }
    const std::shared_ptr<ui::Label>& apertureLabel() const { return apertureLabel_; }
    const std::shared_ptr<ui::Label>& isoLabel() const { return isoLabel_; }
    const std::shared_ptr<ui::Label>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<ExifAssetLayer>& whiteBalanceBadge() const { return whiteBalanceBadge_; }
    const std::shared_ptr<ExifAssetLayer>& flashFiredBadge() const { return flashFiredBadge_; }
    const std::shared_ptr<ExifAssetLayer>& colorSpaceLabelBadge() const { return colorSpaceLabelBadge_; }
    const std::shared_ptr<ui::Label>& resolutionLabel() const { return resolutionLabel_; }
    const std::shared_ptr<ui::Label>& fileSizeLabel() const { return fileSizeLabel_; }

    void configure(const foundation::ValueDictionary* metadata, std::int64_t fileSize, bool fileSizeUnknown, bool isPhoto);
    std::string exposureTimeText(double seconds) const;

    void layoutSubviews() override;
    void prepareForReuse() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

private:
    std::shared_ptr<layers::Layer> dividerLine_;
    std::shared_ptr<ui::Label> deviceLabel_, lensLabel_;
    std::shared_ptr<ui::Label> focalLegthLabel_, apertureLabel_, isoLabel_, durationLabel_;
    std::shared_ptr<ExifAssetLayer> whiteBalanceBadge_, flashFiredBadge_, colorSpaceLabelBadge_;
    std::shared_ptr<ui::Label> resolutionLabel_, fileSizeLabel_;
    std::shared_ptr<layers::Layer> shotSettingsLayer_, shotSettingsDivider_;
    std::shared_ptr<ui::StackView> stackView_;
    foundation::NumberFormatter numberFormatter_;
    gfx::Font regularFont_, mediumFont_;

    void build();
    void applyColors();
    void apply(const ExifSummaryTexts::Slot& slot, ui::Label& label);
    static void apply(const ExifSummaryTexts::Badge& badge, ExifAssetLayer& layer);
};

// The standalone video running-time text of the summary.
std::string videoDurationText(double seconds);
