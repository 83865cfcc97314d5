#pragma once
// Reload requests by widget kind, forwarded to the widget hosts alive in this process (each
// reloads on the next turn of the main run loop). Safe to call from any thread.
#include <string>
#include <string_view>

namespace widgets {

class WidgetHost;

class WidgetCenter {
public:
    static WidgetCenter& shared();
    void reloadTimelines(std::string_view kind);
    void reloadAllTimelines();

    // Used by WidgetHost.
    void add(WidgetHost* host);
    void remove(WidgetHost* host);

private:
    WidgetCenter() = default;
};

}  // namespace widgets
