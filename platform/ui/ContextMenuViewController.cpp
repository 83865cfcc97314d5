/*
 * Builds and lays out the views of an open context menu and turns taps on them into calls on the
 * interaction that owns it. The constructor fixes the list of actions, loadView makes the
 * backdrop, the preview and one button per action from it, and viewDidLayoutSubviews places them
 * on every layout pass. Nothing here closes the menu: row taps go to pick, backdrop taps to
 * tapPreview or dismissMenu, and a dismissal from elsewhere is reported to menuDismissedElsewhere.
 * The interaction is held weakly because it holds this controller strongly.
 */
#include "platform/ui/ContextMenuViewController.h"

#include "platform/layers/LayerRenderer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace context_menu_view_controller {

gfx::Color panelColor() { return gfx::Color::dynamic(gfx::Color::fromWhite(0.97, 0.96), gfx::Color::fromWhite(0.17, 0.96)); }
// Darker than the rows in both variants (0.85 against 0.97, 0.08 against 0.17). It is the panel's
// own background, so the strips left uncovered between rows read as separators without any views
// for them.
gfx::Color gapColor() { return gfx::Color::dynamic(gfx::Color::fromWhite(0.85, 0.96), gfx::Color::fromWhite(0.08, 0.96)); }
gfx::Color destructiveColor() { return gfx::Color{1.0, 0.23, 0.19, 1.0}; }

}  // namespace context_menu_view_controller

ContextMenuViewController::ContextMenuViewController(std::weak_ptr<ContextMenuInteraction> interaction, std::shared_ptr<Menu> menu,
                                                     std::shared_ptr<ViewController> previewController,
                                                     std::optional<TargetedPreview> preview)
    : interaction_(std::move(interaction)), menu_(std::move(menu)), previewController_(std::move(previewController)),
      preview_(std::move(preview)) {
    // The presenter's view has to stay in place under the menu, because layout asks the pressed
    // view where it stands.
    setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
    // Reads the member, since the parameter has been moved from. The call also fills groupStarts_,
    // which loadView and panelHeight index with the same i as actions_, so the two vectors must
    // keep equal length. Without a menu both stay empty and no row is made.
    if (menu_) actions_ = menu_->displayedActions(&groupStarts_);
}

// Rows are pushed in the order of actions_, so one index serves both. Before the view is loaded
// rows_ is empty and the answer is nullptr.
std::shared_ptr<Button> ContextMenuViewController::rowForAction(std::size_t index) const {
    return index < rows_.size() ? rows_[index] : nullptr;
}

// Works from actions_, not from the buttons, so the view need not be loaded. Disabled actions are
// passed over; where titles repeat, the first enabled one is picked. False means that no enabled
// action has the title.
bool ContextMenuViewController::tapAction(std::string_view title) {
    for (const auto& action : actions_) {
        if (action->title() != title || action->attributes().disabled) continue;
        if (const auto interaction = interaction_.lock()) interaction->pick(action);
        return true;
    }
    return false;
}

