// An image: a bitmap with its scale, or a system symbol drawn from its placeholder at a configured
// point size, weight and scale. An image is immutable and shared; the with… operations return
// new images.
//
// Rendering modes: a template image is drawn as a shape in the tint colour (its pixels' alpha
// only); an original image is drawn as it is. Automatic resolves to template for symbols and to
// original for bitmaps. A symbol drawn as an original is drawn in the label colour.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/resources/Symbol.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

enum class ImageRenderingMode : int { automatic = 0, alwaysOriginal = 1, alwaysTemplate = 2 };

class Image {
public:
    // The relative size of a symbol beside text of its point size.
    enum class SymbolScale : int { unspecified = 0, small = 1, medium = 2, large = 3 };

    struct SymbolConfiguration {
        double pointSize = 17;
        gfx::FontWeight weight = gfx::FontWeight::regular;
        SymbolScale scale = SymbolScale::medium;
        friend bool operator==(const SymbolConfiguration&, const SymbolConfiguration&) = default;
    };

    // An image of the bitmap; its size in points is the pixel size over the bitmap's scale.
    static std::shared_ptr<Image> withBitmap(gfx::Bitmap bitmap);
    // The system symbol of that name, or nothing when there is no placeholder of it. Without a
    // configuration the symbol has the default one (17 points, regular, medium).
    static std::shared_ptr<Image> systemImage(std::string_view name,
                                              std::optional<SymbolConfiguration> configuration = std::nullopt);

    // In points. A symbol is a square: its point size, × 0.8 small, × 1.2 large.
    gfx::Size size() const;
    // Pixels per point of a bitmap image; symbols are vector drawings and answer 1.
    double scale() const;

    bool isSymbolImage() const { return symbol_.has_value(); }
    const std::string& symbolName() const { return symbolName_; }
    // The configuration of a symbol (the default one when none was given); nothing for bitmaps.
    std::optional<SymbolConfiguration> symbolConfiguration() const;
    // The bitmap of a bitmap image; empty for symbols.
    const gfx::Bitmap& bitmap() const { return bitmap_; }

    ImageRenderingMode renderingMode() const { return renderingMode_; }
    // Whether the image draws as a template (the rendering mode, automatic resolved).
    bool isTemplate() const;

    std::shared_ptr<Image> withRenderingMode(ImageRenderingMode mode) const;
    // A symbol under another configuration; a bitmap image is returned unchanged (a copy).
    std::shared_ptr<Image> withConfiguration(const SymbolConfiguration& configuration) const;

    // Draws the image filling rect, in the current context (nothing without one). A template is
    // drawn in tint; an original ignores it.
    void drawInRect(const gfx::Rect& rect, const gfx::Color& tint) const;

    // The image as pixels at the scale (for a bitmap image, 0 keeps its own scale), drawn as
    // drawInRect would draw it.
    gfx::Bitmap rendered(const gfx::Color& tint, double scale = 0) const;

    Image(gfx::Bitmap bitmap, ImageRenderingMode mode);
    Image(std::string name, resources::Symbol symbol, std::optional<SymbolConfiguration> configuration,
          ImageRenderingMode mode);

private:
    void drawSymbol(const gfx::Rect& rect, const gfx::Color& color) const;

    gfx::Bitmap bitmap_;
    std::string symbolName_;
    std::optional<resources::Symbol> symbol_;
    std::optional<SymbolConfiguration> configuration_;
    ImageRenderingMode renderingMode_ = ImageRenderingMode::automatic;
};

}  // namespace ui
