#pragma once
// The process's audio session: its category and activation, and the system output volume, which
// the hardware volume buttons move (simulated by simulateVolumeButtonPress) and the volume
// slider sets. "outputVolume" is key-value observable; reports come on the thread that moved the
// volume. Thread-safe.

#include "platform/foundation/Result.h"
#include "platform/capture/KeyValueObservable.h"

#include <memory>
#include <mutex>
#include <string>

namespace capture {

namespace audio_session_category {
inline constexpr const char* ambient = "ambient";
inline constexpr const char* soloAmbient = "soloAmbient";
inline constexpr const char* playback = "playback";
inline constexpr const char* record = "record";
inline constexpr const char* playAndRecord = "playAndRecord";
}  // namespace audio_session_category

namespace audio_session_mode {
inline constexpr const char* defaultMode = "default";
inline constexpr const char* videoRecording = "videoRecording";
}  // namespace audio_session_mode

enum class AudioSessionInterruptionType : unsigned { ended = 0, began = 1 };

class AudioSession : public KeyValueObservable, public std::enable_shared_from_this<AudioSession> {
public:
    // Posted (object: the session) when another client takes or gives back the audio hardware.
    // User information: interruptionTypeKey, the type's raw value.
    static constexpr const char* interruptionNotification = "AudioSessionInterruptionNotification";
    static constexpr const char* interruptionTypeKey = "AudioSessionInterruptionTypeKey";
    // One press of a volume button moves the volume by this much.
    static constexpr float kVolumeStep = 1.0f / 16.0f;

    static std::shared_ptr<AudioSession> shared();

    AudioSession();

    std::string category() const;
    std::string mode() const;
    // An unknown category or mode is refused, saying which.
    foundation::Result<void> setCategory(const std::string& category, const std::string& mode, unsigned options);
    bool isActive() const;
    foundation::Result<void> setActive(bool active, unsigned options = 0);

    // 0...1.
    float outputVolume() const;

    foundation::Value valueForKey(std::string_view keyPath) const override;

    // ---- The system side ---------------------------------------------------------------------------
    // Moves the volume to `volume`, clamped to 0...1, and reports the change.
    void setSystemOutputVolume(float volume);
    // One step up or down, clamped.
    void simulateVolumeButtonPress(bool up);
    // Posts the interruption notification from the calling thread; a began interruption
    // deactivates the session.
    void simulateInterruption(AudioSessionInterruptionType type);
    // Inactive, category solo ambient, volume 0.5.
    void reset();

private:
    mutable std::mutex mutex_;
    std::string category_;
    std::string mode_;
    bool active_ = false;
    float volume_ = 0.5f;
};

}  // namespace capture