void ContextMenuViewController::loadView() {
    auto root = View::make(Screen::main()->bounds());
    root->setBackgroundColor(gfx::Color::fromWhite(0, 0.4));
    // The root view owns the recogniser and the recogniser owns this block; a strong reference in
    // it would close a cycle and keep the controller alive.
    std::weak_ptr<ContextMenuViewController> weak = std::static_pointer_cast<ContextMenuViewController>(sharedThis());
    auto tap = std::make_shared<TapGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        const auto self = weak.lock();
        if (!self || recognizer.state() != GestureRecognizer::State::ended) return;
        self->backdropTapped(recognizer.location(self->view().get()));
    });
    // Rows are buttons and take their own touches; the backdrop hears every tap beside them.
    tap->setCancelsTouchesInView(false);
    tap->setDelaysTouchesEnded(false);
    root->addGestureRecognizer(tap);

    if (previewController_) {
        // Containment order: addChild before the view goes into the hierarchy, didMove after it.
        addChild(previewController_);
        previewView_ = previewController_->view();
        previewView_->layer()->setCornerRadius(13);
        previewView_->layer()->setMasksToBounds(true);
        // The lifted preview only shows: a tap on it is the backdrop's, which commits the preview,
        // and is not taken by the preview's own scroll views and recognisers.
        previewView_->setUserInteractionEnabled(false);
        root->addSubview(previewView_);
        previewController_->didMove(sharedThis());
    } else if (preview_ && preview_->view) {
        const auto& source = preview_->view;
        // A bitmap taken once, at the screen's scale, so later changes in the pressed view do not
        // show in the lifted copy. The original stays where it is in its own hierarchy.
        auto copy = ImageView::make(Image::withBitmap(layers::LayerRenderer::snapshot(*source->layer(), Screen::main()->scale())));
        // Only the size matters here; viewDidLayoutSubviews moves the copy by its centre. It must
        // come before the mask below, which takes its frame from the copy's bounds.
        copy->setFrame({0, 0, source->bounds().size.width, source->bounds().size.height});
        copy->setUserInteractionEnabled(false);
        if (preview_->parameters.backgroundColor) copy->setBackgroundColor(*preview_->parameters.backgroundColor);
        if (preview_->parameters.visiblePath) {
            auto mask = layers::ShapeLayer::make();
            mask->setFrame(copy->layer()->bounds());
            mask->setPath(*preview_->parameters.visiblePath);
            copy->layer()->setMask(mask);
        }
        if (preview_->parameters.shadowPath) {
            copy->layer()->setShadowPath(*preview_->parameters.shadowPath);
            copy->layer()->setShadowOpacity(0.3);
            copy->layer()->setShadowRadius(12);
        }
        previewView_ = copy;
        root->addSubview(copy);
    }

    panel_ = View::make();
    panel_->setBackgroundColor(context_menu_view_controller::gapColor());
    panel_->layer()->setCornerRadius(13);
    panel_->layer()->setMasksToBounds(true);
    root->addSubview(panel_);
    // Running top edge of the next row. The steps added to it here are repeated in panelHeight, so
    // a change to one needs the same change in the other, or the panel clips its last row or shows
    // a strip under it.
    double y = 0;
    if (menu_ && !menu_->title().empty()) {
        auto title = Label::make({16, 0, kPanelWidth - 32, kTitleHeight});
        title->setText(menu_->title());
        title->setFont(gfx::Font::systemFont(13, gfx::FontWeight::semibold));
        title->setTextColor(gfx::Color::secondaryLabel());
        title->setTextAlignment(TextAlignment::center);
        auto header = View::make({0, 0, kPanelWidth, kTitleHeight});
        header->setBackgroundColor(context_menu_view_controller::panelColor());
        header->addSubview(title);
        panel_->addSubview(header);
        y = kTitleHeight + 0.5;
    }
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const auto& action = actions_[i];
        // The group gap comes on top of the 0.5 separator left by the row before, so the strip
        // between two groups is 8.5 high.
        if (groupStarts_[i]) y += kGroupGap;
        auto row = Button::make(ButtonType::custom, {0, y, kPanelWidth, kRowHeight});
        row->setBackgroundColor(context_menu_view_controller::panelColor());
        row->setAccessibilityLabel(action->title());
        // A disabled Control ignores new touches, so such a row sends no touchUpInside and never
        // reaches pick.
        row->setEnabled(!action->attributes().disabled);
        // Disabled is tested first, so an action that is both disabled and destructive is grey,
        // not red.
        const auto ink = action->attributes().disabled ? gfx::Color::secondaryLabel()
                         : action->attributes().destructive ? context_menu_view_controller::destructiveColor() : gfx::Color::label();
        // The row's contents in a view of their own, so they read as the row's texts.
        auto content = View::make({0, 0, kPanelWidth, kRowHeight});
        // Touches have to pass through the contents to the button underneath, or the row would not
        // track them.
        content->setUserInteractionEnabled(false);
        row->addSubview(content);
        const double textLeft = 36;
        // Columns across the 250 wide row: check mark 10 to 26, text 36 to 202, image 210 to 236.
        // With a subtitle the title takes 6 to 26 and the subtitle 26 to 42 of the 48 high row;
        // without one the title takes the full height.
        auto title = Label::make({textLeft, action->subtitle() ? 6.0 : 0.0, kPanelWidth - textLeft - 48, action->subtitle() ? 20.0 : kRowHeight});
        title->setText(action->title());
        title->setFont(gfx::Font::systemFont(16));
        title->setTextColor(ink);
        title->setUserInteractionEnabled(false);
        content->addSubview(title);
        if (action->subtitle()) {
            auto subtitle = Label::make({textLeft, 26, kPanelWidth - textLeft - 48, 16});
            subtitle->setText(*action->subtitle());
            subtitle->setFont(gfx::Font::systemFont(12));
            subtitle->setTextColor(gfx::Color::secondaryLabel());
            subtitle->setUserInteractionEnabled(false);
            content->addSubview(subtitle);
        }
        if (action->state() == Action::State::on) {
            auto check = ImageView::make(Image::systemImage("checkmark"));
            check->setFrame({10, (kRowHeight - 16) / 2, 16, 16});
            check->setContentMode(ContentMode::scaleAspectFit);
            check->setTintColor(ink);
            check->setAccessibilityLabel("Selected");
            check->setUserInteractionEnabled(false);
            content->addSubview(check);
        }
        if (action->image()) {
            auto image = ImageView::make(action->image());
            image->setFrame({kPanelWidth - 40, (kRowHeight - 26) / 2, 26, 26});
            image->setContentMode(ContentMode::scaleAspectFit);
            image->setTintColor(ink);
            image->setUserInteractionEnabled(false);
            content->addSubview(image);
        }
        // The interaction holds this controller, which holds the rows, which hold their targets,
        // so a strong capture would be a cycle. Both pointers are locked before pick, which keeps
        // the action alive while the menu is being taken down.
        std::weak_ptr<ContextMenuInteraction> interaction = interaction_;
        std::weak_ptr<Action> picked = action;
        row->addTarget([interaction, picked](Control&) {
            const auto self = interaction.lock();
            const auto chosen = picked.lock();
            if (self && chosen) self->pick(chosen);
        }, ControlEvent::touchUpInside);
        panel_->addSubview(row);
        rows_.push_back(row);
        y += kRowHeight + 0.5;
    }
    setView(root);
}

