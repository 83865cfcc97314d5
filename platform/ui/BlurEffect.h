// A blur of what lies behind a view, washed with a tint of its style. Each style sets the blur
// radius and the tint; the adaptive styles (regular, prominent and the unsuffixed materials)
// take their light or dark tint from the interface style in force when they are drawn.
#pragma once

#include "platform/gfx/Color.h"
#include "platform/ui/VisualEffect.h"

#include <memory>
#include <optional>

namespace ui {

class BlurEffect : public VisualEffect {
public:
    enum class Style : int {
        extraLight = 0,
        light = 1,
        dark = 2,
        regular = 4,
        prominent = 5,
        systemUltraThinMaterial = 6,
        systemThinMaterial = 7,
        systemMaterial = 8,
        systemThickMaterial = 9,
        systemChromeMaterial = 10,
        systemUltraThinMaterialLight = 11,
        systemThinMaterialLight = 12,
        systemMaterialLight = 13,
        systemThickMaterialLight = 14,
        systemChromeMaterialLight = 15,
        systemUltraThinMaterialDark = 16,
        systemThinMaterialDark = 17,
        systemMaterialDark = 18,
        systemThickMaterialDark = 19,
        systemChromeMaterialDark = 20,
    };
    // The style of that raw value, or nothing for a value that names none.
    static std::optional<Style> styleFromRaw(int raw);

    static std::shared_ptr<BlurEffect> effectWithStyle(Style style);

    Style style() const { return style_; }
    // The blur radius in points (the standard deviation of the Gaussian it approximates).
    double radius() const;
    // The wash laid over the blurred picture; dynamic for the adaptive styles.
    gfx::Color tintColor() const;

    explicit BlurEffect(Style style);

private:
    Style style_;
};

}  // namespace ui
