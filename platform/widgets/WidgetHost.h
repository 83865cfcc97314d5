#pragma once
// The widget host: keeps a timeline per widget kind and family, asks the providers for
// placeholders, snapshots and timelines, reloads timelines by their policies and on request
// (WidgetCenter), and renders entries as the system shows widgets (size of the family on the
// device, default content margins, container background, clip to the container shape, rendering
// mode, colour scheme).
//
// Reloads run on the main run loop at the host clock's dates (dispatch::Clock: virtual in tests,
// so advancing it runs due reloads). A provider's completion may come at once or later on the main
// queue: the host turns the main run loop until it has come (up to `timeout` seconds of the clock).
#include "platform/device/DeviceProfile.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/Result.h"
#include "platform/gfx/Bitmap.h"
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Timeline.h"
#include "platform/widgets/WidgetConfiguration.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace widgets {

// The lock screen (the accessory families) always shows widgets in the dark appearance; its
// rendering mode is the vibrant one unless another is asked for.
struct WidgetRenderOptions {
    ColorScheme colorScheme = ColorScheme::light;
    // Empty: vibrant for the accessory families, full colour for the others.
    std::optional<WidgetRenderingMode> renderingMode;
    // Pixels per point; 0 takes the device's screen scale.
    double scale = 0;
};

class WidgetHost {
public:
    struct Options {
        device::SystemVersion systemVersion{18, 0};
        device::Idiom idiom = device::Idiom::phone;
        gfx::Size screenSize{390, 844};
        double screenScale = 3;
        // Seconds of the clock to wait for a provider's completion.
        double timeout = 30;
        // From a device profile.
        static Options from(const device::DeviceProfile& profile);
    };

    // One record per timeline request the host made.
    struct TimelineState {
        AnyTimeline timeline;
        foundation::Date requestedAt;
        int generation = 0;  // 1 for the first timeline, +1 per reload
        // When the host will ask again (empty: never).
        std::optional<foundation::Date> nextReload;
    };

    WidgetHost(std::vector<WidgetConfiguration> widgets, Options options);
    ~WidgetHost();
    WidgetHost(const WidgetHost&) = delete;
    WidgetHost& operator=(const WidgetHost&) = delete;

    const std::vector<WidgetConfiguration>& widgets() const { return widgets_; }
    const Options& options() const { return options_; }
    // A bad request to the host (an unknown kind, a family the widget does not support, a provider
    // that never completes, an empty timeline) fails with a message saying which.
    foundation::Result<const WidgetConfiguration*> widget(std::string_view kind) const;

    TimelineProviderContext context(WidgetFamily family, bool isPreview = false) const;
    gfx::Size displaySize(WidgetFamily family) const;

    foundation::Result<AnyEntry> placeholder(std::string_view kind, WidgetFamily family);
    foundation::Result<AnyEntry> snapshot(std::string_view kind, WidgetFamily family);
    // The widget's current timeline, requested on first use.
    foundation::Result<TimelineState> timeline(std::string_view kind, WidgetFamily family);
    // The entry in effect now: the last whose date is not after now (the first when all are later).
    foundation::Result<AnyEntry> currentEntry(std::string_view kind, WidgetFamily family);

    // Asks for new timelines of the widgets of that kind (of every kind) that the host shows, on
    // the next turn of the main run loop.
    void reloadTimelines(std::string_view kind);
    void reloadAllTimelines();

    // The widget as the system shows it: the entry's view with margins, background and shape.
    foundation::Result<View> widgetView(std::string_view kind, WidgetFamily family, const AnyEntry& entry) const;
    foundation::Result<gfx::Bitmap> render(std::string_view kind, WidgetFamily family, const AnyEntry& entry,
                                           const WidgetRenderOptions& options = {}) const;
    // The URL a tap at `point` (widget points) opens, if any.
    foundation::Result<std::optional<std::string>> url(std::string_view kind, WidgetFamily family, const AnyEntry& entry,
                                                       gfx::Point point) const;

    // The process's bundle runner: what runWidgetBundle hands the bundle's widgets to. The halvo
    // executable installs one that runs its command; without one, runWidgetBundle returns 0.
    using BundleRunner = std::function<int(std::vector<WidgetConfiguration>)>;
    static void setBundleRunner(BundleRunner runner);
    static const BundleRunner& bundleRunner();

private:
    struct Slot;
    foundation::Result<Slot*> slot(std::string_view kind, WidgetFamily family);
    foundation::Result<void> request(Slot& slot);
    void schedule(Slot& slot);

    std::vector<WidgetConfiguration> widgets_;
    Options options_;
    std::map<std::pair<std::string, int>, std::shared_ptr<Slot>> slots_;
    std::shared_ptr<bool> alive_;
};

}  // namespace widgets
