/*
 * Keeps one process-wide record of the current activity and the donated ones, which
 * becomeCurrent() writes and the static functions hand out as copies. No lock guards it, so calls
 * must stay on one thread.
 */
#include "platform/ui/UserActivity.h"

#include <algorithm>

namespace ui {

namespace user_activity {

struct Donations {
    std::optional<UserActivity> current;
    std::vector<UserActivity> donated;
};

Donations& donations() {
    static Donations shared;
    return shared;
}

}  // namespace user_activity

void UserActivity::becomeCurrent() const {
    auto& all = user_activity::donations();
    all.current = *this;
    // Erasing the earlier donation before appending moves a repeated type to the end and keeps one
    // entry per type.
    std::erase_if(all.donated, [this](const UserActivity& each) { return each.activityType == activityType; });
    all.donated.push_back(*this);
}

std::optional<UserActivity> UserActivity::current() { return user_activity::donations().current; }

std::vector<UserActivity> UserActivity::donated() { return user_activity::donations().donated; }

std::optional<UserActivity> UserActivity::donated(const std::string& activityType) {
    for (const auto& each : user_activity::donations().donated)
        if (each.activityType == activityType) return each;
    return std::nullopt;
}

void UserActivity::resetDonations() { user_activity::donations() = {}; }

}  // namespace ui
