// The home-screen golden-hour widget's location source (see WidgetLocationRequests). Its queued
// set-up holds it weakly: a manager dropped before the main queue's next turn never makes its
// location manager.
#pragma once

#include <memory>

#include "widget/WidgetLocationRequests.h"

namespace widget {

class WidgetLocationManager : public WidgetLocationRequests {
    struct Key {};

public:
    // A new manager; its location manager is made on a later turn of the main queue.
    static std::shared_ptr<WidgetLocationManager> make();
    explicit WidgetLocationManager(Key) {}

    // Installs `handler` for the next result and asks the location manager for one fix. Does
    // nothing before the set-up has run (there is no manager to ask). Thread-safe.
    void requestLocation(Handler handler);

    // Whether a request still waits for its result.
    bool hasWaitingHandler() const;
};

}  // namespace widget
