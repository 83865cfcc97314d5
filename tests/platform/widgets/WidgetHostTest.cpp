// The widget host on the virtual clock: reload policies, reloads by kind, completions that come
// later on the main queue, and the errors of bad requests.
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/widgets/Views.h"
#include "platform/widgets/WidgetCenter.h"
#include "platform/widgets/WidgetHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace widget_host_tests {

using namespace widgets;

namespace {

// The number tells which request an entry came from: timelines count from 1, while the placeholder
// carries -1 and the snapshot 0. It doubles as the relevance score.
struct CountEntry {
    foundation::Date date;
    int number = 0;
    std::optional<TimelineEntryRelevance> relevance() const { return TimelineEntryRelevance{double(number), 60}; }
};

// Makes timelines of two entries a minute apart with the given policy; counts the requests.
class CountingProvider : public TimelineProvider<CountEntry> {
public:
    // When the completion runs: inside getTimeline, five seconds later on the main queue, or not
    // at all.
    enum class Delivery { atOnce, laterOnMain, never };
    // A function and not a value, because it is called anew for each timeline: a date relative to
    // now then moves on with every request.
    std::function<TimelineReloadPolicy()> policy = [] { return TimelineReloadPolicy::atEnd(); };
    Delivery delivery = Delivery::atOnce;
    // Counts getTimeline calls only; placeholders and snapshots leave it alone.
    int requests = 0;

    CountEntry placeholder(const TimelineProviderContext&) override { return {foundation::Date::now(), -1}; }
    void getSnapshot(const TimelineProviderContext&, std::function<void(CountEntry)> completion) override {
        completion({foundation::Date::now(), 0});
    }
    void getTimeline(const TimelineProviderContext&, std::function<void(Timeline<CountEntry>)> completion) override {
        ++requests;
        const foundation::Date now = foundation::Date::now();
        // Both entries carry the number of this request. The policy is asked here, before
        // delivery, so a late completion still has a policy date counted from the request.
        Timeline<CountEntry> t{{{now, requests}, {now.addingTimeInterval(60), requests}}, policy()};
        switch (delivery) {
            case Delivery::atOnce: completion(t); break;
            // Captured by value, since the parameter and the local timeline are gone by the time
            // the block runs.
            case Delivery::laterOnMain: dispatch::Queue::main()->after(5, [completion, t] { completion(t); }); break;
            case Delivery::never: break;
        }
    }
};

// Two kinds on one host. The fixture shares the providers with the configurations, so a test can
// change the policy or delivery and read the counts after the host is built.
struct Fixture {
    std::shared_ptr<CountingProvider> a = std::make_shared<CountingProvider>();
    std::shared_ptr<CountingProvider> b = std::make_shared<CountingProvider>();
    // Held by pointer so that a test can destroy the host while the providers live on.
    std::unique_ptr<WidgetHost> host;

    Fixture() {
        auto view = [](const CountEntry& e) { return Text(std::to_string(e.number)); };
        std::vector<WidgetConfiguration> list{
            StaticConfiguration("A", a, view).supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium}),
            StaticConfiguration("B", b, view)};
        WidgetHost::Options options;
        // Well above the 5 of laterOnMain, so a late completion arrives in time and only a
        // provider that never completes runs into it.
        options.timeout = 30;
        host = std::make_unique<WidgetHost>(std::move(list), options);
    }
};

double now() { return dispatch::Clock::now(); }

}  // namespace

