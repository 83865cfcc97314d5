/*
 * Prepares what a tip shows while it is being constructed, so the getters only hand back stored
 * values: the picture is recoloured once, and the two fonts are looked up and scaled once.
 */
#include "onboarding/CustomTip.h"

#include "platform/gfx/Color.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"

#include <stdexcept>
#include <utility>

namespace custom_tip {

// Throws when the font is missing, so constructing a tip fails with it instead of falling back to
// another font.
gfx::Font namedFont(const char* name, double size, ui::TextStyle style) {
    const auto font = gfx::Font::named(name, size);
    if (!font) throw std::runtime_error(std::string("the tip font \"") + name + "\" is missing");
    return ui::FontMetrics(style).scaledFont(*font);
}

std::shared_ptr<ui::Image> whiteTemplate(const std::shared_ptr<ui::Image>& image) {
    if (!image) return nullptr;
    // Redrawn as a template in white: only the picture's shape is kept, never its colours.
    const auto shape = image->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    // The image made from the bitmap is a new one, so the template mode has to be set on it again.
    return ui::Image::withBitmap(shape->rendered(gfx::Color::white()))
        ->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
}

}  // namespace custom_tip

CustomTip::CustomTip(std::string title, std::string message, std::shared_ptr<ui::Image> picture)
    : customTitle_(std::move(title)),
      customMessage_(std::move(message)),
      cutomImage_(custom_tip::whiteTemplate(picture)),
      titleFont_(custom_tip::namedFont("SofiaSansSemiCondensed-Regular_Bold", 18,
                                       ui::TextStyle::title3)),
      messageFont_(custom_tip::namedFont("SofiaSansSemiCondensed-Regular", 16,
                                         ui::TextStyle::body)) {}
