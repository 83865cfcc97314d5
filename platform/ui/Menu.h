#pragma once
// A menu: a title and its children, actions and menus. A child menu shown inline lays its
// children out in the parent, set apart by a gap, in place of a row that opens it.

#include "platform/ui/Action.h"
#include "platform/ui/MenuElement.h"

#include <memory>
#include <vector>

namespace ui {

struct MenuOptions {
    bool displayInline = false;
    bool destructive = false;
};

class Menu : public MenuElement {
public:
    using Options = MenuOptions;

    Menu(std::string title, std::shared_ptr<Image> image, Options options, std::vector<std::shared_ptr<MenuElement>> children);
    static std::shared_ptr<Menu> make(std::string title, std::vector<std::shared_ptr<MenuElement>> children,
                                      Options options = {}, std::shared_ptr<Image> image = nullptr);

    const Options& options() const { return options_; }
    const std::vector<std::shared_ptr<MenuElement>>& children() const { return children_; }

    // The rows as shown: every action in order, inline menus opened in place. `groupStarts` (when
    // given) receives, per row, whether a gap comes before it.
    std::vector<std::shared_ptr<Action>> displayedActions(std::vector<bool>* groupStarts = nullptr) const;

private:
    Options options_;
    std::vector<std::shared_ptr<MenuElement>> children_;
};

}  // namespace ui
