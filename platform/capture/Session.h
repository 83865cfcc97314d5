#pragma once
// A capture session: the inputs it takes frames from, the outputs and preview layers it delivers
// them to, and whether it runs.
//
// Configuration: changes between beginConfiguration() and the matching commitConfiguration() take
// effect together at the commit (calls nest; adding and removing is also allowed outside). An
// input or output can be in the session once; a second video device input, a second output of
// the same kind, a null one, or one that belongs to another session is refused (canAdd... false,
// add... returns false and logs). A depth data output needs a video device with a depth format.
//
// Running: startRunning() and stopRunning() do their work on the caller's thread and return when
// it is done; the did-start and did-stop notifications are posted (NotificationCenter's default
// centre, object: the session) from the session's capture thread before they return. Frames flow
// from the video device to the outputs and preview layers while the session runs, is not
// interrupted and is not inside a configuration.
//
// Thread-safe; the application changes it on its session queue.

#include "platform/capture/Connection.h"
#include "platform/capture/Error.h"
#include "platform/capture/Input.h"
#include "platform/capture/Output.h"

#include <memory>
#include <optional>
#include <mutex>
#include <string>
#include <vector>

namespace capture {

class PreviewLayer;
class SessionFrameClock;

// Why a session was interrupted (the raw value is under interruptionReasonKey).
enum class SessionInterruptionReason : int {
    videoDeviceNotAvailableInBackground = 1,
    audioDeviceInUseByAnotherClient = 2,
    videoDeviceInUseByAnotherClient = 3,
    videoDeviceNotAvailableWithMultipleForegroundApps = 4,
    videoDeviceNotAvailableDueToSystemPressure = 5,
};

namespace session_interruption_reason {
std::optional<SessionInterruptionReason> fromRaw(int raw);
}  // namespace session_interruption_reason

// The session presets a session accepts.
namespace session_preset {
inline constexpr const char* photo = "photo";
inline constexpr const char* high = "high";
inline constexpr const char* medium = "medium";
inline constexpr const char* low = "low";
inline constexpr const char* inputPriority = "inputPriority";
}  // namespace session_preset

class Session : public std::enable_shared_from_this<Session> {
public:
    static constexpr const char* didStartRunningNotification = "SessionDidStartRunningNotification";
    static constexpr const char* didStopRunningNotification = "SessionDidStopRunningNotification";
    // User information: errorKey, the Error as a dictionary (Error::fromValue reads it).
    static constexpr const char* runtimeErrorNotification = "SessionRuntimeErrorNotification";
    // User information: interruptionReasonKey, the reason's raw value.
    static constexpr const char* wasInterruptedNotification = "SessionWasInterruptedNotification";
    static constexpr const char* interruptionEndedNotification = "SessionInterruptionEndedNotification";
    static constexpr const char* errorKey = "SessionErrorKey";
    static constexpr const char* interruptionReasonKey = "SessionInterruptionReasonKey";

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // ---- Configuration ------------------------------------------------------------------------
    void beginConfiguration();
    // An unmatched commit is ignored (and logged).
    void commitConfiguration();
    bool isConfiguring() const;

    std::string sessionPreset() const;
    bool canSetSessionPreset(const std::string& preset) const;
    // Refused (false, logged) for a preset not listed in session_preset.
    bool setSessionPreset(const std::string& preset);
    bool automaticallyConfiguresCaptureDeviceForWideColor() const;
    void setAutomaticallyConfiguresCaptureDeviceForWideColor(bool value);

    std::vector<std::shared_ptr<Input>> inputs() const;
    std::vector<std::shared_ptr<Output>> outputs() const;
    bool canAddInput(const std::shared_ptr<Input>& input) const;
    // Returns whether it was added.
    bool addInput(std::shared_ptr<Input> input);
    void removeInput(const std::shared_ptr<Input>& input);
    bool canAddOutput(const std::shared_ptr<Output>& output) const;
    bool addOutput(std::shared_ptr<Output> output);
    void removeOutput(const std::shared_ptr<Output>& output);
    // Every connection of the session: those of the outputs, then those of the preview layers.
    std::vector<std::shared_ptr<Connection>> connections() const;

    // ---- Running ------------------------------------------------------------------------------
    void startRunning();
    void stopRunning();
    bool isRunning() const;
    bool isInterrupted() const;

    // ---- Failure injection ----------------------------------------------------------------------
    // A runtime error stops a running session: the runtime-error notification is posted, then
    // did-stop. Both come from the capture thread before this returns.
    void simulateRuntimeError(const Error& error);
    // Frames stop until the interruption ends; isRunning stays true.
    void simulateInterruption(SessionInterruptionReason reason);
    void simulateInterruptionEnded();

    // ---- For preview layers --------------------------------------------------------------------
    void attachPreviewLayer(const std::shared_ptr<PreviewLayer>& layer);
    void detachPreviewLayer(const PreviewLayer* layer);

private:
    struct State;
    void rebuildConnections();
    void updateFrameClock();
    void post(const char* name, foundation::ValueDictionary userInfo = {});

    mutable std::mutex mutex_;
    std::unique_ptr<State> state_;
    std::shared_ptr<SessionFrameClock> frameClock_;
};

}  // namespace capture
