/*
 * Builds and lays out an alert or an action sheet and runs the handler of the action that is
 * picked. Actions are stored in the order they were added, and the button at an index belongs to
 * the action at that index; only the layout puts them in another order. Changes to the text or the
 * actions go through rebuildContent, changes of look through styleButtons, and each layout pass
 * sets the frames anew. A pick is accepted once, and for a presented alert the dismissal comes
 * before the handler.
 */
#include "platform/ui/AlertController.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverPlacement.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

namespace alert_controller {

constexpr double kCornerRadius = 14;
constexpr double kSheetCornerRadius = 13;
constexpr double kTextInset = 16;
constexpr double kTextTop = 20;
constexpr double kTextGap = 4;
constexpr double kSheetMargin = 8;
constexpr double kSheetMaxWidth = 400;
constexpr double kHairline = 0.5;

gfx::Color separatorColor() {
    return gfx::Color::fromWhite(0.5, 0.4);
}

// The named colour wins when it exists; the fixed red is the fallback.
gfx::Color destructiveColor() {
    return gfx::Color::named("Red").value_or(gfx::Color{1, 0.231, 0.188, 1});
}

gfx::Color disabledColor() {
    return gfx::Color::fromWhite(0.55, 0.6);
}

gfx::Color highlightColor() {
    return gfx::Color::fromWhite(0.5, 0.2);
}

// Clipping matters because the buttons are plain rectangles: without it, their highlight would
// show outside the rounded corners.
std::shared_ptr<VisualEffectView> makePanel(double cornerRadius) {
    auto panel = VisualEffectView::make(BlurEffect::effectWithStyle(BlurEffect::Style::systemThickMaterial));
    panel->setClipsToBounds(true);
    panel->layer()->setCornerRadius(cornerRadius);
    panel->layer()->setCornerCurve(layers::CornerCurve::continuous);
    return panel;
}

}  // namespace alert_controller

std::optional<AlertController::Style> AlertController::styleFromRaw(int raw) {
    if (raw < 0 || raw > 1) return std::nullopt;
    return static_cast<Style>(raw);
}

AlertController::AlertController(std::optional<std::string> title, std::optional<std::string> message,
                                 Style preferredStyle)
    : title_(std::move(title)), message_(std::move(message)), style_(preferredStyle) {
    // The presenter stays visible behind the alert, dimmed by the translucent root view made in
    // loadView, and the alert fades in rather than sliding.
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
}

std::shared_ptr<AlertController> AlertController::make(std::optional<std::string> title,
                                                       std::optional<std::string> message, Style preferredStyle) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), preferredStyle);
}

AlertController::~AlertController() = default;

// Before the view is loaded the text is only stored; loadView picks it up later through
// rebuildContent.
void AlertController::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    if (isViewLoaded()) rebuildContent();
}

void AlertController::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    if (isViewLoaded()) rebuildContent();
}

// Returns false and changes nothing for null, for an action already in the list, and for a second
// cancel action. The layout relies on that last rule, as it keeps a single index for the cancel
// button.
bool AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
    if (!action || std::find(actions_.begin(), actions_.end(), action) != actions_.end()) return false;
    if (action->style() == AlertAction::Style::cancel) {
        const bool hasCancel = std::any_of(actions_.begin(), actions_.end(), [](const auto& a) {
            return a->style() == AlertAction::Style::cancel;
        });
        if (hasCancel) {
            foundation::logMessage(foundation::LogLevel::Error,
                                   "An alert can have only one cancel action; the action \"" +
                                       action->title().value_or("") + "\" was not added.");
            return false;
        }
    }
    actions_.push_back(action);
    // The alert owns the action and the action owns this callback, so a strong reference would
    // keep both alive. There is one callback per action: an action added to another alert notifies
    // that one from then on.
    std::weak_ptr<AlertController> weakSelf =
        std::static_pointer_cast<AlertController>(weak_from_this().lock());
    action->changed_ = [weakSelf] {
        // Enabling or disabling changes only the look of a button, so restyling is enough and
        // nothing is laid out again from here.
        if (auto self = weakSelf.lock(); self && self->isViewLoaded()) self->styleButtons();
    };
    if (isViewLoaded()) rebuildContent();
    return true;
}

