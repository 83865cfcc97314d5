/*
 * Styles, measures, fits and draws text. The setters store their value and ask for a redraw, and
 * those that can change the size also invalidate the intrinsic size through textChanged.
 * styledText merges the label's defaults into the text, and both measure and layoutIn start from
 * it. layoutIn shrinks the text if allowed, then truncates it, then places it; draw, displayedText
 * and textRect all use its result, so they agree. A font set with a text style is kept unscaled
 * beside the font in use, so that it can be scaled again when the content size category changes.
 */
#include "platform/ui/Label.h"

#include "platform/foundation/Graphemes.h"
#include "platform/gfx/Context.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ui {

namespace label {

constexpr const char* kEllipsis = "\u2026";
// Room for rounding in text measurement.
constexpr double kSlack = 0.5;

// Counts from the lead bytes and skips continuation bytes, so it relies on valid UTF-8. A lead
// byte of 0xF0 or more starts a four-byte character, which takes a surrogate pair in UTF-16: "é"
// counts 1, an emoji such as 😀 counts 2.
std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;
        units += (c >= 0xF0) ? 2 : 1;
    }
    return units;
}

// The UTF-16 offsets between the characters (grapheme clusters) of the text, 0 and the end
// included.
std::vector<std::size_t> characterCuts(const std::string& utf8) {
    // For "a😀b" the cuts are 0, 1, 3, 4: one more entry than there are characters. Cutting at
    // these offsets cannot split a cluster.
    std::vector<std::size_t> cuts{0};
    std::size_t at = 0;
    for (const std::string& cluster : foundation::Graphemes::split(utf8)) {
        at += utf16Length(cluster);
        cuts.push_back(at);
    }
    return cuts;
}

// The part [from, to) of the text (UTF-16 offsets), with its attributes.
gfx::AttributedString substring(const gfx::AttributedString& s, std::size_t from, std::size_t to) {
    // The end is clamped first and the start then to the end, so a range past the text gives an
    // empty part and the subtraction below cannot wrap around.
    to = std::min(to, s.length());
    from = std::min(from, to);
    const std::size_t begin = s.byteOffset(from);
    const std::size_t end = s.byteOffset(to);
    gfx::AttributedString out(std::string_view(s.string()).substr(begin, end - begin));
    for (const auto& run : s.runs()) {
        // The overlap of the run with the part, moved to the part's own offsets: a run over 2...6
        // in a part starting at 4 becomes location 0, length 2.
        const std::size_t a = std::max(run.range.location, from);
        const std::size_t b = std::min(run.range.end(), to);
        if (a < b) out.setAttributes(run.attributes, {a - from, b - a});
    }
    return out;
}

// The ellipsis takes the attributes of the character at the index, so it matches its neighbour. An
// index past the end uses the last character.
gfx::AttributedString ellipsisLike(const gfx::AttributedString& s, std::size_t index) {
    const std::size_t at = s.length() == 0 ? 0 : std::min(index, s.length() - 1);
    return gfx::AttributedString(kEllipsis, s.attributesAt(at));
}

gfx::AttributedString joined(gfx::AttributedString a, const gfx::AttributedString& b) {
    a.append(b);
    return a;
}

// The text with every font at `factor` times its size.
gfx::AttributedString scaled(const gfx::AttributedString& s, double factor) {
    gfx::AttributedString out = s;
    for (const auto& run : s.runs()) {
        if (!run.attributes.font) continue;
        gfx::TextAttributes attributes = run.attributes;
        attributes.font = attributes.font->withSize(attributes.font->pointSize() * factor);
        out.setAttributes(attributes, run.range);
    }
    return out;
}

// The largest n in [0, count] for which keep(n) fits (keep(0) is taken to fit).
template <typename Fits>
std::size_t largestFitting(std::size_t count, Fits fits) {
    // A binary search, so fits must not turn true again once it has failed for a smaller n. The
    // middle is rounded up because lo = mid would otherwise stay put at lo 0, hi 1 and loop for
    // ever. A count of 100 takes at most 7 tests.
    std::size_t lo = 0, hi = count;
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

bool isTruncating(LineBreakMode mode) {
    return mode == LineBreakMode::byTruncatingHead || mode == LineBreakMode::byTruncatingTail ||
           mode == LineBreakMode::byTruncatingMiddle;
}

}  // namespace label

