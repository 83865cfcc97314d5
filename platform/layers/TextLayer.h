#pragma once
// A layer that paints text in its bounds, from the top: a plain string in the layer's font, size
// and foreground colour, or an attributed string with its own attributes. Text that does not fit
// is wrapped at the bounds' width when isWrapped, and otherwise (or when the wrapped text is still
// too tall) cut with an ellipsis as the truncation mode says.

#include "platform/gfx/AttributedString.h"
#include "platform/layers/Layer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace layers {

enum class TextLayerAlignment { natural, left, right, center, justified };
enum class TruncationMode { none, start, end, middle };

class TextLayer : public Layer {
public:
    TextLayer() = default;
    static std::shared_ptr<TextLayer> make() { return std::make_shared<TextLayer>(); }
    std::shared_ptr<Layer> clone() const override;

    // Setting one kind of string clears the other.
    const std::string& string() const { return string_; }
    void setString(std::string text);
    const std::optional<gfx::AttributedString>& attributedString() const { return attributed_; }
    void setAttributedString(std::optional<gfx::AttributedString> text);

    // A font name the font library knows; empty or unknown: the system font.
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    double fontSize() const { return fontSize_; }  // 36 by default
    void setFontSize(double size);
    gfx::Color foregroundColor() const { return foregroundColor_; }  // white by default
    void setForegroundColor(gfx::Color color);
    TextLayerAlignment alignmentMode() const { return alignment_; }
    void setAlignmentMode(TextLayerAlignment mode);
    bool isWrapped() const { return wrapped_; }
    void setWrapped(bool wrapped);
    TruncationMode truncationMode() const { return truncation_; }
    void setTruncationMode(TruncationMode mode);

    // The text as drawn: the attributed string, or the plain string with the layer's attributes.
    gfx::AttributedString displayedText() const;

    AnimationValue valueForKeyPath(std::string_view keyPath) const override;
    bool setValueForKeyPath(const AnimationValue& value, std::string_view keyPath) override;
    bool isAnimatableKey(std::string_view key) const override;
    void drawOwnContent(gfx::Context& ctx) const override;
    // Text set on one line without truncation runs on past the bounds; glyphs reach above and
    // below a line a little.
    gfx::Rect drawingBounds() const override;

protected:
    TextLayer(const TextLayer&) = default;

private:
    std::string string_;
    std::optional<gfx::AttributedString> attributed_;
    std::string fontName_;
    double fontSize_ = 36;
    gfx::Color foregroundColor_ = gfx::Color::white();
    TextLayerAlignment alignment_ = TextLayerAlignment::natural;
    bool wrapped_ = false;
    TruncationMode truncation_ = TruncationMode::none;
    // The text's width on one line, for drawingBounds(), and the change stamp it was measured at.
    mutable double measuredWidth_ = 0;
    mutable std::uint64_t measuredStamp_ = 0;
};

}  // namespace layers
