/*
 * Keeps the audio session's state in plain members behind one mutex. The getters and setters each
 * take the lock themselves, and it is not recursive, so no method may call another locking one
 * while holding it. Volume changes and interruptions therefore update the state under the lock and
 * notify only after releasing it.
 */
#include "platform/capture/AudioSession.h"

#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <array>

namespace capture {

namespace audio_session {

constexpr std::array kCategories = {audio_session_category::ambient, audio_session_category::soloAmbient,
                                    audio_session_category::playback, audio_session_category::record,
                                    audio_session_category::playAndRecord};
constexpr std::array kModes = {audio_session_mode::defaultMode, audio_session_mode::videoRecording};

template <class List>
bool listed(const List& list, const std::string& name) {
    // With a std::string on the left, this compares characters, not pointers.
    return std::any_of(list.begin(), list.end(), [&](const char* entry) { return name == entry; });
}

}  // namespace audio_session

std::shared_ptr<AudioSession> AudioSession::shared() {
    // The pointer is never deleted, so the session stays usable while other statics are destroyed
    // at exit.
    static const std::shared_ptr<AudioSession>* instance = new std::shared_ptr<AudioSession>(std::make_shared<AudioSession>());
    return *instance;
}

AudioSession::AudioSession() : category_(audio_session_category::soloAmbient), mode_(audio_session_mode::defaultMode) {}

std::string AudioSession::category() const {
    std::lock_guard lock(mutex_);
    return category_;
}

std::string AudioSession::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

foundation::Result<void> AudioSession::setCategory(const std::string& category, const std::string& mode,
                                                   unsigned /*options*/) {
    // Both names are checked before either is stored, so a refused call leaves the previous pair
    // intact.
    if (!audio_session::listed(audio_session::kCategories, category) ||
        !audio_session::listed(audio_session::kModes, mode))
        return foundation::fail("Unknown audio session category \"" + category + "\" or mode \"" + mode + "\".");
    std::lock_guard lock(mutex_);
    category_ = category;
    mode_ = mode;
    return {};
}

bool AudioSession::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

foundation::Result<void> AudioSession::setActive(bool active, unsigned /*options*/) {
    std::lock_guard lock(mutex_);
    active_ = active;
    return {};
}

float AudioSession::outputVolume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

foundation::Value AudioSession::valueForKey(std::string_view keyPath) const {
    if (keyPath == "outputVolume") return double(outputVolume());
    // Other keys yield an empty value.
    return {};
}

void AudioSession::setSystemOutputVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    float old = 0;
    {
        std::lock_guard lock(mutex_);
        old = volume_;
        volume_ = volume;
    }
    // Runs outside the lock, so an observer may read outputVolume() from its callback without
    // deadlocking. It is also reached when clamping left the volume unchanged.
    didChange("outputVolume", double(old), double(volume));
}

void AudioSession::simulateVolumeButtonPress(bool up) {
    // From 0.5, one press up gives 0.5625 and eight reach 1.0; a ninth asks for 1.0625 and is
    // clamped to 1.0.
    setSystemOutputVolume(outputVolume() + (up ? kVolumeStep : -kVolumeStep));
}

void AudioSession::simulateInterruption(AudioSessionInterruptionType type) {
    if (type == AudioSessionInterruptionType::began) {
        std::lock_guard lock(mutex_);
        // Cleared before posting, so receivers already see an inactive session. An ended
        // interruption leaves the flag alone; reactivating takes a setActive() call.
        active_ = false;
    }
    foundation::ValueDictionary info;
    info.set(interruptionTypeKey, foundation::Value(static_cast<std::int64_t>(type)));
    // The posted object is null if no shared_ptr owns this session.
    foundation::NotificationCenter::defaultCenter()->post(interruptionNotification, weak_from_this().lock(),
                                                          std::move(info));
}

void AudioSession::reset() {
    std::lock_guard lock(mutex_);
    category_ = audio_session_category::soloAmbient;
    mode_ = audio_session_mode::defaultMode;
    active_ = false;
    // Set directly, so observers get no report of this change.
    volume_ = 0.5f;
}

}  // namespace capture
