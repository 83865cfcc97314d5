// A user activity: something the user does in the application that the system can offer again
// (a voice shortcut, a search result, a prediction) and that the application continues when it
// comes back. An activity made current is donated: the device keeps the current one and every one
// donated so far, which the host's dump shows and its `activity` command sends back.
#pragma once

#include "platform/foundation/Value.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {

struct UserActivity {
    UserActivity() = default;
    UserActivity(std::string type, std::string activityTitle, foundation::ValueDictionary info = {})
        : activityType(std::move(type)), title(std::move(activityTitle)), userInfo(std::move(info)) {}

    std::string activityType;
    std::string title;
    foundation::ValueDictionary userInfo;
    // What identifies the activity across donations (to delete them), and the phrase offered when
    // the user records a voice shortcut for it.
    std::string persistentIdentifier;
    std::string suggestedInvocationPhrase;
    std::vector<std::string> keywords;
    bool isEligibleForSearch = false;
    bool isEligibleForPrediction = false;
    friend bool operator==(const UserActivity&, const UserActivity&) = default;

    // Makes this the current activity and donates it (a later donation of the same type replaces
    // the earlier one in the list). Main thread.
    void becomeCurrent() const;

    // The current activity, if any was made current.
    static std::optional<UserActivity> current();
    // The activities donated so far, oldest first, one per type.
    static std::vector<UserActivity> donated();
    // The donated activity of the type, if there is one.
    static std::optional<UserActivity> donated(const std::string& activityType);
    // Forgets the current and the donated activities (a new device).
    static void resetDonations();
};

}  // namespace ui
