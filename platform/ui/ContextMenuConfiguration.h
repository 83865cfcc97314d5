#pragma once
// What a context menu shows, made by the interaction's delegate when a long press asks for a menu:
// an identifier of the caller's, a provider of the preview controller (none: the view itself is
// lifted) and a provider of the menu, each run every time the menu opens.

#include "platform/ui/Menu.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ViewController;

class ContextMenuConfiguration {
public:
    using PreviewProvider = std::function<std::shared_ptr<ViewController>()>;
    using ActionProvider = std::function<std::shared_ptr<Menu>(const std::vector<std::shared_ptr<MenuElement>>& suggested)>;

    ContextMenuConfiguration(std::optional<std::string> identifier, PreviewProvider previewProvider, ActionProvider actionProvider)
        : identifier_(std::move(identifier)), previewProvider_(std::move(previewProvider)), actionProvider_(std::move(actionProvider)) {}
    static std::shared_ptr<ContextMenuConfiguration> make(std::optional<std::string> identifier, PreviewProvider previewProvider,
                                                          ActionProvider actionProvider) {
        return std::make_shared<ContextMenuConfiguration>(std::move(identifier), std::move(previewProvider), std::move(actionProvider));
    }

    const std::optional<std::string>& identifier() const { return identifier_; }
    const PreviewProvider& previewProvider() const { return previewProvider_; }
    const ActionProvider& actionProvider() const { return actionProvider_; }

private:
    std::optional<std::string> identifier_;
    PreviewProvider previewProvider_;
    ActionProvider actionProvider_;
};

}  // namespace ui
