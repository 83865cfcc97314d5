// Pages through view controllers one at a time with a horizontal swipe. The data source gives
// the page before and after a page (none at the ends); the delegate hears when a swipe begins to
// bring a page in and when it settles, also when the swipe was abandoned and the page stayed.
// Only the visible page is a child between swipes; the neighbours it asked for are held (their
// views come in when a drag begins) and dropped once a swipe settles, when the new page's
// neighbours are asked for.
#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class PageViewController;

class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;
    virtual std::shared_ptr<ViewController> viewControllerBefore(PageViewController&, ViewController& page) = 0;
    virtual std::shared_ptr<ViewController> viewControllerAfter(PageViewController&, ViewController& page) = 0;
};

class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;
    virtual void pageViewControllerWillTransition(PageViewController&,
                                                  const std::vector<std::shared_ptr<ViewController>>& /*pending*/) {}
    // `completed` is false when the swipe was abandoned and the previous page stayed.
    virtual void pageViewControllerDidFinishAnimating(PageViewController&, bool /*finished*/,
                                                      const std::vector<std::shared_ptr<ViewController>>& /*previous*/,
                                                      bool /*completed*/) {}
};

enum class PageViewControllerNavigationDirection { forward = 0, reverse = 1 };
std::optional<PageViewControllerNavigationDirection> pageViewControllerNavigationDirectionFromRaw(int raw);

class PageViewController : public ViewController, public ScrollViewDelegate {
public:
    // A swipe shorter than this part of the width, and slower than kFlickSpeed, goes back.
    static constexpr double kThreshold = 0.5;
    static constexpr double kFlickSpeed = 300;  // points per second

    // `interPageSpacing`: the gap between two pages during a swipe, in points.
    explicit PageViewController(double interPageSpacing = 0);
    ~PageViewController() override;

    const double interPageSpacing;

    std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<PageViewControllerDataSource>& source) { dataSource_ = source; }
    std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<PageViewControllerDelegate>& delegate) { delegate_ = delegate; }

    // The page on screen (one, or none before the first set).
    std::vector<std::shared_ptr<ViewController>> viewControllers() const;
    // Shows the first of `pages`; animated, it slides in from the side the direction says and the
    // completion hears whether it finished (on the clock; at once when not animated).
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& pages,
                            PageViewControllerNavigationDirection direction, bool animated,
                            std::function<void(bool)> completion = {});
    // The scroll view that carries the pages.
    const std::shared_ptr<ScrollView>& scrollView();
    // The neighbours held for the page shown.
    std::shared_ptr<ViewController> pageBefore() const { return before_; }
    std::shared_ptr<ViewController> pageAfter() const { return after_; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

    void scrollViewWillBeginDragging(ScrollView&) override;
    void scrollViewDidScroll(ScrollView&) override;
    void scrollViewWillEndDragging(ScrollView&, gfx::Point velocity, gfx::Point& targetContentOffset) override;
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ScrollView&) override;

private:
    void layoutPages();
    void attach(const std::shared_ptr<ViewController>& page);
    void askForNeighbours();
    void detach(std::shared_ptr<ViewController>& page);
    void settle(int direction);  // -1 before, 0 stay, 1 after
    double pitch() const;        // from one page's start to the next one's

    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    std::shared_ptr<ScrollView> scrollView_;
    std::shared_ptr<ViewController> current_;
    std::shared_ptr<ViewController> before_;
    std::shared_ptr<ViewController> after_;
    bool swiping_ = false;         // from a drag's start until its page has settled
    bool reportedPending_ = false;  // the delegate heard of the page coming in
    int settlingTo_ = 0;
    std::function<void(bool)> setCompletion_;
};

}  // namespace ui
