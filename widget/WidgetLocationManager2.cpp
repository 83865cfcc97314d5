/*
 * Creates the location source, defers its set-up to the main queue and reports whether a request
 * was accepted.
 */
#include "widget/WidgetLocationManager2.h"

#include <utility>

#include "platform/dispatch/Queue.h"

namespace widget {

std::shared_ptr<WidgetLocationManager2> WidgetLocationManager2::make() {
    auto manager = std::make_shared<WidgetLocationManager2>(Key{});
    // The strong capture lets set-up run even if the caller drops the manager first.
    dispatch::Queue::main()->async([manager] { manager->setUp(manager); });
    return manager;
}

bool WidgetLocationManager2::requestLocation(Handler handler) { return ask(std::move(handler)); }

}  // namespace widget
