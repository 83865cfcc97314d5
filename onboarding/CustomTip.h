#pragma once
// The application's one tip type: a title, a message and an optional picture, in the
// application's own tip fonts (bold semi-condensed 18 pt scaled as a title, regular
// semi-condensed 16 pt scaled as body text). A picture is always shown as a white template, so its
// own colours never show. Callers show tips only from system version 17, remembering in their own
// settings flags which tips were shown.

#include "platform/gfx/Font.h"
#include "platform/ui/Tip.h"

#include <memory>
#include <string>

namespace ui {
class Image;
}

class CustomTip : public ui::Tip {
public:
    CustomTip(std::string title, std::string message, std::shared_ptr<ui::Image> picture);

    std::string title() const override { return customTitle_; }
    gfx::Font titleFont() const override { return titleFont_; }
    std::string message() const override { return customMessage_; }
    gfx::Font messageFont() const override { return messageFont_; }
    // The picture as a white template image, or null.
    std::shared_ptr<ui::Image> image() const override { return cutomImage_; }

private:
    std::string customTitle_;
    std::string customMessage_;
    std::shared_ptr<ui::Image> cutomImage_;
    gfx::Font titleFont_;
    gfx::Font messageFont_;
};
