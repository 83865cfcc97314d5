#pragma once
// A stack of controllers under a navigation bar: the top controller's view fills the controller's
// view, under the bar, with the bar's height added to its top safe area. Pushing slides the new
// top in from the trailing edge; the back button (or popViewController) slides it out again.

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class NavigationController : public ViewController {
public:
    static constexpr double kPushDuration = 0.35;

    explicit NavigationController(std::shared_ptr<ViewController> root = nullptr);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // Sets the root when the stack is empty (for controllers made before their root).
    void setRootViewController(std::shared_ptr<ViewController> root);

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::shared_ptr<ViewController> popViewController(bool animated);

    // The bar (loads the view).
    std::shared_ptr<NavigationBar> navigationBar();

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void showTop(const std::shared_ptr<ViewController>& controller);
    void refreshBar();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    bool transitioning_ = false;
};

}  // namespace ui
