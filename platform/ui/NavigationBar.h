#pragma once
// The bar at the top of a navigation controller: a row of 44 points with the back button (or the
// left item), the title and the right item, and below it, when large titles are on and the item
// allows them, a row of 52 points with the title in large type (the small title then hides).
// Its background follows the standard appearance (the compact one in a compact height).

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBarAppearance.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class NavigationBar : public View {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kLargeTitleHeight = 52;

    NavigationBar();
    ~NavigationBar() override;

    bool prefersLargeTitles() const { return prefersLargeTitles_; }
    void setPrefersLargeTitles(bool prefers);
    std::shared_ptr<NavigationBarAppearance> standardAppearance() const { return standard_; }
    void setStandardAppearance(std::shared_ptr<NavigationBarAppearance> appearance);
    std::shared_ptr<NavigationBarAppearance> compactAppearance() const { return compact_; }
    void setCompactAppearance(std::shared_ptr<NavigationBarAppearance> appearance);

    // Shows the item of the top controller; `back` is the back button's action when a controller
    // lies below (its title as the button's).
    void showItem(std::shared_ptr<NavigationItem> item, std::string title, std::optional<std::string> backTitle,
                  std::function<void()> back);
    // The height of the bar's own rows (without the safe area above it).
    double barHeight() const;
    bool showsLargeTitle() const;

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<Label>& largeTitleLabel() const { return largeTitleLabel_; }
    const std::shared_ptr<Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<Button>& leftButton() const { return leftButton_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void applyAppearance();
    void configure(const std::shared_ptr<Button>& button, const std::shared_ptr<BarButtonItem>& item);

    bool prefersLargeTitles_ = false;
    std::shared_ptr<NavigationBarAppearance> standard_;
    std::shared_ptr<NavigationBarAppearance> compact_;
    std::shared_ptr<NavigationItem> item_;
    std::shared_ptr<VisualEffectView> background_;
    std::shared_ptr<View> hairline_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> largeTitleLabel_;
    std::shared_ptr<Button> leftButton_;
    std::shared_ptr<Button> rightButton_;
    std::function<void()> back_;
    bool built_ = false;
};

}  // namespace ui
