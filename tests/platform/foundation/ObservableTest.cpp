/*
 * Checks a value holder that calls its observers whenever it is set. Each call receives a change
 * with the new value and an optional old one, which is empty for the initial delivery an observer
 * can ask for. The tests run observers that remove others or set the value again in the middle of
 * a notification. The last one sets from several threads and uses arithmetic to show that no
 * change was lost or reported twice.
 */
#include "platform/foundation/Observable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace observable_tests {

using foundation::Observable;
using foundation::ObserverToken;

namespace {

TEST(ObservableTest, ObserversSeeOldAndNewValuesAtOnce) {
    Observable<std::string> status("idle");
    std::vector<std::string> log;
    status.observe([&](const Observable<std::string>::Change& change) {
        EXPECT_FALSE(change.isInitial());
        // The old value is an optional and is present here because the change comes from set.
        log.push_back(*change.oldValue + "->" + change.newValue);
        // The value is already the new one when observers run.
        EXPECT_EQ(status.get(), change.newValue);
    });
    status.set("running");
    EXPECT_EQ(log, (std::vector<std::string>{"idle->running"}));
    status.set("running");  // setting an equal value still notifies
    EXPECT_EQ(log.size(), 2u);
}

TEST(ObservableTest, InitialOptionDeliversTheCurrentValueFirst) {
    Observable<int> iso(100);
    std::vector<std::pair<std::optional<int>, int>> changes;
    // The observer runs during this call, before any set, which puts {nothing, 100} first in the
    // list.
    iso.observe([&](const Observable<int>::Change& c) { changes.emplace_back(c.oldValue, c.newValue); },
                Observable<int>::ObserveInitial::Yes);
    iso.set(200);
    const std::vector<std::pair<std::optional<int>, int>> expected = {{std::nullopt, 100}, {100, 200}};
    EXPECT_EQ(changes, expected);
}

TEST(ObservableTest, RemovalTakesEffectAtOnce) {
    Observable<int> value(0);
    int first = 0;
    int second = 0;
    // Captured by reference in the first observer and assigned only afterwards, but before the
    // first set makes that observer run.
    ObserverToken secondToken;
    const auto firstToken = value.observe([&](const auto&) {
        ++first;
        value.removeObserver(secondToken);
    });
    secondToken = value.observe([&](const auto&) { ++second; });
    value.set(1);
    // The first observer runs earlier in the same notification and removes the second, which is
    // then skipped.
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(value.removeObserver(firstToken));
    EXPECT_FALSE(value.removeObserver(firstToken));
    value.set(2);
    // No observer is left for the second set, so the count stays at 1.
    EXPECT_EQ(first, 1);
}

TEST(ObservableTest, ObserverMaySetAgain) {
    Observable<int> zoom(1);
    std::vector<int> seen;
    zoom.observe([&](const auto& change) {
        seen.push_back(change.newValue);
        // Sets the value from inside its own notification. 15 is recorded, the nested set records
        // 10, and 10 is not above the limit, so the recursion ends. Holding a non-recursive lock
        // while calling observers would deadlock here.
        if (change.newValue > 10) zoom.set(10);  // clamp
    });
    zoom.set(15);
    EXPECT_EQ(seen, (std::vector<int>{15, 10}));
    EXPECT_EQ(zoom.get(), 10);
}

TEST(ObservableTest, ConcurrentSetsEachReportTheirOwnChange) {
    Observable<int> counter(0);
    std::atomic<long> sumOfSteps{0};
    // Each change adds new minus old, so intermediate values cancel: 0 to 5 to 3 adds 5 and then
    // -2, leaving 3. An old value that another thread had already replaced would break the sum.
    // The total is atomic because four threads set the value.
    counter.observe([&](const auto& change) { sumOfSteps += change.newValue - *change.oldValue; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 1000; ++i) counter.set(t * 1000 + i);
        });
    }
    for (auto& thread : threads) thread.join();
    // The steps chain from the first value to the last whatever the interleaving.
    EXPECT_EQ(sumOfSteps.load(), counter.get());
}

}  // namespace

}  // namespace observable_tests
