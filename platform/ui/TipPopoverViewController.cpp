/*
 * Shows a tip in a small panel that floats in a clear view and is placed by hand next to a source
 * view. Loading builds the panel and its labels without any frames; each layout pass then sizes
 * the contents from the top down, derives the panel's height from them and only after that picks
 * its position. A turn of the screen merely asks for another layout pass, so all geometry stays in
 * viewDidLayoutSubviews(). The source view is held weakly and may be gone by then.
 */
#include "platform/ui/TipPopoverViewController.h"

#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace tip_popover_view_controller {

constexpr double kImageSide = 36;
constexpr double kPadding = 14;
constexpr double kCornerRadius = 14;

}  // namespace tip_popover_view_controller

TipPopoverViewController::TipPopoverViewController(std::shared_ptr<const Tip> tip,
                                                   const std::shared_ptr<View>& sourceView,
                                                   std::function<void()> actionHandler)
    : tip_(std::move(tip)), sourceView_(sourceView), actionHandler_(std::move(actionHandler)) {
    setModalPresentationStyle(ModalPresentationStyle::popover);
}

void TipPopoverViewController::loadView() {
    // The view covers the window and lets the panel float in it; a tap anywhere closes the tip.
    auto root = View::make();
    root->setBackgroundColor(gfx::Color::clear());
    setView(root);

    panelView = View::make();
    panelView->setBackgroundColor(gfx::Color::dynamic(gfx::Color::fromWhite(1, 0.96), gfx::Color::fromWhite(0.17, 0.96)));
    panelView->layer()->setCornerRadius(tip_popover_view_controller::kCornerRadius);
    root->addSubview(panelView);

    // Without a tip the panel stays empty and the picture and label pointers stay null, which is
    // why the layout tests each one before using it.
    if (tip_) {
        if (const auto picture = tip_->image()) {
            // A template image takes its colour from the tint and not from its own pixels.
            imageView = std::make_shared<ImageView>(picture->withRenderingMode(ImageRenderingMode::alwaysTemplate));
            imageView->setContentMode(ContentMode::scaleAspectFit);
            panelView->addSubview(imageView);
        }
        titleLabel = std::make_shared<Label>();
        titleLabel->setText(tip_->title());
        titleLabel->setFont(tip_->titleFont());
        titleLabel->setTextColor(gfx::Color::label());
        // Zero sets no limit on lines, so the layout can ask for the full height of the wrapped
        // text at a fixed width.
        titleLabel->setNumberOfLines(0);
        panelView->addSubview(titleLabel);
        messageLabel = std::make_shared<Label>();
        messageLabel->setText(tip_->message());
        messageLabel->setFont(tip_->messageFont());
        messageLabel->setTextColor(gfx::Color::secondaryLabel());
        messageLabel->setNumberOfLines(0);
        panelView->addSubview(messageLabel);
    }

    // The controller owns its view, the view its recogniser and the recogniser this closure, so a
    // strong capture would close a cycle and keep the controller alive.
    const std::weak_ptr<TipPopoverViewController> weakSelf =
        std::static_pointer_cast<TipPopoverViewController>(sharedThis());
    auto tap = std::make_shared<TapGestureRecognizer>([weakSelf](GestureRecognizer& recognizer) {
        const auto self = weakSelf.lock();
        // A tap that arrives while nothing presents the controller is ignored.
        if (self && recognizer.state() == GestureRecognizer::State::ended && self->presentingViewController())
            self->dismiss(true);
    });
    root->addGestureRecognizer(tap);
}

