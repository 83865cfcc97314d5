#pragma once
// A small view that draws one metadata attribute glyph, or the video play glyph, by its type. It
// holds no image; setting the type does not redraw (the owner marks the view for display).

#include "platform/ui/View.h"

#include <optional>

class CameraRollIconView : public ui::View {
public:
    enum class IconType : int {
        none = 0,
        apertureIcon = 1,
        durationIcon = 2,
        isoIcon = 3,
        focalLengthIcon = 4,
        whiteBalanceIcon = 5,
        FlashIcon = 6,
        videoPlayButton = 40,
    };
    static std::optional<IconType> iconTypeFromRaw(int raw);

    CameraRollIconView();
    explicit CameraRollIconView(const gfx::Rect& frame);

    IconType iconType() const { return iconType_; }
    void setIconType(IconType type) { iconType_ = type; }

    void draw(const gfx::Rect& rect) override;

private:
    IconType iconType_ = IconType::none;
};
