// What a waiting location request is answered with: the last of the fixes delivered, or nothing
// when the list is empty or the fix fails; every request waiting then gets that same answer, once.
#include "widget/WidgetLocationRequests.h"

#include "tests/widget/support/LocationSourceTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <vector>

namespace widget_location_requests_tests {
namespace {

// Makes the request calls public for the tests. It derives from enable_shared_from_this because
// the set-up takes a weak pointer to the object itself.
class Requests : public widget::WidgetLocationRequests, public std::enable_shared_from_this<Requests> {
public:
    // The object must already be owned by a shared_ptr, as with make_shared below; otherwise
    // weak_from_this gives an empty pointer.
    void start() { setUp(weak_from_this()); }
    using widget::WidgetLocationRequests::ask;
    using widget::WidgetLocationRequests::hasWaiting;
};

class WidgetLocationRequestsTest : public widget_tests::LocationSourceTest {};

TEST_F(WidgetLocationRequestsTest, EachWaitingRequestGetsTheLastFixOrNothingOnce) {
    const location::Location near(48.85, 2.35), far(40.71, -74.0);
    struct Case {
        const char* name;
        std::vector<location::Location> delivered;  // empty with failed: the fix failed
        bool failed;
        std::optional<location::Location> answer;
    };
    const Case cases[] = {
        {"two fixes: the last", {near, far}, false, far},
        {"one fix", {near}, false, near},
        {"an empty list: nothing", {}, false, std::nullopt},
        {"a failure: nothing", {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so no request or set-up carries over from the one before.
        const auto requests = std::make_shared<Requests>();
        EXPECT_FALSE(requests->ask([](auto) {})) << "nothing is kept before the set-up";
        requests->start();
        const auto manager = requests->locationManager();
        ASSERT_TRUE(manager);
        // Lists rather than single values, to tell an answer of nothing from no answer: the first
        // is a list holding one nullopt, the second an empty list.
        std::vector<std::optional<location::Location>> first, second;
        ASSERT_TRUE(requests->ask([&](auto result) { first.push_back(result); }));
        ASSERT_TRUE(requests->ask([&](auto result) { second.push_back(result); }));
        if (c.failed)
            requests->locationManagerDidFailWithError(*manager, location::Error(location::ErrorCode::locationUnknown));
        else
            requests->locationManagerDidUpdateLocations(*manager, c.delivered);
        // Checked straight after the delivery, so the answers must be given inside the manager
        // callback and not later.
        EXPECT_FALSE(requests->hasWaiting());
        // One comparison covers both value and count: for near then far, the list must be exactly
        // {far}.
        EXPECT_EQ(first, (std::vector<std::optional<location::Location>>{c.answer}));
        EXPECT_EQ(second, first);
        // A later result finds nobody waiting.
        requests->locationManagerDidUpdateLocations(*manager, {near});
        // Still one entry, so the request was dropped once answered and the extra fix did not
        // reach it.
        EXPECT_EQ(first.size(), 1u);
        settle();
    }
}

// Requests made on other threads while answers arrive are each answered exactly once.
TEST_F(WidgetLocationRequestsTest, RequestsFromManyThreadsAreEachAnsweredOnce) {
    const auto requests = std::make_shared<Requests>();
    requests->start();
    const auto manager = requests->locationManager();
    ASSERT_TRUE(manager);
    // Atomic so that the count holds whichever thread an answer runs on.
    std::atomic<int> answered{0};
    constexpr int kThreads = 4, kEach = 200;
    std::vector<std::thread> askers;
    for (int t = 0; t < kThreads; ++t)
        askers.emplace_back([&] {
            // The result of ask is not checked here; a refused request would show as a shortfall
            // in the final count.
            for (int i = 0; i < kEach; ++i) requests->ask([&](auto) { ++answered; });
        });
    // Runs while the askers are still adding, so how many requests each fix answers varies from
    // run to run.
    for (int i = 0; i < 100; ++i) requests->locationManagerDidUpdateLocations(*manager, {location::Location(1, 2)});
    // All askers must finish before the closing failure below. That failure answers whatever
    // arrived after the last fix; a request added later still would wait forever and leave the
    // count short.
    for (auto& asker : askers) asker.join();
    requests->locationManagerDidFailWithError(*manager, location::Error(location::ErrorCode::locationUnknown));
    // 4 threads of 200 requests make 800: a lost request lowers the count, one answered twice
    // raises it.
    EXPECT_EQ(answered.load(), kThreads * kEach);
    EXPECT_FALSE(requests->hasWaiting());
    settle();
}

}  // namespace
}  // namespace widget_location_requests_tests
