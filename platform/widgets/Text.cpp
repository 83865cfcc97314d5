/*
 * Measures, fits and draws text, and fills in localized strings. `TextNode::layout` is the centre:
 * sizing, drawing and baselines all go through it, so they agree on scale, line breaks and
 * truncation. It looks in a per-node cache and otherwise calls `compute`, which tries full size,
 * then a smaller scale, then truncation. The cache is shared between threads under a mutex, while
 * the text itself stays fixed after construction.
 */
#include "platform/gfx/AttributedString.h"
#include "platform/resources/Localization.h"
#include "platform/widgets/Node.h"
#include "platform/widgets/Paint.h"
#include "platform/widgets/Views.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <sstream>

namespace widgets {

namespace text {

// Tolerance in points for comparing measured sizes with proposed ones.
constexpr double kEpsilon = 0.01;

struct TextLayout {
    std::string shown;
    double scale = 1;
    gfx::Size size;
    int lines = 1;
    double wrapWidth = infinity;  // the width the text was wrapped at (infinite: not wrapped)
    double lineHeight = 0;
};

// Lists the byte offset where each UTF-8 code point begins by skipping continuation bytes, which
// have the form 10xxxxxx. For "é!" with a two-byte é it gives 0 and 2. Truncation cuts only at
// these offsets, so it never splits a character's bytes.
std::vector<std::size_t> codepointStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    return starts;
}

gfx::TextAlignment platformAlignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::leading: return gfx::TextAlignment::left;
        case TextAlignment::center: return gfx::TextAlignment::center;
        case TextAlignment::trailing: return gfx::TextAlignment::right;
    }
    return gfx::TextAlignment::left;
}

class TextNode : public Node {
public:
    explicit TextNode(std::string text) : text_(std::move(text)) {}

    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override { return layout(p, e).size; }

    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        const TextLayout l = layout(ProposedSize(frame.size), e);
        // The text block is centred in the frame, which can be larger than the text. The baseline
        // methods use the same vertical centring and must change with it.
        const gfx::Rect block(frame.minX() + (frame.width() - l.size.width) / 2,
                              frame.minY() + (frame.height() - l.size.height) / 2, l.size.width, l.size.height);
        RenderedItem item;
        item.kind = RenderedItem::Kind::text;
        item.description = l.shown;
        item.frame = block;
        item.fontSize = e.font.pointSize() * l.scale;
        item.lineCount = l.lines;
        // Recorded before the checks below, so the item is reported even when nothing is drawn.
        pass.record(item, e);
        gfx::Context* ctx = pass.context();
        if (!ctx || !pass.draws(e) || l.shown.empty()) return;
        gfx::AttributedString s = attributed(l.shown, l.scale, e, representativeColor(foregroundStyle(e), e));
        gfx::ContextScope scope(ctx->shared_from_this());
        if (std::isinf(l.wrapWidth)) {
            // Unwrapped lines, each aligned in the block.
            gfx::Rect r = block;
            // One spare point keeps rounding from wrapping a line that was measured as unwrapped.
            // The shifts below take it back from the left, half for centred and whole for trailing
            // text, so the text stays in place.
            r.size.width = block.width() + 1;
            if (e.multilineTextAlignment == TextAlignment::center) r.origin.x -= 0.5;
            if (e.multilineTextAlignment == TextAlignment::trailing) r.origin.x -= 1;
            s.drawInRect(r);
        } else {
            // Draws in the width used for measuring, so lines break at the same places although
            // the block may be narrower. With a wrap width of 100 and a block from 10 to 90,
            // centred text starts at 0 and trailing text at -10.
            double x = block.minX();
            if (e.multilineTextAlignment == TextAlignment::center) x = block.midX() - l.wrapWidth / 2;
            if (e.multilineTextAlignment == TextAlignment::trailing) x = block.maxX() - l.wrapWidth;
            s.drawInRect(gfx::Rect(x, block.minY(), l.wrapWidth, block.height()));
        }
    }

    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override {
        const TextLayout l = layout(ProposedSize(s), e);
        const double top = (s.height - l.size.height) / 2;
        return top + ascent(l.scale, e);
    }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override {
        const TextLayout l = layout(ProposedSize(s), e);
        const double top = (s.height - l.size.height) / 2;
        // Moves down from the first baseline by one line height per further line. In a height of
        // 60, two lines of 20 with ascent 15 start at 10, so the baselines are at 25 and 45.
        return top + ascent(l.scale, e) + (l.lines - 1) * l.lineHeight;
    }

