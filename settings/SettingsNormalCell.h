#pragma once
// A settings row that runs an action when tapped; its arrow points right.

#include "settings/SettingsCell.h"

class SettingsNormalCell : public SettingsCell {
public:
    SettingsNormalCell() : SettingsCell("NormalCell") {}
    static std::shared_ptr<SettingsNormalCell> make();

    // Always the right arrow: a normal row opens a page, not its description.
    void showOpenState(bool open) override;
    void prepareForReuse() override;
};
