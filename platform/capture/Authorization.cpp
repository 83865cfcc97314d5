/*
 * Holds one permission record for video and one for audio in a process-wide registry, and every
 * access goes through its mutex. A request settles an undetermined status from the preset answer,
 * then delivers the outcome asynchronously. Setting the status or answer beforehand decides what a
 * request will report.
 */
#include "platform/capture/Authorization.h"

#include "platform/dispatch/Queue.h"

#include <mutex>

namespace capture {

namespace authorization {

struct Entry {
    AuthorizationStatus status = AuthorizationStatus::authorized;
    bool answer = true;
    int requests = 0;
};

struct Registry {
    std::mutex mutex;
    Entry video;
    Entry audio;
    // Every type but audio shares the video entry. The reference may be used only while the mutex
    // is held.
    Entry& of(MediaType type) { return type == MediaType::audio ? audio : video; }
};

Registry& registry() {
    static Registry* instance = new Registry();
    return *instance;
}

}  // namespace authorization

AuthorizationStatus Authorization::authorizationStatus(MediaType mediaType) {
    auto& r = authorization::registry();
    std::lock_guard lock(r.mutex);
    return r.of(mediaType).status;
}

void Authorization::requestAccess(MediaType mediaType, std::function<void(bool granted)> completion) {
    bool granted = false;
    {
        auto& r = authorization::registry();
        std::lock_guard lock(r.mutex);
        auto& entry = r.of(mediaType);
        // Check and update share one lock, so of two simultaneous requests only the first counts
        // as asked. With answer false, the status becomes denied, requests becomes 1 and the
        // completion gets false; a second call gets false with the count still 1.
        if (entry.status == AuthorizationStatus::notDetermined) {
            ++entry.requests;
            entry.status = entry.answer ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
        }
        granted = entry.status == AuthorizationStatus::authorized;
    }
    // Queued even when the status was already determined, so the completion never runs inside this
    // call's lock.
    if (completion) dispatch::Queue::global()->async([completion = std::move(completion), granted] { completion(granted); });
}

void Authorization::setAuthorizationStatus(MediaType mediaType, AuthorizationStatus status) {
    auto& r = authorization::registry();
    std::lock_guard lock(r.mutex);
    // Setting notDetermined again lets the next request ask once more; the count carries on.
    r.of(mediaType).status = status;
}

void Authorization::setRequestAccessAnswer(MediaType mediaType, bool granted) {
    auto& r = authorization::registry();
    std::lock_guard lock(r.mutex);
    r.of(mediaType).answer = granted;
}

int Authorization::requestCount(MediaType mediaType) {
    auto& r = authorization::registry();
    std::lock_guard lock(r.mutex);
    return r.of(mediaType).requests;
}

void Authorization::reset() {
    auto& r = authorization::registry();
    std::lock_guard lock(r.mutex);
    r.video = authorization::Entry{};
    r.audio = authorization::Entry{};
}

}  // namespace capture
