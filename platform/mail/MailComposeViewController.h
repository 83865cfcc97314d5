#pragma once
// The mail composer: a sheet with the recipients, the subject and the message the caller filled
// in, which the user sends or cancels. Whether the device can send mail at all (a mail account is
// set up) is a property of the device, set by the host. The delegate hears the outcome once, and
// dismisses the composer.

#include "platform/mail/MailComposeResult.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace mail {

class MailComposeViewController;

class MailComposeViewControllerDelegate {
public:
    virtual ~MailComposeViewControllerDelegate() = default;
    // `error` is empty unless the result is failed.
    virtual void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                                const std::string& error) = 0;
};

class MailComposeViewController : public ui::ViewController {
public:
    MailComposeViewController() = default;

    static bool canSendMail();
    static void setCanSendMail(bool canSend);

    void setMailComposeDelegate(const std::shared_ptr<MailComposeViewControllerDelegate>& delegate) { delegate_ = delegate; }
    void setToRecipients(std::vector<std::string> recipients) { recipients_ = std::move(recipients); }
    void setSubject(std::string subject) { subject_ = std::move(subject); }
    void setMessageBody(std::string body, bool isHTML) {
        body_ = std::move(body);
        isHTML_ = isHTML;
    }
    const std::vector<std::string>& toRecipients() const { return recipients_; }
    const std::string& subject() const { return subject_; }
    const std::string& messageBody() const { return body_; }

    // The bar's two buttons. Sending without a mail account fails.
    void send();
    void cancel();

    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void finish(MailComposeResult result, const std::string& error);

    std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
    std::vector<std::string> recipients_;
    std::string subject_;
    std::string body_;
    bool isHTML_ = false;
    bool finished_ = false;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Label> toLabel_;
    std::shared_ptr<ui::Label> subjectLabel_;
    std::shared_ptr<ui::Label> bodyLabel_;
};

}  // namespace mail
