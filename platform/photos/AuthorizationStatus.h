#pragma once
// Whether the application may use the photo library.

#include <optional>

namespace photos {

enum class AuthorizationStatus : int {
    notDetermined = 0,
    restricted = 1,
    denied = 2,
    authorized = 3,
    // Read-write access to the photos the user chose; adding photos is fully allowed.
    limited = 4,
};

namespace authorization_status {
std::optional<AuthorizationStatus> fromRaw(int raw);
}  // namespace authorization_status

}  // namespace photos
