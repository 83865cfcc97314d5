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

PageViewController::PageViewController(double spacing) : interPageSpacing(spacing > 0 ? spacing : 0) {}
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

double PageViewController::pitch() const { return scrollView_->bounds().size.width + interPageSpacing; }

// The page rests at the content's origin, so that at rest a point of the page is the same point
// of this controller's view; the page before lies one pitch to the left (reached through the
// left inset), the one after one pitch to the right. An end without a neighbour has no room.
void PageViewController::layoutPages() {
    const auto size = scrollView_->bounds().size;
    const double p = pitch();
    scrollView_->setContentSize({after_ ? p + size.width : size.width, size.height});
    scrollView_->setContentInset({0, before_ ? p : 0, 0, 0});
    const auto attached = [this](const std::shared_ptr<ViewController>& page) { return page && page->parent().get() == this; };
    if (attached(before_)) before_->view()->setFrame({{-p, 0}, size});
    if (current_) current_->view()->setFrame({{0, 0}, size});
    if (attached(after_)) after_->view()->setFrame({{p, 0}, size});
    if (!swiping_) scrollView_->setContentOffset({0, 0});
}

void PageViewController::attach(const std::shared_ptr<ViewController>& page) {
    if (!page) return;
    addChild(page);
    scrollView_->addSubview(page->view());
    page->didMove(sharedThis());
}

void PageViewController::detach(std::shared_ptr<ViewController>& page) {
    if (!page) return;
    if (page->parent().get() == this) {
        page->willMove(nullptr);
        page->view()->removeFromSuperview();
        page->removeFromParent();
    }
    page.reset();
}

// The neighbours of the page shown are asked for once it settles, so that a drag knows which way
// it may go; their views come in only when a drag begins.
void PageViewController::askForNeighbours() {
    const auto source = dataSource();
    if (!source || !current_) return;
    if (!before_) before_ = source->viewControllerBefore(*this, *current_);
    if (!after_) after_ = source->viewControllerAfter(*this, *current_);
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
        askForNeighbours();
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
    scrollView_->setContentOffset({0, 0});
    setCompletion_ = std::move(completion);
    scrollView_->setContentOffset({settlingTo_ * pitch(), 0}, true);
}

void PageViewController::scrollViewWillBeginDragging(ScrollView&) {
    if (swiping_ && settlingTo_ != 0) {
        // A new swipe before the last one settled: its page becomes the current one first.
        settle(settlingTo_);
    }
    swiping_ = true;
    reportedPending_ = false;
    settlingTo_ = 0;
    askForNeighbours();
    layoutPages();
}

void PageViewController::scrollViewDidScroll(ScrollView& scroll) {
    if (!swiping_ || !scroll.isDragging()) return;
    const double dx = scroll.contentOffset().x;
    const auto& pending = dx > 0 ? after_ : before_;
    if (dx == 0 || !pending) return;
    // The page the drag uncovers comes in (and appears) as it starts to show.
    if (pending->parent().get() != this) {
        attach(pending);
        layoutPages();
    }
    if (reportedPending_) return;
    reportedPending_ = true;
    if (const auto d = delegate()) d->pageViewControllerWillTransition(*this, {pending});
}

void PageViewController::scrollViewWillEndDragging(ScrollView& scroll, gfx::Point velocity, gfx::Point& target) {
    const double w = scroll.bounds().size.width;
    const double dx = scroll.contentOffset().x;
    int direction = 0;
    if (dx > w * kThreshold || (velocity.x > kFlickSpeed && dx > 0)) direction = 1;
    if (dx < -w * kThreshold || (velocity.x < -kFlickSpeed && dx < 0)) direction = -1;
    if ((direction > 0 && !after_) || (direction < 0 && !before_)) direction = 0;
    settlingTo_ = direction;
    // The page settles by its own animation, not by the scroll view's deceleration.
    target = scroll.contentOffset();
}

void PageViewController::scrollViewDidEndDragging(ScrollView& scroll, bool) {
    const gfx::Point to{settlingTo_ * pitch(), 0};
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
    askForNeighbours();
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
