#pragma once
// A view that draws one settings icon, chosen by iconType, filling its bounds. It starts with no
// icon (none draws nothing) and is transparent around the picture.

#include "artwork/SettingsIconViewIconType.h"
#include "platform/ui/View.h"

class SettingsIconView : public ui::View {
public:
    SettingsIconView();

    SettingsIconViewIconType iconType() const { return iconType_; }
    // Redraws with the new kind.
    void setIconType(SettingsIconViewIconType type);

    void draw(const gfx::Rect& rect) override;

private:
    SettingsIconViewIconType iconType_ = SettingsIconViewIconType::none;
};