// Adds up the same steps as loadView, then takes off the separator counted after the last row.
// Three untitled actions with one group start give 3 * 48.5 + 8 - 0.5 = 153. With no title and no
// actions the sum is -0.5, which is raised to 0.
double ContextMenuViewController::panelHeight() const {
    double height = (menu_ && !menu_->title().empty()) ? kTitleHeight + 0.5 : 0;
    for (std::size_t i = 0; i < actions_.size(); ++i) height += kRowHeight + 0.5 + (groupStarts_[i] ? kGroupGap : 0);
    return std::max(0.0, height - 0.5);
}

gfx::Size ContextMenuViewController::previewSize(gfx::Rect area) const {
    auto wanted = previewController_ ? previewController_->preferredContentSize() : gfx::Size{};
    // Written as !(x > 0) so that NaN is caught along with zero and negative sizes. A controller
    // that gives no usable size gets a square as wide as the area, scaled down below if the area
    // is lower than that.
    if (!(wanted.width > 0) || !(wanted.height > 0) || !std::isfinite(wanted.width) || !std::isfinite(wanted.height)) {
        wanted = {area.size.width, area.size.width};
    }
    // One factor for both sides keeps the proportions, and the 1.0 stops a small preview from
    // being enlarged. A wanted 600 by 400 in an area of 300 by 500 gives min(1, 0.5, 1.25) = 0.5,
    // so 300 by 200.
    const double scale = std::min({1.0, area.size.width / wanted.width, area.size.height / wanted.height});
    return {std::floor(wanted.width * scale), std::floor(wanted.height * scale)};
}

