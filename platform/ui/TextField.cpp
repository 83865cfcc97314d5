/*
 * Holds one line of text and draws it, the placeholder and the caret. Keyboard input changes the
 * text, asks for a redraw and sends valueChanged, whereas setText() only stores and redraws.
 * Gaining or losing first responder status also redraws, because the caret shows only while the
 * field has it, and then tells the weakly held delegate.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/Graphemes.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/TextRenderer.h"

#include <cmath>

namespace ui {

namespace text_field {
constexpr double kHorizontalInset = 8;
}

TextField::TextField() : TextField(gfx::Rect{}) {}

TextField::TextField(const gfx::Rect& frame)
    : Control(frame), font_(gfx::Font::systemFont(17)), textColor_(gfx::Color::label()) {
    setOpaque(false);
}

std::shared_ptr<TextField> TextField::make(const gfx::Rect& frame) { return std::make_shared<TextField>(frame); }

void TextField::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<gfx::AttributedString> placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& placeholder) {
    gfx::TextAttributes attributes;
    // The platform's placeholder colour, light and dark (not a colour of the application's catalogue).
    attributes.foregroundColor = gfx::Color::dynamic(gfx::Color(0.24, 0.24, 0.26, 0.3), gfx::Color(0.92, 0.92, 0.96, 0.3));
    setAttributedPlaceholder(gfx::AttributedString(placeholder, attributes));
}

void TextField::setFont(const gfx::Font& font) {
    font_ = font;
    // The intrinsic height comes from the font's line height, so a redraw alone would leave the
    // layout with the old one.
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void TextField::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

bool TextField::becomeFirstResponder() {
    // A field that is already editing reports success without telling the delegate a second time.
    if (isFirstResponder()) return true;
    if (!Control::becomeFirstResponder()) return false;
    setNeedsDisplay();
    if (const auto d = delegate()) d->textFieldDidBeginEditing(*this);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!Control::resignFirstResponder()) return false;
    setNeedsDisplay();
    if (const auto d = delegate()) d->textFieldDidEndEditing(*this);
    return true;
}

void TextField::insertText(std::string_view text) {
    text_ += text;
    setNeedsDisplay();
    sendActions(ControlEvent::valueChanged);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Popping a single char could leave part of a character behind; split this way, an "e" with a
    // combining accent goes in one press.
    auto graphemes = foundation::Graphemes::split(text_);
    graphemes.pop_back();
    text_.clear();
    for (const auto& g : graphemes) text_ += g;
    setNeedsDisplay();
    sendActions(ControlEvent::valueChanged);
}

void TextField::returnKeyPressed() {
    if (const auto d = delegate()) d->textFieldShouldReturn(*this);
}

gfx::Size TextField::intrinsicContentSize() const {
    // The width is left to the layout; a line height of 20.3 gives a height of 21 + 14 = 35.
    return {noIntrinsicMetric, std::ceil(font_.lineHeight()) + 14};
}

void TextField::draw(const gfx::Rect&) {
    const auto ctx = gfx::currentContext();
    if (!ctx) return;
    const auto b = bounds();
    gfx::AttributedString shown;
    if (!text_.empty()) {
        gfx::TextAttributes attributes;
        attributes.font = font_;
        attributes.foregroundColor = textColor_;
        shown = gfx::AttributedString(text_, attributes);
    } else if (placeholder_ && placeholder_->length() > 0) {
        // The placeholder keeps its colour and takes the field's font.
        shown = *placeholder_;
        gfx::TextAttributes font;
        font.font = font_;
        shown.addAttributes(font, {0, shown.length()});
    }
    const double lineHeight = font_.lineHeight();
    // Centres the line: a height of 35 and a line of 21 give 7. In a field lower than its line, y
    // is negative and the text overhangs equally above and below.
    const double y = (b.size.height - lineHeight) / 2;
    const gfx::Rect textRect{text_field::kHorizontalInset, y, std::max(0.0,
        b.size.width - 2 * text_field::kHorizontalInset), lineHeight};
    double caretX = text_field::kHorizontalInset;
    if (!shown.string().empty()) {
        ctx->drawText(shown, textRect);
        // Only real text pushes the caret along; with a placeholder it stays at the left inset.
        // The huge width keeps the measurement from wrapping.
        if (!text_.empty()) caretX += gfx::measureText(shown, 1e6).size.width;
    }
    if (isFirstResponder()) {
        ctx->setFillColor(tintColor());
        // Long text does not carry the caret out of the field: at a width of 200 it stops at 192.
        ctx->fillRect({std::min(caretX, b.size.width - text_field::kHorizontalInset), y, 2, lineHeight});
    }
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read first, since the base class may end the tracking when it handles the touch.
    const bool inside = isTracking() && isTouchInside();
    Control::touchesEnded(touches, event);
    if (inside && isEnabled()) becomeFirstResponder();
}

}  // namespace ui