std::optional<TextAlignment> textAlignmentFromRaw(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<TextAlignment>(raw);
}

std::optional<LineBreakMode> lineBreakModeFromRaw(int raw) {
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<LineBreakMode>(raw);
}

Label::Label() : Label(gfx::Rect{}) {}

Label::Label(const gfx::Rect& frame)
    : View(frame), font_(gfx::Font::systemFont(kDefaultFontSize)), textColor_(gfx::Color::label()) {
    setDrawsContent(true);
    setUserInteractionEnabled(false);
}

std::shared_ptr<Label> Label::make(const gfx::Rect& frame) {
    return std::make_shared<Label>(frame);
}

std::string Label::text() const {
    return attributedText_ ? attributedText_->string() : text_;
}

void Label::setText(std::string text) {
    // Equal text is skipped only when the label is plain; with attributed text set, the same
    // string still has to go through to drop the attributes.
    if (!attributedText_ && text == text_) return;
    attributedText_.reset();
    text_ = std::move(text);
    textChanged();
}

void Label::setAttributedText(std::optional<gfx::AttributedString> text) {
    if (text == attributedText_) return;
    attributedText_ = std::move(text);
    // The plain text is not kept behind the attributed one, so later passing nothing leaves the
    // label empty.
    text_.clear();
    textChanged();
}

void Label::setFont(const gfx::Font& font) {
    // Comes before the equality test, so a plain font ends category scaling even when it equals
    // the one in use.
    styledFont_.reset();
    if (font == font_) return;
    font_ = font;
    textChanged();
}

void Label::setFont(const gfx::Font& font, TextStyle style) {
    styledFont_ = std::make_pair(font, style);
    rescaleStyledFont();
}

void Label::setAdjustsFontForContentSizeCategory(bool adjusts) {
    adjustsForCategory_ = adjusts;
    if (adjusts) rescaleStyledFont();
}

void Label::rescaleStyledFont() {
    if (!styledFont_) return;
    // Scales from the stored original, not from font_, so repeated category changes do not
    // compound.
    const gfx::Font scaled = FontMetrics(styledFont_->second).scaledFont(styledFont_->first, traitCollection());
    if (scaled == font_) return;
    font_ = scaled;
    textChanged();
}

void Label::traitCollectionDidChange(const TraitCollection& previous) {
    View::traitCollectionDidChange(previous);
    if (adjustsForCategory_ && previous.preferredContentSizeCategory != traitCollection().preferredContentSizeCategory)
        rescaleStyledFont();
}

void Label::didMoveToWindow() {
    View::didMoveToWindow();
    // Leaving a window also arrives here, with no window set, and then the font stays as it is.
    if (adjustsForCategory_ && window()) rescaleStyledFont();
}

void Label::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0, which measure and layoutIn treat as no limit on the lines.
    lines = std::max(0, lines);
    if (lines == numberOfLines_) return;
    numberOfLines_ = lines;
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(double factor) {
    // A non-finite factor becomes 0. layoutIn shrinks only for factors strictly between 0 and 1,
    // so both 0 and 1 switch shrinking off.
    minimumScaleFactor_ = std::isfinite(factor) ? std::clamp(factor, 0.0, 1.0) : 0.0;
    setNeedsDisplay();
}

