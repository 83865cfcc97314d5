#pragma once
// The mails the device sent, in order: there is no mail server here, so a sent mail is kept in
// this list, which the host's dump shows. Thread-safe.

#include <string>
#include <vector>

namespace mail {

struct SentMail {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    friend bool operator==(const SentMail&, const SentMail&) = default;
};

class MailOutbox {
public:
    static void add(SentMail mail);
    static std::vector<SentMail> sent();
    static void reset();
};

}  // namespace mail
