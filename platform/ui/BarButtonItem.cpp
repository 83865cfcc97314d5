/*
 * Makes bar buttons from an image or a title, passes real changes on to the observer, and keeps
 * the title attributes shared by all items in one table keyed by control state.
 */
#include "platform/ui/BarButtonItem.h"

#include <map>

namespace ui {

namespace bar_button_item {

// Built on first use, so it is ready even for a caller that runs during static initialization.
std::map<ControlState, gfx::TextAttributes>& appearanceTitles() {
    static std::map<ControlState, gfx::TextAttributes> titles;
    return titles;
}

}  // namespace bar_button_item

void BarButtonItem::setAppearanceTitleTextAttributes(std::optional<gfx::TextAttributes> attributes, ControlState state) {
    if (attributes) {
        bar_button_item::appearanceTitles()[state] = *attributes;
    } else {
        bar_button_item::appearanceTitles().erase(state);
    }
}

// Looks for this exact state only; a combined state does not fall back to its parts or to the
// normal one.
std::optional<gfx::TextAttributes> BarButtonItem::appearanceTitleTextAttributes(ControlState state) {
    const auto& titles = bar_button_item::appearanceTitles();
    const auto found = titles.find(state);
    if (found == titles.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->action = std::move(action);
    return item;
}

void BarButtonItem::setImage(std::shared_ptr<Image> image) {
    // Compares pointers, not pictures: another object with the same pixels still counts as a
    // change. Setting the same one again does not disturb the bar.
    if (image == image_) return;
    image_ = std::move(image);
    changed();
}

void BarButtonItem::setTitle(std::optional<std::string> title) {
    if (title == title_) return;
    title_ = std::move(title);
    changed();
}

void BarButtonItem::setEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    changed();
}

}  // namespace ui
