/*
 * Holds the settings of simulated cameras and of the microphone, each device behind its own mutex,
 * and checks writes before they take effect. A typical setter opens a DeviceChangeScope, requires
 * the configuration lock, validates its argument, records the changes and then stores them. A
 * refused write is logged and listed with its reason and changes no setting. Reports to observers
 * and the wake-up of the simulation follow only after the mutex is released. Cameras come from a
 * catalogue rebuilt when the device profile changes, and resetAll() returns the current devices to
 * their starting state.
 */
#include "platform/capture/Device.h"

#include "platform/capture/DeviceSimulation.h"
#include "platform/capture/DeviceState.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/WhiteBalanceConversion.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/motion/SimulatedMotionSource.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace capture {

namespace device {

// Bounds the custom gains in setWhiteBalanceModeLocked() and is also the limit passed to the gray
// world estimate, so both work to the same maximum.
constexpr float kMaxWhiteBalanceGain = 4.0f;

// The switch has no default, so that a compiler can warn when an enumerator is added; a value
// outside the enum ends up as unspecified.
DevicePosition positionOf(::device::CameraPosition position) {
    switch (position) {
        case ::device::CameraPosition::back: return DevicePosition::back;
        case ::device::CameraPosition::front: return DevicePosition::front;
        case ::device::CameraPosition::unspecified: break;
    }
    return DevicePosition::unspecified;
}

std::string format(double value) {
    std::ostringstream out;
    // The classic locale keeps a decimal point and no digit grouping whatever the global locale
    // is, so refusal texts read the same everywhere.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// The array is x, then y. Change reports and valueForKey() both use it, so observers get the same
// shape either way.
foundation::Value pointValue(gfx::Point p) { return foundation::Value(foundation::ValueArray{p.x, p.y}); }

// Prefers 1/30 s, also when there is no format or it lists no ranges. If no range contains 1/30 s,
// the shortest duration of the first range is taken: a single range of 1/120...1/60 s gives 1/120
// s.
MediaTime defaultFrameDuration(const DeviceFormat* format) {
    const MediaTime preferred(1, 30);
    if (!format || format->videoSupportedFrameRateRanges().empty()) return preferred;
    for (const auto& range : format->videoSupportedFrameRateRanges())
        if (range.minFrameDuration() <= preferred && preferred <= range.maxFrameDuration()) return preferred;
    return format->videoSupportedFrameRateRanges().front().minFrameDuration();
}

// Without ranges to check against, a duration of 1/240 s or longer passes. Otherwise it must lie
// within a single range, ends included, so a duration in the gap between two ranges is not
// supported.
bool frameDurationSupported(const DeviceFormat* format, MediaTime duration) {
    if (!format || format->videoSupportedFrameRateRanges().empty()) return duration >= MediaTime(1, 240);
    for (const auto& range : format->videoSupportedFrameRateRanges())
        if (range.minFrameDuration() <= duration && duration <= range.maxFrameDuration()) return true;
    return false;
}

// Changes collected under the device's lock, reported after it is released.
struct DeviceChanges {
    struct Entry {
        // A pointer, not a copy: the key must outlive the scope, as the string literals passed by
        // the setters do.
        const char* key;
        foundation::Value oldValue;
        foundation::Value newValue;
    };
    std::vector<Entry> entries;
    template <class T>
    void add(const char* key, const T& oldValue, const T& newValue) {
        foundation::Value o(oldValue), n(newValue);
        // Equal values are left out, so writing the present value again reports nothing, though
        // the setter may still wake the simulation.
        if (!(o == n)) entries.push_back({key, std::move(o), std::move(n)});
    }
    // Takes ready-made values, for points and gains that have to be converted first.
    void addValue(const char* key, foundation::Value o, foundation::Value n) {
        if (!(o == n)) entries.push_back({key, std::move(o), std::move(n)});
    }
};

}  // namespace device

// Holds the device's lock for a write; once released, reports the changes and wakes the
// simulation.
class DeviceChangeScope {
public:
    // The mutex is held from here until the scope ends and is not recursive, so a method that
    // locks it, such as the plain getters of the state, must not be called while a scope is alive.
    DeviceChangeScope(Device& device, Device::State& state) : device_(device), lock_(state.mutex) {}
    ~DeviceChangeScope() {
        // Released first, so that whatever the reports and the wake-up lead to can lock this
        // device again. The values reported are those recorded during the write; another thread
        // may already have stored newer ones. The setters record changes and set `wake` only after
        // their checks, so after a refusal there is nothing to do here.
        lock_.unlock();
        for (const auto& entry : changes.entries)
            DeviceSimulation::report(device_, entry.key, entry.oldValue, entry.newValue);
        if (wake) DeviceSimulation::wake(device_);
    }
    DeviceChangeScope(const DeviceChangeScope&) = delete;
    DeviceChangeScope& operator=(const DeviceChangeScope&) = delete;

