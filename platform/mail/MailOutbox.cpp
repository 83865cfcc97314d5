/*
 * Keeps the sent mails in one process-wide list, with each access made under one mutex.
 */
#include "platform/mail/MailOutbox.h"

#include <mutex>
#include <utility>

namespace mail {

namespace mail_outbox {
// A function-local static is built on first use, so even a call during static initialisation finds
// it ready.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::vector<SentMail>& mails() {
    static std::vector<SentMail> list;
    return list;
}
}  // namespace mail_outbox

void MailOutbox::add(SentMail mail) {
    std::lock_guard lock(mail_outbox::mutex());
    mail_outbox::mails().push_back(std::move(mail));
}

std::vector<SentMail> MailOutbox::sent() {
    std::lock_guard lock(mail_outbox::mutex());
    return mail_outbox::mails();
}

void MailOutbox::reset() {
    std::lock_guard lock(mail_outbox::mutex());
    mail_outbox::mails().clear();
}

}  // namespace mail