// The action must have been added before; a stranger is logged and the earlier choice stays. Null
// clears the choice, and the bold title goes back to the cancel action.
void AlertController::setPreferredAction(const std::shared_ptr<AlertAction>& action) {
    if (action && std::find(actions_.begin(), actions_.end(), action) == actions_.end()) {
        foundation::logMessage(foundation::LogLevel::Warning,
                               "The preferred action of an alert must be one of its actions.");
        return;
    }
    preferredAction_ = action;
    if (isViewLoaded()) styleButtons();
}

// The index counts actions in the order they were added, not as they appear on screen. False means
// that nothing was run: the index is out of range, the action is disabled, or a pick was already
// made.
bool AlertController::tapAction(std::size_t index) {
    if (picked_ || index >= actions_.size() || !actions_[index]->isEnabled()) return false;
    // Set before anything else happens, so a second tap during the dismissal cannot run another
    // handler.
    picked_ = true;
    // The closure holds its own reference, so the action and its handler outlive the alert if that
    // is released while leaving.
    std::shared_ptr<AlertAction> action = actions_[index];
    auto run = [action] {
        if (action->handler()) action->handler()(*action);
    };
    // An alert that is not presented has no dismissal to wait for, so the handler runs before this
    // call returns.
    if (!presentingViewController()) {
        run();
        return true;
    }
    // The handler runs once the alert is gone. Picked while it is still coming in, it leaves
    // once it has come.
    std::weak_ptr<AlertController> weakSelf = std::static_pointer_cast<AlertController>(sharedThis());
    // If the alert is already gone when its turn comes, the handler still runs; the pick is not
    // lost.
    auto leave = [weakSelf, run] {
        if (auto self = weakSelf.lock()) self->dismiss(true, run);
        else run();
    };
    if (auto coordinator = transitionCoordinator(); coordinator && !coordinator->isCompleted()) {
        // Nothing is animated here; only the completion is wanted. If the coordinator does not
        // accept it, control falls through and the alert leaves at once.
        if (coordinator->animate({}, [leave](TransitionCoordinator&) { leave(); })) return true;
    }
    leave();
    return true;
}

// Compares whole titles and skips actions without one. With duplicate titles the first match
// decides: if it is disabled the result is false, and later matches are not tried.
bool AlertController::tapAction(std::string_view title) {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->title() && *actions_[i]->title() == title) return tapAction(i);
    }
    return false;
}

