// Voice-shortcut donations of the camera screen: a lens switch or a shooting mode becomes the
// activity of the camera view and is made current, so that the system can offer it again.
#include "capture/MainViewController.h"

#include "common/ExternalRequestTable.h"
#include "platform/resources/Localization.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/View.h"

void MainViewController::donateShortcut(std::string_view action, const std::string& title,
                                        std::vector<std::string> keywords, const std::shared_ptr<ui::View>& on) {
    ui::UserActivity activity;
    activity.activityType = std::string(app::ExternalRequestTable::activityTypePrefix) + std::string(action);
    activity.title = resources::localizedString(title, "Siri Shortcut title.");
    activity.keywords = std::move(keywords);
    activity.isEligibleForSearch = true;
    activity.isEligibleForPrediction = true;
    if (const auto shown = on ? on : viewIfLoaded()) shown->setUserActivity(activity);
    activity.becomeCurrent();
}