void ContextMenuViewController::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    const auto safe = view()->safeAreaInsets();
    const double top = safe.top + kSpacing;
    const double bottom = bounds.size.height - safe.bottom - kSpacing;
    const double height = panelHeight();
    const double panelX = std::round((bounds.size.width - kPanelWidth) / 2);
    if (previewController_ && previewView_) {
        // The preview on top, the rows under it; the preview gives way to the rows.
        const gfx::Rect area{safe.left + 16, top, bounds.size.width - safe.left - safe.right - 32,
                             std::max(0.0, bottom - top - height - kSpacing)};
        // In a view 800 high without safe area insets, rows of 153 leave 788 - 12 - 153 - 12 = 611
        // for the preview. The panel follows the height the preview really takes, not that limit.
        const auto size = previewSize(area);
        previewView_->setFrame({std::round((bounds.size.width - size.width) / 2), top, size.width, size.height});
        panel_->setFrame({panelX, top + size.height + kSpacing, kPanelWidth, height});
        return;
    }
    // The lifted copy stays over the pressed view; the rows go above it or below it, where there
    // is more room, kept on screen.
    gfx::Rect lifted{bounds.size.width / 2, bounds.size.height / 2, 0, 0};
    // Without a preview controller, previewView_ is set only when loadView found a view in
    // preview_, so source is not null here. Without either, the empty rectangle in the middle
    // stays and the panel goes just below the centre.
    if (previewView_ && preview_) {
        const auto& source = preview_->view;
        gfx::Point centre{source->bounds().size.width / 2, source->bounds().size.height / 2};
        centre = source->convertPointTo(centre, nullptr);
        auto transform = gfx::AffineTransform::identity();
        // A target replaces the pressed view's own centre, but only while its container is alive;
        // its transform is applied either way.
        if (preview_->target) {
            if (const auto container = preview_->target->container.lock()) {
                centre = container->convertPointTo(preview_->target->center, nullptr);
            }
            transform = preview_->target->transform;
        }
        centre = view()->convertPointFrom(centre, nullptr);
        previewView_->setCenter(centre);
        previewView_->setTransform(transform);
        // Read after the centre and transform are set, so the rows are placed against the copy as
        // it now stands.
        lifted = previewView_->frame();
    }
    const double below = lifted.origin.y + lifted.size.height + kSpacing;
    const double above = lifted.origin.y - kSpacing - height;
    // The copy's centre decides the side. In a view 800 high, a copy at 500 with height 60 has its
    // centre at 530, past 400, so a panel of 100 goes above it at 500 - 12 - 100 = 388.
    double y = (lifted.origin.y + lifted.size.height / 2 > bounds.size.height / 2) ? above : below;
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. A panel too tall for the screen then starts at top.
    y = std::clamp(y, top, std::max(top, bottom - height));
    // Under or over the lifted copy, as far as the screen allows.
    const double left = safe.left + kSpacing;
    const double right = bounds.size.width - safe.right - kSpacing - kPanelWidth;
    // Centred on the copy, then pushed inside the margins. In a view 390 wide, a copy centred at
    // 330 asks for 330 - 125 = 205, and the limit 390 - 12 - 250 = 128 wins.
    const double x = previewView_ ? std::clamp(lifted.origin.x + lifted.size.width / 2 - kPanelWidth / 2, left, std::max(left, right)) : panelX;
    panel_->setFrame({std::round(x), std::round(y), kPanelWidth, height});
}

// Disappearing without being dismissed, for instance under another presentation, leaves the menu
// open and reports nothing.
void ContextMenuViewController::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // Dismissed by something other than the interaction (its own close is already under way and
    // is left alone).
    if (!isBeingDismissed()) return;
    if (const auto interaction = interaction_.lock()) {
        interaction->menuDismissedElsewhere(std::static_pointer_cast<ContextMenuViewController>(sharedThis()));
    }
}

// The location and both frames are in the root view's coordinates, as the panel and the preview
// are its direct subviews. The panel is tested first because the recogniser also hears taps on
// rows: without that test a tap on a row would dismiss the menu as well. Taps on disabled rows and
// separators end here too, and where a clamped panel overlaps the preview the panel wins.
void ContextMenuViewController::backdropTapped(gfx::Point location) {
    if (panel_ && panel_->frame().contains(location)) return;
    const auto interaction = interaction_.lock();
    if (!interaction) return;
    if (previewView_ && previewView_->frame().contains(location)) {
        interaction->tapPreview();
        return;
    }
    interaction->dismissMenu();
}

}  // namespace ui
