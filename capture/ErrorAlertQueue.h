#pragma once
// The capture's failure alerts, shown one after the other: a failure told while another alert is
// up, or while a screen is coming or going, waits its turn rather than being lost. Each alert is
// untitled, with the message and a single "OK"; it comes over whatever screen is on top. The
// next one comes once the one before has gone.
//
// Main queue only.

#include <deque>
#include <memory>
#include <string>

namespace ui {
class AlertController;
}

class ErrorAlertQueue {
public:
    static ErrorAlertQueue& shared();

    // Shows the message now, or once the alerts before it have gone; a message the same as the
    // one up or one still waiting is not told twice.
    void present(std::string message);

    // The messages waiting, not yet shown (tests).
    std::size_t waiting() const { return waiting_.size(); }

    // How long a message waits before it looks again whether the screen on top can take it.
    static constexpr double kRetryDelay = 0.1;

private:
    void showNext();

    std::deque<std::string> waiting_;
    // The alert up now; it may also go another way than by its button (a screen dismissed
    // under it).
    std::weak_ptr<ui::AlertController> showing_;
    bool retryQueued_ = false;
};