    device::DeviceChanges changes;
    bool wake = false;

private:
    Device& device_;
    std::unique_lock<std::mutex> lock_;
};


// ---- Catalogue ---------------------------------------------------------------------------------

Device::Device(Key, const ::device::CameraProfile& camera)
    : uniqueID_(camera.uniqueID),
      localizedName_(camera.localizedName),
      deviceType_(camera.deviceType),
      position_(device::positionOf(camera.position)),
      constituentIDs_(camera.constituentDeviceIDs),
      switchOverZoomFactors_(camera.virtualDeviceSwitchOverVideoZoomFactors),
      hasFlash_(camera.hasFlash),
      hasTorch_(camera.hasTorch),
      lensAperture_(camera.lensAperture > 0 ? camera.lensAperture : 1.8),
      minimumFocusDistance_(camera.minimumFocusDistance > 0 ? camera.minimumFocusDistance : 100),
      minBias_(static_cast<float>(camera.minExposureTargetBias)),
      maxBias_(static_cast<float>(camera.maxExposureTargetBias)),
      state_(std::make_unique<State>()) {
    formats_.reserve(camera.formats.size());
    for (const auto& format : camera.formats)
        formats_.push_back(std::make_shared<const DeviceFormat>(format));
    // An index past the end falls back to the first format. With no formats it is 0 as well, which
    // is not a valid index, hence the checks for an empty list before formats_ is indexed.
    defaultFormatIndex_ = camera.activeFormatIndex < formats_.size() ? camera.activeFormatIndex : 0;
    std::lock_guard lock(state_->mutex);
    // resetAll() repeats this starting state, from the gains to the exposure duration, so a change
    // here belongs there too.
    state_->gains = white_balance::gains({4500, 0});
    state_->activeFormatIndex = defaultFormatIndex_;
    const auto* active = formats_.empty() ? nullptr : formats_[defaultFormatIndex_].get();
    state_->minFrameDuration = state_->maxFrameDuration = device::defaultFrameDuration(active);
    if (active) {
        // Starts from ISO 100 and 1/60 s, moved into what the format allows: a format whose lowest
        // ISO is 125 starts at 125.
        state_->iso = std::clamp(100.0, active->minISO(), active->maxISO());
        state_->duration = std::clamp(1.0 / 60.0, active->minExposureDuration(), active->maxExposureDuration());
    }
}

// Leaves formats_ empty, so activeFormat() is null for the microphone and the frame duration
// setters fall back to their rules for a missing format.
Device::Device(Key)
    : uniqueID_("builtin-microphone"),
      localizedName_("Microphone"),
      deviceType_(DeviceType::builtInMicrophone()),
      position_(DevicePosition::unspecified),
      isMicrophone_(true),
      state_(std::make_unique<State>()) {}

// Defined here, where State is a complete type, as the std::unique_ptr holding it needs for
// deletion.
Device::~Device() = default;

namespace device {

// The devices made for one profile. Holding the profile itself keeps its address from being reused
// by a later one, which the pointer comparison in allDevices() relies on. The mutex guards both.
struct Catalogue {
    std::mutex mutex;
    std::shared_ptr<const ::device::DeviceProfile> profile;
    std::vector<std::shared_ptr<Device>> devices;
};

Catalogue& catalogue() {
    static Catalogue* instance = new Catalogue();  // never destroyed: devices outlive static teardown
    return *instance;
}

}  // namespace device

std::vector<std::shared_ptr<Device>> Device::allDevices() {
    // The devices of the current profile, made once per profile.
    auto current = ::device::DeviceProfile::current();
    auto& cat = device::catalogue();
    std::lock_guard lock(cat.mutex);
    // Compares pointers, so a new profile object rebuilds the list even if its contents are equal.
    // Devices that callers still hold live on, but they are no longer found here.
    if (current != cat.profile) {
        cat.devices.clear();
        for (const auto& camera : current->cameras) cat.devices.push_back(std::make_shared<Device>(Key{}, camera));
        cat.profile = std::move(current);
    }
    // Returns a copy made under the catalogue's lock, so callers can walk it while another thread
    // rebuilds the list.
    return cat.devices;
}

std::shared_ptr<Device> Device::microphone() {
    // Made on first use and kept across profile changes. Initialisation of a local static is
    // thread-safe, and the pointer is never freed, for the same reason as the catalogue.
    static const std::shared_ptr<Device>* instance = new std::shared_ptr<Device>(std::make_shared<Device>(Key{}));
    return *instance;
}

// Returns the first match in the profile's order, or null. For cameras an unspecified position
// matches any position; for the microphone it is the only one accepted.
std::shared_ptr<Device> Device::defaultDevice(const DeviceType& type, MediaType mediaType, DevicePosition position) {
    if (mediaType == MediaType::audio)
        return type == DeviceType::builtInMicrophone() && position == DevicePosition::unspecified ? microphone()
                                                                                                  : nullptr;
    for (const auto& candidate : allDevices()) {
        if (candidate->deviceType() != type) continue;
        if (position != DevicePosition::unspecified && candidate->position() != position) continue;
        // One format able to deliver depth is enough; it need not be the active one.
        if (mediaType == MediaType::depthData &&
            std::none_of(candidate->formats().begin(), candidate->formats().end(),
                         [](const auto& format) { return format->supportsDepthData(); }))
            continue;
        return candidate;
    }
    return nullptr;
}

// For depth, the first device with a depth-capable format wins, whatever its type or position.
// Other non-audio types get the back wide-angle camera, then the first device of the profile, then
// null.
std::shared_ptr<Device> Device::defaultDevice(MediaType mediaType) {
    if (mediaType == MediaType::audio) return microphone();
    if (mediaType == MediaType::depthData) {
        for (const auto& candidate : allDevices())
            for (const auto& format : candidate->formats())
                if (format->supportsDepthData()) return candidate;
        return nullptr;
    }
    if (auto wide = defaultDevice(DeviceType::builtInWideAngleCamera(), MediaType::video, DevicePosition::back))
        return wide;
    const auto all = allDevices();
    return all.empty() ? nullptr : all.front();
}

std::shared_ptr<Device> Device::deviceWithUniqueID(std::string_view uniqueID) {
    // Looked up separately because allDevices() holds only the profile's cameras.
    if (uniqueID == microphone()->uniqueID()) return microphone();
    for (const auto& candidate : allDevices())
        if (candidate->uniqueID() == uniqueID) return candidate;
    return nullptr;
}

// Answers for the device as a whole: depth counts as soon as one format supports it, even if the
// active format does not.
bool Device::hasMediaType(MediaType type) const {
    if (isMicrophone_) return type == MediaType::audio;
    if (type == MediaType::video) return true;
    if (type == MediaType::depthData)
        return std::any_of(formats_.begin(), formats_.end(), [](const auto& f) { return f->supportsDepthData(); });
    return false;
}

// The order is that of constituentIDs_, not of the catalogue. An ID with no device in the current
// profile is skipped, so the result can be shorter than the list of IDs.
std::vector<std::shared_ptr<Device>> Device::constituentDevices() const {
    std::vector<std::shared_ptr<Device>> result;
    const auto all = allDevices();
    for (const auto& id : constituentIDs_)
        for (const auto& candidate : all)
            if (candidate->uniqueID() == id) result.push_back(candidate);
    return result;
}

// ---- Refusals ----------------------------------------------------------------------------------

namespace device {

// Writes the reason to the log and to the list behind refusedWrites(), as in "ISO: 5000 is outside
// 50...3200". It returns false so that a setter can refuse in one return statement. The caller
// must hold the device's mutex, which guards the list.
bool refuse(std::vector<std::string>& refused, const std::string& uniqueID, const std::string& property,
            const std::string& reason) {
    std::string entry = property + ": " + reason;
    foundation::logMessage(foundation::LogLevel::Warning, "capture device " + uniqueID + " refused " + entry);
    refused.push_back(std::move(entry));
    return false;
}

// The journal keeps the latest calls only, so that a long session does not grow it for ever.
void note(DeviceStateValues& state, const char* call) {
    // On reaching 4096 entries the older 2048 go, and the new call makes 2049. Dropping half at
    // once spares shifting the whole vector on each later call.
    constexpr std::size_t kJournalLimit = 4096;
    if (state.journal.size() >= kJournalLimit)
        state.journal.erase(state.journal.begin(), state.journal.begin() + kJournalLimit / 2);
    state.journal.emplace_back(call);
}

}  // namespace device

#define REFUSE(property, reason) device::refuse(state_->refused, uniqueID_, property, reason)
// Goes after the DeviceChangeScope, because it touches the journal and the locked flag, which the
// mutex guards. The call is noted before the check, so the journal also shows refused ones. It can
// return from the enclosing method, which must return bool. The closing static_assert takes the
// semicolon written after the macro.
#define REQUIRE_LOCK(property)                                                   \
    device::note(*state_, property);                                             \
    if (!state_->locked) return REFUSE(property, "not locked for configuration"); \
    static_assert(true)

std::vector<std::string> Device::refusedWrites() const {
    std::lock_guard lock(state_->mutex);
    return state_->refused;
}

void Device::clearRefusedWrites() {
    std::lock_guard lock(state_->mutex);
    state_->refused.clear();
}

std::vector<std::string> Device::configurationCalls() const {
    std::lock_guard lock(state_->mutex);
    return state_->journal;
}

void Device::clearConfigurationCalls() {
    std::lock_guard lock(state_->mutex);
    state_->journal.clear();
}

// ---- Formats -----------------------------------------------------------------------------------

std::shared_ptr<const DeviceFormat> Device::activeFormat() const {
    std::lock_guard lock(state_->mutex);
    // Covers a device without formats, where index 0 is already past the end.
    if (state_->activeFormatIndex >= formats_.size()) return nullptr;
    return formats_[state_->activeFormatIndex];
}

bool Device::setActiveFormat(const std::shared_ptr<const DeviceFormat>& format) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("activeFormat");
    // Compares pointers, so only an object from this device's own list is accepted, not an equal
    // copy or a format of another device.
    const auto it = std::find(formats_.begin(), formats_.end(), format);
    if (!format || it == formats_.end()) return REFUSE("activeFormat", "not a format of the device");
    auto& s = *state_;
    const auto index = static_cast<std::size_t>(it - formats_.begin());
    scope.changes.add("activeFormat", static_cast<std::int64_t>(s.activeFormatIndex), static_cast<std::int64_t>(index));
    s.activeFormatIndex = index;
    // Frame durations chosen earlier are replaced, since the new format may not support them.
    // Callers therefore set the format first and the durations afterwards.
    s.minFrameDuration = s.maxFrameDuration = device::defaultFrameDuration(format.get());
    const double oldZoom = s.zoom;
    s.zoom = std::clamp(s.zoom, 1.0, format->videoMaxZoomFactor());
    // The target of a running ramp was checked against the previous format's maximum, so the ramp
    // ends here. The zoom itself is kept within the new limit: 8 becomes 5 if the format allows 5.
    s.ramping = false;
    scope.changes.add("videoZoomFactor", oldZoom, s.zoom);
    const double oldDuration = s.duration, oldISO = s.iso;
    s.duration = std::clamp(s.duration, format->minExposureDuration(), format->maxExposureDuration());
    s.iso = std::clamp(s.iso, format->minISO(), format->maxISO());
    scope.changes.add("exposureDuration", oldDuration, s.duration);
    scope.changes.add("ISO", oldISO, s.iso);
    // A depth format is valid only together with the video format that lists it, so the choice is
    // cleared and has to be made again.
    s.activeDepthFormat = nullptr;
    scope.wake = true;
    return true;
}

