#pragma once
// The drawn icon beside a settings row, a camera-specification row and a voice-shortcut row. It
// holds no picture: each draw pass draws its icon kind. Setting the kind does not redraw: the owner
// marks the view for display.

#include "artwork/SettingsIconViewIconType.h"
#include "platform/ui/View.h"

#include <memory>

class SettingsIconView : public ui::View {
public:
    using IconType = SettingsIconViewIconType;

    SettingsIconView();
    explicit SettingsIconView(const gfx::Rect& frame);

    IconType iconType = IconType::none;

    void draw(const gfx::Rect& rect) override;
};
