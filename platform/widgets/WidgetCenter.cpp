#include "platform/widgets/WidgetCenter.h"

#include "platform/widgets/WidgetHost.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace widgets {

namespace {

std::mutex& hostsMutex() {
    static std::mutex m;
    return m;
}

std::vector<WidgetHost*>& hosts() {
    static std::vector<WidgetHost*> list;
    return list;
}

}  // namespace

WidgetCenter& WidgetCenter::shared() {
    static WidgetCenter center;
    return center;
}

void WidgetCenter::reloadTimelines(std::string_view kind) {
    std::lock_guard<std::mutex> lock(hostsMutex());
    for (WidgetHost* host : hosts()) host->reloadTimelines(kind);
}

void WidgetCenter::reloadAllTimelines() {
    std::lock_guard<std::mutex> lock(hostsMutex());
    for (WidgetHost* host : hosts()) host->reloadAllTimelines();
}

void WidgetCenter::add(WidgetHost* host) {
    std::lock_guard<std::mutex> lock(hostsMutex());
    hosts().push_back(host);
}

void WidgetCenter::remove(WidgetHost* host) {
    std::lock_guard<std::mutex> lock(hostsMutex());
    std::erase(hosts(), host);
}

}  // namespace widgets
