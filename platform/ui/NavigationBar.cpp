/*
 * Builds and lays out a bar from six fixed subviews and fills them from the item shown. The
 * subviews exist from construction but join the bar only in didMoveToSuperview. showItem stores
 * the item and the back action, sets the texts and buttons, then goes through applyAppearance,
 * which ends by asking for layout; layoutSubviews then places the rows. Button taps read item_ and
 * back_ when they happen, so showItem does not wire the buttons again.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>

namespace ui {

NavigationBar::NavigationBar()
    : standard_(std::make_shared<NavigationBarAppearance>()),
      background_(std::make_shared<VisualEffectView>()),
      hairline_(View::make()),
      titleLabel_(Label::make()),
      largeTitleLabel_(Label::make()),
      leftButton_(Button::make(ButtonType::custom)),
      rightButton_(Button::make(ButtonType::custom)) {
    // Bar buttons show their images as drawn and their titles in the appearance's colour.
    leftButton_->setTitleColor(gfx::Color::label());
    rightButton_->setTitleColor(gfx::Color::label());
    titleLabel_->setTextAlignment(TextAlignment::center);
    titleLabel_->setFont(gfx::Font::systemFont(17, gfx::FontWeight::semibold));
    largeTitleLabel_->setFont(gfx::Font::systemFont(34, gfx::FontWeight::bold));
    background_->setUserInteractionEnabled(false);
    hairline_->setUserInteractionEnabled(false);
}

NavigationBar::~NavigationBar() = default;

void NavigationBar::didMoveToSuperview() {
    // Runs once however often the bar changes superview; a second run would add the button targets
    // again, and one tap would then act twice.
    if (built_) return;
    built_ = true;
    for (const auto& view : std::initializer_list<std::shared_ptr<View>>{
             background_, hairline_, titleLabel_, largeTitleLabel_, leftButton_, rightButton_})
        addSubview(view);
    leftButton_->addTarget([this](Control&) {
        // The left item wins over the back action, in the same order as showItem chooses what the
        // button shows.
        if (item_ && item_->leftBarButtonItem) {
            item_->leftBarButtonItem->perform();
        } else if (back_) {
            back_();
        }
    }, ControlEvent::touchUpInside);
    rightButton_->addTarget([this](Control&) {
        if (item_ && item_->rightBarButtonItem) item_->rightBarButtonItem->perform();
    }, ControlEvent::touchUpInside);
    applyAppearance();
}

void NavigationBar::setPrefersLargeTitles(bool prefers) {
    prefersLargeTitles_ = prefers;
    setNeedsLayout();
}

void NavigationBar::setStandardAppearance(std::shared_ptr<NavigationBarAppearance> appearance) {
    // Null brings back the default appearance, so standard_ is never null and applyAppearance can
    // read it unchecked.
    standard_ = appearance ? std::move(appearance) : std::make_shared<NavigationBarAppearance>();
    applyAppearance();
}

void NavigationBar::setCompactAppearance(std::shared_ptr<NavigationBarAppearance> appearance) {
    compact_ = std::move(appearance);
    applyAppearance();
}

void NavigationBar::applyAppearance() {
    const bool compactHeight = traitCollection().verticalSizeClass == UserInterfaceSizeClass::compact;
    const auto& appearance = compactHeight && compact_ ? compact_ : standard_;
    background_->setEffect(appearance->backgroundEffect);
    background_->setBackgroundColor(appearance->backgroundColor);
    hairline_->setHidden(!appearance->shadowColor);
    if (appearance->shadowColor) hairline_->setBackgroundColor(appearance->shadowColor);
    const auto& title = appearance->titleTextAttributes;
    if (title.font) titleLabel_->setFont(*title.font);
    titleLabel_->setTextColor(title.foregroundColor.value_or(gfx::Color::label()));
    const auto& large = appearance->largeTitleTextAttributes;
    if (large.font) largeTitleLabel_->setFont(*large.font);
    largeTitleLabel_->setTextColor(large.foregroundColor.value_or(gfx::Color::label()));
    for (const auto& button : {leftButton_, rightButton_}) {
        const auto& attributes = appearance->buttonTextAttributes;
        if (attributes.font) button->titleLabel()->setFont(*attributes.font);
        button->setTitleColor(attributes.foregroundColor.value_or(gfx::Color::label()));
    }
    setNeedsLayout();
}

void NavigationBar::configure(const std::shared_ptr<Button>& button, const std::shared_ptr<BarButtonItem>& item) {
    // The early return leaves the old image and title on the hidden button; they are set again
    // before it is next shown.
    button->setHidden(!item);
    if (!item) return;
    button->setImage(item->image);
    button->setTitle(item->title);
    button->setEnabled(item->isEnabled);
}

void NavigationBar::showItem(std::shared_ptr<NavigationItem> item, std::string title,
                             std::optional<std::string> backTitle, std::function<void()> back) {
    item_ = std::move(item);
    back_ = std::move(back);
    // The item's own title comes before the title passed in, even when it is empty, since only a
    // missing one falls back.
    const auto shown = item_ && item_->title ? *item_->title : title;
    titleLabel_->setText(shown);
    largeTitleLabel_->setText(shown);
    configure(rightButton_, item_ ? item_->rightBarButtonItem : nullptr);
    if (item_ && item_->leftBarButtonItem) {
        configure(leftButton_, item_->leftBarButtonItem);
    } else if (back_) {
        leftButton_->setHidden(false);
        // The button may still carry the image of an earlier left item.
        leftButton_->setImage(nullptr);
        leftButton_->setTitle("‹ " + backTitle.value_or("Back"));
        leftButton_->setEnabled(true);
    } else {
        leftButton_->setHidden(true);
    }
    applyAppearance();
}

bool NavigationBar::showsLargeTitle() const {
    if (!prefersLargeTitles_ || !item_) return false;
    if (traitCollection().verticalSizeClass == UserInterfaceSizeClass::compact) return false;
    return item_->largeTitleDisplayMode != NavigationItem::LargeTitleDisplayMode::never;
}

// 44 for the small row alone, 96 with the large title.
double NavigationBar::barHeight() const { return kRowHeight + (showsLargeTitle() ? kLargeTitleHeight : 0); }

void NavigationBar::layoutSubviews() {
    const auto b = bounds();
    // The rows sit at the bottom of the bounds, and extra height, such as a safe area, stays above
    // them: 143 high with a large title gives 143 − 96 = 47.
    const double rowTop = b.size.height - barHeight();
    background_->setFrame(b);
    hairline_->setFrame({0, b.size.height - 0.5, b.size.width, 0.5});
    const bool large = showsLargeTitle();
    const auto safe = safeAreaInsets();
    // The margin is 8 past the safe area but at least 16: an inset of 0 gives 16, one of 44 gives
    // 52.
    const double left = std::max(16.0, safe.left + 8);
    const double right = std::max(16.0, safe.right + 8);
    auto fit = [](const std::shared_ptr<Button>& button) {
        const auto size = button->sizeThatFits({200, NavigationBar::kRowHeight});
        // A short title still gets a button 44 wide, and a long one stops at 200.
        return std::clamp(size.width, NavigationBar::kRowHeight, 200.0);
    };
    const double leftWidth = leftButton_->isHidden() ? 0 : fit(leftButton_);
    const double rightWidth = rightButton_->isHidden() ? 0 : fit(rightButton_);
    leftButton_->setFrame({left - 8, rowTop, leftWidth, kRowHeight});
    rightButton_->setFrame({b.size.width - right - rightWidth + 8, rowTop, rightWidth, kRowHeight});
    // The wider side is used on both, which keeps the title centred. With buttons 44 and 80 wide
    // and margins of 16, side is 96, so a bar 390 wide leaves 198.
    const double side = std::max(leftWidth, rightWidth) + std::max(left, right);
    titleLabel_->setFrame({side, rowTop, std::max(0.0, b.size.width - 2 * side), kRowHeight});
    titleLabel_->setHidden(large);
    largeTitleLabel_->setHidden(!large);
    largeTitleLabel_->setFrame({left, rowTop + kRowHeight, std::max(0.0, b.size.width - left - right), kLargeTitleHeight});
    View::layoutSubviews();
}

}  // namespace ui
