#pragma once
// A button of a navigation bar: an image or a title, and the action a tap runs. A change to the
// image, the title or the enabled state reaches the bar that shows the item.

#include "platform/gfx/AttributedString.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class BarButtonItem {
public:
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<Image> image, Action action);
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action);

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled);

    Action action;

    void perform() {
        if (action && isEnabled_) action(*this);
    }

    // The title attributes that every bar button shown from now on takes for a state (the
    // application's one look for them), or none to leave the bar's own. Main queue only.
    static void setAppearanceTitleTextAttributes(std::optional<gfx::TextAttributes> attributes, ControlState state);
    static std::optional<gfx::TextAttributes> appearanceTitleTextAttributes(ControlState state);

    // Told after each change of what the item shows; the bar showing the item sets it, and a later
    // bar replaces an earlier one.
    void setChangeObserver(std::function<void()> observer) { changeObserver_ = std::move(observer); }

private:
    void changed() const {
        if (changeObserver_) changeObserver_();
    }

    std::shared_ptr<Image> image_;
    std::optional<std::string> title_;
    bool isEnabled_ = true;
    std::function<void()> changeObserver_;
};

}  // namespace ui
