#pragma once
// Whether the application may use the camera and the microphone.
//
// The statuses are set per run: by the host (its --camera-access flag) or by tests. Both start
// authorised. requestAccess() asks the user when the status is not determined: the answer is the
// one set with setRequestAccessAnswer() (granted by default), it becomes the status, and the
// completion runs on a global queue. Thread-safe.

#include "platform/capture/MediaType.h"

#include <functional>
#include <optional>
#include <string_view>

namespace capture {

enum class AuthorizationStatus : int { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };

namespace authorization_status {
std::optional<AuthorizationStatus> fromRaw(int raw);
// "granted" (authorised), "denied", "notDetermined" or "restricted"; nothing otherwise.
std::optional<AuthorizationStatus> fromName(std::string_view name);
}  // namespace authorization_status

class Authorization {
public:
    Authorization() = delete;

    // For video and audio; depth data follows video.
    static AuthorizationStatus authorizationStatus(MediaType mediaType);
    // Without a question when the status is already determined: the completion gets whether it
    // is authorised.
    static void requestAccess(MediaType mediaType, std::function<void(bool granted)> completion);

    static void setAuthorizationStatus(MediaType mediaType, AuthorizationStatus status);
    static void setRequestAccessAnswer(MediaType mediaType, bool granted);
    // How often requestAccess() has asked the user.
    static int requestCount(MediaType mediaType);
    // Both authorised, answers granted, counts 0.
    static void reset();
};

}  // namespace capture
