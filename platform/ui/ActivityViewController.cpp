#include "platform/ui/ActivityViewController.h"

#include "platform/ui/Screen.h"

namespace ui {

ActivityViewController::ActivityViewController(std::vector<std::filesystem::path> items) : items_(std::move(items)) {
    setModalPresentationStyle(ModalPresentationStyle::formSheet);
}

void ActivityViewController::loadView() {
    auto root = View::make(Screen::main()->bounds());
    root->setBackgroundColor(gfx::Color::dynamic(gfx::Color::fromWhite(0.95), gfx::Color::fromWhite(0.11)));
    itemsLabel_ = Label::make();
    itemsLabel_->setNumberOfLines(0);
    itemsLabel_->setTextAlignment(TextAlignment::center);
    std::string text;
    for (const auto& item : items_) text += (text.empty() ? "" : "\n") + item.filename().string();
    itemsLabel_->setText(text);
    doneButton_ = Button::make(ButtonType::system);
    doneButton_->setTitle(std::string("Done"));
    std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(sharedThis());
    doneButton_->addTarget([weak](Control&) {
        if (const auto self = weak.lock()) self->finish();
    }, ControlEvent::touchUpInside);
    root->addSubview(itemsLabel_);
    root->addSubview(doneButton_);
    setView(root);
}

void ActivityViewController::viewDidLayoutSubviews() {
    const auto b = view()->bounds();
    const auto safe = view()->safeAreaInsets();
    doneButton_->setFrame({b.size.width - safe.right - 88, safe.top + 8, 80, 44});
    itemsLabel_->setFrame({safe.left + 16, safe.top + 60, std::max(0.0, b.size.width - safe.left - safe.right - 32), 120});
}

void ActivityViewController::finish() {
    std::weak_ptr<ActivityViewController> weak = std::static_pointer_cast<ActivityViewController>(sharedThis());
    dismiss(true, [weak] {
        if (const auto self = weak.lock()) self->complete();
    });
}

void ActivityViewController::viewDidDisappear(bool animated) {
    // Gone another way (a swipe, the presenter going away): the sheet still finishes.
    complete();
}

void ActivityViewController::complete() {
    if (completed_) return;
    completed_ = true;
    if (completionWithItemsHandler) completionWithItemsHandler(std::nullopt, false);
}

}  // namespace ui