std::shared_ptr<const DeviceFormat> Device::activeDepthDataFormat() const {
    std::lock_guard lock(state_->mutex);
    return state_->activeDepthFormat;
}

bool Device::setActiveDepthDataFormat(const std::shared_ptr<const DeviceFormat>& format) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("activeDepthDataFormat");
    // Null clears the choice and needs no check. Anything else must be one of the very objects
    // listed by the active format.
    if (format) {
        const auto& active = formats_.at(state_->activeFormatIndex);
        const auto& depths = active->supportedDepthDataFormats();
        if (std::find(depths.begin(), depths.end(), format) == depths.end())
            return REFUSE("activeDepthDataFormat", "not a depth format of the active format");
    }
    state_->activeDepthFormat = format;
    return true;
}

MediaTime Device::activeVideoMinFrameDuration() const {
    std::lock_guard lock(state_->mutex);
    return state_->minFrameDuration;
}

MediaTime Device::activeVideoMaxFrameDuration() const {
    std::lock_guard lock(state_->mutex);
    return state_->maxFrameDuration;
}

bool Device::setActiveVideoMinFrameDuration(MediaTime duration) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("activeVideoMinFrameDuration");
    const auto* active = formats_.empty() ? nullptr : formats_[state_->activeFormatIndex].get();
    // An invalid time asks for the format's default duration.
    if (!duration.isValid()) duration = device::defaultFrameDuration(active);
    if (!device::frameDurationSupported(active, duration))
        return REFUSE("activeVideoMinFrameDuration",
                      device::format(duration.seconds()) + " s is not a supported frame duration");
    state_->minFrameDuration = duration;
    // Keeps the minimum no longer than the maximum: raising the minimum from 1/30 s to 1/15 s
    // lifts a maximum of 1/30 s with it.
    if (state_->maxFrameDuration < duration) state_->maxFrameDuration = duration;
    scope.wake = true;
    return true;
}

