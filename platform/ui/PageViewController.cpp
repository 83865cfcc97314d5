#include "platform/ui/PageViewController.h"

#include "platform/dispatch/Queue.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <utility>

namespace ui {

std::optional<PageViewControllerNavigationDirection> pageViewControllerNavigationDirectionFromRaw(int raw) {
    if (raw == 0 || raw == 1) return static_cast<PageViewControllerNavigationDirection>(raw);
    return std::nullopt;
}

PageViewController::PageViewController() = default;
PageViewController::~PageViewController() = default;

const std::shared_ptr<ScrollView>& PageViewController::scrollView() {
    view();
    return scrollView_;
}

std::vector<std::shared_ptr<ViewController>> PageViewController::viewControllers() const {
    if (!current_) return {};
    return {current_};
}

void PageViewController::loadView() {
    const auto size = Screen::main() ? Screen::main()->bounds().size : gfx::Size{};
    const auto root = View::make({{0, 0}, size});
    scrollView_ = std::make_shared<ScrollView>(gfx::Rect{{0, 0}, size});
    scrollView_->contentInsetAdjustmentBehavior = ContentInsetAdjustmentBehavior::never;
    scrollView_->scrollsToTop = false;
    root->addSubview(scrollView_);
    setView(root);
    scrollView_->setScrollDelegate(std::dynamic_pointer_cast<ScrollViewDelegate>(sharedThis()));
}

void PageViewController::viewDidLayoutSubviews() {
    if (!scrollView_) return;
    scrollView_->setFrame(view()->bounds());
    if (!swiping_) layoutPages();
}

// The three slots side by side: before at 0, the page at one width, after at two; an end without
// a neighbour is cut off by a negative inset, so the content cannot be pulled that way.
void PageViewController::layoutPages() {
    const auto size = scrollView_->bounds().size;
    const double w = size.width;
    scrollView_->setContentSize({3 * w, size.height});
    scrollView_->setContentInset({0, before_ ? 0 : -w, 0, after_ ? 0 : -w});
    if (before_) before_->view()->setFrame({{0, 0}, size});
    if (current_) current_->view()->setFrame({{w, 0}, size});
    if (after_) after_->view()->setFrame({{2 * w, 0}, size});
    if (!swiping_) scrollView_->setContentOffset({w, 0});
}

void PageViewController::attach(const std::shared_ptr<ViewController>& page) {
    if (!page) return;
    addChild(page);
    scrollView_->addSubview(page->view());
    page->didMove(sharedThis());
}

void PageViewController::detach(std::shared_ptr<ViewController>& page) {
    if (!page) return;
    page->willMove(nullptr);
    page->view()->removeFromSuperview();
    page->removeFromParent();
    page.reset();
}

void PageViewController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& pages,
                                            PageViewControllerNavigationDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
    view();
    if (pages.empty() || !pages.front()) return;
    const auto page = pages.front();
    scrollView_->stopScrolling();
    if (!animated || !current_ || !view()->window()) {
        detach(before_);
        detach(after_);
        if (current_ != page) {
            detach(current_);
            current_ = page;
            attach(current_);
        }
        swiping_ = false;
        layoutPages();
        if (completion) dispatch::Queue::main()->async([completion] { completion(true); });
        return;
    }
    // Slides the new page in from its side, then keeps it alone.
    detach(before_);
    detach(after_);
    swiping_ = true;
    settlingTo_ = direction == PageViewControllerNavigationDirection::forward ? 1 : -1;
    (settlingTo_ > 0 ? after_ : before_) = page;
    attach(page);
    layoutPages();
    scrollView_->setContentOffset({scrollView_->bounds().size.width, 0});
    setCompletion_ = std::move(completion);
    scrollView_->setContentOffset({settlingTo_ > 0 ? 2 * scrollView_->bounds().size.width : 0, 0}, true);
}

void PageViewController::scrollViewWillBeginDragging(ScrollView&) {
    if (swiping_ && settlingTo_ != 0) {
        // A new swipe before the last one settled: its page becomes the current one first.
        settle(settlingTo_);
    }
    swiping_ = true;
    reportedPending_ = false;
    settlingTo_ = 0;
    const auto source = dataSource();
    if (source && current_) {
        if (!before_) {
            before_ = source->viewControllerBefore(*this, *current_);
            attach(before_);
        }
        if (!after_) {
            after_ = source->viewControllerAfter(*this, *current_);
            attach(after_);
        }
    }
    layoutPages();
}

void PageViewController::scrollViewDidScroll(ScrollView& scroll) {
    if (!swiping_ || reportedPending_ || !scroll.isDragging()) return;
    const double w = scroll.bounds().size.width;
    const double dx = scroll.contentOffset().x - w;
    const auto& pending = dx > 0 ? after_ : before_;
    if (dx == 0 || !pending) return;
    reportedPending_ = true;
    if (const auto d = delegate()) d->pageViewControllerWillTransition(*this, {pending});
}

void PageViewController::scrollViewWillEndDragging(ScrollView& scroll, gfx::Point velocity, gfx::Point& target) {
    const double w = scroll.bounds().size.width;
    const double dx = scroll.contentOffset().x - w;
    int direction = 0;
    if (dx > w * kThreshold || (velocity.x > kFlickSpeed && dx > 0)) direction = 1;
    if (dx < -w * kThreshold || (velocity.x < -kFlickSpeed && dx < 0)) direction = -1;
    if ((direction > 0 && !after_) || (direction < 0 && !before_)) direction = 0;
    settlingTo_ = direction;
    // The page settles by its own animation, not by the scroll view's deceleration.
    target = scroll.contentOffset();
}

void PageViewController::scrollViewDidEndDragging(ScrollView& scroll, bool) {
    const double w = scroll.bounds().size.width;
    const gfx::Point to{w * (1 + settlingTo_), 0};
    if (scroll.contentOffset() == to) {
        settle(settlingTo_);
        return;
    }
    scroll.setContentOffset(to, true);
}

void PageViewController::scrollViewDidEndScrollingAnimation(ScrollView&) {
    if (swiping_) settle(settlingTo_);
}

void PageViewController::settle(int direction) {
    const auto previous = current_;
    const bool completed = direction != 0;
    const bool wasSet = static_cast<bool>(setCompletion_);
    if (direction > 0) {
        std::swap(current_, after_);
    } else if (direction < 0) {
        std::swap(current_, before_);
    }
    // Only the page shown stays.
    if (completed) {
        auto old = previous;
        (direction > 0 ? after_ : before_).reset();
        if (old) {
            old->willMove(nullptr);
            old->view()->removeFromSuperview();
            old->removeFromParent();
        }
    }
    detach(before_);
    detach(after_);
    swiping_ = false;
    settlingTo_ = 0;
    reportedPending_ = false;
    layoutPages();
    if (wasSet) {
        auto completion = std::move(setCompletion_);
        setCompletion_ = nullptr;
        completion(true);
        return;
    }
    if (const auto d = delegate()) d->pageViewControllerDidFinishAnimating(*this, true, {previous}, completed);
}

}  // namespace ui
