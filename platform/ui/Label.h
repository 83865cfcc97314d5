// A view of read-only text: plain text in one font and colour, or attributed text, on one line or
// several, aligned, truncated or shrunk to fit.
//
// The text is centred vertically in the bounds. Lines: numberOfLines 1 (the default) keeps the
// text on one line; 0 wraps it onto as many lines as it needs, a larger number onto at most that
// many. Text that does not fit is cut as lineBreakMode says: the truncating modes put an ellipsis
// at the end, start or middle (head and middle apply to one-line text; longer text is truncated
// at its end), wrapping and clipping modes cut it off at the bounds. With
// adjustsFontSizeToFitWidth the fonts first shrink, no further than minimumScaleFactor of their
// size (0: they do not shrink).
//
// Attributed text keeps its own attributes; where a range has no font, colour or alignment, the
// label's apply. The intrinsic size is the size of the text (on one line, or wrapped at the
// label's width when it may take several lines), rounded up to whole points.
#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/View.h"

#include <optional>
#include <string>

namespace ui {

using TextAlignment = gfx::TextAlignment;  // left 0, center 1, right 2, justified 3, natural 4
std::optional<TextAlignment> textAlignmentFromRaw(int raw);

enum class LineBreakMode : int {
    byWordWrapping = 0,
    byCharWrapping = 1,
    byClipping = 2,
    byTruncatingHead = 3,
    byTruncatingTail = 4,
    byTruncatingMiddle = 5,
};
std::optional<LineBreakMode> lineBreakModeFromRaw(int raw);

class Label : public View {
public:
    static constexpr double kDefaultFontSize = 17;

    Label();
    explicit Label(const gfx::Rect& frame);
    static std::shared_ptr<Label> make(const gfx::Rect& frame = {});

    // The plain text (that of the attributed text, when that was set).
    std::string text() const;
    // Sets plain text, replacing attributed text.
    void setText(std::string text);
    // The attributed text, when set (nothing for plain text).
    const std::optional<gfx::AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<gfx::AttributedString> text);

    // The system font of 17 points by default.
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    // The label colour by default (dark on light, light on dark).
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }
    // Negative values count as 0.
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    // Clamped to 0...1.
    void setMinimumScaleFactor(double factor);

    // The font scaled for a text style by the label's own text size (which the limits of the
    // label and its superviews hold in range). With adjustsFontForContentSizeCategory on, the
    // label scales it again whenever its text size changes (a new window, a new preference, new
    // limits). setFont(font) forgets the style.
    void setFont(const gfx::Font& font, TextStyle style);
    bool adjustsFontForContentSizeCategory() const { return adjustsForCategory_; }
    void setAdjustsFontForContentSizeCategory(bool adjusts);
    void traitCollectionDidChange(const TraitCollection& previous) override;
    void didMoveToWindow() override;

    // The text as it is drawn in the current bounds: shrunk and truncated as needed, with the
    // label's font, colour and alignment filled in. Its box is textRect().
    gfx::AttributedString displayedText() const;
    // Where the displayed text lies in the bounds.
    gfx::Rect textRect() const;

    gfx::Size intrinsicContentSize() const override;
    // The text's size wrapped at size.width (for a label of several lines), with the lines limit.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(const gfx::Rect& rect) override;
    void layoutSubviews() override;

private:
    struct Layout {
        gfx::AttributedString text;
        gfx::Rect rect;
    };
    gfx::AttributedString styledText() const;
    Layout layoutIn(const gfx::Rect& bounds) const;
    gfx::Size measure(double width) const;
    double lineHeight() const;
    void textChanged();

    std::string text_;
    std::optional<gfx::AttributedString> attributedText_;
    gfx::Font font_;
    // The unscaled font and its text style, for a font set with a style.
    std::optional<std::pair<gfx::Font, TextStyle>> styledFont_;
    bool adjustsForCategory_ = false;
    void rescaleStyledFont();
    gfx::Color textColor_;
    TextAlignment alignment_ = TextAlignment::natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    double lastLayoutWidth_ = -1;
};

}  // namespace ui
