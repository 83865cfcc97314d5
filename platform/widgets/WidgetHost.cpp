/*
 * Runs widgets against their providers and turns their entries into views, bitmaps and tap
 * targets. A timeline request goes from slot lookup through the provider to a shared completion,
 * and its result is stored in the slot and sets the timer for the next reload. Placeholders and
 * snapshots are returned without being stored. Rendering and URL lookup build the same framed view
 * and the same kind of environment. Work queued on the main run loop checks a liveness flag first,
 * because it may run after the host is gone.
 */
#include "platform/widgets/WidgetHost.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Log.h"
#include "platform/widgets/FamilySizes.h"
#include "platform/widgets/Shape.h"
#include "platform/widgets/Views.h"
#include "platform/widgets/WidgetCenter.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace widgets {

namespace widget_host {

// A reload is never scheduled sooner than this after the timeline was made, so that a policy
// whose date has already passed cannot make the host ask again and again.
constexpr double kMinimumReloadInterval = 60;

// The meeting point of a provider's callback and the waiting host. The mutex guards `done` and
// `value`, since the callback may come from another thread.
template <typename T>
struct Completion {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::optional<T> value;

    // The callback holds a shared pointer to the completion, so a provider that answers after the
    // host has stopped waiting still writes to live memory.
    std::function<void(T)> callback(const std::shared_ptr<Completion>& self) {
        return [self](T v) {
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                if (self->done) return;  // a second call is ignored
                self->value = std::move(v);
                self->done = true;
            }
            // Two kinds of waiter need a signal: the condition variable for the wait in real time,
            // the wake for the main run loop, which then tests isDone() again.
            self->changed.notify_all();
            dispatch::RunLoop::main().wake();
        };
    }
    bool isDone() {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
};

// Waits for a completion on the main run loop (virtual or real time).
template <typename T>
foundation::Result<T> await(const std::shared_ptr<Completion<T>>& c, double timeout, const std::string& what) {
    // A provider that answered during the call itself needs no waiting, so the run loop is not
    // turned and the thread does not matter.
    if (!c->isDone()) {
        auto& loop = dispatch::RunLoop::main();
        if (!loop.isCurrent()) return foundation::fail(what + ": the host runs on the main thread");
        loop.runUntil([&] { return c->isDone(); }, timeout);
        if (!c->isDone() && dispatch::Clock::isVirtual()) {
            // Virtual time does not wait for other threads: give them a moment of real time.
            std::unique_lock<std::mutex> lock(c->mutex);
            // The predicate is tested before sleeping, so a completion that came just before the
            // wait is not missed. The main run loop does not turn here, so only another thread can
            // end the wait early.
            c->changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return c->done; });
        }
    }
    std::lock_guard<std::mutex> lock(c->mutex);
    if (!c->done) return foundation::fail(what + " did not complete");
    // The value is moved out, so a completion can be awaited only once.
    return std::move(*c->value);
}

std::string describe(std::string_view kind, WidgetFamily family) {
    return std::string(kind) + " (" + std::string(widgetFamilyName(family)) + ")";
}

// A function-local static is built on first use, so a runner can be installed even during static
// initialisation.
WidgetHost::BundleRunner& runnerStorage() {
    static WidgetHost::BundleRunner runner;
    return runner;
}

}  // namespace widget_host

// The record of one kind and family. `state` stays empty until a first timeline has arrived;
// `timer` is set only while a reload is pending.
struct WidgetHost::Slot {
    std::string kind;
    WidgetFamily family = WidgetFamily::systemSmall;
    std::optional<TimelineState> state;
    std::optional<std::uint64_t> timer;
};

// The timeout is not part of the profile and keeps its default.
WidgetHost::Options WidgetHost::Options::from(const device::DeviceProfile& profile) {
    Options o;
    o.systemVersion = profile.systemVersion;
    o.idiom = profile.idiom;
    o.screenSize = profile.screenSize;
    o.screenScale = profile.screenScale;
    return o;
}

