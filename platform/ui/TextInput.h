#pragma once
// What a responder that edits text offers the keyboard: while it is the first responder, typed
// text, the delete key and the return key reach it before any key command.

#include <string_view>

namespace ui {

class TextInput {
public:
    virtual ~TextInput() = default;
    virtual void insertText(std::string_view text) = 0;
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void returnKeyPressed() = 0;
};

}  // namespace ui
