// Raw-value conversions of the location service's small enumerations.
#include "platform/location/AuthorizationStatus.h"
#include "platform/location/Error.h"

namespace location {

// Values outside 0 to 4 give nullopt: 4 becomes authorizedWhenInUse, 5 is refused.
std::optional<AuthorizationStatus> authorization_status::fromRaw(int raw) {
    if (raw < 0 || raw > 4) return std::nullopt;
    return static_cast<AuthorizationStatus>(raw);
}

bool authorization_status::isAuthorized(AuthorizationStatus status) {
    return status == AuthorizationStatus::authorizedAlways ||
           status == AuthorizationStatus::authorizedWhenInUse;
}

std::optional<ErrorCode> error_code::fromRaw(int raw) {
    // The codes have a gap, so the test accepts 0 to 3 and then 8 on its own; 4 to 7 are refused.
    if ((raw < 0 || raw > 3) && raw != 8) return std::nullopt;
    return static_cast<ErrorCode>(raw);
}

}  // namespace location
