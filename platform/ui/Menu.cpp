#include "platform/ui/Menu.h"

namespace ui {

Menu::Menu(std::string title, std::shared_ptr<Image> image, Options options, std::vector<std::shared_ptr<MenuElement>> children)
    : MenuElement(std::move(title), std::move(image)), options_(options), children_(std::move(children)) {}

std::shared_ptr<Menu> Menu::make(std::string title, std::vector<std::shared_ptr<MenuElement>> children, Options options,
                                 std::shared_ptr<Image> image) {
    return std::make_shared<Menu>(std::move(title), std::move(image), options, std::move(children));
}

std::vector<std::shared_ptr<Action>> Menu::displayedActions(std::vector<bool>* groupStarts) const {
    std::vector<std::shared_ptr<Action>> rows;
    bool gapNext = false;
    for (const auto& child : children_) {
        if (const auto action = std::dynamic_pointer_cast<Action>(child)) {
            rows.push_back(action);
            if (groupStarts) groupStarts->push_back(gapNext && rows.size() > 1);
            gapNext = false;
        } else if (const auto menu = std::dynamic_pointer_cast<Menu>(child)) {
            // A nested menu that is not inline is opened in place too: this device shows one
            // level of menu, so its actions follow as a group of their own.
            const auto inner = menu->displayedActions();
            for (std::size_t i = 0; i < inner.size(); ++i) {
                rows.push_back(inner[i]);
                if (groupStarts) groupStarts->push_back(i == 0 && rows.size() > 1);
            }
            gapNext = !inner.empty();
        }
    }
    return rows;
}

}  // namespace ui