bool Device::setActiveVideoMaxFrameDuration(MediaTime duration) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("activeVideoMaxFrameDuration");
    const auto* active = formats_.empty() ? nullptr : formats_[state_->activeFormatIndex].get();
    if (!duration.isValid()) duration = device::defaultFrameDuration(active);
    if (!device::frameDurationSupported(active, duration))
        return REFUSE("activeVideoMaxFrameDuration",
                      device::format(duration.seconds()) + " s is not a supported frame duration");
    // Refused instead of lowering the minimum. To take both from 1/30 s to 1/60 s, the minimum has
    // to be set first; that order also works when both grow.
    if (duration < state_->minFrameDuration)
        return REFUSE("activeVideoMaxFrameDuration", "shorter than the minimum frame duration");
    state_->maxFrameDuration = duration;
    return true;
}

// ---- Configuration -----------------------------------------------------------------------------

foundation::Result<void> Device::lockForConfiguration() {
    std::lock_guard lock(state_->mutex);
    // A failure set through setLockFailure() applies to each attempt until it is replaced by an
    // empty optional. It leaves the locked flag as it was.
    if (state_->lockFailure) {
        device::note(*state_, "lock failed");
        return foundation::fail(state_->lockFailure->description());
    }
    device::note(*state_, "lock");
    // The configuration lock is this flag, separate from the mutex. It does not count, so one
    // unlock ends it however many times it was taken.
    state_->locked = true;
    return {};
}

void Device::unlockForConfiguration() {
    std::lock_guard lock(state_->mutex);
    device::note(*state_, "unlock");
    state_->locked = false;
}

bool Device::isLockedForConfiguration() const {
    std::lock_guard lock(state_->mutex);
    return state_->locked;
}

void Device::setLockFailure(std::optional<Error> error) {
    std::lock_guard lock(state_->mutex);
    state_->lockFailure = std::move(error);
}

// ---- Focus -------------------------------------------------------------------------------------

FocusMode Device::focusMode() const {
    std::lock_guard lock(state_->mutex);
    return state_->focusMode;
}

bool Device::isFocusModeSupported(FocusMode mode) const {
    // Going through fromRaw() also turns away an enum value that was cast from an integer and
    // names no mode.
    return !isMicrophone_ && focus_mode::fromRaw(static_cast<int>(mode)).has_value();
}

bool Device::setFocusMode(FocusMode mode) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("focusMode");
    if (!isFocusModeSupported(mode)) return REFUSE("focusMode", std::to_string(static_cast<int>(mode)) + " is not supported");
    auto& s = *state_;
    // Recorded before the assignment, while the field still holds the old value. setActiveFormat()
    // saves the old values in locals instead.
    scope.changes.add("focusMode", static_cast<int>(s.focusMode), static_cast<int>(mode));
    s.focusMode = mode;
    if (mode == FocusMode::locked) {
        // The lens stops where it is.
        s.lensTarget = s.lensPosition;
        s.lensMoving = false;
        scope.changes.add("isAdjustingFocus", s.adjustingFocus, false);
        s.adjustingFocus = false;
    }
    scope.wake = true;
    return true;
}

bool Device::isFocusPointOfInterestSupported() const { return !isMicrophone_; }

gfx::Point Device::focusPointOfInterest() const {
    std::lock_guard lock(state_->mutex);
    return state_->focusPoint;
}

bool Device::setFocusPointOfInterest(gfx::Point point) {
    return setPointOfInterest("focusPointOfInterest", point, false);
}

// Shared by the focus and exposure setters. `property` names the write in the journal, in refusals
// and in the change report; `exposure` selects the support check, the stored point and whether the
// simulation is woken.
bool Device::setPointOfInterest(const char* property, gfx::Point point, bool exposure) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK(property);
    const bool supported = exposure ? isExposurePointOfInterestSupported() : isFocusPointOfInterestSupported();
    if (!supported) return REFUSE(property, "not supported");
    // Written as a negated "inside" test so that NaN, for which every comparison is false, is
    // refused too. The range checks of the setters below use the same form.
    if (!(point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1))
        return REFUSE(property, "(" + device::format(point.x) + ", " + device::format(point.y) + ") is outside 0...1");
    gfx::Point& stored = exposure ? state_->exposurePoint : state_->focusPoint;
    scope.changes.addValue(property, device::pointValue(stored), device::pointValue(point));
    stored = point;
    // A new exposure point sets the auto exposure working again; focus waits for its next mode.
    scope.wake = exposure;
    return true;
}

