#pragma once
// A settings row that runs an action when tapped; its arrow points right.

#include "settings/SettingsCell.h"

class SettingsNormalCell : public SettingsCell {
public:
    SettingsNormalCell() : SettingsCell("NormalCell") {}
    static std::shared_ptr<SettingsNormalCell> make();

    void prepareForReuse() override;
};
