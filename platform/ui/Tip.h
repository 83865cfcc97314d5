#pragma once
// A tip: a short explanation of a gesture, with a title, a message and an optional picture, each
// with the font it is shown in. The tip popover shows it.

#include "platform/gfx/Font.h"

#include <memory>
#include <string>

namespace ui {

class Image;

class Tip {
public:
    virtual ~Tip() = default;
    virtual std::string title() const = 0;
    virtual gfx::Font titleFont() const = 0;
    virtual std::string message() const = 0;
    virtual gfx::Font messageFont() const = 0;
    // Null: no picture.
    virtual std::shared_ptr<Image> image() const = 0;
};

}  // namespace ui
