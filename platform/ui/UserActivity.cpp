#include "platform/ui/UserActivity.h"

#include <algorithm>

namespace ui {

namespace {

struct Donations {
    std::optional<UserActivity> current;
    std::vector<UserActivity> donated;
};

Donations& donations() {
    static Donations shared;
    return shared;
}

}  // namespace

void UserActivity::becomeCurrent() const {
    auto& all = donations();
    all.current = *this;
    std::erase_if(all.donated, [this](const UserActivity& each) { return each.activityType == activityType; });
    all.donated.push_back(*this);
}

std::optional<UserActivity> UserActivity::current() { return donations().current; }

std::vector<UserActivity> UserActivity::donated() { return donations().donated; }

std::optional<UserActivity> UserActivity::donated(const std::string& activityType) {
    for (const auto& each : donations().donated)
        if (each.activityType == activityType) return each;
    return std::nullopt;
}

void UserActivity::resetDonations() { donations() = {}; }

}  // namespace ui