// Registration comes last, when `alive_` already exists, because the centre may forward a reload
// from another thread at once.
WidgetHost::WidgetHost(std::vector<WidgetConfiguration> widgets, Options options)
    : widgets_(std::move(widgets)), options_(options), alive_(std::make_shared<bool>(true)) {
    WidgetCenter::shared().add(this);
}

WidgetHost::~WidgetHost() {
    // Removal comes first: it waits for a forwarding call in progress, and after it no new reload
    // can be queued. The flag then stops closures already queued, and the pending timers are
    // cancelled.
    WidgetCenter::shared().remove(this);
    *alive_ = false;
    for (auto& [key, slot] : slots_) {
        if (slot->timer) dispatch::RunLoop::main().cancel(*slot->timer);
    }
}

// The pointer refers to an element of `widgets_` and is valid as long as the host. When two
// widgets share a kind, the first one wins.
foundation::Result<const WidgetConfiguration*> WidgetHost::widget(std::string_view kind) const {
    for (const auto& w : widgets_) {
        if (w.kind() == kind) return &w;
    }
    return foundation::fail("No widget of kind \"" + std::string(kind) + "\"");
}

gfx::Size WidgetHost::displaySize(WidgetFamily family) const {
    return widgetDisplaySize(family, options_.idiom, options_.screenSize);
}

TimelineProviderContext WidgetHost::context(WidgetFamily family, bool isPreview) const {
    TimelineProviderContext c;
    c.family = family;
    c.displaySize = displaySize(family);
    c.isPreview = isPreview;
    c.environment.widgetFamily = family;
    c.environment.systemVersion = options_.systemVersion;
    return c;
}

// Checks the kind and the family, then finds the slot or creates it. Slots are held by shared
// pointer and are not erased while the host lives, so the returned pointer stays valid when others
// are added.
foundation::Result<WidgetHost::Slot*> WidgetHost::slot(std::string_view kind, WidgetFamily family) {
    const auto w = widget(kind);
    if (!w) return w.failure();
    if (!(*w)->supports(family)) {
        return foundation::fail("The widget \"" + std::string(kind) + "\" does not support the family " +
                                std::string(widgetFamilyName(family)));
    }
    auto key = std::make_pair(std::string(kind), static_cast<int>(family));
    auto it = slots_.find(key);
    if (it == slots_.end()) {
        auto s = std::make_shared<Slot>();
        s->kind = std::string(kind);
        s->family = family;
        it = slots_.emplace(key, s).first;
    }
    return it->second.get();
}

foundation::Result<AnyEntry> WidgetHost::placeholder(std::string_view kind, WidgetFamily family) {
    // The slot is looked up for its checks: once it succeeds, the kind is known and the result of
    // widget() can be dereferenced directly.
    if (const auto s = slot(kind, family); !s) return s.failure();
    return (*widget(kind))->placeholder(context(family, true));
}

foundation::Result<AnyEntry> WidgetHost::snapshot(std::string_view kind, WidgetFamily family) {
    if (const auto s = slot(kind, family); !s) return s.failure();
    auto c = std::make_shared<widget_host::Completion<AnyEntry>>();
    (*widget(kind))->getSnapshot(context(family, true), c->callback(c));
    return widget_host::await(c, options_.timeout, "The snapshot of " + widget_host::describe(kind, family));
}

// Fetches a timeline and replaces the slot's state only once it has arrived, so a failed request
// leaves the previous timeline in place.
foundation::Result<void> WidgetHost::request(Slot& s) {
    const auto w = widget(s.kind);
    if (!w) return w.failure();
    auto c = std::make_shared<widget_host::Completion<AnyTimeline>>();
    // Taken before the provider is called, so the time spent waiting is not counted in.
    const foundation::Date requestedAt = foundation::Date::now();
    (*w)->getTimeline(context(s.family), c->callback(c));
    auto timeline = widget_host::await(c, options_.timeout, "The timeline of " + widget_host::describe(s.kind, s.family));
    if (!timeline) return timeline.failure();
    TimelineState state;
    state.timeline = std::move(timeline).value();
    state.requestedAt = requestedAt;
    // Reads the old state, so it must come before the assignment that replaces it.
    state.generation = s.state ? s.state->generation + 1 : 1;
    s.state = std::move(state);
    schedule(s);
    return {};
}