float Device::lensPosition() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<float>(state_->lensPosition);
}

bool Device::isLockingFocusWithCustomLensPositionSupported() const { return !isMicrophone_ && !isVirtualDevice(); }

bool Device::setFocusModeLocked(float lensPosition, Completion completion) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("lensPosition");
    if (!isLockingFocusWithCustomLensPositionSupported()) return REFUSE("lensPosition", "custom lens position is not supported");
    auto& s = *state_;
    double target = s.lensPosition;
    // The marker for the current position is recognised before the range check and locks the focus
    // at the present lens position.
    if (lensPosition != lensPositionCurrent) {
        if (!(lensPosition >= 0 && lensPosition <= 1))
            return REFUSE("lensPosition", device::format(lensPosition) + " is outside 0...1");
        target = lensPosition;
    }
    scope.changes.add("focusMode", static_cast<int>(s.focusMode), static_cast<int>(FocusMode::locked));
    s.focusMode = FocusMode::locked;
    s.lensTarget = target;
    // Only the target is stored; lensPosition is left as it is here. A distance of up to 1e-6
    // counts as having arrived, so no move is flagged.
    s.lensMoving = std::fabs(target - s.lensPosition) > 1e-6;
    // Reached only after all checks, so the completion of a refused call is not queued.
    if (completion) s.lensCompletions.push_back(std::move(completion));
    scope.wake = true;
    return true;
}

bool Device::isAdjustingFocus() const {
    std::lock_guard lock(state_->mutex);
    return state_->adjustingFocus;
}

bool Device::isSubjectAreaChangeMonitoringEnabled() const {
    std::lock_guard lock(state_->mutex);
    return state_->monitoring;
}

bool Device::setSubjectAreaChangeMonitoringEnabled(bool enabled) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("subjectAreaChangeMonitoringEnabled");
    scope.changes.add("subjectAreaChangeMonitoringEnabled", state_->monitoring, enabled);
    state_->monitoring = enabled;
    return true;
}

bool Device::simulateSubjectAreaChange() {
    // The getter releases the mutex before the notification is posted, so an observer may call the
    // device. shared_from_this() needs a device owned by a shared_ptr, as those made by
    // allDevices() are.
    if (!isSubjectAreaChangeMonitoringEnabled()) return false;
    foundation::NotificationCenter::defaultCenter()->post(subjectAreaDidChangeNotification, shared_from_this());
    return true;
}

// ---- Exposure ----------------------------------------------------------------------------------

ExposureMode Device::exposureMode() const {
    std::lock_guard lock(state_->mutex);
    return state_->exposureMode;
}

bool Device::isExposureModeSupported(ExposureMode mode) const {
    if (isMicrophone_ || !exposure_mode::fromRaw(static_cast<int>(mode))) return false;
    // A virtual device takes the other modes but not custom exposure, which is left to the
    // physical cameras.
    return mode != ExposureMode::custom || !isVirtualDevice();
}

bool Device::setExposureMode(ExposureMode mode) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("exposureMode");
    if (!isExposureModeSupported(mode))
        return REFUSE("exposureMode", std::to_string(static_cast<int>(mode)) + " is not supported");
    scope.changes.add("exposureMode", static_cast<int>(state_->exposureMode), static_cast<int>(mode));
    // Only the mode changes; the duration and the ISO are left alone, also when the mode is
    // custom.
    state_->exposureMode = mode;
    scope.wake = true;
    return true;
}

bool Device::isExposurePointOfInterestSupported() const { return !isMicrophone_; }

gfx::Point Device::exposurePointOfInterest() const {
    std::lock_guard lock(state_->mutex);
    return state_->exposurePoint;
}

bool Device::setExposurePointOfInterest(gfx::Point point) {
    return setPointOfInterest("exposurePointOfInterest", point, true);
}

MediaTime Device::exposureDuration() const {
    std::lock_guard lock(state_->mutex);
    // The state keeps seconds as a double and the conversion may round, so a duration read at a
    // format's limit can come back slightly outside it. setExposureModeCustom() allows for that.
    return MediaTime::fromSeconds(state_->duration);
}

float Device::ISO() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<float>(state_->iso);
}

bool Device::setExposureModeCustom(MediaTime duration, float iso, Completion completion) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("exposureMode");
    // Also turns away the microphone, whose empty format list would make the at() below throw.
    if (!isExposureModeSupported(ExposureMode::custom)) return REFUSE("exposureMode", "3 is not supported");
    auto& s = *state_;
    const auto& active = formats_.at(s.activeFormatIndex);
    // An invalid duration or isoCurrent keeps the present value of that setting. Both arguments
    // are checked before anything is stored, so a good duration with a bad ISO changes neither.
    double newDuration = s.duration;
    double newISO = s.iso;
    if (duration.isValid()) {
        const double seconds = duration.seconds();
        // A little slack for the rounding of the time's timescale.
        if (!(seconds >= active->minExposureDuration() * (1 - 1e-6) && seconds <= active->maxExposureDuration() * (1 + 1e-6)))
            return REFUSE("exposureDuration", device::format(seconds) + " s is outside " +
                                                  device::format(active->minExposureDuration()) + "..." +
                                                  device::format(active->maxExposureDuration()));
        // Brings a value accepted through the slack back to the exact limit: with a minimum of
        // 0.001 s, 0.0009999995 s passes and is stored as 0.001 s.
        newDuration = std::clamp(seconds, active->minExposureDuration(), active->maxExposureDuration());
    }
    if (iso != isoCurrent) {
        // The same idea with an absolute slack: for a maximum of 3200, an ISO of 3200.0005 is
        // taken and stored as 3200, while 3201 is refused.
        if (!(iso >= active->minISO() - 1e-3 && iso <= active->maxISO() + 1e-3))
            return REFUSE("ISO", device::format(iso) + " is outside " + device::format(active->minISO()) + "..." +
                                     device::format(active->maxISO()));
        newISO = std::clamp(double(iso), active->minISO(), active->maxISO());
    }
    scope.changes.add("exposureMode", static_cast<int>(s.exposureMode), static_cast<int>(ExposureMode::custom));
    scope.changes.add("exposureDuration", s.duration, newDuration);
    scope.changes.add("ISO", s.iso, newISO);
    scope.changes.add("isAdjustingExposure", s.adjustingExposure, false);
    s.exposureMode = ExposureMode::custom;
    s.duration = newDuration;
    s.iso = newISO;
    s.adjustingExposure = false;
    // The new values are already stored, so there is no movement to wait for as with the lens. The
    // completion goes to the list shared with the exposure bias and the white balance gains.
    if (completion) s.frameCompletions.push_back(std::move(completion));
    scope.wake = true;
    return true;
}

