#pragma once
// The observers addObservers() installs and removeObservers() ends: the key-value observations of
// the camera and the photo output, and the registrations with the notification centre. The
// controller owns one; only the start-up part reaches it. Main queue.

#include "platform/foundation/ObserverToken.h"

#include <memory>
#include <vector>

class SessionObservers {
public:
    SessionObservers();
    ~SessionObservers();
    SessionObservers(const SessionObservers&) = delete;
    SessionObservers& operator=(const SessionObservers&) = delete;

    // Every key-value observation; releasing an entry ends its observation.
    std::vector<std::shared_ptr<void>> keyValueObservations;
    // The registrations with the default notification centre, removed as a whole.
    std::vector<foundation::ObserverToken> notificationObservers;
};
