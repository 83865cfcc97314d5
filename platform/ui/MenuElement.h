#pragma once
// What a menu holds: an action or a nested menu, each with a title, an optional subtitle and an
// optional image.

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Image;

class MenuElement {
public:
    virtual ~MenuElement() = default;

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    void setSubtitle(std::optional<std::string> subtitle) { subtitle_ = std::move(subtitle); }
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image) { image_ = std::move(image); }

protected:
    MenuElement(std::string title, std::shared_ptr<Image> image) : title_(std::move(title)), image_(std::move(image)) {}

private:
    std::string title_;
    std::optional<std::string> subtitle_;
    std::shared_ptr<Image> image_;
};

}  // namespace ui
