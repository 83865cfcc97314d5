#pragma once
// The histogram card of the metadata panel: the RGB curves of the photo (luminance after a tap),
// drawn by the live preview's histogram display. The panel hands it the photo's image.

#include "platform/ui/CollectionView.h"
#include "preview/HistogramDisplay.h"

class HistogramCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "HistogramCell";
    static constexpr double height = 146;

    HistogramCell();
    // The cell with its views; collection views make their cells this way.
    static std::shared_ptr<HistogramCell> make();

    std::shared_ptr<layers::Layer> dividerLine;
    std::shared_ptr<HistogramDisplay> histogramView;

    void layoutSubviews() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

private:
    void build();
};
