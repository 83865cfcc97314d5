// The lock-screen golden-hour widget's location source (see WidgetLocationRequests). Once
// answered, a handler is forgotten, so a later fix or failure cannot call it again.
#pragma once

#include <memory>

#include "widget/WidgetLocationRequests.h"

namespace widget {

class WidgetLocationManager2 : public WidgetLocationRequests {
    struct Key {};

public:
    // A new manager; its location manager is made on a later turn of the main queue (the queued
    // set-up keeps the object alive until it has run).
    static std::shared_ptr<WidgetLocationManager2> make();
    explicit WidgetLocationManager2(Key) {}

    // Installs `handler` for the next result and asks the location manager for one fix. Returns
    // false, and keeps nothing, before the set-up has run (there is no manager to ask). Thread-safe.
    bool requestLocation(Handler handler);
};

}  // namespace widget