private:
    static gfx::Font fontAt(double scale, const Environment& e) {
        const gfx::Font& f = e.font.platformFont();
        return scale == 1 ? f : f.withSize(f.pointSize() * scale);
    }
    static double ascent(double scale, const Environment& e) { return fontAt(scale, e).ascender(); }

    static gfx::AttributedString attributed(const std::string& text, double scale, const Environment& e,
                                            const gfx::Color& color) {
        gfx::TextAttributes a;
        a.font = fontAt(scale, e);
        a.foregroundColor = color;
        // Kerning shrinks with the font, so the letter spacing keeps its proportion.
        if (e.kerning != 0) a.kern = e.kerning * scale;
        a.alignment = platformAlignment(e.multilineTextAlignment);
        return gfx::AttributedString(text, a);
    }

    struct Measure {
        gfx::Size size;
        int lines = 1;
        double wrapWidth = infinity;
        double lineHeight = 0;
    };

    // Measures the text at one scale, unwrapped if its natural width fits, otherwise wrapped at
    // `width`. An infinite `wrapWidth` in the result means unwrapped, and `render` picks its
    // drawing path by it. Colour does not affect the size, so black will do.
    static Measure measure(const std::string& text, double scale, double width, const Environment& e) {
        const gfx::AttributedString s = attributed(text, scale, e, gfx::Color::black());
        Measure m;
        m.lineHeight = attributed("X", scale, e, gfx::Color::black()).size().height;
        const gfx::Size one = s.size();
        if (one.width <= width + kEpsilon) {
            m.size = one;
            m.lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
            return m;
        }
        const gfx::Rect r = s.boundingRect(width);
        m.size = {std::min(r.width(), width), r.height()};
        // The line count comes from the height: 41 points at 20 per line round to 2.
        m.lines = std::max(1, static_cast<int>(std::lround(r.height() / std::max(1.0, m.lineHeight))));
        m.wrapWidth = width;
        return m;
    }

    // `slack` forgives rounding when a text is proposed the size it chose before; the search for a
    // scale uses none, so that the same search in that size finds the same scale.
    static bool fits(const Measure& m, double width, double height, std::optional<int> limit, double slack = kEpsilon) {
        if (limit && m.lines > *limit) return false;
        if (m.size.width > width + slack) return false;
        return m.size.height <= height + slack;
    }

    // Keeps `keep` code points and puts an ellipsis where the rest was. For "abcdef" and 3, head
    // gives "…def", middle "ab…f" and tail "abc…".
    std::string truncated(const std::vector<std::size_t>& starts, std::size_t keep, TruncationMode mode) const {
        const std::size_t n = starts.size();
        auto prefix = [&](std::size_t k) { return k >= n ? text_ : text_.substr(0, starts[k]); };
        // Zero is handled apart because `starts[n]` would be past the end.
        auto suffix = [&](std::size_t k) { return k == 0 ? std::string() : text_.substr(starts[n - std::min(k, n)]); };
        switch (mode) {
            case TruncationMode::head: return "…" + suffix(keep);
            case TruncationMode::middle: return prefix((keep + 1) / 2) + "…" + suffix(keep / 2);
            case TruncationMode::tail: break;
        }
        // Drops spaces before the ellipsis, so "Hello " becomes "Hello…".
        std::string p = prefix(keep);
        while (!p.empty() && p.back() == ' ') p.pop_back();
        return p + "…";
    }

    TextLayout compute(const ProposedSize& p, const Environment& e) const {
        const double width = p.width.value_or(infinity);
        const double height = p.height.value_or(infinity);
        const std::optional<int> limit = e.lineLimit;
        auto done = [](const std::string& shown, double scale, const Measure& m) {
            return TextLayout{shown, scale, m.size, m.lines, m.wrapWidth, m.lineHeight};
        };
        Measure m = measure(text_, 1, width, e);
        if (fits(m, width, height, limit)) return done(text_, 1, m);
        const double minScale = std::clamp(e.minimumScaleFactor, 0.01, 1.0);
        if (minScale < 1) {
            // The smallest scale is tried first: if even that does not fit, no search can help and
            // the text is truncated.
            Measure atMin = measure(text_, minScale, width, e);
            if (fits(atMin, width, height, limit)) {
                double lo = minScale, hi = 1;
                Measure best = atMin;
                // Halves the range twelve times. `lo` is a scale known to fit and `best` its
                // measure, so both are updated together. From a minimum of 0.5 the range ends at
                // 0.5 / 4096, about 0.0001.
                for (int i = 0; i < 12; ++i) {
                    const double mid = (lo + hi) / 2;
                    Measure mm = measure(text_, mid, width, e);
                    if (fits(mm, width, height, limit, 0)) {
                        lo = mid;
                        best = mm;
                    } else {
                        hi = mid;
                    }
                }
                return done(text_, lo, best);
            }
        }
        // Truncate at the smallest scale, to the lines the limit and the height allow.
        const double scale = minScale;
        const Measure line = measure("X", scale, infinity, e);
        // At least one line is allowed even if the height is too small for it. A height of 45 with
        // lines of 20 allows 2.
        int allowed = std::max(1, static_cast<int>(std::floor((height + kEpsilon) / std::max(1.0, line.lineHeight))));
        if (limit) allowed = std::min(allowed, std::max(1, *limit));
        const std::vector<std::size_t> starts = codepointStarts(text_);
        auto ok = [&](const Measure& mm) { return mm.lines <= allowed && mm.size.width <= width + kEpsilon; };
        // Searches for the most code points that fit, assuming that a shorter text fits whenever a
        // longer one does. If none fit, `lo` stays 0 and only the ellipsis is shown.
        std::size_t lo = 0, hi = starts.size();
        while (lo < hi) {
            // Rounds up so that `lo = mid` always advances; with 3 and 4, rounding down would
            // repeat 3 forever.
            const std::size_t mid = (lo + hi + 1) / 2;
            if (ok(measure(truncated(starts, mid, e.truncationMode), scale, width, e))) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        const std::string shown = truncated(starts, lo, e.truncationMode);
        Measure mm = measure(shown, scale, width, e);
        // Keeps the reported height within the proposal, but not below one line.
        if (!std::isinf(height)) mm.size.height = std::min(mm.size.height, std::max(height, line.lineHeight));
        return done(shown, scale, mm);
    }

    TextLayout layout(const ProposedSize& p, const Environment& e) const {
        // The key must hold each input that `compute` reads from the proposal and environment, or
        // a stale layout would be returned. Seventeen digits keep different doubles apart, and -1
        // stands for an unspecified side or no line limit.
        std::ostringstream key;
        key.precision(17);
        key << (p.width ? *p.width : -1.0) << '|' << (p.height ? *p.height : -1.0) << '|' << e.font.platformFont() << '|'
            << e.font.pointSize() << '|' << e.kerning << '|' << e.lineLimit.value_or(-1) << '|' << e.minimumScaleFactor
            << '|' << static_cast<int>(e.truncationMode) << '|' << static_cast<int>(e.multilineTextAlignment);
        const std::string k = key.str();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = cache_.find(k);
            if (it != cache_.end()) return it->second;
        }
        // Measuring runs outside the lock so that other threads are not held up. Two threads may
        // compute the same key; `emplace` then keeps the first entry.
        TextLayout l = compute(p, e);
        std::lock_guard<std::mutex> lock(mutex_);
        // Bounds the memory by dropping all entries at once. Callers hold copies, so clearing does
        // not affect them.
        if (cache_.size() > 256) cache_.clear();
        cache_.emplace(k, l);
        return l;
    }

    std::string text_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, TextLayout> cache_;
};

}  // namespace text

View Text(std::string_view verbatim) { return View(std::make_shared<text::TextNode>(std::string(verbatim))); }

View LocalizedText(std::string_view key, std::string_view comment) {
    return Text(resources::localizedString(key, comment));
}

// Replaces each "%@" in turn with the next argument: "%@ of %@" with 3 and 5 gives "3 of 5". A
// placeholder without an argument vanishes, and surplus arguments are ignored. Inserted text is
// not scanned again.
std::string localizedFormat(std::string_view key, const std::vector<std::string>& arguments, std::string_view comment) {
    const std::string format = resources::localizedString(key, comment);
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 2, "%@") == 0) {
            if (next < arguments.size()) out += arguments[next];
            ++next;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

}  // namespace widgets
