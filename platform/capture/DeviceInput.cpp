/*
 * Wraps a device as a session input. make() is the checked way in: it settles access for the
 * device's media type before constructing and reports refusal through an optional error, whereas
 * the constructor checks only for null and throws.
 */
#include "platform/capture/DeviceInput.h"

#include "platform/capture/Authorization.h"

namespace capture {

DeviceInput::DeviceInput(std::shared_ptr<Device> device) : device_(std::move(device)) {
    if (!device_) throw std::invalid_argument("a device input needs a device");
}

std::shared_ptr<DeviceInput> DeviceInput::make(std::shared_ptr<Device> device, Error* error) {
    if (!device) {
        if (error) *error = Error(ErrorCode::deviceNotConnected, "There is no device.");
        return nullptr;
    }
    // Audio wins if a device has both types, matching mediaType().
    const auto media = device->hasMediaType(MediaType::audio) ? MediaType::audio : MediaType::video;
    // Making the first input of a kind asks the user, as the system does, and goes on with the answer.
    if (Authorization::authorizationStatus(media) == AuthorizationStatus::notDetermined)
        Authorization::requestAccess(media, nullptr);
    // The status is read afresh so that the answer just given counts; anything short of
    // authorized, even a still undecided status, is refused.
    if (Authorization::authorizationStatus(media) != AuthorizationStatus::authorized) {
        if (error) *error = Error(ErrorCode::applicationIsNotAuthorizedToUseDevice);
        return nullptr;
    }
    return std::make_shared<DeviceInput>(std::move(device));
}

MediaType DeviceInput::mediaType() const {
    return device_->hasMediaType(MediaType::audio) ? MediaType::audio : MediaType::video;
}

}  // namespace capture
