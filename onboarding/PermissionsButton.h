#pragma once
// A row (or the CONTINUE button) of the first-launch permissions screen: a button that sinks a
// little while pressed (98 % of its size at 80 % opacity) and springs back when let go, and that
// knows which access it asks for.

#include "platform/ui/Button.h"

#include <optional>

class PermissionsButton : public ui::Button {
public:
    enum class ButtonKind : int { none = 0, cameraPermission = 1, photoPermission = 2, locationPermission = 3 };
    static std::optional<ButtonKind> kindFromRaw(int raw);

    PermissionsButton();

    // Which question the row asks.
    void setType(ButtonKind kind) { type_ = kind; }

protected:
    void controlStateDidChange() override;

private:
    bool shownHighlighted_ = false;

    ButtonKind type_ = ButtonKind::none;
};
