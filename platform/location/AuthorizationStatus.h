#pragma once
// Whether the application may learn the device's location.

#include <optional>

namespace location {

enum class AuthorizationStatus : int {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorizedAlways = 3,
    authorizedWhenInUse = 4,
};

namespace authorization_status {
std::optional<AuthorizationStatus> fromRaw(int raw);
// Always or when in use.
bool isAuthorized(AuthorizationStatus status);
}  // namespace authorization_status

}  // namespace location
