#pragma once
// A one-line editable text: a tap makes it the first responder (the keyboard is up while it is),
// typed text goes in at the end, delete takes the last character (a whole grapheme) away, and
// return asks the delegate. While the text is empty the placeholder shows.

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField& textField) {}
    virtual void textFieldDidEndEditing(TextField& textField) {}
    // The return key; the answer is whether the field handled it.
    virtual bool textFieldShouldReturn(TextField& textField) { return true; }
};

class TextField : public Control, public TextInput {
public:
    TextField();
    explicit TextField(const gfx::Rect& frame);
    static std::shared_ptr<TextField> make(const gfx::Rect& frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::optional<gfx::AttributedString>& attributedPlaceholder() const { return placeholder_; }
    void setAttributedPlaceholder(std::optional<gfx::AttributedString> placeholder);
    void setPlaceholder(const std::string& placeholder);

    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);

    void setDelegate(const std::shared_ptr<TextFieldDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    bool isEditing() const { return isFirstResponder(); }

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    void insertText(std::string_view text) override;
    void deleteBackward() override;
    void returnKeyPressed() override;

    gfx::Size intrinsicContentSize() const override;
    void draw(const gfx::Rect& rect) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    std::string text_;
    std::optional<gfx::AttributedString> placeholder_;
    gfx::Font font_;
    gfx::Color textColor_;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
