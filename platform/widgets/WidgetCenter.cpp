/*
 * Keeps one process-wide list of host pointers and passes each reload request to every host on it.
 * WidgetHost adds itself when constructed and removes itself when destroyed, so the list owns
 * nothing. A single mutex guards the list and stays held while requests are forwarded, so a host
 * cannot finish removing itself in the middle of a call.
 */
#include "platform/widgets/WidgetCenter.h"

#include "platform/widgets/WidgetHost.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace widgets {

namespace widget_center {

std::mutex& hostsMutex() {
    static std::mutex m;
    return m;
}

std::vector<WidgetHost*>& hosts() {
    static std::vector<WidgetHost*> list;
    return list;
}

}  // namespace widget_center

WidgetCenter& WidgetCenter::shared() {
    static WidgetCenter center;
    return center;
}

// The hosts only queue the reload on the main run loop, so no provider runs while the mutex is
// held.
void WidgetCenter::reloadTimelines(std::string_view kind) {
    std::lock_guard<std::mutex> lock(widget_center::hostsMutex());
    for (WidgetHost* host : widget_center::hosts()) host->reloadTimelines(kind);
}

void WidgetCenter::reloadAllTimelines() {
    std::lock_guard<std::mutex> lock(widget_center::hostsMutex());
    for (WidgetHost* host : widget_center::hosts()) host->reloadAllTimelines();
}

void WidgetCenter::add(WidgetHost* host) {
    std::lock_guard<std::mutex> lock(widget_center::hostsMutex());
    widget_center::hosts().push_back(host);
}

void WidgetCenter::remove(WidgetHost* host) {
    std::lock_guard<std::mutex> lock(widget_center::hostsMutex());
    std::erase(widget_center::hosts(), host);
}

}  // namespace widgets