float Device::exposureTargetBias() const {
    std::lock_guard lock(state_->mutex);
    return state_->bias;
}

bool Device::setExposureTargetBias(float bias, Completion completion) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("exposureTargetBias");
    if (isMicrophone_) return REFUSE("exposureTargetBias", "not supported");
    if (!(bias >= minBias_ && bias <= maxBias_))
        return REFUSE("exposureTargetBias", device::format(bias) + " is outside " + device::format(minBias_) + "..." +
                                                device::format(maxBias_));
    // Widened to double as in valueForKey(), so reports and direct reads carry the same type.
    scope.changes.add("exposureTargetBias", double(state_->bias), double(bias));
    state_->bias = bias;
    if (completion) state_->frameCompletions.push_back(std::move(completion));
    scope.wake = true;
    return true;
}

float Device::exposureTargetOffset() const {
    std::lock_guard lock(state_->mutex);
    return state_->offset;
}

bool Device::isAdjustingExposure() const {
    std::lock_guard lock(state_->mutex);
    return state_->adjustingExposure;
}

// ---- White balance -----------------------------------------------------------------------------

WhiteBalanceMode Device::whiteBalanceMode() const {
    std::lock_guard lock(state_->mutex);
    return state_->whiteBalanceMode;
}

bool Device::isWhiteBalanceModeSupported(WhiteBalanceMode mode) const {
    return !isMicrophone_ && white_balance_mode::fromRaw(static_cast<int>(mode)).has_value();
}

bool Device::setWhiteBalanceMode(WhiteBalanceMode mode) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("whiteBalanceMode");
    if (!isWhiteBalanceModeSupported(mode))
        return REFUSE("whiteBalanceMode", std::to_string(static_cast<int>(mode)) + " is not supported");
    scope.changes.add("whiteBalanceMode", static_cast<int>(state_->whiteBalanceMode), static_cast<int>(mode));
    state_->whiteBalanceMode = mode;
    // Locking leaves the gains at their present values and ends an adjustment in progress.
    if (mode == WhiteBalanceMode::locked) {
        scope.changes.add("isAdjustingWhiteBalance", state_->adjustingWhiteBalance, false);
        state_->adjustingWhiteBalance = false;
    }
    scope.wake = true;
    return true;
}

WhiteBalanceGains Device::deviceWhiteBalanceGains() const {
    std::lock_guard lock(state_->mutex);
    return state_->gains;
}

float Device::maxWhiteBalanceGain() const { return isMicrophone_ ? 1.0f : device::kMaxWhiteBalanceGain; }

WhiteBalanceGains Device::grayWorldDeviceWhiteBalanceGains() const {
    if (isMicrophone_) return {};
    // Each of the two reads takes the mutex briefly, and the metering runs without it. The result
    // is only returned; the device's own gains stay as they are.
    const auto settings = frameSettings();
    const auto metering = SceneSimulator::shared().meter(settings, exposurePointOfInterest());
    return white_balance::grayWorldGains(metering.red, metering.green, metering.blue, maxWhiteBalanceGain());
}

bool Device::isLockingWhiteBalanceWithCustomDeviceGainsSupported() const { return !isMicrophone_ && !isVirtualDevice(); }

bool Device::setWhiteBalanceModeLocked(WhiteBalanceGains gains, Completion completion) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("deviceWhiteBalanceGains");
    if (!isLockingWhiteBalanceWithCustomDeviceGainsSupported())
        return REFUSE("deviceWhiteBalanceGains", "custom gains are not supported");
    auto& s = *state_;
    WhiteBalanceGains target = s.gains;
    // The marker for the current gains is compared before the range check and keeps the present
    // ones.
    if (!(gains == currentWhiteBalanceGains)) {
        // One channel out of range refuses the whole set: gains of 1.5, 1 and 4.5 are refused
        // because of the 4.5, and the stored gains stay untouched.
        for (float g : {gains.redGain, gains.greenGain, gains.blueGain})
            if (!(g >= 1.0f && g <= device::kMaxWhiteBalanceGain))
                return REFUSE("deviceWhiteBalanceGains",
                              device::format(g) + " is outside 1..." + device::format(device::kMaxWhiteBalanceGain));
        target = gains;
    }
    scope.changes.add("whiteBalanceMode", static_cast<int>(s.whiteBalanceMode), static_cast<int>(WhiteBalanceMode::locked));
    scope.changes.addValue("deviceWhiteBalanceGains", gainsValue(s.gains), gainsValue(target));
    scope.changes.add("isAdjustingWhiteBalance", s.adjustingWhiteBalance, false);
    s.whiteBalanceMode = WhiteBalanceMode::locked;
    s.gains = target;
    s.adjustingWhiteBalance = false;
    if (completion) s.frameCompletions.push_back(std::move(completion));
    scope.wake = true;
    return true;
}

