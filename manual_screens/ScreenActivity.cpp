/*
 * Fills in a user activity for an action, attaches it to the given view and makes it current, so
 * that the system can offer it in search and as a suggestion.
 */
#include "manual_screens/ScreenActivity.h"

#include "common/ExternalRequestTable.h"
#include "platform/resources/Localization.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/View.h"

namespace manual_screens {

void donateActivity(ui::View& view, std::string_view action, const std::string& title,
                    std::vector<std::string> keywords) {
    ui::UserActivity activity;
    activity.activityType = std::string(app::ExternalRequestTable::activityTypePrefix) + std::string(action);
    activity.title = resources::localizedString(title, "Siri Shortcut title.");
    activity.keywords = std::move(keywords);
    activity.isEligibleForSearch = true;
    activity.isEligibleForPrediction = true;
    view.setUserActivity(activity);
    // Comes last, when the type, title, keywords and both flags are already set.
    activity.becomeCurrent();
}

}  // namespace manual_screens
