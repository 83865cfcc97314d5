#pragma once
// Text with attributes over ranges of it: font, foreground colour, kern, stroke width and colour,
// baseline offset and paragraph alignment. Ranges count UTF-16 code units, as the platform's
// strings do; the text itself is kept as UTF-8.
//
// Measured and drawn with Pango. Text without a font attribute uses the 12-point system font,
// without a foreground colour black. A stroke width is a percentage of the point size: positive
// strokes the glyph outlines only, negative fills them and strokes them.
//
// A text attachment puts an image in the line in place of a character (the object replacement
// character U+FFFC carries it): the image takes the attachment's bounds, whose origin is measured
// from the baseline, y up, so bounds at y 0 stand the image on the baseline.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

enum class TextAlignment { left = 0, center = 1, right = 2, justified = 3, natural = 4 };

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct TextAttachment {
    std::shared_ptr<const Bitmap> image;
    // In points; an empty rectangle takes the image's size in points at the origin.
    Rect bounds;
    // The bounds the image is drawn in.
    Rect imageBounds() const;
    friend bool operator==(const TextAttachment&, const TextAttachment&) = default;
};

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<double> kern;            // extra points after each character
    std::optional<double> strokeWidth;     // percent of the point size
    std::optional<Color> strokeColor;      // the foreground colour when absent
    std::optional<double> baselineOffset;  // points, positive raises the text
    std::optional<TextAlignment> alignment;
    std::optional<TextAttachment> attachment;

    // Every attribute that other has replaces this one's.
    void merge(const TextAttributes& other);
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

class AttributedString {
public:
    struct Run {
        TextRange range;  // UTF-16 units
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    // Invalid UTF-8 is replaced by U+FFFD.
    explicit AttributedString(std::string_view text, const TextAttributes& attributes = {});
    // One object replacement character that carries the attachment.
    static AttributedString withAttachment(const TextAttachment& attachment);

    const std::string& string() const { return text_; }
    // Length in UTF-16 code units.
    std::size_t length() const { return length_; }

    // Replace / merge the attributes of a range. A range reaching past the end is cut at the end.
    void setAttributes(const TextAttributes& attributes, TextRange range);
    void addAttributes(const TextAttributes& attributes, TextRange range);
    void append(const AttributedString& other);

    // Maximal runs of equal attributes covering the whole text, in order.
    const std::vector<Run>& runs() const { return runs_; }
    TextAttributes attributesAt(std::size_t utf16Index) const;
    // The byte offset in string() of a UTF-16 index (the end for an index past the end).
    std::size_t byteOffset(std::size_t utf16Index) const;

    // The size of the laid-out text on one line per paragraph, in points.
    Size size() const;
    // The box of the text wrapped at the width (no wrapping for a width of 0 or less), from the
    // top-left of the layout.
    Rect boundingRect(double width) const;

    // Draw into the current context: at a point (top-left of the first line, no wrapping) or in
    // a rectangle (wrapped at its width, aligned in it, from its top).
    void drawAtPoint(Point p) const;
    void drawInRect(const Rect& r) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    void normalize();
    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

}  // namespace gfx
