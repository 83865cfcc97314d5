/*
 * Builds the mail sheet in code and reports how it ended. loadView creates the buttons and labels
 * and wires the buttons to send and cancel; each layout pass then copies the recipients, subject
 * and body into the labels and places them. Both buttons end in finish, which lets the first
 * outcome through and ignores later ones. A successful send puts the mail in MailOutbox before the
 * delegate is told.
 */
#include "platform/mail/MailComposeViewController.h"

#include "platform/mail/MailOutbox.h"
#include "platform/ui/BarButtonItem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace mail {

namespace mail_compose_view_controller {
// Shared by all composers and false at the start, so sending fails until the host calls
// setCanSendMail(true). Being atomic, it can be set and read from different threads.
std::atomic<bool> mailAccount{false};
constexpr double kMargin = 16;
}  // namespace mail_compose_view_controller

bool MailComposeViewController::canSendMail() { return mail_compose_view_controller::mailAccount.load(); }
void MailComposeViewController::setCanSendMail(bool canSend) { mail_compose_view_controller::mailAccount.store(canSend); }

void MailComposeViewController::loadView() {
    auto root = ui::View::make();
    root->setBackgroundColor(gfx::Color::systemBackground());
    setView(root);
    // The controller owns the buttons and they hold these closures; a strong capture would form a
    // cycle that keeps the controller alive.
    std::weak_ptr<MailComposeViewController> weak = std::static_pointer_cast<MailComposeViewController>(sharedThis());
    cancelButton_ = ui::Button::make(ui::ButtonType::system);
    cancelButton_->setTitle(std::string("Cancel"));
    cancelButton_->addTarget([weak](ui::Control&) {
        if (const auto self = weak.lock()) self->cancel();
    }, ui::ControlEvent::touchUpInside);
    sendButton_ = ui::Button::make(ui::ButtonType::system);
    sendButton_->setTitle(std::string("Send"));
    sendButton_->titleLabel()->setFont(gfx::Font::systemFont(17, gfx::FontWeight::semibold));
    sendButton_->addTarget([weak](ui::Control&) {
        if (const auto self = weak.lock()) self->send();
    }, ui::ControlEvent::touchUpInside);
    // Its bar's buttons take the look the application gave every bar button, where it gave one.
    for (const auto& button : {cancelButton_, sendButton_}) {
        for (const auto state : {ui::ControlState::normal, ui::ControlState::highlighted}) {
            const auto look = ui::BarButtonItem::appearanceTitleTextAttributes(state);
            if (!look) continue;
            // The title label has one font for both states, so just the normal look's font counts.
            // It replaces the semibold font that Send was given above.
            if (look->font && state == ui::ControlState::normal) button->titleLabel()->setFont(*look->font);
            if (look->foregroundColor) button->setTitleColor(*look->foregroundColor, state);
        }
    }
    toLabel_ = ui::Label::make();
    subjectLabel_ = ui::Label::make();
    bodyLabel_ = ui::Label::make();
    bodyLabel_->setNumberOfLines(0);
    for (const auto& label : {toLabel_, subjectLabel_, bodyLabel_}) {
        label->setFont(gfx::Font::systemFont(16));
        label->setTextColor(gfx::Color::label());
    }
    // The list's type is spelled out because buttons and labels mixed in a bare braced list have
    // no common type to deduce.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{cancelButton_, sendButton_, toLabel_, subjectLabel_, bodyLabel_})
        root->addSubview(view);
}

void MailComposeViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    // The fields may be filled after the view loaded: the labels show them as they are now.
    std::string to;
    for (const auto& recipient : recipients_) to += (to.empty() ? "" : ", ") + recipient;
    toLabel_->setText("To: " + to);
    subjectLabel_->setText("Subject: " + subject_);
    bodyLabel_->setText(body_);
    const auto b = view()->bounds();
    const auto safe = view()->safeAreaInsets();
    const double left = mail_compose_view_controller::kMargin + safe.left;
    // A view 390 wide without side insets leaves 390 - 32 = 358. The clamp keeps a very narrow
    // view from giving a negative width.
    const double width = std::max(0.0,
                                  b.size.width - 2 * mail_compose_view_controller::kMargin - safe.left - safe.right);
    const double top = safe.top;
    cancelButton_->setFrame({left, top + 8, 80, 40});
    // Lines up Send's right edge with that of the labels.
    sendButton_->setFrame({left + width - 80, top + 8, 80, 40});
    toLabel_->setFrame({left, top + 64, width, 24});
    subjectLabel_->setFrame({left, top + 100, width, 24});
    // Rounded up so that a fractional height does not cut into the last line.
    const double bodyHeight = std::ceil(bodyLabel_->sizeThatFits({width, 0}).height);
    // The body starts 140 below the safe top and may grow until 8 short of the view's bottom edge:
    // a height of 800 with a top inset of 50 allows 602.
    bodyLabel_->setFrame({left, top + 140, width, std::min(bodyHeight, std::max(0.0, b.size.height - top - 148))});
}

void MailComposeViewController::send() {
    if (!canSendMail()) {
        finish(MailComposeResult::failed, "no mail account is set up on this device");
        return;
    }
    // finish protects the delegate from a second outcome, but without this check another press
    // would still add the mail to the outbox again.
    if (finished_) return;
    MailOutbox::add({recipients_, subject_, body_});
    finish(MailComposeResult::sent, {});
}

void MailComposeViewController::cancel() { finish(MailComposeResult::cancelled, {}); }

void MailComposeViewController::finish(MailComposeResult result, const std::string& error) {
    // The delegate hears one outcome, however often the buttons are pressed.
    if (finished_) return;
    // Set before the delegate is called, so a delegate that calls send or cancel from its callback
    // does not get a second outcome.
    finished_ = true;
    if (const auto delegate = delegate_.lock()) delegate->mailComposeControllerDidFinish(*this, result, error);
}

}  // namespace mail
