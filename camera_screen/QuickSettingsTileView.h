#pragma once
// One row of the quick-settings pickers: a small square that draws one choice (a file format, a
// shooting mode, geotagging, a grid or a level guide), with its caption when asked. The panel sets
// both fields right after making a tile and replaces the tile rather than changing it.

#include "common/QuickSettingsTileViewType.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

class QuickSettingsTileView : public ui::View {
public:
    using ViewType = QuickSettingsTileViewType;

    explicit QuickSettingsTileView(const gfx::Rect& frame);
    static std::shared_ptr<QuickSettingsTileView> make(const gfx::Rect& frame = {0, 0, 56, 56}) {
        return std::make_shared<QuickSettingsTileView>(frame);
    }

    // The kind the tile draws.
    ViewType viewType() const { return viewType_; }
    void setViewType(ViewType type) { viewType_ = type; }
    // Draw the caption under the glyph; false until set (the first read stores false).
    bool showLabel();
    void setShowLabel(bool show) { showLabel_ = show; }

    // The kind's picture in the rectangle asked for, captions at 8 points; the kinds without a
    // picture leave the tile transparent.
    void draw(const gfx::Rect& rect) override;

private:
    ViewType viewType_ = ViewType::none;
    std::optional<bool> showLabel_;
};
