// The mail composer: a sent mail reaches the outbox once, the delegate hears one outcome, and a
// device without a mail account cannot send.
#include "platform/mail/MailComposeViewController.h"

#include "platform/mail/MailOutbox.h"

#include <gtest/gtest.h>

#include <vector>

namespace mail_compose_view_controller_tests {
namespace {

using mail::MailComposeResult;
using mail::MailComposeViewController;

// Keeps every outcome with its error text in order, so a repeated callback shows up as a second
// entry.
struct Listener : mail::MailComposeViewControllerDelegate {
    std::vector<std::pair<MailComposeResult, std::string>> outcomes;
    void mailComposeControllerDidFinish(MailComposeViewController&, MailComposeResult result, const std::string& error) override {
        outcomes.emplace_back(result, error);
    }
};

class MailComposeViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { mail::MailOutbox::reset(); }
    void TearDown() override {
        // The setting is static and would carry over into the next test; the test without an
        // account relies on finding it off.
        MailComposeViewController::setCanSendMail(false);
        mail::MailOutbox::reset();
    }
    // Fills in the same recipient, subject and body that the outbox is later compared with. The
    // caller keeps its own reference to the listener to read the outcomes.
    std::shared_ptr<MailComposeViewController> composer(const std::shared_ptr<Listener>& listener) {
        auto made = std::make_shared<MailComposeViewController>();
        made->setMailComposeDelegate(listener);
        made->setToRecipients({"hello@example.com"});
        made->setSubject("Feedback");
        made->setMessageBody("Hi", false);
        return made;
    }
};

TEST_F(MailComposeViewControllerTest, ASentMailReachesTheOutboxAndTheDelegateHearsOneOutcome) {
    MailComposeViewController::setCanSendMail(true);
    auto listener = std::make_shared<Listener>();
    auto sheet = composer(listener);
    sheet->send();
    // The repeated send and the late cancel must change nothing: neither a second outcome nor a
    // second mail.
    sheet->send();
    sheet->cancel();
    // Stops the test here on a wrong count, since the next line indexes the first entry.
    ASSERT_EQ(listener->outcomes.size(), 1u);
    EXPECT_EQ(listener->outcomes[0].first, MailComposeResult::sent);
    EXPECT_EQ(mail::MailOutbox::sent(), (std::vector<mail::SentMail>{{{"hello@example.com"}, "Feedback", "Hi"}}));
}

TEST_F(MailComposeViewControllerTest, WithoutAMailAccountSendingFailsAndCancellingSendsNothing) {
    auto listener = std::make_shared<Listener>();
    EXPECT_FALSE(MailComposeViewController::canSendMail());
    // Two separate composers are used, since each one reports a single outcome. No clock is
    // advanced, so both outcomes must have arrived by the time the calls return.
    composer(listener)->send();
    composer(listener)->cancel();
    ASSERT_EQ(listener->outcomes.size(), 2u);
    EXPECT_EQ(listener->outcomes[0].first, MailComposeResult::failed);
    // A failure must bring some text; the wording itself is left open.
    EXPECT_FALSE(listener->outcomes[0].second.empty());
    EXPECT_EQ(listener->outcomes[1].first, MailComposeResult::cancelled);
    EXPECT_TRUE(mail::MailOutbox::sent().empty());
}

}  // namespace
}  // namespace mail_compose_view_controller_tests
