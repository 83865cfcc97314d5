/*
 * Builds and lays out the sheet for recording or editing a phrase. The constructor only keeps the
 * texts and the shortcut; loadView() creates the views from them, and viewDidLayoutSubviews()
 * places them from top to bottom whenever the bounds change. Subclasses supply what Cancel and
 * Done do, and may add one view below the phrase field through extraContent().
 */
#include "platform/intents/VoiceShortcutSheet.h"

#include "platform/layers/Layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace intents {

namespace voice_shortcut_sheet {
constexpr double kMargin = 16;
constexpr double kBarHeight = 56;
}  // namespace voice_shortcut_sheet

VoiceShortcutSheet::VoiceShortcutSheet(std::string heading, Shortcut shortcut, std::string phrase)
    : heading_(std::move(heading)), shortcut_(std::move(shortcut)), phrase_(std::move(phrase)) {}

void VoiceShortcutSheet::loadView() {
    auto root = ui::View::make();
    root->setBackgroundColor(gfx::Color::systemBackground());
    setView(root);

    headingLabel_ = ui::Label::make();
    headingLabel_->setText(heading_);
    headingLabel_->setFont(gfx::Font::systemFont(17, gfx::FontWeight::semibold));
    headingLabel_->setTextAlignment(ui::TextAlignment::center);
    headingLabel_->setTextColor(gfx::Color::label());

    std::weak_ptr<VoiceShortcutSheet> weak = std::static_pointer_cast<VoiceShortcutSheet>(sharedThis());
    // The action is a pointer to a virtual method, so the call reaches the subclass's cancel() or
    // done(). The weak pointer keeps the buttons, which the sheet owns, from owning the sheet in
    // turn.
    auto barButton = [&](const char* title, gfx::FontWeight weight, void (VoiceShortcutSheet::*action)()) {
        auto button = ui::Button::make(ui::ButtonType::system);
        button->setTitle(std::string(title));
        button->titleLabel()->setFont(gfx::Font::systemFont(17, weight));
        button->addTarget([weak, action](ui::Control&) {
            if (const auto self = weak.lock()) ((*self).*action)();
        }, ui::ControlEvent::touchUpInside);
        return button;
    };
    cancelButton_ = barButton("Cancel", gfx::FontWeight::regular, &VoiceShortcutSheet::cancel);
    doneButton_ = barButton("Done", gfx::FontWeight::semibold, &VoiceShortcutSheet::done);

    titleLabel_ = ui::Label::make();
    titleLabel_->setText(shortcut_.userActivity ? shortcut_.userActivity->title : std::string());
    titleLabel_->setFont(gfx::Font::systemFont(22, gfx::FontWeight::bold));
    titleLabel_->setTextColor(gfx::Color::label());
    // Zero lifts the limit on lines, so a long title wraps and the layout has to measure its
    // height.
    titleLabel_->setNumberOfLines(0);
    promptLabel_ = ui::Label::make();
    promptLabel_->setText("When I say:");
    promptLabel_->setFont(gfx::Font::systemFont(15));
    promptLabel_->setTextColor(gfx::Color::secondaryLabel());
    phraseField_ = ui::TextField::make();
    phraseField_->setText(phrase_);
    phraseField_->setFont(gfx::Font::systemFont(20));
    phraseField_->setPlaceholder("Phrase");
    phraseField_->setBackgroundColor(gfx::Color::dynamic(gfx::Color::fromWhite(0.94), gfx::Color::fromWhite(0.17)));
    phraseField_->layer()->setCornerRadius(10);

    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{headingLabel_, cancelButton_, doneButton_, titleLabel_,
                                                                            promptLabel_, phraseField_})
        root->addSubview(view);
    // Asked for here and not in the constructor, where a virtual call would not reach the
    // subclass. Null means that there is nothing to add.
    extra_ = extraContent();
    if (extra_) root->addSubview(extra_);
}

void VoiceShortcutSheet::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto b = view()->bounds();
    const auto safe = view()->safeAreaInsets();
    const double left = voice_shortcut_sheet::kMargin + safe.left;
    // Clamped so that a very narrow view gives no negative width. A 390 point wide view without
    // side insets leaves 390 - 32 = 358.
    const double width = std::max(0.0, b.size.width - 2 * voice_shortcut_sheet::kMargin - safe.left - safe.right);
    const double top = safe.top;
    cancelButton_->setFrame({left, top + 8, 88, 40});
    doneButton_->setFrame({left + width - 88, top + 8, 88, 40});
    // Leaves 96 on each side: a button's 88 and a gap of 8. At width 358 the heading is 166 wide
    // and ends 8 before Done.
    headingLabel_->setFrame({left + 96, top + 8, std::max(0.0, width - 192), 40});
    // From here y runs down the sheet, each view starting below the one before. With no top inset
    // and a title 27 high, the title is at 80, the prompt at 131, the field at 159 and the extra
    // view at 239.
    double y = top + voice_shortcut_sheet::kBarHeight + 24;
    // Rounded up so that a fractional height does not cut the last line.
    const double titleHeight = std::ceil(titleLabel_->sizeThatFits({width, 0}).height);
    titleLabel_->setFrame({left, y, width, titleHeight});
    y += titleHeight + 24;
    promptLabel_->setFrame({left, y, width, 20});
    y += 28;
    phraseField_->setFrame({left, y, width, 48});
    y += 48 + 32;
    if (extra_) extra_->setFrame({left, y, width, 48});
}

}  // namespace intents