// Replaces the slot's pending reload, so a slot has at most one timer. The slot must already have
// a state.
void WidgetHost::schedule(Slot& s) {
    auto& loop = dispatch::RunLoop::main();
    if (s.timer) {
        loop.cancel(*s.timer);
        s.timer.reset();
    }
    std::optional<foundation::Date> date;
    const TimelineReloadPolicy& policy = s.state->timeline.policy;
    switch (policy.kind()) {
        case TimelineReloadPolicy::Kind::never: break;
        case TimelineReloadPolicy::Kind::after: date = policy.date(); break;
        case TimelineReloadPolicy::Kind::atEnd:
            // This is the last entry in list order, which is the end of the timeline when the
            // entries are sorted by date. With no entries, no reload is set.
            if (!s.state->timeline.entries.empty()) date = s.state->timeline.entries.back().date;
            break;
    }
    if (date) {
        // With the 60-second minimum, a policy date 10 seconds ahead, or already past, becomes now
        // plus 60; one 300 seconds ahead is kept.
        const foundation::Date earliest =
            foundation::Date::now().addingTimeInterval(widget_host::kMinimumReloadInterval);
        if (*date < earliest) date = earliest;
    }
    s.state->nextReload = date;
    if (!date) return;
    std::weak_ptr<bool> alive = alive_;
    const std::string kind = s.kind;
    const WidgetFamily family = s.family;
    // The closure carries the kind and family and looks the slot up when it fires. It then clears
    // the timer, which is spent, before the new request schedules the next one.
    s.timer = loop.schedule(date->timeIntervalSince1970(), [this, alive, kind, family] {
        auto a = alive.lock();
        if (!a || !*a) return;
        const auto target = slot(kind, family);
        if (!target) return foundation::logMessage(foundation::LogLevel::Error, target.error());
        (*target)->timer.reset();
        if (const auto requested = request(**target); !requested) {
            foundation::logMessage(foundation::LogLevel::Error, requested.error());
        }
    });
}

// Returns a copy of the state, so a later reload does not change what the caller holds.
foundation::Result<WidgetHost::TimelineState> WidgetHost::timeline(std::string_view kind, WidgetFamily family) {
    const auto s = slot(kind, family);
    if (!s) return s.failure();
    if (!(*s)->state) {
        if (const auto requested = request(**s); !requested) return requested.failure();
    }
    return *(*s)->state;
}

foundation::Result<AnyEntry> WidgetHost::currentEntry(std::string_view kind, WidgetFamily family) {
    const auto state = timeline(kind, family);
    if (!state) return state.failure();
    const auto& entries = state->timeline.entries;
    if (entries.empty()) {
        return foundation::fail("The timeline of " + widget_host::describe(kind, family) + " has no entries");
    }
    const foundation::Date now = foundation::Date::now();
    const AnyEntry* current = &entries.front();
    // The whole list is scanned and the last match in list order is kept. With entries at 9:00,
    // 10:00 and 11:00 and the time 10:30, the 10:00 entry is chosen; at 8:00 none matches and the
    // first stays.
    for (const auto& e : entries) {
        if (e.date <= now) current = &e;
    }
    return *current;
}

void WidgetHost::reloadTimelines(std::string_view kind) {
    std::weak_ptr<bool> alive = alive_;
    // The kind is copied into a string, because the caller's view may be gone when the closure
    // runs.
    dispatch::RunLoop::main().perform([this, alive, kind = std::string(kind)] {
        auto a = alive.lock();
        if (!a || !*a) return;
        for (auto& [key, s] : slots_) {
            // A slot without a state has shown no timeline yet; its first use will request a new
            // one anyway. Waiting inside request() turns the run loop, which may add slots, but
            // inserting into a std::map leaves this iteration valid.
            if (key.first != kind || !s->state) continue;
            if (const auto requested = request(*s); !requested) {
                foundation::logMessage(foundation::LogLevel::Error, requested.error());
            }
        }
    });
}

