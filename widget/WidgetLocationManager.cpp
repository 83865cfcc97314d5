/*
 * Creates the location source and defers its set-up to the main queue; requests then go through
 * the base class.
 */
#include "widget/WidgetLocationManager.h"

#include <utility>

#include "platform/dispatch/Queue.h"

namespace widget {

std::shared_ptr<WidgetLocationManager> WidgetLocationManager::make() {
    auto manager = std::make_shared<WidgetLocationManager>(Key{});
    std::weak_ptr<WidgetLocationManager> weak = manager;
    // Set-up needs the finished shared pointer, since it registers the object as its own weakly
    // held delegate.
    dispatch::Queue::main()->async([weak] {
        if (auto strong = weak.lock()) strong->setUp(strong);
    });
    return manager;
}

void WidgetLocationManager::requestLocation(Handler handler) { ask(std::move(handler)); }

bool WidgetLocationManager::hasWaitingHandler() const { return hasWaiting(); }

}  // namespace widget