// Takes the index of the action, not its place on screen, and loads the view if needed because the
// buttons do not exist before that. An index past the end gives null.
std::shared_ptr<Button> AlertController::buttonForAction(std::size_t index) {
    loadViewIfNeeded();
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

std::shared_ptr<VisualEffectView> AlertController::panel() {
    loadViewIfNeeded();
    return panel_;
}

void AlertController::loadView() {
    auto root = View::make();
    root->setBackgroundColor(gfx::Color::fromWhite(0, 0.2));
    // The view must be set first: rebuildContent fetches it through viewIfLoaded and returns
    // without doing anything when there is none.
    setView(root);
    rebuildContent();
}

// Can be called again whenever text or actions change: panels, labels and buttons are made the
// first time they are needed and reused afterwards, while texts, titles and parents are refreshed
// on each call.
void AlertController::rebuildContent() {
    auto root = viewIfLoaded();
    if (!root) return;
    const bool sheet = style_ == Style::actionSheet;
    if (!panel_) {
        panel_ = alert_controller::makePanel(sheet ? alert_controller::kSheetCornerRadius : alert_controller::kCornerRadius);
        root->addSubview(panel_);
        titleLabel_ = Label::make();
        messageLabel_ = Label::make();
        for (const auto& label : {titleLabel_, messageLabel_}) {
            label->setNumberOfLines(0);
            label->setTextAlignment(TextAlignment::center);
            label->setLineBreakMode(LineBreakMode::byWordWrapping);
            panel_->contentView()->addSubview(label);
        }
        if (sheet) {
            titleLabel_->setFont(gfx::Font::systemFont(13, gfx::FontWeight::bold));
            messageLabel_->setFont(gfx::Font::systemFont(13));
            titleLabel_->setTextColor(gfx::Color::named("Subtitle").value_or(gfx::Color::fromWhite(0.45, 1)));
            messageLabel_->setTextColor(gfx::Color::named("Subtitle").value_or(gfx::Color::fromWhite(0.45, 1)));
        } else {
            titleLabel_->setFont(gfx::Font::systemFont(17, gfx::FontWeight::bold));
            messageLabel_->setFont(gfx::Font::systemFont(13));
        }
    }
    titleLabel_->setText(title_.value_or(""));
    // A missing and an empty title are treated alike. The layout reads the hidden flag to decide
    // whether the label takes any space.
    titleLabel_->setHidden(!title_ || title_->empty());
    messageLabel_->setText(message_.value_or(""));
    messageLabel_->setHidden(!message_ || message_->empty());

    // One button per action, made once.
    std::weak_ptr<AlertController> weakSelf = std::static_pointer_cast<AlertController>(sharedThis());
    while (buttons_.size() < actions_.size()) {
        // The next button's index equals the number of buttons so far, which ties it to the action
        // of the same index. The captured index stays right because addAction only appends.
        const std::size_t index = buttons_.size();
        auto button = Button::make(ButtonType::custom);
        button->addTarget([weakSelf, index](Control&) {
            if (auto self = weakSelf.lock()) self->tapAction(index);
        }, ControlEvent::touchUpInside);
        // The highlight follows the finger: it appears on touching down or dragging back in, and
        // goes on dragging out, lifting or cancelling.
        button->addTarget([](Control& sender) { sender.setBackgroundColor(alert_controller::highlightColor()); },
                          ControlEvent::touchDown | ControlEvent::touchDragInside);
        button->addTarget([](Control& sender) { sender.setBackgroundColor(std::nullopt); },
                          ControlEvent::touchDragOutside | ControlEvent::touchUpInside |
                              ControlEvent::touchUpOutside | ControlEvent::touchCancel);
        buttons_.push_back(button);
    }
    const bool hasCancel = std::any_of(actions_.begin(), actions_.end(),
                                       [](const auto& a) { return a->style() == AlertAction::Style::cancel; });
    // Made only once there is a cancel action, which may be added after the view has loaded. The
    // loop below depends on it, since it places a sheet's cancel button in this panel.
    if (sheet && hasCancel && !cancelPanel_) {
        cancelPanel_ = alert_controller::makePanel(alert_controller::kSheetCornerRadius);
        root->addSubview(cancelPanel_);
    }
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        auto& button = buttons_[i];
        button->setTitle(actions_[i]->title());
        const bool inCancelPanel = sheet && actions_[i]->style() == AlertAction::Style::cancel;
        auto& home = inCancelPanel ? cancelPanel_ : panel_;
        // A button already in the right panel is left alone, so repeated calls do not reorder the
        // subviews.
        if (button->superview() != home->contentView()) home->contentView()->addSubview(button);
    }
    styleButtons();
    // No frames are set here; the request leads to viewWillLayoutSubviews, which places everything
    // for the new content.
    root->setNeedsLayout();
}

void AlertController::styleButtons() {
    auto preferred = preferredAction_.lock();
    const bool sheet = style_ == Style::actionSheet;
    // Bounded by both lists, because a new action is in its list before its button has been made.
    for (std::size_t i = 0; i < actions_.size() && i < buttons_.size(); ++i) {
        const auto& action = actions_[i];
        auto& button = buttons_[i];
        // Exactly one rule applies: with a preferred action only that one is bold, and a cancel
        // action is then regular. The reference is weak, so a preferred action that no longer
        // exists counts as none.
        const bool bold = preferred ? action == preferred : action->style() == AlertAction::Style::cancel;
        const double size = sheet ? 20 : 17;
        button->titleLabel()->setFont(gfx::Font::systemFont(size, bold ? gfx::FontWeight::bold : gfx::FontWeight::regular));
        button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        button->titleLabel()->setMinimumScaleFactor(0.6);
        // The tint is read at this moment and stored as a title colour, so a later change of tint
        // shows only after the next styling.
        const gfx::Color color = action->style() == AlertAction::Style::destructive ? alert_controller::destructiveColor()
                                                                                    : button->tintColor();
        button->setTitleColor(color, ControlState::normal);
        button->setTitleColor(alert_controller::disabledColor(), ControlState::disabled);
        button->setEnabled(action->isEnabled());
    }
}