TEST(WidgetHostTest, ReloadPoliciesScheduleTheNextRequestOnTheClock) {
    struct Case {
        std::string name;
        std::function<TimelineReloadPolicy()> policy;
        double advance;
        // Includes the first request, the one made by asking for the timeline.
        int expectedRequests;
    };
    const double start = dispatch::Clock::kVirtualStart;
    // The last entry lies 60 seconds after the request, so atEnd is probed on either side, at 59
    // and 61. With a date 600 seconds ahead, an advance of 1800 sees requests at 0, 600, 1200 and
    // 1800, which makes 4.
    const std::vector<Case> cases = {
        {"atEnd: after the last entry's date", [] { return TimelineReloadPolicy::atEnd(); }, 61, 2},
        {"atEnd: not before it", [] { return TimelineReloadPolicy::atEnd(); }, 59, 1},
        {"never", [] { return TimelineReloadPolicy::never(); }, 10 * 86400, 1},
        {"after a date: at that date",
         [] { return TimelineReloadPolicy::after(foundation::Date::now().addingTimeInterval(600)); }, 600, 2},
        {"after a date: each timeline asks again", 
         [] { return TimelineReloadPolicy::after(foundation::Date::now().addingTimeInterval(600)); }, 1800, 4},
        {"a date already past waits the minimum interval, not a busy loop",
         [] { return TimelineReloadPolicy::after(foundation::Date(0)); }, 59, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back to the same start before the fixture is built, so no case inherits the time or
        // schedule reached by the one before.
        dispatch::Clock::useVirtualTime(start);
        Fixture f;
        // Must be set before the first timeline call, because that call makes the request and
        // reads the policy.
        f.a->policy = c.policy;
        EXPECT_EQ(f.host->timeline("A", WidgetFamily::systemSmall)->generation, 1);
        dispatch::Clock::advance(c.advance);
        EXPECT_EQ(f.a->requests, c.expectedRequests);
        // Reading the timeline again makes no request of its own: the generation matches the
        // requests already counted.
        EXPECT_EQ(f.host->timeline("A", WidgetFamily::systemSmall)->generation, c.expectedRequests);
    }
}

TEST(WidgetHostTest, TimelineStateReportsPolicyRelevanceAndNextReload) {
    Fixture f;
    f.a->policy = [] { return TimelineReloadPolicy::after(foundation::Date::now().addingTimeInterval(3600)); };
    const auto found = f.host->timeline("A", WidgetFamily::systemMedium);
    ASSERT_TRUE(found);
    const auto& state = *found;
    ASSERT_EQ(state.timeline.entries.size(), 2u);
    EXPECT_EQ(state.timeline.policy.kind(), TimelineReloadPolicy::Kind::after);
    ASSERT_TRUE(state.timeline.entries[0].relevance.has_value());
    // The score is the entry's number, which is 1 for the first request.
    EXPECT_EQ(state.timeline.entries[0].relevance->score, 1);
    ASSERT_TRUE(state.nextReload.has_value());
    // The provider completes at once, so the clock has not moved since the policy worked out its
    // date.
    EXPECT_DOUBLE_EQ(state.nextReload->timeIntervalSince1970(), now() + 3600);
    // 1735689600 is midnight UTC on that day, and the remaining 46800 seconds are 13 hours.
    EXPECT_EQ(TimelineReloadPolicy::after(foundation::Date(1735736400)).description(), "after 2025-01-01T13:00:00Z");
}

TEST(WidgetHostTest, CurrentEntryFollowsTheClock) {
    Fixture f;
    // With atEnd a reload would fall due at 60 seconds, and the first entry of the new timeline
    // would have the very date expected below. Never makes sure it is the second entry of the same
    // timeline.
    f.a->policy = [] { return TimelineReloadPolicy::never(); };
    const double start = now();
    EXPECT_EQ(f.host->currentEntry("A", WidgetFamily::systemSmall)->date.timeIntervalSince1970(), start);
    dispatch::Clock::advance(60);
    // An entry is current from its own date on, that instant included.
    EXPECT_EQ(f.host->currentEntry("A", WidgetFamily::systemSmall)->date.timeIntervalSince1970(), start + 60);
}

TEST(WidgetHostTest, ReloadByKindReloadsOnlyThatKindOnTheNextTurn) {
    Fixture f;
    // Rules out scheduled reloads, so each further request must come from the WidgetCenter calls.
    f.a->policy = f.b->policy = [] { return TimelineReloadPolicy::never(); };
    ASSERT_TRUE(f.host->timeline("A", WidgetFamily::systemSmall));
    ASSERT_TRUE(f.host->timeline("A", WidgetFamily::systemMedium));
    ASSERT_TRUE(f.host->timeline("B", WidgetFamily::systemSmall));
    // One request for each kind and family asked for; building the host made none.
    ASSERT_EQ(f.a->requests, 2);
    ASSERT_EQ(f.b->requests, 1);

    WidgetCenter::shared().reloadTimelines("A");
    EXPECT_EQ(f.a->requests, 2);  // not inside the call
    // Runs what is queued for this moment without moving the time.
    dispatch::Clock::advance(0);
    EXPECT_EQ(f.a->requests, 4);  // both families of A
    EXPECT_EQ(f.b->requests, 1);
    // Generations are kept per family: this one is at 2 although the provider has been asked four
    // times.
    EXPECT_EQ(f.host->timeline("A", WidgetFamily::systemMedium)->generation, 2);

    WidgetCenter::shared().reloadAllTimelines();
    dispatch::Clock::advance(0);
    // Two families of A and one of B are known by now, so reloading everything adds 2 and 1.
    EXPECT_EQ(f.a->requests, 6);
    EXPECT_EQ(f.b->requests, 2);

    WidgetCenter::shared().reloadTimelines("nothing");
    dispatch::Clock::advance(0);
    // Still 6 + 2: an unknown kind is ignored.
    EXPECT_EQ(f.a->requests + f.b->requests, 8);
}

TEST(WidgetHostTest, WaitsOnTheMainRunLoopForCompletionsThatComeLater) {
    Fixture f;
    f.a->delivery = CountingProvider::Delivery::laterOnMain;
    f.a->policy = [] { return TimelineReloadPolicy::never(); };
    const double start = now();
    // The call returns only once the completion has run, and turns the main queue meanwhile; the
    // completion is queued there, so merely blocking would never let it through.
    const auto found = f.host->timeline("A", WidgetFamily::systemSmall);
    ASSERT_TRUE(found);
    const auto& state = *found;
    EXPECT_EQ(state.timeline.entries.size(), 2u);
    EXPECT_DOUBLE_EQ(now(), start + 5);  // the clock ran to the completion
}

TEST(WidgetHostTest, ReportsBadRequests) {
    Fixture f;
    EXPECT_EQ(f.host->timeline("missing", WidgetFamily::systemSmall).error(), "No widget of kind \"missing\"");
    EXPECT_EQ(f.host->timeline("B", WidgetFamily::accessoryCircular).error(),
              "The widget \"B\" does not support the family accessoryCircular");
    f.a->delivery = CountingProvider::Delivery::never;
    // The completion is dropped, so the wait ends at the timeout and comes back as an error that
    // names the kind and the family.
    EXPECT_EQ(f.host->timeline("A", WidgetFamily::systemSmall).error(), "The timeline of A (systemSmall) did not complete");
    // A host that is gone reloads nothing.
    f.host.reset();
    // No expectation follows: the test passes if the notice, delivered on the next turn, does not
    // reach the destroyed host.
    WidgetCenter::shared().reloadTimelines("A");
    dispatch::Clock::advance(0);
}

}  // namespace widget_host_tests
