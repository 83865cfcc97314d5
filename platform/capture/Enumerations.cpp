// Raw-value conversions of the capture service's small enumerations.
#include "platform/capture/Authorization.h"
#include "platform/capture/DevicePosition.h"
#include "platform/capture/ExposureMode.h"
#include "platform/capture/FlashMode.h"
#include "platform/capture/FocusMode.h"
#include "platform/capture/Session.h"
#include "platform/capture/TorchMode.h"
#include "platform/capture/VideoOrientation.h"
#include "platform/capture/WhiteBalanceMode.h"

#include <cmath>

namespace capture {

// The range check comes before the cast, since a cast alone would let through a value that names
// no position: 2 gives front, while -1 and 3 give nothing.
std::optional<DevicePosition> device_position::fromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<DevicePosition>(raw);
}

// Accepts one value more than the focus and white balance conversions: 3 is valid here.
std::optional<ExposureMode> exposure_mode::fromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<ExposureMode>(raw);
}

std::optional<FlashMode> flash_mode::fromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<FlashMode>(raw);
}

std::optional<FocusMode> focus_mode::fromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<FocusMode>(raw);
}

std::optional<WhiteBalanceMode> white_balance_mode::fromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<WhiteBalanceMode>(raw);
}

std::optional<TorchMode> torch_mode::fromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<TorchMode>(raw);
}

// Numbering starts at 1, so a raw 0 gives nothing instead of a default orientation.
std::optional<VideoOrientation> video_orientation::fromRaw(int raw) {
    if (raw < 1 || raw > 4) return std::nullopt;
    return static_cast<VideoOrientation>(raw);
}

// The axis with the stronger pull decides, and its sign picks the side. For x = -0.9, y = -0.3 the
// x axis wins and the result is landscapeRight; for x = 0.1, y = -0.15 both are under kFlat, so it
// is portrait.
VideoOrientation video_orientation::heldFromGravity(double x, double y) {
    constexpr double kFlat = 0.2;
    // Written as a negated "at least" test so that two NaN readings also end as portrait.
    if (!(std::fabs(x) >= kFlat || std::fabs(y) >= kFlat)) return VideoOrientation::portrait;
    // A tie goes to the upright pair: x = 0.7, y = 0.7 gives portraitUpsideDown.
    if (std::fabs(y) >= std::fabs(x)) return y <= 0 ? VideoOrientation::portrait : VideoOrientation::portraitUpsideDown;
    // Top to the left (home button on the right): gravity along −x.
    return x < 0 ? VideoOrientation::landscapeRight : VideoOrientation::landscapeLeft;
}

// Valid reasons run from 1 to 5; 0 gives nothing.
std::optional<SessionInterruptionReason> session_interruption_reason::fromRaw(int raw) {
    if (raw < 1 || raw > 5) return std::nullopt;
    return static_cast<SessionInterruptionReason>(raw);
}

std::optional<AuthorizationStatus> authorization_status::fromRaw(int raw) {
    if (raw < 0 || raw > 3) return std::nullopt;
    return static_cast<AuthorizationStatus>(raw);
}

// Matches exactly, case included. The word for authorized is "granted", so "authorized" itself
// gives nothing.
std::optional<AuthorizationStatus> authorization_status::fromName(std::string_view name) {
    if (name == "granted") return AuthorizationStatus::authorized;
    if (name == "denied") return AuthorizationStatus::denied;
    if (name == "notDetermined") return AuthorizationStatus::notDetermined;
    if (name == "restricted") return AuthorizationStatus::restricted;
    return std::nullopt;
}

}  // namespace capture
