/*
 * Keeps UTF-8 text together with attribute runs that are measured in UTF-16 units. The constructor
 * replaces invalid bytes first, so length, byte offsets and runs all rest on valid text. Attribute
 * edits split the runs at the ends of the range, change the part inside and then normalize.
 * Between calls the runs are in order, without gaps, and cover 0 to length_; empty text has none.
 * Measuring and drawing are handed to the text renderer and the current context.
 */
#include "platform/gfx/AttributedString.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/TextRenderer.h"

#include <algorithm>

namespace gfx {

namespace attributed_string {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid UTF-8.
std::size_t utf8Sequence(std::string_view s, std::size_t i, char32_t* out) {
    // Requires i < s.size(). *out is written only on success. For the bytes E2 82 AC, cp goes from
    // 0x2 to 0x82 to 0x20AC.
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t n;
    char32_t cp;
    if (b0 < 0x80) {
        *out = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        cp = b0 & 0x07;
    } else {
        // A continuation byte with no lead byte, or a byte that starts no sequence.
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are invalid.
    if ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    *out = cp;
    return n;
}

std::string sanitized(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        const std::size_t n = utf8Sequence(s, i, &cp);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Skips a single byte, so that valid text after a broken sequence survives: E2 82 41
            // becomes two U+FFFD and then the letter A.
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

std::size_t utf16Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp;
        // Counts an invalid byte as one unit and guarantees that the loop advances. Four-byte
        // sequences encode code points from U+10000 up, which take a surrogate pair: "a" followed
        // by U+1F600 is 5 bytes but 3 units.
        const std::size_t len = std::max<std::size_t>(1, utf8Sequence(s, i, &cp));
        n += len == 4 ? 2 : 1;
        i += len;
    }
    return n;
}

}  // namespace attributed_string

// Absent attributes in o leave this one's alone, so a merge cannot clear an attribute;
// setAttributes() can, by replacing the whole set.
void TextAttributes::merge(const TextAttributes& o) {
    if (o.font) font = o.font;
    if (o.foregroundColor) foregroundColor = o.foregroundColor;
    if (o.kern) kern = o.kern;
    if (o.strokeWidth) strokeWidth = o.strokeWidth;
    if (o.strokeColor) strokeColor = o.strokeColor;
    if (o.baselineOffset) baselineOffset = o.baselineOffset;
    if (o.alignment) alignment = o.alignment;
    if (o.attachment) attachment = o.attachment;
}

Rect TextAttachment::imageBounds() const {
    if (!bounds.isEmpty() || !image) return bounds;
    return {{0, 0}, image->size()};
}

AttributedString AttributedString::withAttachment(const TextAttachment& attachment) {
    TextAttributes attributes;
    attributes.attachment = attachment;
    return AttributedString("\xEF\xBF\xBC", attributes);
}

// length_ is computed from the sanitized text_, which relies on text_ being declared before
// length_ in the class.
AttributedString::AttributedString(std::string_view text, const TextAttributes& attributes)
    : text_(attributed_string::sanitized(text)), length_(attributed_string::utf16Length(text_)) {
    if (length_ > 0) runs_.push_back({{0, length_}, attributes});
}

std::size_t AttributedString::byteOffset(std::size_t utf16Index) const {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text_.size();) {
        // An index inside a surrogate pair yields the offset after that character: with "a",
        // U+1F600 and "b", index 2 gives byte 5.
        if (units >= utf16Index) return i;
        char32_t cp;
        const std::size_t len = std::max<std::size_t>(1, attributed_string::utf8Sequence(text_, i, &cp));
        units += len == 4 ? 2 : 1;
        i += len;
    }
    return text_.size();
}

// Searches the runs in order; an index at or past the end gives empty attributes.
TextAttributes AttributedString::attributesAt(std::size_t utf16Index) const {
    for (const Run& r : runs_)
        if (utf16Index >= r.range.location && utf16Index < r.range.end()) return r.attributes;
    return {};
}

namespace attributed_string {

// Applies f to the attributes of every unit of the range, splitting runs at its ends.
template <typename F>
void editRange(std::vector<AttributedString::Run>& runs, std::size_t length, TextRange range, F f) {
    const std::size_t start = std::min(range.location, length);
    // The length is cut before the addition so that a huge "to the end" length does not wrap:
    // location 2 with the maximum length in 10 units gives 2 + 10, cut to 10.
    const std::size_t end = std::min(range.location + std::min(range.length, length), length);
    if (start >= end) return;
    std::vector<AttributedString::Run> out;
    for (const auto& run : runs) {
        const std::size_t a = run.range.location, b = run.range.end();
        if (b <= start || a >= end) {
            out.push_back(run);
            continue;
        }
        // A run of 0..10 edited over 3..5 becomes {0, 3}, {3, 2} and {5, 5}, with f applied to the
        // middle piece alone. f runs once for every run the range touches.
        if (a < start) out.push_back({{a, start - a}, run.attributes});
        const std::size_t s = std::max(a, start), e = std::min(b, end);
        AttributedString::Run middle{{s, e - s}, run.attributes};
        f(middle.attributes);
        out.push_back(middle);
        if (b > end) out.push_back({{end, b - end}, run.attributes});
    }
    runs = std::move(out);
}

}  // namespace attributed_string

void AttributedString::setAttributes(const TextAttributes& attributes, TextRange range) {
    attributed_string::editRange(runs_, length_, range, [&](TextAttributes& a) { a = attributes; });
    normalize();
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
    attributed_string::editRange(runs_, length_, range, [&](TextAttributes& a) { a.merge(attributes); });
    normalize();
}

void AttributedString::append(const AttributedString& other) {
    for (Run run : other.runs_) {
        // length_ still holds the old length here, which places the other string's first run
        // directly after this text.
        run.range.location += length_;
        runs_.push_back(run);
    }
    text_ += other.text_;
    length_ += other.length_;
    normalize();
}

// Joins touching runs with equal attributes and drops empty ones. Equality compares the runs
// themselves, so without this two strings that look the same could differ by how they were edited.
// Each operation that edits the runs has to end with it.
void AttributedString::normalize() {
    std::vector<Run> out;
    for (const Run& r : runs_) {
        if (r.range.length == 0) continue;
        if (!out.empty() && out.back().attributes == r.attributes && out.back().range.end() == r.range.location)
            out.back().range.length += r.range.length;
        else
            out.push_back(r);
    }
    runs_ = std::move(out);
}

Size AttributedString::size() const {
    // A width of 0 turns wrapping off.
    return measureText(*this, 0).size;
}

Rect AttributedString::boundingRect(double width) const {
    return measureText(*this, width);
}

void AttributedString::drawAtPoint(Point p) const {
    // Without a current context nothing is drawn. The empty size stands for a point, with no width
    // to wrap or align in.
    if (auto ctx = currentContext()) ctx->drawText(*this, {p, {0, 0}});
}

void AttributedString::drawInRect(const Rect& r) const {
    if (auto ctx = currentContext()) ctx->drawText(*this, r);
}

}  // namespace gfx
