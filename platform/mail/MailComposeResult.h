#pragma once
// How a mail composer ended.

namespace mail {

enum class MailComposeResult : int { cancelled = 0, saved = 1, sent = 2, failed = 3 };

}  // namespace mail