void WidgetHost::reloadAllTimelines() {
    std::weak_ptr<bool> alive = alive_;
    dispatch::RunLoop::main().perform([this, alive] {
        auto a = alive.lock();
        if (!a || !*a) return;
        for (auto& [key, s] : slots_) {
            if (!s->state) continue;
            if (const auto requested = request(*s); !requested) {
                foundation::logMessage(foundation::LogLevel::Error, requested.error());
            }
        }
    });
}

// The order of the layers matters: the margin lies inside the family's size, the background fills
// the whole frame, and the clip comes last so that it cuts both. With a margin of 16, a frame 170
// points wide leaves 138 for the content.
foundation::Result<View> WidgetHost::widgetView(std::string_view kind, WidgetFamily family, const AnyEntry& entry) const {
    const auto found = widget(kind);
    if (!found) return found.failure();
    const WidgetConfiguration& w = **found;
    const gfx::Size size = displaySize(family);
    View content = entry.makeView ? entry.makeView() : View();
    double margin = 0;
    if (options_.systemVersion.isAtLeast(17) && !w.areContentMarginsDisabled() && !isAccessoryFamily(family)) margin = 16;
    View framed = content.padding(margin).frame(size.width, size.height);
    if (!isAccessoryFamily(family)) {
        // The system's own widget background, under everything the widget draws.
        framed = framed.background(EnvironmentReader([](const Environment& e) -> View {
            // The mode and colour scheme are read from the environment when the view is drawn,
            // since they are not known while it is being built.
            if (e.widgetRenderingMode != WidgetRenderingMode::fullColor) return View();
            return View(e.colorScheme == ColorScheme::dark ? Color::white(0.11) : Color::white());
        }));
    }
    return framed.clipShape(ContainerRelativeShape());
}

namespace widget_host {

// Builds the environment for one drawing or hit test. On the accessory families the colour scheme
// in `options` is ignored, while a rendering mode given there is respected.
static Environment hostEnvironment(const WidgetHost& host, WidgetFamily family, const WidgetRenderOptions& options) {
    Environment e;
    const bool lockScreen = isAccessoryFamily(family);
    e.widgetFamily = family;
    e.widgetRenderingMode =
        options.renderingMode.value_or(lockScreen ? WidgetRenderingMode::vibrant : WidgetRenderingMode::fullColor);
    e.colorScheme = lockScreen ? ColorScheme::dark : options.colorScheme;
    e.systemVersion = host.options().systemVersion;
    e.containerFrame = gfx::Rect({0, 0}, host.displaySize(family));
    e.containerCornerRadius = widgetCornerRadius(family);
    // Follows the mode settled above, so asking for full colour on an accessory family turns this
    // on as well.
    e.showsWidgetContainerBackground = e.widgetRenderingMode == WidgetRenderingMode::fullColor;
    return e;
}

}  // namespace widget_host

foundation::Result<gfx::Bitmap> WidgetHost::render(std::string_view kind, WidgetFamily family, const AnyEntry& entry,
                                                   const WidgetRenderOptions& options) const {
    const auto view = widgetView(kind, family, entry);
    if (!view) return view.failure();
    const gfx::Size size = displaySize(family);
    // A negative scale is treated like 0 and takes the screen's scale.
    const double scale = options.scale > 0 ? options.scale : options_.screenScale;
    return Renderer::render(*view, size, scale, widget_host::hostEnvironment(*this, family, options));
}

// Uses the same view and size as render(), with default options, so that links are found where the
// default rendering draws them.
foundation::Result<std::optional<std::string>> WidgetHost::url(std::string_view kind, WidgetFamily family,
                                                               const AnyEntry& entry, gfx::Point point) const {
    const auto view = widgetView(kind, family, entry);
    if (!view) return view.failure();
    const gfx::Size size = displaySize(family);
    return Renderer::urlAt(*view, size, widget_host::hostEnvironment(*this, family, {}), point);
}

void WidgetHost::setBundleRunner(BundleRunner runner) { widget_host::runnerStorage() = std::move(runner); }

// Returns a reference to the stored runner, which is empty until one is installed, so callers must
// test it before calling it.
const WidgetHost::BundleRunner& WidgetHost::bundleRunner() { return widget_host::runnerStorage(); }

}  // namespace widgets