void TipPopoverViewController::viewWillTransition(gfx::Size size, const std::shared_ptr<TransitionCoordinator>& coordinator) {
    ViewController::viewWillTransition(size, coordinator);
    // The source view stands elsewhere on a turned screen, also where the window keeps its size (from
    // one side straight to the other): the panel is placed again along the turn and once the turn
    // and whatever ends with it are over.
    const auto place = [](const std::weak_ptr<TipPopoverViewController>& weak) {
        if (const auto self = weak.lock())
            if (const auto root = self->viewIfLoaded()) root->setNeedsLayout();
    };
    const std::weak_ptr<TipPopoverViewController> weakSelf =
        std::static_pointer_cast<TipPopoverViewController>(sharedThis());
    // With no animation to follow, one layout request is enough.
    if (!coordinator) {
        place(weakSelf);
        return;
    }
    // The first callback places the panel along with the turn, the second once it has ended. Both
    // hold the controller weakly, so a tip dismissed meanwhile is simply skipped.
    coordinator->animate([weakSelf, place](TransitionCoordinator&) { place(weakSelf); },
                         [weakSelf, place](TransitionCoordinator&) { place(weakSelf); });
}

void TipPopoverViewController::viewDidLayoutSubviews() {
    const auto root = view();
    if (!panelView) return;
    const gfx::Rect bounds = root->bounds();
    // A window 390 wide gives the full 300; one 320 wide gives 320 - 32 = 288.
    const double width = std::min(kPanelWidth, std::max(0.0, bounds.size.width - 2 * kMargin));

    // The panel's contents, top to bottom beside the picture.
    const double textLeft = imageView ? tip_popover_view_controller::kPadding + tip_popover_view_controller::kImageSide + 10 : tip_popover_view_controller::kPadding;
    // Beside a picture the text starts at 14 + 36 + 10 = 60, which leaves 226 of a 300-wide panel;
    // without one it starts at 14 and gets 272.
    const double textWidth = std::max(0.0, width - textLeft - tip_popover_view_controller::kPadding);
    double y = tip_popover_view_controller::kPadding;
    if (titleLabel) {
        const gfx::Size size = titleLabel->sizeThatFits({textWidth, 10000});
        titleLabel->setFrame({textLeft, y, textWidth, size.height});
        y += size.height + 4;
    }
    if (messageLabel) {
        const gfx::Size size = messageLabel->sizeThatFits({textWidth, 10000});
        messageLabel->setFrame({textLeft, y, textWidth, size.height});
        y += size.height;
    }
    // The taller of text and picture decides. A title of 20 and a message of 16 end at y = 54,
    // past the picture's bottom edge at 50, so the height is 54 + 14 = 68.
    const double height = std::max(y,
                                   imageView ? tip_popover_view_controller::kImageSide + tip_popover_view_controller::kPadding : 0.0) + tip_popover_view_controller::kPadding;
    if (imageView) imageView->setFrame({tip_popover_view_controller::kPadding, tip_popover_view_controller::kPadding,
                                        tip_popover_view_controller::kImageSide,
                                        tip_popover_view_controller::kImageSide});

    // Below the source view when it fits there, else above it; always inside the margins.
    gfx::Rect anchor{bounds.size.width / 2, bounds.size.height / 2, 0, 0};
    // If the source view is gone or in no window, the anchor stays an empty rectangle in the
    // middle of the view.
    if (const auto source = sourceView_.lock(); source && source->window())
        anchor = source->convertRectTo(source->bounds(), root.get());
    double top = anchor.origin.y + anchor.size.height + kArrowGap;
    // In a view 800 high, a source from 660 to 700 and a panel of 100 give top = 710; its end at
    // 810 passes 784, so the panel moves up to 660 - 10 - 100 = 550.
    if (top + height > bounds.size.height - kMargin) top = anchor.origin.y - kArrowGap - height;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A panel too tall for the view therefore starts at the top margin and runs over at
    // the bottom.
    top = std::clamp(top, kMargin, std::max(kMargin, bounds.size.height - kMargin - height));
    double left = anchor.origin.x + anchor.size.width / 2 - width / 2;
    // Centred on the source unless that crosses a margin: a source centred at x = 40 would put a
    // 300-wide panel at -110, so it starts at 16.
    left = std::clamp(left, kMargin, std::max(kMargin, bounds.size.width - kMargin - width));
    panelView->setFrame({left, top, width, height});
}

}  // namespace ui