bool Device::isAdjustingWhiteBalance() const {
    std::lock_guard lock(state_->mutex);
    return state_->adjustingWhiteBalance;
}

WhiteBalanceTemperatureAndTintValues Device::temperatureAndTintValues(WhiteBalanceGains gains) const {
    return white_balance::temperatureAndTint(gains);
}

WhiteBalanceGains Device::deviceWhiteBalanceGains(WhiteBalanceTemperatureAndTintValues values) const {
    return white_balance::gains(values);
}

// ---- Zoom --------------------------------------------------------------------------------------

double Device::videoZoomFactor() const {
    std::lock_guard lock(state_->mutex);
    return state_->zoom;
}

double Device::minAvailableVideoZoomFactor() const { return 1.0; }

double Device::maxAvailableVideoZoomFactor() const {
    const auto format = activeFormat();
    // Without a format the limit is 1, which leaves 1 as the only factor in range.
    return format ? format->videoMaxZoomFactor() : 1.0;
}

bool Device::setVideoZoomFactor(double factor) {
    // Read before the scope opens: it goes through activeFormat(), which locks the same mutex and
    // would deadlock inside.
    const double maximum = maxAvailableVideoZoomFactor();
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("videoZoomFactor");
    if (isMicrophone_) return REFUSE("videoZoomFactor", "not supported");
    if (!(factor >= 1.0 && factor <= maximum))
        return REFUSE("videoZoomFactor", device::format(factor) + " is outside 1..." + device::format(maximum));
    auto& s = *state_;
    scope.changes.add("videoZoomFactor", s.zoom, factor);
    scope.changes.add("isRampingVideoZoom", s.ramping, false);
    s.zoom = factor;
    // A factor set directly replaces a ramp in progress.
    s.ramping = false;
    scope.wake = true;
    return true;
}

bool Device::rampToVideoZoomFactor(double factor, float rate) {
    const double maximum = maxAvailableVideoZoomFactor();
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("videoZoomFactor");
    if (isMicrophone_) return REFUSE("videoZoomFactor", "not supported");
    if (!(factor >= 1.0 && factor <= maximum))
        return REFUSE("videoZoomFactor", device::format(factor) + " is outside 1..." + device::format(maximum));
    // The first test catches zero, negative rates and NaN, the second infinity.
    if (!(rate > 0) || !std::isfinite(rate))
        return REFUSE("videoZoomFactor", "ramp rate " + device::format(rate) + " is not positive");
    auto& s = *state_;
    s.rampTarget = factor;
    s.rampRate = rate;
    // A target within 1e-9 of the present zoom counts as reached: no ramp starts, and one already
    // running ends. The zoom factor itself is not written here.
    const bool ramping = std::fabs(factor - s.zoom) > 1e-9;
    scope.changes.add("isRampingVideoZoom", s.ramping, ramping);
    s.ramping = ramping;
    scope.wake = true;
    return true;
}

bool Device::isRampingVideoZoom() const {
    std::lock_guard lock(state_->mutex);
    return state_->ramping;
}

bool Device::cancelVideoZoomRamp() {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("videoZoomFactor");
    scope.changes.add("isRampingVideoZoom", state_->ramping, false);
    // The zoom stays at the factor reached so far. The old target and rate remain stored until the
    // next ramp overwrites them.
    state_->ramping = false;
    return true;
}

// ---- Torch and flash ---------------------------------------------------------------------------

bool Device::isTorchAvailable() const { return hasTorch_; }
bool Device::isFlashAvailable() const { return hasFlash_; }

bool Device::isTorchActive() const {
    std::lock_guard lock(state_->mutex);
    // Not stored but derived from the level, which is why the torch setters report isTorchActive
    // by comparing the old and new levels with 0.
    return state_->torchLevel > 0;
}

TorchMode Device::torchMode() const {
    std::lock_guard lock(state_->mutex);
    return state_->torchMode;
}

bool Device::isTorchModeSupported(TorchMode mode) const {
    return hasTorch_ && torch_mode::fromRaw(static_cast<int>(mode)).has_value();
}

bool Device::setTorchMode(TorchMode mode) {
    DeviceChangeScope scope(*this, *state_);
    REQUIRE_LOCK("torchMode");
    if (!isTorchModeSupported(mode)) return REFUSE("torchMode", std::to_string(static_cast<int>(mode)) + " is not supported");
    auto& s = *state_;
    // On means full level, so a torch at 0.4 goes to 1; setTorchModeOn() is the way to a partial
    // level. Any other mode sets the level to 0.
    const float level = mode == TorchMode::on ? 1.0f : 0.0f;
    scope.changes.add("torchMode", static_cast<int>(s.torchMode), static_cast<int>(mode));
    scope.changes.add("torchLevel", double(s.torchLevel), double(level));
    scope.changes.add("isTorchActive", s.torchLevel > 0, level > 0);
    s.torchMode = mode;
    s.torchLevel = level;
    scope.wake = true;
    return true;
}

float Device::torchLevel() const {
    std::lock_guard lock(state_->mutex);
    return state_->torchLevel;
}

