/*
 * Builds the table once, on the first use of entries(), and answers lookup() by scanning it from
 * the front. makeEntries() works in three stages: the capture strings, the strings derived from
 * each shooting mode's facts, then a fixed list of further actions. Several strings may lead to
 * the same action. A match is returned by value, so a caller holds nothing that points into the
 * table.
 */
#include "common/ExternalRequestTable.h"

#include <algorithm>

namespace app {

namespace external_request_table {

using Action = ExternalRequestAction;

std::vector<std::pair<std::string, ExternalRequest>> makeEntries() {
    const auto activity = [](std::string_view name) { return ExternalRequestTable::activityType(name); };
    const auto url = [](std::string_view name) {
        return std::string(ExternalRequestTable::urlScheme) + "://" + std::string(name);
    };
    const auto mode = [](ShootingMode shootingMode) { return ExternalRequest{Action::shootingMode, shootingMode}; };
    const auto plain = [](Action action) { return ExternalRequest{action, std::nullopt}; };
    std::vector<std::pair<std::string, ExternalRequest>> entries{
        {activity("capturePhoto"), plain(Action::shutter)},
        {url("capturePhoto"), plain(Action::shutter)},
    };
    // The shooting modes, by the names their facts give them.
    for (const ShootingMode each : shooting_mode::all) {
        const auto facts = shooting_mode::facts(each);
        if (!facts.activityName.empty()) entries.emplace_back(activity(facts.activityName), mode(each));
        if (!facts.urlName.empty()) entries.emplace_back(url(facts.urlName), mode(each));
    }
    // The unprefixed screen names are matched as they stand, beside their activity types.
    // showCameraProfiles is listed with touchesOnly, so lookup() returns a request for it where an
    // unlisted string returns nothing.
    const std::pair<std::string, ExternalRequest> others[] = {
        {activity("focusScreen"), plain(Action::focusScreen)},
        {"FocusScreen", plain(Action::focusScreen)},
        {activity("exposureScreen"), plain(Action::exposureScreen)},
        {"ExposureScreen", plain(Action::exposureScreen)},
        {activity("isoDurationScreen"), plain(Action::exposureScreen)},
        {"IsoDurationScreen", plain(Action::exposureScreen)},
        {activity("whiteBalanceScreen"), plain(Action::whiteBalanceScreen)},
        {"WhiteBalanceScreen", plain(Action::whiteBalanceScreen)},
        {activity("showLastPhoto"), plain(Action::lastPhoto)},
        {url("showLastPhoto"), plain(Action::lastPhoto)},
        {activity("resetFocus"), plain(Action::resetFocus)},
        {activity("resetExposure"), plain(Action::resetExposure)},
        {activity("resetWhiteBalance"), plain(Action::resetWhiteBalance)},
        {activity("resetCurrentCamera"), plain(Action::resetCurrentCamera)},
        {activity("switchToSelfieCamera"), plain(Action::frontCamera)},
        {url("selfieCamera"), plain(Action::frontCamera)},
        {activity("switchToBackCamera"), plain(Action::backWideAngleCamera)},
        {url("switchToBackCamera"), plain(Action::backWideAngleCamera)},
        {activity("switchToTelephotoCamera"), plain(Action::backTelephotoCamera)},
        {url("switchToTelephotoCamera"), plain(Action::backTelephotoCamera)},
        {activity("switchToUltraWideCamera"), plain(Action::backUltraWideCamera)},
        {url("switchToUltraWideCamera"), plain(Action::backUltraWideCamera)},
        {activity("selectNextBackCamera"), plain(Action::previousLens)},
        {url("selectNextBackCamera"), plain(Action::previousLens)},
        {activity("showCameraProfiles"), plain(Action::touchesOnly)},
        {url("showCameraProfiles"), plain(Action::touchesOnly)},
    };
    entries.insert(entries.end(), std::begin(others), std::end(others));
    return entries;
}

}  // namespace external_request_table

const std::vector<std::pair<std::string, ExternalRequest>>& ExternalRequestTable::entries() {
    // A function-local static is initialised once, even with concurrent first calls, and the table
    // is not changed afterwards, so the returned reference stays usable between calls.
    static const auto table = external_request_table::makeEntries();
    return table;
}

std::optional<ExternalRequest> ExternalRequestTable::lookup(std::string_view request) {
    const auto& table = entries();
    // The first match wins: were a mode's name to equal one in the later list, the mode's entry,
    // added earlier, would answer.
    const auto found =
        std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == request; });
    if (found == table.end()) return std::nullopt;
    return found->second;
}

std::string ExternalRequestTable::activityType(std::string_view actionName) {
    return std::string(activityTypePrefix) + std::string(actionName);
}

}  // namespace app