// Gives action indices from top to bottom, with cancel moved to the end: actions added as Cancel,
// Save, Delete give 1, 2, 0.
std::vector<std::size_t> AlertController::buttonOrder() const {
    std::vector<std::size_t> order;
    std::optional<std::size_t> cancel;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->style() == AlertAction::Style::cancel) cancel = i;
        else order.push_back(i);
    }
    if (cancel) order.push_back(*cancel);
    return order;
}

void AlertController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Styles again just before showing, so that the titles take the tint the buttons have by now.
    styleButtons();
}

void AlertController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    if (!panel_) return;
    // The number and places of the lines depend on the layout, so the old ones are removed and new
    // ones made on every pass; without this they would pile up.
    for (auto& separator : separators_) separator->removeFromSuperview();
    separators_.clear();
    if (style_ == Style::actionSheet) layoutActionSheet();
    else layoutAlert();
}

void AlertController::layoutAlert() {
    auto root = viewIfLoaded();
    const gfx::Rect safe = root->bounds().inset(root->safeAreaInsets());
    // Keeps 16 points free at each side of a narrow safe area, and the inner maximum stops the
    // width from going below zero.
    const double width = std::min(kAlertWidth, std::max(0.0, safe.width() - 2 * alert_controller::kTextInset));
    const double textWidth = width - 2 * alert_controller::kTextInset;
    auto content = panel_->contentView();
    auto hairline = [&](const gfx::Rect& frame) {
        auto line = View::make(frame);
        line->setBackgroundColor(alert_controller::separatorColor());
        content->addSubview(line);
        separators_.push_back(line);
    };

    double y = 0;
    const bool hasTitle = !titleLabel_->isHidden(), hasMessage = !messageLabel_->isHidden();
    if (hasTitle || hasMessage) {
        // With a title 20 high and a message 16 high, y ends at 20 + 20 + 4 + 16 + 20 = 80.
        // Without any text it stays 0 and the buttons start at the panel's top edge.
        y = alert_controller::kTextTop;
        if (hasTitle) {
            const double h = titleLabel_->sizeThatFits({textWidth, 0}).height;
            titleLabel_->setFrame({alert_controller::kTextInset, y, textWidth, h});
            y += h;
        }
        if (hasMessage) {
            if (hasTitle) y += alert_controller::kTextGap;
            const double h = messageLabel_->sizeThatFits({textWidth, 0}).height;
            messageLabel_->setFrame({alert_controller::kTextInset, y, textWidth, h});
            y += h;
        }
        y += alert_controller::kTextTop;
    }

    std::vector<std::size_t> order = buttonOrder();
    // Two buttons sit side by side when both titles fit in half the width; the cancel one left.
    bool sideBySide = false;
    if (order.size() == 2) {
        // Each title may use half the panel less one inset: a panel 300 wide allows 134 points.
        // One longer title is enough to stack both buttons.
        const double half = width / 2 - alert_controller::kTextInset;
        sideBySide = std::all_of(order.begin(), order.end(), [&](std::size_t i) {
            return buttons_[i]->titleLabel()->intrinsicContentSize().width <= half;
        });
        if (sideBySide) std::rotate(order.begin(), order.end() - 1, order.end());
    }
    if (!order.empty()) hairline({0, y, width, alert_controller::kHairline});
    if (sideBySide) {
        buttons_[order[0]]->setFrame({0, y, width / 2, kButtonHeight});
        buttons_[order[1]]->setFrame({width / 2, y, width / 2, kButtonHeight});
        // Moved left by half its own thickness so that it straddles the seam between the two
        // buttons.
        hairline({width / 2 - alert_controller::kHairline / 2, y, alert_controller::kHairline, kButtonHeight});
        y += kButtonHeight;
    } else {
        for (std::size_t n = 0; n < order.size(); ++n) {
            if (n > 0) hairline({0, y, width, alert_controller::kHairline});
            buttons_[order[n]]->setFrame({0, y, width, kButtonHeight});
            y += kButtonHeight;
        }
    }
    // Centres the panel in the safe area, but never starts above it: in a safe area from 0 to 800,
    // a height of 200 starts at 300, while a height of 900 starts at 0.
    const double top = std::max(safe.minY(), safe.midY() - y / 2);
    panel_->setFrame({std::round(safe.midX() - width / 2), std::round(top), width, y});
}

