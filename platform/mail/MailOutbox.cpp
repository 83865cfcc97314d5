#include "platform/mail/MailOutbox.h"

#include <mutex>
#include <utility>

namespace mail {

namespace {
std::mutex& mutex() {
    static std::mutex m;
    return m;
}
std::vector<SentMail>& mails() {
    static std::vector<SentMail> list;
    return list;
}
}  // namespace

void MailOutbox::add(SentMail mail) {
    std::lock_guard lock(mutex());
    mails().push_back(std::move(mail));
}

std::vector<SentMail> MailOutbox::sent() {
    std::lock_guard lock(mutex());
    return mails();
}

void MailOutbox::reset() {
    std::lock_guard lock(mutex());
    mails().clear();
}

}  // namespace mail
