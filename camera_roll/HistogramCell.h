#pragma once
// The histogram card of the metadata panel: the RGB curves of the photo (luminance after a tap),
// drawn by the live preview's histogram display. The panel hands it the photo's image. A long
// press shows a larger histogram as a context-menu preview (a menu without actions).

#include "platform/ui/CollectionView.h"
#include "platform/ui/ContextMenuInteractionDelegate.h"
#include "preview/HistogramDisplay.h"

class HistogramCell : public ui::CollectionViewCell, public ui::ContextMenuInteractionDelegate {
public:
    static constexpr const char* reuseIdentifier = "HistogramCell";
    static constexpr double height = 146;

    HistogramCell();
    // The cell with its views; collection views make their cells this way.
    static std::shared_ptr<HistogramCell> make();

    const std::shared_ptr<HistogramDisplay>& histogramView() const { return histogramView_; }
    // Draws the curves of the page's picture (none clears them) at once.
    void showHistogram(std::shared_ptr<imaging::Image> image);

    void layoutSubviews() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;

    std::shared_ptr<ui::ContextMenuConfiguration> contextMenuConfiguration(ui::ContextMenuInteraction& interaction,
                                                                           gfx::Point location) override;
    std::optional<ui::TargetedPreview> previewForHighlightingMenu(ui::ContextMenuInteraction& interaction,
                                                                  const ui::ContextMenuConfiguration& configuration) override;
    std::optional<ui::TargetedPreview> previewForDismissingMenu(ui::ContextMenuInteraction& interaction,
                                                                const ui::ContextMenuConfiguration& configuration) override;
    // The enlarged histogram of the preview; none without an image.
    std::shared_ptr<ui::ViewController> makePreview() const;

private:
    std::shared_ptr<layers::Layer> dividerLine_;
    std::shared_ptr<HistogramDisplay> histogramView_;

    void build();
};