// Stacks the text and the ordinary actions in the main panel and gives the cancel button a panel
// of its own. The heights are worked out first, because the position, beside an anchor or at the
// bottom, depends on the total.
void AlertController::layoutActionSheet() {
    auto root = viewIfLoaded();
    const gfx::Rect safe = root->bounds().inset(root->safeAreaInsets());
    const auto anchor = popoverSourceView.lock();
    const bool popover = PopoverPlacement::showsPopover(anchor);
    // Outside a popover, a safe area 390 wide gives 374, and one 500 wide gives the limit of 400.
    const double width = std::min(popover ? kSheetPopoverWidth : alert_controller::kSheetMaxWidth,
                                  std::max(0.0, safe.width() - 2 * alert_controller::kSheetMargin));
    const double textWidth = width - 2 * alert_controller::kTextInset;
    auto hairline = [&](const std::shared_ptr<View>& content, const gfx::Rect& frame) {
        auto line = View::make(frame);
        line->setBackgroundColor(alert_controller::separatorColor());
        content->addSubview(line);
        separators_.push_back(line);
    };

    std::optional<std::size_t> cancel;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i]->style() == AlertAction::Style::cancel) cancel = i;
    }
    const bool cancelApart = cancel && cancelPanel_;
    // The origin is zero because the button lies in the cancel panel, whose own position is set
    // further down.
    if (cancelApart) buttons_[*cancel]->setFrame({0, 0, width, kSheetButtonHeight});

    auto content = panel_->contentView();
    double y = 0;
    const bool hasTitle = !titleLabel_->isHidden(), hasMessage = !messageLabel_->isHidden();
    if (hasTitle || hasMessage) {
        y = 14;
        if (hasTitle) {
            const double h = titleLabel_->sizeThatFits({textWidth, 0}).height;
            titleLabel_->setFrame({alert_controller::kTextInset, y, textWidth, h});
            y += h;
        }
        if (hasMessage) {
            if (hasTitle) y += alert_controller::kTextGap;
            const double h = messageLabel_->sizeThatFits({textWidth, 0}).height;
            messageLabel_->setFrame({alert_controller::kTextInset, y, textWidth, h});
            y += h;
        }
        y += 14;
    }
    // With text above, the first button gets a line to part it from the text; without text it sits
    // at the top edge and needs none.
    bool first = y == 0;
    for (std::size_t i : buttonOrder()) {
        // The cancel button has been placed in its own panel already, so it takes no height here.
        if (cancel && i == *cancel) continue;
        if (!first) hairline(content, {0, y, width, alert_controller::kHairline});
        first = false;
        buttons_[i]->setFrame({0, y, width, kSheetButtonHeight});
        y += kSheetButtonHeight;
    }
    // With no text and no action but cancel the main panel would be empty, so only the cancel
    // panel shows. The gap below is dropped in that case too.
    panel_->setHidden(y == 0);

    // Beside the anchor: the panel with the cancel panel under it, as one.
    const double gap = y > 0 && cancelApart ? alert_controller::kSheetMargin : 0;
    // Treats both panels as one block for the placement: a main panel 100 high with a cancel panel
    // counts as 108 plus the height of the cancel button.
    const double height = y + gap + (cancelApart ? kSheetButtonHeight : 0);
    if (const auto beside = PopoverPlacement::besideAnchor(*root, anchor, {width, height})) {
        panel_->setFrame({beside->minX(), beside->minY(), width, y});
        if (cancelApart) cancelPanel_->setFrame({beside->minX(), beside->minY() + y + gap, width, kSheetButtonHeight});
        return;
    }
    // At the bottom, the cancel panel lowest.
    const double x = std::round(safe.midX() - width / 2);
    double bottom = safe.maxY() - alert_controller::kSheetMargin;
    if (cancelApart) {
        cancelPanel_->setFrame({x, bottom - kSheetButtonHeight, width, kSheetButtonHeight});
        // Lifts the main panel above the cancel panel with the same margin that separates that one
        // from the bottom of the safe area.
        bottom -= kSheetButtonHeight + alert_controller::kSheetMargin;
    }
    // The top edge stops at the safe area: for one from 50 to 800 without a cancel panel, a height
    // of 300 starts at 492, while a height of 900 would start at -108 and is held at 50.
    panel_->setFrame({x, std::max(safe.minY(), bottom - y), width, y});
}

}  // namespace ui
