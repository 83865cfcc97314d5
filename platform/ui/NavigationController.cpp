#include "platform/ui/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"

namespace ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) stack_.push_back(std::move(root));
}

NavigationController::~NavigationController() = default;

void NavigationController::setRootViewController(std::shared_ptr<ViewController> root) {
    if (!stack_.empty() || !root) return;
    stack_.push_back(root);
    if (isViewLoaded()) showTop(root);
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    loadViewIfNeeded();
    return bar_;
}

void NavigationController::loadView() {
    auto container = View::make(Screen::main()->bounds());
    setView(container);
    bar_ = std::make_shared<NavigationBar>();
    container->addSubview(bar_);
    if (const auto top = topViewController()) showTop(top);
}

void NavigationController::showTop(const std::shared_ptr<ViewController>& controller) {
    const auto container = view();
    if (controller->parent().get() != this) addChild(controller);
    const auto childView = controller->view();
    childView->setFrame(container->bounds());
    container->insertSubviewBelow(childView, bar_);
    controller->didMove(sharedThis());
    refreshBar();
}

void NavigationController::refreshBar() {
    if (!bar_) return;
    const auto top = topViewController();
    if (!top) return;
    std::optional<std::string> backTitle;
    std::function<void()> back;
    if (stack_.size() > 1) {
        const auto& below = stack_[stack_.size() - 2];
        backTitle = below->navigationItem()->backButtonTitle.value_or(below->title().empty() ? "Back" : below->title());
        std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedThis());
        back = [weak] {
            if (const auto self = weak.lock()) self->popViewController(true);
        };
    }
    bar_->showItem(top->navigationItem(), top->title(), backTitle, back);
    view()->setNeedsLayout();
}

void NavigationController::viewDidLayoutSubviews() {
    const auto container = view();
    const auto b = container->bounds();
    const double safeTop = container->safeAreaInsets().top - additionalSafeAreaInsets().top;
    const double barHeight = bar_->barHeight();
    bar_->setFrame({0, 0, b.size.width, std::max(0.0, safeTop) + barHeight});
    for (const auto& child : stack_) {
        auto insets = child->additionalSafeAreaInsets();
        if (insets.top != barHeight) {
            insets.top = barHeight;
            child->setAdditionalSafeAreaInsets(insets);
        }
    }
    if (!transitioning_)
        if (const auto top = topViewController(); top && top->isViewLoaded()) top->view()->setFrame(b);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    if (!controller || transitioning_) {
        foundation::logMessage(foundation::LogLevel::Warning, "push refused while a push or pop runs");
        return;
    }
    const auto previous = topViewController();
    stack_.push_back(controller);
    if (!isViewLoaded()) return;
    showTop(controller);
    const auto b = view()->bounds();
    const auto newView = controller->view();
    view()->layoutIfNeeded();
    if (!animated || !previous) {
        if (previous && previous->isViewLoaded()) previous->view()->removeFromSuperview();
        return;
    }
    transitioning_ = true;
    newView->setFrame({b.size.width, 0, b.size.width, b.size.height});
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedThis());
    View::animate(kPushDuration, 0, ViewAnimationOptions::curveEaseInOut, [newView, previous, b] {
        newView->setFrame(b);
        previous->view()->setFrame({-b.size.width / 3, 0, b.size.width, b.size.height});
    }, [weak, previous, b](bool) {
        previous->view()->removeFromSuperview();
        previous->view()->setFrame(b);
        if (const auto self = weak.lock()) self->transitioning_ = false;
    });
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() < 2 || transitioning_) return nullptr;
    const auto leaving = stack_.back();
    stack_.pop_back();
    const auto top = stack_.back();
    if (!isViewLoaded()) {
        leaving->removeFromParent();
        return leaving;
    }
    const auto b = view()->bounds();
    top->view()->setFrame(animated ? gfx::Rect{-b.size.width / 3, 0, b.size.width, b.size.height} : b);
    view()->insertSubviewBelow(top->view(), leaving->view());
    refreshBar();
    auto finish = [leaving] {
        leaving->willMove(nullptr);
        leaving->view()->removeFromSuperview();
        leaving->removeFromParent();
    };
    if (!animated) {
        finish();
        return leaving;
    }
    transitioning_ = true;
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(sharedThis());
    View::animate(kPushDuration, 0, ViewAnimationOptions::curveEaseInOut, [top, leaving, b] {
        top->view()->setFrame(b);
        leaving->view()->setFrame({b.size.width, 0, b.size.width, b.size.height});
    }, [weak, finish](bool) {
        finish();
        if (const auto self = weak.lock()) self->transitioning_ = false;
    });
    return leaving;
}

}  // namespace ui
