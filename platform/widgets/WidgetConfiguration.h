#pragma once
// A widget's configuration (what its `body()` returns), widgets and bundles.
//
//     struct OrvelaWidget {
//         std::string kind = "Orvela_Widget";
//         widgets::WidgetConfiguration body() const {
//             return widgets::StaticConfiguration(kind, std::make_shared<OrvelaTimelineProvider>(),
//                                                 [](const OrvelaEntry& e) { return widgets::View(OrvelaWidgetView{e}); })
//                 .configurationDisplayName(resources::localizedString("Orvela"))
//                 .description(resources::localizedString("Open Orvela from your Lock Screen."))
//                 .supportedFamilies({widgets::WidgetFamily::accessoryCircular});
//         }
//     };
#include "platform/widgets/Timeline.h"
#include "platform/widgets/View.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace widgets {

template <typename E>
std::optional<TimelineEntryRelevance> entryRelevance(const E& entry) {
    if constexpr (requires { { entry.relevance() } -> std::convertible_to<std::optional<TimelineEntryRelevance>>; }) {
        return entry.relevance();
    } else {
        return std::nullopt;
    }
}

template <typename E>
AnyEntry eraseEntry(const E& entry, std::function<View(const E&)> content) {
    return AnyEntry{entry.date, entryRelevance(entry), [entry, content] { return content(entry); }};
}

class WidgetConfiguration {
public:
    using PlaceholderFunction = std::function<AnyEntry(const TimelineProviderContext&)>;
    using SnapshotFunction = std::function<void(const TimelineProviderContext&, std::function<void(AnyEntry)>)>;
    using TimelineFunction = std::function<void(const TimelineProviderContext&, std::function<void(AnyTimeline)>)>;

    // A configuration that configures nothing (a widget unavailable on this system).
    WidgetConfiguration() = default;
    WidgetConfiguration(std::string kind, PlaceholderFunction placeholder, SnapshotFunction snapshot,
                        TimelineFunction timeline);

    bool isEmpty() const { return kind_.empty(); }
    const std::string& kind() const { return kind_; }

    WidgetConfiguration configurationDisplayName(std::string name) const;
    WidgetConfiguration description(std::string text) const;
    // The families in the given order; by default all the system (home-screen) families.
    WidgetConfiguration supportedFamilies(std::vector<WidgetFamily> families) const;
    // The content reaches the widget's edges (no default margins).
    WidgetConfiguration contentMarginsDisabled() const;

    const std::string& displayName() const { return displayName_; }
    const std::string& description() const { return description_; }
    const std::vector<WidgetFamily>& supportedFamilies() const { return families_; }
    bool areContentMarginsDisabled() const { return marginsDisabled_; }
    bool supports(WidgetFamily family) const;

    AnyEntry placeholder(const TimelineProviderContext& context) const { return placeholder_(context); }
    void getSnapshot(const TimelineProviderContext& context, std::function<void(AnyEntry)> completion) const {
        snapshot_(context, std::move(completion));
    }
    void getTimeline(const TimelineProviderContext& context, std::function<void(AnyTimeline)> completion) const {
        timeline_(context, std::move(completion));
    }

private:
    std::string kind_;
    std::string displayName_;
    std::string description_;
    std::vector<WidgetFamily> families_{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                        WidgetFamily::systemLarge};
    bool marginsDisabled_ = false;
    PlaceholderFunction placeholder_;
    SnapshotFunction snapshot_;
    TimelineFunction timeline_;
};

// A configuration without user settings: the provider's entries shown with `content`.
template <typename Provider, typename Content>
WidgetConfiguration StaticConfiguration(std::string kind, std::shared_ptr<Provider> provider, Content content) {
    using Entry = typename Provider::EntryType;
    static_assert(TimelineEntry<Entry>, "an entry needs a `date`");
    std::function<View(const Entry&)> makeView = [content](const Entry& e) { return View(content(e)); };
    return WidgetConfiguration(
        std::move(kind),
        [provider, makeView](const TimelineProviderContext& c) { return eraseEntry(provider->placeholder(c), makeView); },
        [provider, makeView](const TimelineProviderContext& c, std::function<void(AnyEntry)> done) {
            provider->getSnapshot(c, [makeView, done](Entry e) { done(eraseEntry(e, makeView)); });
        },
        [provider, makeView](const TimelineProviderContext& c, std::function<void(AnyTimeline)> done) {
            provider->getTimeline(c, [makeView, done](Timeline<Entry> t) {
                AnyTimeline erased;
                erased.policy = t.policy;
                for (const Entry& e : t.entries) erased.entries.push_back(eraseEntry(e, makeView));
                done(std::move(erased));
            });
        });
}

// A widget: a type with a public `std::string kind` and `WidgetConfiguration body() const`.
template <typename W>
concept Widget = requires(const W& w) {
    { w.kind } -> std::convertible_to<std::string>;
    { w.body() } -> std::convertible_to<WidgetConfiguration>;
};

// A bundle of widgets, offered in the order of its body.
class WidgetBundle {
public:
    virtual ~WidgetBundle() = default;
    virtual std::vector<WidgetConfiguration> body() const = 0;
};

// The configurations of the widget types, in order, leaving out empty ones.
template <Widget... Ws>
std::vector<WidgetConfiguration> widgetList() {
    std::vector<WidgetConfiguration> list;
    (
        [&] {
            WidgetConfiguration c = Ws().body();
            if (!c.isEmpty()) list.push_back(std::move(c));
        }(),
        ...);
    return list;
}

// The framework's bundle entry: hands the bundle's widgets to the process's widget host (see
// WidgetHost::setBundleRunner) and returns its exit status once the host is done.
int runWidgetBundle(const WidgetBundle& bundle);

}  // namespace widgets
