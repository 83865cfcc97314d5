/*
 * Keeps the graph of a capture session, its inputs, outputs and preview layers, and turns it into
 * connections and into a plan for the frame clock. Changes to the graph edit the state under the
 * mutex, release it, and then call rebuildConnections, which links outputs and layers to the video
 * device and ends in updateFrameClock. Starting, stopping and interrupting leave the connections
 * alone: they change flags, refresh the plan and then post a notification on the capture queue.
 * While a configuration is open, rebuilding waits for the outermost commit and the plan is marked
 * inactive.
 */
#include "platform/capture/Session.h"

#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/SessionFrameClock.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <typeinfo>

namespace capture {

namespace session {

template <typename T>
bool contains(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Compares pointers, not contents, and does nothing when the item isn't in the list, so callers
// may pass one that was never added.
template <typename T>
void erase(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

void warn(const std::string& text) { foundation::logMessage(foundation::LogLevel::Warning, "capture session: " + text); }

// Gives null both for a null input and for an input that isn't a DeviceInput.
std::shared_ptr<Device> deviceOf(const std::shared_ptr<Input>& input) {
    auto deviceInput = std::dynamic_pointer_cast<DeviceInput>(input);
    return deviceInput ? deviceInput->device() : nullptr;
}

}  // namespace session

// The session's mutable state. It has no lock of its own: apart from captureQueue, which is set
// once in the constructor, its fields are read and written with the session's mutex_ held.
struct Session::State {
    // Number of begin calls still without a commit; changes to connections are applied only at 0.
    int configurationDepth = 0;
    std::string preset = session_preset::high;
    bool wideColor = true;
    std::vector<std::shared_ptr<Input>> inputs;
    std::vector<std::shared_ptr<Output>> outputs;
    struct LayerEntry {
        // Weak, so the session doesn't keep a layer alive; an expired entry is skipped and stays
        // listed until it is detached.
        std::weak_ptr<PreviewLayer> layer;
        // Used only for comparison and never dereferenced, so an entry can still be found and
        // removed after its weak pointer has expired.
        const PreviewLayer* identity;
        // Null until a rebuild finds a video device, and null again once a rebuild finds none.
        std::shared_ptr<Connection> connection;
    };
    std::vector<LayerEntry> layers;
    bool running = false;
    // True only while running is true: an interruption needs a running session, and stopping or a
    // runtime error clears both.
    bool interrupted = false;
    std::shared_ptr<dispatch::Queue> captureQueue;

    // Call with mutex_ held. The first video input decides; canAddInput admits one input per media
    // type, so there is no second to look for.
    std::shared_ptr<Device> videoDevice() const {
        for (const auto& input : inputs)
            if (input->mediaType() == MediaType::video) return session::deviceOf(input);
        return nullptr;
    }
};

Session::Session() : state_(std::make_unique<State>()) {
    // The same serial queue goes to the frame clock and carries the notifications sent by post().
    state_->captureQueue = dispatch::Queue::serial("capture.session");
    frameClock_ = std::make_shared<SessionFrameClock>(state_->captureQueue);
}

// The clock is held by a shared pointer and could outlive the session, so it is given an empty
// plan, without targets, first.
Session::~Session() { frameClock_->setPlan({}); }

// ---- Configuration -----------------------------------------------------------------------------

void Session::beginConfiguration() {
    {
        std::lock_guard lock(mutex_);
        ++state_->configurationDepth;
    }
    // With the depth above 0 the new plan is inactive, so the clock is told to pause before the
    // graph is edited.
    updateFrameClock();
}

void Session::commitConfiguration() {
    {
        std::lock_guard lock(mutex_);
        // Keeps the depth from going negative, which would let a later begin leave it at 0 and so
        // not hold changes back.
        if (state_->configurationDepth == 0) {
            session::warn("commitConfiguration without beginConfiguration is ignored");
            return;
        }
        --state_->configurationDepth;
    }
    // Calls nest: after two begins the first commit lowers the depth from 2 to 1 and the rebuild
    // returns at once; the second reaches 0, and connections and plan are applied.
    rebuildConnections();
}

bool Session::isConfiguring() const {
    std::lock_guard lock(mutex_);
    return state_->configurationDepth > 0;
}

std::string Session::sessionPreset() const {
    std::lock_guard lock(mutex_);
    return state_->preset;
}

bool Session::canSetSessionPreset(const std::string& preset) const {
    for (const char* known : {session_preset::photo, session_preset::high, session_preset::medium, session_preset::low,
                              session_preset::inputPriority})
        if (preset == known) return true;
    return false;
}

bool Session::setSessionPreset(const std::string& preset) {
    if (!canSetSessionPreset(preset)) {
        session::warn("unknown session preset \"" + preset + "\"");
        return false;
    }
    std::lock_guard lock(mutex_);
    state_->preset = preset;
    return true;
}

bool Session::automaticallyConfiguresCaptureDeviceForWideColor() const {
    std::lock_guard lock(mutex_);
    return state_->wideColor;
}

void Session::setAutomaticallyConfiguresCaptureDeviceForWideColor(bool value) {
    std::lock_guard lock(mutex_);
    state_->wideColor = value;
}

std::vector<std::shared_ptr<Input>> Session::inputs() const {
    std::lock_guard lock(mutex_);
    return state_->inputs;
}

std::vector<std::shared_ptr<Output>> Session::outputs() const {
    std::lock_guard lock(mutex_);
    return state_->outputs;
}

bool Session::canAddInput(const std::shared_ptr<Input>& input) const {
    if (!input) return false;
    std::lock_guard lock(mutex_);
    if (session::contains(state_->inputs, input)) return false;
    // One input per kind of media.
    return std::none_of(state_->inputs.begin(), state_->inputs.end(),
                        [&](const auto& existing) { return existing->mediaType() == input->mediaType(); });
}

bool Session::addInput(std::shared_ptr<Input> input) {
    if (!canAddInput(input)) {
        session::warn(input ? "the input is already in the session or its media already has one"
                            : "a null input is refused");
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        state_->inputs.push_back(std::move(input));
    }
    // Must come after the lock is released, as it takes mutex_ itself. Inside a configuration it
    // returns early, so true means the input was accepted, not that it is connected yet.
    rebuildConnections();
    return true;
}

void Session::removeInput(const std::shared_ptr<Input>& input) {
    {
        std::lock_guard lock(mutex_);
        session::erase(state_->inputs, input);
    }
    rebuildConnections();
}

bool Session::canAddOutput(const std::shared_ptr<Output>& output) const {
    if (!output) return false;
    const auto owner = output->session();
    if (owner && owner.get() != this) return false;
    std::lock_guard lock(mutex_);
    if (session::contains(state_->outputs, output)) return false;
    // typeid on a reference to a polymorphic object gives its dynamic type, so two outputs clash
    // only when their classes are exactly the same; a subclass counts as another kind.
    const Output& added = *output;
    const auto& type = typeid(added);
    for (const auto& existing : state_->outputs) {
        const Output& kept = *existing;
        if (typeid(kept) == type) return false;
    }
    // Depth outputs depend on the order of calls: the video input must be added first, and its
    // device must offer depth data.
    if (std::dynamic_pointer_cast<DepthDataOutput>(output)) {
        const auto device = state_->videoDevice();
        if (!device || !device->hasMediaType(MediaType::depthData)) return false;
    }
    return true;
}

bool Session::addOutput(std::shared_ptr<Output> output) {
    if (!canAddOutput(output)) {
        session::warn(output
                          ? "the output is refused (already added, of a kind already present, in another session, or "
                            "without the media it needs)"
                          : "a null output is refused");
        return false;
    }
    // Set before the rebuild, so the output knows its session when it receives its connections.
    // The reference is weak, as the session already owns the output.
    output->setSession(weak_from_this());
    {
        std::lock_guard lock(mutex_);
        state_->outputs.push_back(std::move(output));
    }
    rebuildConnections();
    return true;
}

void Session::removeOutput(const std::shared_ptr<Output>& output) {
    bool removed = false;
    {
        std::lock_guard lock(mutex_);
        removed = session::contains(state_->outputs, output);
        session::erase(state_->outputs, output);
    }
    // Only an output that was in this session is cleared, so passing null or another session's
    // output leaves it untouched. The clearing is done here because the rebuild visits only
    // outputs still listed, and it takes effect at once even inside a configuration.
    if (removed) {
        output->setSession({});
        output->setConnections({});
        if (auto photo = std::dynamic_pointer_cast<PhotoOutput>(output)) photo->connectionsDidChange();
    }
    rebuildConnections();
}

std::vector<std::shared_ptr<Connection>> Session::connections() const {
    std::vector<std::shared_ptr<Output>> outputs;
    std::vector<std::shared_ptr<Connection>> result;
    {
        std::lock_guard lock(mutex_);
        // The list is copied so that the outputs are asked for their connections without the mutex
        // held. Output connections come first in the result, then those of the layers.
        outputs = state_->outputs;
        for (const auto& entry : state_->layers)
            if (entry.connection) result.push_back(entry.connection);
    }
    std::vector<std::shared_ptr<Connection>> all;
    for (const auto& output : outputs)
        for (const auto& connection : output->connections()) all.push_back(connection);
    all.insert(all.end(), result.begin(), result.end());
    return all;
}

void Session::attachPreviewLayer(const std::shared_ptr<PreviewLayer>& layer) {
    if (!layer) return;
    {
        std::lock_guard lock(mutex_);
        // Attaching the same layer again changes nothing.
        for (const auto& entry : state_->layers)
            if (entry.identity == layer.get()) return;
        state_->layers.push_back({layer, layer.get(), nullptr});
    }
    rebuildConnections();
}

void Session::detachPreviewLayer(const PreviewLayer* layer) {
    {
        std::lock_guard lock(mutex_);
        std::erase_if(state_->layers, [&](const State::LayerEntry& entry) { return entry.identity == layer; });
    }
    // Dropping a layer alters no other connection, so a new plan is enough.
    updateFrameClock();
}

// Links every output and preview layer to the video device (or the microphone), keeping the
// connections whose device stays, so their settings survive a configuration.
void Session::rebuildConnections() {
    // Results are gathered under the lock and handed over after it is released, because the
    // receivers may call back into the session, for instance through isActive, which takes mutex_.
    std::vector<std::pair<std::shared_ptr<Output>, std::vector<std::shared_ptr<Connection>>>> outputConnections;
    std::vector<std::pair<std::shared_ptr<PreviewLayer>, std::shared_ptr<Connection>>> layerConnections;
    {
        std::lock_guard lock(mutex_);
        if (state_->configurationDepth > 0) return;  // applied at the commit
        const auto device = state_->videoDevice();
        // A strong pointer here would close a cycle: the session holds the layers' connections,
        // and they are given this function.
        std::weak_ptr<Session> weak = weak_from_this();
        auto isActive = [weak] {
            auto self = weak.lock();
            if (!self) return false;
            std::lock_guard l(self->mutex_);
            return self->state_->running && !self->state_->interrupted && self->state_->configurationDepth == 0;
        };
        for (const auto& output : state_->outputs) {
            const MediaType media = output->mediaType();
            auto existing = output->connection(media);
            std::vector<std::shared_ptr<Connection>> connections;
            if (device && (media == MediaType::video || (media == MediaType::depthData && device->hasMediaType(media)))) {
                // Only the device is compared, at the time of the rebuild. Replacing an input by
                // another for the same device within one configuration therefore keeps the
                // connection; doing it outside one drops it, since the rebuild after the removal
                // finds no device.
                if (existing && existing->device() == device) {
                    connections.push_back(existing);
                } else {
                    auto connection = std::make_shared<Connection>(media, device, VideoOrientation::landscapeRight);
                    connection->attach(output, {}, isActive);
                    connections.push_back(connection);
                }
            }
            // The list is empty when there is no suitable device, and handing it over then clears
            // the output's old connections.
            outputConnections.emplace_back(output, std::move(connections));
        }
        for (auto& entry : state_->layers) {
            auto layer = entry.layer.lock();
            if (!layer) continue;
            if (!device) {
                // A null connection is still passed to the layer below, so that it lets go of the
                // old one.
                entry.connection = nullptr;
            } else if (!entry.connection || entry.connection->device() != device) {
                auto connection = std::make_shared<Connection>(MediaType::video, device, VideoOrientation::portrait);
                connection->attach({}, layer, isActive);
                entry.connection = connection;
            }
            layerConnections.emplace_back(layer, entry.connection);
        }
    }
    for (auto& [output, connections] : outputConnections) {
        output->setConnections(std::move(connections));
        if (auto photo = std::dynamic_pointer_cast<PhotoOutput>(output)) photo->connectionsDidChange();
    }
    for (auto& [layer, connection] : layerConnections) {
        // The layer keeps its connection; it lives on the main thread, so hand it over there when
        // this is not the main thread.
        auto queue = dispatch::Queue::main();
        if (queue->isCurrent()) layer->setConnection(connection);
        else {
            // Weak, so the queued block doesn't prolong the layer's life; if the layer is gone by
            // then, nothing happens.
            std::weak_ptr<PreviewLayer> weakLayer = layer;
            queue->async([weakLayer, connection] {
                if (auto l = weakLayer.lock()) l->setConnection(connection);
            });
        }
    }
    updateFrameClock();
}

// Builds a whole new plan from the current state each time, so it can be called after any change.
// It takes mutex_, so the caller must not hold it.
void Session::updateFrameClock() {
    SessionFrameClock::Plan plan;
    {
        std::lock_guard lock(mutex_);
        plan.active = state_->running && !state_->interrupted && state_->configurationDepth == 0;
        plan.device = state_->videoDevice();
        for (const auto& output : state_->outputs) {
            SessionFrameClock::Target target;
            target.video = std::dynamic_pointer_cast<VideoDataOutput>(output);
            target.depth = std::dynamic_pointer_cast<DepthDataOutput>(output);
            // Other outputs, such as photo outputs, get no frames from the clock.
            if (!target.video && !target.depth) continue;
            target.connection = output->connection(output->mediaType());
            if (target.connection) plan.targets.push_back(std::move(target));
        }
        for (const auto& entry : state_->layers) {
            // The connection is null for a layer attached during an open configuration or while
            // there is no video device.
            if (!entry.connection || entry.layer.expired()) continue;
            SessionFrameClock::Target target;
            target.layer = entry.layer;
            target.connection = entry.connection;
            plan.targets.push_back(std::move(target));
        }
    }
    frameClock_->setPlan(std::move(plan));
}

// ---- Running -----------------------------------------------------------------------------------

void Session::post(const char* name, foundation::ValueDictionary userInfo) {
    // Holds the session alive while observers run. It requires the session to be owned by a
    // shared_ptr; otherwise shared_from_this throws.
    auto self = shared_from_this();
    auto send = [self, name, userInfo = std::move(userInfo)] {
        foundation::NotificationCenter::defaultCenter()->post(name, self, userInfo);
    };
    const auto queue = state_->captureQueue;
    // The caller waits until the observers have run. An observer that starts or stops the session
    // is already on this queue, where waiting for the queue would never end, so its notification
    // is sent directly. Call without mutex_ held, since observers may query the session.
    if (queue->isCurrent()) send();
    else queue->sync(send);
}

void Session::startRunning() {
    {
        std::lock_guard lock(mutex_);
        // A repeated start posts no second notification.
        if (state_->running) return;
        state_->running = true;
    }
    updateFrameClock();
    post(didStartRunningNotification);
}

void Session::stopRunning() {
    {
        std::lock_guard lock(mutex_);
        if (!state_->running) return;
        state_->running = false;
        // A stop ends an interruption too, so the next start begins uninterrupted and a late
        // simulateInterruptionEnded does nothing.
        state_->interrupted = false;
    }
    updateFrameClock();
    post(didStopRunningNotification);
}

bool Session::isRunning() const {
    std::lock_guard lock(mutex_);
    return state_->running;
}

bool Session::isInterrupted() const {
    std::lock_guard lock(mutex_);
    return state_->interrupted;
}

void Session::simulateRuntimeError(const Error& error) {
    bool wasRunning = false;
    {
        std::lock_guard lock(mutex_);
        wasRunning = state_->running;
        state_->running = false;
        state_->interrupted = false;
    }
    updateFrameClock();
    foundation::ValueDictionary info;
    info.set(errorKey, error.toValue());
    post(runtimeErrorNotification, std::move(info));
    // Observers hear of the error first and of the stop second, and isRunning() is already false
    // for both. On a session that wasn't running only the error is posted.
    if (wasRunning) post(didStopRunningNotification);
}

void Session::simulateInterruption(SessionInterruptionReason reason) {
    {
        std::lock_guard lock(mutex_);
        // running stays true during an interruption; only the plan becomes inactive, so the end of
        // the interruption resumes frames without a new start.
        if (!state_->running || state_->interrupted) return;
        state_->interrupted = true;
    }
    updateFrameClock();
    foundation::ValueDictionary info;
    info.set(interruptionReasonKey, foundation::Value(static_cast<int>(reason)));
    post(wasInterruptedNotification, std::move(info));
}

void Session::simulateInterruptionEnded() {
    {
        std::lock_guard lock(mutex_);
        if (!state_->interrupted) return;
        state_->interrupted = false;
    }
    updateFrameClock();
    post(interruptionEndedNotification);
}

}  // namespace capture
