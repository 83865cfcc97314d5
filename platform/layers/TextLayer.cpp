/*
 * Builds the text a layer shows and paints it, cut with an ellipsis where needed. The setters keep
 * either a plain or an attributed string; displayedText() turns whichever is set into one
 * attributed string, which drawOwnContent() cuts and draws. Cutting is a binary search over code
 * point counts, with a test for height when wrapping and for width on one line. drawingBounds()
 * and the drawing share one cached line width, keyed by the layer's change stamp.
 */
#include "platform/layers/TextLayer.h"

#include "platform/gfx/Font.h"

#include <cmath>

namespace layers {

namespace text_layer {

// Natural leaves the switch along with left, so it is drawn left aligned whatever the direction of
// the text.
gfx::TextAlignment textAlignment(TextLayerAlignment mode) {
    switch (mode) {
        case TextLayerAlignment::right: return gfx::TextAlignment::right;
        case TextLayerAlignment::center: return gfx::TextAlignment::center;
        case TextLayerAlignment::justified: return gfx::TextAlignment::justified;
        case TextLayerAlignment::natural:
        case TextLayerAlignment::left: break;
    }
    return gfx::TextAlignment::left;
}

}  // namespace text_layer

std::shared_ptr<Layer> TextLayer::clone() const { return std::shared_ptr<Layer>(new TextLayer(*this)); }

void TextLayer::setString(std::string text) {
    const bool hadAttributed = attributed_.has_value();
    // While an attributed string is set, string_ is empty. Setting "" must still drop the
    // attributed string and notify, so this branch announces the change itself instead of
    // comparing with string_.
    if (hadAttributed) {
        willChangeValue("string");
        attributed_.reset();
        string_ = std::move(text);
        didChangeValue("string");
        return;
    }
    setProperty(string_, text, "string");
}

void TextLayer::setAttributedString(std::optional<gfx::AttributedString> text) {
    if (attributed_ == text && (text || string_.empty())) return;
    willChangeValue("string");
    attributed_ = std::move(text);
    if (attributed_) string_.clear();
    didChangeValue("string");
}

void TextLayer::setFontName(std::string fontName) { setProperty(fontName_, fontName, "fontName"); }

void TextLayer::setFontSize(double size) {
    // A rejected size leaves the old one in place, so fontSize_ stays finite and positive;
    // drawingBounds() relies on that for its margins.
    if (!std::isfinite(size) || size <= 0) return;
    setProperty(fontSize_, size, "fontSize");
}

void TextLayer::setForegroundColor(gfx::Color color) { setProperty(foregroundColor_, color, "foregroundColor"); }
void TextLayer::setAlignmentMode(TextLayerAlignment mode) { setProperty(alignment_, mode, "alignmentMode"); }
void TextLayer::setWrapped(bool wrapped) { setProperty(wrapped_, wrapped, "wrapped"); }
void TextLayer::setTruncationMode(TruncationMode mode) { setProperty(truncation_, mode, "truncationMode"); }

gfx::AttributedString TextLayer::displayedText() const {
    if (attributed_) {
        // The layer's alignment holds for the parts of the string that name none of their own.
        gfx::AttributedString text = *attributed_;
        gfx::TextAttributes aligned;
        aligned.alignment = text_layer::textAlignment(alignment_);
        // Walks the stored string's runs, not those of the copy, because addAttributes() changes
        // the copy during the loop. The layer's font and colour are not applied to an attributed
        // string.
        for (const auto& run : attributed_->runs())
            if (!run.attributes.alignment) text.addAttributes(aligned, run.range);
        return text;
    }
    gfx::TextAttributes attributes;
    std::optional<gfx::Font> font;
    if (!fontName_.empty()) font = gfx::Font::named(fontName_, fontSize_);
    attributes.font = font ? *font : gfx::Font::systemFont(fontSize_);
    attributes.foregroundColor = foregroundColor_;
    attributes.alignment = text_layer::textAlignment(alignment_);
    return gfx::AttributedString(string_, attributes);
}

AnimationValue TextLayer::valueForKeyPath(std::string_view keyPath) const {
    if (keyPath == "fontSize") return fontSize_;
    if (keyPath == "foregroundColor") return foregroundColor_;
    return Layer::valueForKeyPath(keyPath);
}

bool TextLayer::setValueForKeyPath(const AnimationValue& value, std::string_view keyPath) {
    if (keyPath == "fontSize") {
        const auto d = value.doubleValue();
        // Checked here as well as in setFontSize(), which ignores a bad size silently; the caller
        // needs the false.
        if (!d || !std::isfinite(*d) || *d <= 0) return false;
        setFontSize(*d);
        return true;
    }
    if (keyPath == "foregroundColor") {
        const auto c = value.colorValue();
        if (!c) return false;
        setForegroundColor(*c);
        return true;
    }
    return Layer::setValueForKeyPath(value, keyPath);
}

bool TextLayer::isAnimatableKey(std::string_view key) const {
    if (key == "fontSize" || key == "foregroundColor") return true;
    return Layer::isAnimatableKey(key);
}

namespace text_layer {

// Byte offsets of the code point starts of s, and its size at the end.
std::vector<std::size_t> codePointStarts(const std::string& s) {
    // In UTF-8 a byte of the form 10xxxxxx continues a code point, so such bytes are skipped. "aé"
    // has the bytes 61 C3 A9 and gives 0, 1 and the end 3. The result is thus one longer than the
    // number of code points, and an empty string gives just 0.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

// The part of the text between two byte offsets (on code point starts), attributes kept.
gfx::AttributedString slice(const gfx::AttributedString& text, std::size_t from, std::size_t to) {
    gfx::AttributedString out;
    for (const auto& run : text.runs()) {
        // Clips each run to the slice; runs outside it end up with a >= b and are skipped. With
        // runs over bytes 0-4 and 4-9, the slice 2-6 yields 2-4 and 4-6, each with its own
        // attributes.
        const std::size_t a = std::max(from, text.byteOffset(run.range.location));
        const std::size_t b = std::min(to, text.byteOffset(run.range.end()));
        if (a < b) out.append(gfx::AttributedString(std::string_view(text.string()).substr(a, b - a), run.attributes));
    }
    return out;
}

// An ellipsis in the style of the run that holds nearByte, or of the last run when nearByte lies
// past them all. Text without runs gives default attributes.
gfx::AttributedString ellipsis(const gfx::AttributedString& text, std::size_t nearByte) {
    gfx::TextAttributes attributes;
    for (const auto& run : text.runs()) {
        attributes = run.attributes;
        if (text.byteOffset(run.range.end()) > nearByte) break;
    }
    return gfx::AttributedString("\u2026", attributes);
}

// The text cut with an ellipsis, keeping `keep` code points, as the mode says.
gfx::AttributedString cut(const gfx::AttributedString& text, const std::vector<std::size_t>& starts, std::size_t keep,
                          TruncationMode mode) {
    // The number of code points; keep must not exceed it, as it indexes starts.
    const std::size_t count = starts.size() - 1;
    const std::size_t end = text.string().size();
    gfx::AttributedString out;
    switch (mode) {
        case TruncationMode::start:
            out = ellipsis(text, starts[count - keep]);
            out.append(slice(text, starts[count - keep], end));
            break;
        case TruncationMode::middle: {
            // An odd count gives the extra code point to the head: keeping 3 of "abcdef" gives
            // head 2 and tail 1, "ab…f".
            const std::size_t head = (keep + 1) / 2, tail = keep - head;
            out = slice(text, 0, starts[head]);
            out.append(ellipsis(text, starts[head]));
            out.append(slice(text, starts[count - tail], end));
            break;
        }
        default:
            out = slice(text, 0, starts[keep]);
            // The byte before the cut belongs to the last kept code point, so the ellipsis takes
            // its style; with nothing kept, byte 0 is used.
            out.append(ellipsis(text, starts[keep] == 0 ? 0 : starts[keep] - 1));
            break;
    }
    return out;
}

// The longest cut of the text that fits, or the text itself when it already fits.
gfx::AttributedString truncated(const gfx::AttributedString& text, TruncationMode mode,
                                const std::function<bool(const gfx::AttributedString&)>& fits) {
    if (mode == TruncationMode::none || fits(text)) return text;
    const auto starts = codePointStarts(text.string());
    std::size_t lo = 0, hi = starts.size() - 1;  // lo always fits (or is the last resort)
    while (lo < hi) {
        // Rounding up makes lo = mid a real step, otherwise the loop would hang at hi = lo + 1.
        // With 5 code points of which 3 fit, mid is 3 (lo = 3), then 4 (hi = 3), and 3 are kept.
        // The search relies on shorter cuts fitting whenever longer ones do. If nothing fits, the
        // ellipsis alone is returned.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (fits(cut(text, starts, mid, mode))) lo = mid;
        else hi = mid - 1;
    }
    return cut(text, starts, lo, mode);
}

// The displayed text's width on one line, measured once for each change of the layer (its
// change stamp) into `width` and `stamp`.
double lineWidth(const TextLayer& layer, double& width, std::uint64_t& stamp) {
    // Stamp 0 is also the cache's initial value, so it can't tell a measured width from none; such
    // a layer is measured at each call.
    if (stamp != layer.changeStamp() || layer.changeStamp() == 0) {
        width = layer.displayedText().size().width;
        stamp = layer.changeStamp();
    }
    return width;
}

}  // namespace text_layer

gfx::Rect TextLayer::drawingBounds() const {
    const gfx::Rect bounds = Layer::drawingBounds();
    double across = fontSize_, down = fontSize_;
    if (!wrapped_ && truncation_ == TruncationMode::none && (!string_.empty() || attributed_)) {
        across = std::max(across, text_layer::lineWidth(*this, measuredWidth_, measuredStamp_));
    }
    return bounds.insetBy(-across, -down);
}


void TextLayer::drawOwnContent(gfx::Context& ctx) const {
    gfx::AttributedString text = displayedText();
    if (text.length() == 0) return;
    const gfx::Rect bounds = this->bounds().standardized();
    const double width = bounds.width(), height = bounds.height();
    // Without a positive width there is nothing to wrap at, and the text takes the one-line path
    // below.
    if (wrapped_ && width > 0) {
        // The width is fixed here, so the height decides the cut. The 0.01 of slack keeps rounding
        // from cutting text that just fits.
        text = text_layer::truncated(text, truncation_, [&](const gfx::AttributedString& t) {
            return t.boundingRect(width).size.height <= height + 0.01;
        });
        ctx.drawText(text, bounds);
        return;
    }
    text = text_layer::truncated(text, truncation_,
                                 [&](const gfx::AttributedString& t) { return t.size().width <= width + 0.01; });
    // On one line the layer aligns the text itself; text that is never cut is measured once for
    // each change of the layer, not at every drawing.
    double x = bounds.minX();
    // The first run's alignment places the whole line; justified and natural text starts at the
    // left edge like left.
    gfx::TextAlignment alignment = gfx::TextAlignment::left;
    if (!text.runs().empty() && text.runs().front().attributes.alignment)
        alignment = *text.runs().front().attributes.alignment;
    if (alignment == gfx::TextAlignment::right || alignment == gfx::TextAlignment::center) {
        // The cached width is that of displayedText(), so it serves only text that was not cut; a
        // truncated string has to be measured itself.
        const double textWidth = truncation_ == TruncationMode::none
                                     ? text_layer::lineWidth(*this, measuredWidth_, measuredStamp_)
                                     : text.size().width;
        // Centred text 40 wide in bounds of 100 moves by 30; text 140 wide moves by -20 and
        // overhangs both sides equally.
        x += alignment == gfx::TextAlignment::right ? width - textWidth : (width - textWidth) / 2;
    }
    ctx.drawText(text, {x, bounds.minY(), 0, height});
}

}  // namespace layers
