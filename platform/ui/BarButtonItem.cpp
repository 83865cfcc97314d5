#include "platform/ui/BarButtonItem.h"

namespace ui {

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<Image> image, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image = std::move(image);
    item->action = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title = std::move(title);
    item->action = std::move(action);
    return item;
}

}  // namespace ui