foundation::Result<void> Device::setTorchModeOn(float level) {
    DeviceChangeScope scope(*this, *state_);
    // REQUIRE_LOCK returns a bool and does not fit this return type, so the checks go through this
    // helper, which records the refusal and gives the caller the same reason.
    auto fail = [&](const std::string& reason) -> foundation::Result<void> {
        REFUSE("torchLevel", reason);
        return foundation::fail(reason);
    };
    if (!state_->locked) return fail("not locked for configuration");
    if (!hasTorch_) return fail("the device has no torch");
    // The marker for the highest level is translated before the range check, which would otherwise
    // judge it as an ordinary level.
    if (level == maxAvailableTorchLevel) level = 1.0f;
    // Zero is refused as well; turning the torch off goes through setTorchMode().
    if (!(level > 0 && level <= 1)) return fail(device::format(level) + " is outside (0, 1]");
    auto& s = *state_;
    scope.changes.add("torchMode", static_cast<int>(s.torchMode), static_cast<int>(TorchMode::on));
    scope.changes.add("torchLevel", double(s.torchLevel), double(level));
    scope.changes.add("isTorchActive", s.torchLevel > 0, true);
    s.torchMode = TorchMode::on;
    s.torchLevel = level;
    scope.wake = true;
    return {};
}

// ---- Observation -------------------------------------------------------------------------------

foundation::Value Device::valueForKey(std::string_view key) const {
    // The keys are those the setters use in their change reports, so a key added there needs a
    // line here. An unknown key gives an empty value.
    std::lock_guard lock(state_->mutex);
    const auto& s = *state_;
    if (key == "focusMode") return static_cast<int>(s.focusMode);
    if (key == "lensPosition") return s.lensPosition;
    if (key == "isAdjustingFocus") return s.adjustingFocus;
    if (key == "focusPointOfInterest") return device::pointValue(s.focusPoint);
    if (key == "exposureMode") return static_cast<int>(s.exposureMode);
    if (key == "exposureDuration") return s.duration;
    if (key == "ISO") return s.iso;
    if (key == "exposureTargetBias") return double(s.bias);
    if (key == "exposureTargetOffset") return double(s.offset);
    if (key == "isAdjustingExposure") return s.adjustingExposure;
    if (key == "exposurePointOfInterest") return device::pointValue(s.exposurePoint);
    if (key == "whiteBalanceMode") return static_cast<int>(s.whiteBalanceMode);
    if (key == "deviceWhiteBalanceGains") return gainsValue(s.gains);
    if (key == "isAdjustingWhiteBalance") return s.adjustingWhiteBalance;
    if (key == "videoZoomFactor") return s.zoom;
    if (key == "isRampingVideoZoom") return s.ramping;
    if (key == "torchMode") return static_cast<int>(s.torchMode);
    if (key == "torchLevel") return double(s.torchLevel);
    if (key == "isTorchActive") return s.torchLevel > 0;
    if (key == "isTorchAvailable") return hasTorch_;
    if (key == "isFlashAvailable") return hasFlash_;
    // The position in the format list, as setActiveFormat() reports it, not the format object.
    if (key == "activeFormat") return static_cast<std::int64_t>(s.activeFormatIndex);
    if (key == "subjectAreaChangeMonitoringEnabled") return s.monitoring;
    return {};
}

// ---- Simulation --------------------------------------------------------------------------------

FrameSettings Device::frameSettings() const {
    FrameSettings f;
    // One lock for the whole copy, so the settings belong to the same moment and a frame does not
    // mix values from before and after a write.
    std::lock_guard lock(state_->mutex);
    const auto& s = *state_;
    f.exposureDuration = s.duration;
    f.iso = s.iso;
    f.gains = s.gains;
    f.lensPosition = s.lensPosition;
    // Scaled down by 1000: the constructor's fallback of 100 becomes 0.1.
    f.minimumFocusDistance = minimumFocusDistance_ / 1000.0;
    f.aperture = lensAperture_;
    f.zoomFactor = s.zoom;
    // A device without formats, such as the microphone, gets a field of view of 70.
    f.fieldOfView = formats_.empty() ? 70 : formats_[s.activeFormatIndex]->videoFieldOfView();
    f.torchLevel = s.torchLevel;
    f.position = position_;
    // Read afresh for each call while this device's mutex is held, so the motion source must not
    // call back into the device from here.
    const auto gravity = motion::SimulatedMotionSource::shared().reading().gravity;
    f.heldIn = video_orientation::heldFromGravity(gravity.x, gravity.y);
    return f;
}

std::shared_ptr<dispatch::Queue> Device::queue() const {
    std::lock_guard lock(state_->mutex);
    // Made on first request, under the mutex, so that two threads asking at once get the same
    // queue.
    if (!state_->queue) state_->queue = dispatch::Queue::serial("capture.device." + uniqueID_);
    return state_->queue;
}

void Device::resetAll() {
    // Covers the cameras of the current profile and the microphone. Devices of an earlier profile
    // that someone still holds are not reset.
    auto devices = allDevices();
    devices.push_back(microphone());
    for (const auto& device : devices) {
        auto& s = *device->state_;
        std::lock_guard lock(s.mutex);
        // Saved because the assignment below would lose it. Counting on from the old number, 7 to
        // 8 for instance, keeps it from matching an earlier generation.
        const auto generation = s.generation;
        // Assigns only the base part, since State also holds the mutex locked just above, which
        // cannot be assigned. The journal is among the values and is reset with them.
        static_cast<DeviceStateValues&>(s) = DeviceStateValues{};
        // Ticks already scheduled find a newer generation and do nothing.
        s.generation = generation + 1;
        // Repeats the constructor's starting state. No change is reported and the simulation is
        // not woken, so observers do not hear of the reset from here.
        s.gains = white_balance::gains({4500, 0});
        s.activeFormatIndex = device->defaultFormatIndex_;
        const auto* active = device->formats_.empty() ? nullptr : device->formats_[s.activeFormatIndex].get();
        s.minFrameDuration = s.maxFrameDuration = device::defaultFrameDuration(active);
        if (active) {
            s.iso = std::clamp(100.0, active->minISO(), active->maxISO());
            s.duration = std::clamp(1.0 / 60.0, active->minExposureDuration(), active->maxExposureDuration());
        }
    }
}

}  // namespace capture

#undef REFUSE
#undef REQUIRE_LOCK