void Label::textChanged() {
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

gfx::AttributedString Label::styledText() const {
    gfx::AttributedString s = attributedText_ ? *attributedText_ : gfx::AttributedString(text_);
    const TextAlignment alignment = alignment_ == TextAlignment::natural ? TextAlignment::left : alignment_;
    // A copy of the runs, because setAttributes changes the text while the loop goes on.
    // Attributes the text brings itself win; the label's font, colour and alignment only fill
    // gaps.
    const std::vector<gfx::AttributedString::Run> runs = s.runs();
    for (const auto& run : runs) {
        gfx::TextAttributes attributes = run.attributes;
        if (!attributes.font) attributes.font = font_;
        if (!attributes.foregroundColor) attributes.foregroundColor = textColor_;
        if (!attributes.alignment) attributes.alignment = alignment;
        s.setAttributes(attributes, run.range);
    }
    return s;
}

// The tallest line among the label's font and the fonts in the attributed text, so a line limit
// leaves room for the largest of them.
double Label::lineHeight() const {
    double height = font_.lineHeight();
    if (attributedText_) {
        for (const auto& run : attributedText_->runs()) {
            if (run.attributes.font) height = std::max(height, run.attributes.font->lineHeight());
        }
    }
    return height;
}

gfx::Size Label::measure(double width) const {
    const gfx::AttributedString s = styledText();
    if (s.length() == 0) return {0, 0};
    gfx::Size size;
    if (numberOfLines_ == 1) {
        // A single line is measured unwrapped, whatever width was offered.
        size = s.size();
    } else {
        const gfx::Rect box = s.boundingRect(width > 0 ? width : 0);
        size = box.size;
        // Three lines of height 20 cap the box at 60, even if the whole text needs more.
        if (numberOfLines_ > 1) size.height = std::min(size.height, numberOfLines_ * lineHeight());
    }
    // Rounded up so that a frame of this size is not a fraction too small: 45.2 becomes 46.
    return {std::ceil(size.width), std::ceil(size.height)};
}

gfx::Size Label::intrinsicContentSize() const {
    // With several lines the answer depends on the present width, which is why layoutSubviews
    // invalidates it when the wrapping changes.
    return measure(numberOfLines_ == 1 ? 0 : bounds().width());
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    return measure(size.width);
}

void Label::layoutSubviews() {
    View::layoutSubviews();
    // Text of several lines wraps at the width the label was given: its natural height follows.
    // Only a width that wraps the text otherwise changes it: a layout whose solution moves the
    // width by a rounding error (46 one pass, 45.99999999999997 the next) would otherwise mark
    // its container again at every pass, without end.
    const double width = bounds().width();
    if (numberOfLines_ != 1 && width != lastLayoutWidth_) {
        // A negative last width means no layout has been recorded yet, and the test then skips
        // measuring. The new width is stored in either case, so a further pass at the same width
        // measures nothing.
        const bool wrapsOtherwise = lastLayoutWidth_ < 0 || measure(width) != measure(lastLayoutWidth_);
        lastLayoutWidth_ = width;
        if (wrapsOtherwise) invalidateIntrinsicContentSize();
    }
}

Label::Layout Label::layoutIn(const gfx::Rect& area) const {
    gfx::AttributedString s = styledText();
    if (s.length() == 0) return {s, {}};
    const double width = area.width();
    const double height = area.height();
    const bool oneLine = numberOfLines_ == 1;
    const double lh = lineHeight();
    // At least one line is allowed even in a lower area. With a height of 50 and two lines of 20
    // the limit is the smaller of 50.5 and 40.5.
    double limit = std::max(height, lh) + label::kSlack;
    if (!oneLine && numberOfLines_ > 0) limit = std::min(limit, numberOfLines_ * lh + label::kSlack);

    auto fits = [&](const gfx::AttributedString& t) {
        // One line is judged by its width alone, wrapped text by its height at the given width.
        if (oneLine) return t.size().width <= width + label::kSlack;
        return t.boundingRect(width).size.height <= limit;
    };

    if (adjustsFontSize_ && minimumScaleFactor_ > 0 && minimumScaleFactor_ < 1 && !fits(s)) {
        // The largest scale that fits, to a hundredth of the range.
        constexpr std::size_t steps = 100;
        const double range = 1 - minimumScaleFactor_;
        // Step 100 is full size and step 0 the minimum factor. With a minimum of 0.5, step 60
        // gives 1 − 0.5 × 40 / 100 = 0.8. Each test scales the unshrunk text, as s is replaced
        // only after the search.
        const std::size_t best = label::largestFitting(steps, [&](std::size_t n) {
            return fits(label::scaled(s, 1 - range * static_cast<double>(steps - n) / steps));
        });
        // If no step fits, best is 0: the text takes the minimum scale and the truncation below
        // deals with the rest.
        s = label::scaled(s, 1 - range * static_cast<double>(steps - best) / steps);
    }

    if (label::isTruncating(lineBreakMode_) && !fits(s)) {
        // Taken after any shrinking. The three helpers read s by reference, so s has to stay the
        // whole text until the search and the final call are done; it is assigned last.
        const std::vector<std::size_t> cuts = label::characterCuts(s.string());
        const std::size_t count = cuts.size() - 1;
        const std::size_t end = s.length();
        auto tail = [&](std::size_t keep) {
            // Keeps the first characters and styles the ellipsis like the last one kept, or like
            // the first of the text when none is.
            return label::joined(label::substring(s, 0, cuts[keep]),
                                 label::ellipsisLike(s, cuts[keep] == 0 ? 0 : cuts[keep] - 1));
        };
        auto head = [&](std::size_t keep) {
            // Keeps the last characters and styles the ellipsis like the first of those.
            return label::joined(label::ellipsisLike(s, cuts[count - keep]),
                                 label::substring(s, cuts[count - keep], end));
        };
        auto middle = [&](std::size_t keep) {
            // The front gets the odd character: keeping 5 leaves 3 before the ellipsis and 2 after
            // it.
            const std::size_t front = (keep + 1) / 2;
            const std::size_t back = keep / 2;
            return label::joined(label::joined(label::substring(s, 0, cuts[front]), label::ellipsisLike(s, cuts[front])),
                                 label::substring(s, cuts[count - back], end));
        };
        // Wrapped text is cut at its tail whichever truncating mode is set; head and middle apply
        // to a single line.
        LineBreakMode mode = oneLine ? lineBreakMode_ : LineBreakMode::byTruncatingTail;
        if (mode == LineBreakMode::byTruncatingHead) {
            s = head(label::largestFitting(count, [&](std::size_t n) { return fits(head(n)); }));
        } else if (mode == LineBreakMode::byTruncatingMiddle) {
            s = middle(label::largestFitting(count, [&](std::size_t n) { return fits(middle(n)); }));
        } else {
            s = tail(label::largestFitting(count, [&](std::size_t n) { return fits(tail(n)); }));
        }
    }

    gfx::Rect box;
    if (oneLine) {
        const gfx::Size size = s.size();
        // Text wider than the area gets a negative start, which draw clips: 120 in a width of 100
        // starts at −10 when centred and at −20 on the right.
        double x = 0;
        switch (alignment_) {
            case TextAlignment::center: x = (width - size.width) / 2; break;
            case TextAlignment::right: x = width - size.width; break;
            default: break;
        }
        box = {x, 0, size.width, size.height};
    } else {
        // Spans the full width, because the alignment of wrapped lines comes from the attributes
        // styledText filled in. The height stops at the limit when the text is too tall.
        box = {0, 0, width, std::min(s.boundingRect(width).size.height, limit)};
    }
    // Centred vertically; text taller than the bounds starts at their top.
    box.origin.y = box.size.height <= height ? (height - box.size.height) / 2 : 0;
    // The box was worked out from a zero origin, so it is moved to the area only at the end.
    box.origin.x += area.minX();
    box.origin.y += area.minY();
    return {s, box};
}

gfx::AttributedString Label::displayedText() const {
    // The layout is worked out anew at each call, so the answer follows the current bounds and
    // settings.
    return layoutIn(bounds()).text;
}

gfx::Rect Label::textRect() const {
    return layoutIn(bounds()).rect;
}

void Label::draw(const gfx::Rect&) {
    auto ctx = gfx::currentContext();
    if (!ctx) return;
    const Layout layout = layoutIn(bounds());
    if (layout.text.length() == 0) return;
    ctx->saveGState();
    ctx->clipToRect(bounds());
    if (numberOfLines_ == 1) {
        // Drawn from a point rather than in a rect, so a single line has no width to wrap at.
        layout.text.drawAtPoint(layout.rect.origin);
    } else {
        // The rect's height is capped by the line limit, so this cuts off lines that a mode
        // without truncation leaves in the text.
        ctx->clipToRect(layout.rect);
        layout.text.drawInRect(layout.rect);
    }
    ctx->restoreGState();
}

}  // namespace ui
