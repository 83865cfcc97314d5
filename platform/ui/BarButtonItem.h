#pragma once
// A button of a navigation bar: an image or a title, and the action a tap runs.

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

    std::shared_ptr<Image> image;
    std::optional<std::string> title;
    Action action;
    bool isEnabled = true;

    void perform() {
        if (action && isEnabled) action(*this);
    }
};

}  // namespace ui
