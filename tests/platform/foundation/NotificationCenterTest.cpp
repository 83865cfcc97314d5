/*
 * Checks how NotificationCenter matches posts to observers and when it calls them. An observer
 * registers for a name, optionally for one object, and gets a token that later removes it; posting
 * runs the matching callbacks on the posting thread before it returns. Several tests change the
 * observer list from inside a callback, where removals count at once and additions wait for the
 * next post. The last tests cover concurrent use and the shared default center.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace notification_center_tests {

using foundation::Notification;
using foundation::NotificationCenter;
using foundation::ObserverToken;
using foundation::ValueDictionary;

namespace {

// Stands in as the posted object; the id shows which instance a callback received.
struct Session {
    int id = 0;
};

TEST(NotificationCenterTest, DeliversByNameWithObjectAndUserInfoSynchronously) {
    NotificationCenter center;
    std::vector<std::string> seen;
    const auto poster = std::this_thread::get_id();
    center.addObserver("SessionRuntimeError", [&](const Notification& n) {
        // Posting runs callbacks on the caller's own thread, which is why the local variables
        // captured here need no lock.
        EXPECT_EQ(std::this_thread::get_id(), poster);
        const auto session = n.object<Session>();
        ASSERT_TRUE(session);
        seen.push_back("error " + std::to_string(session->id) + " " +
                       n.userInfo().find("code")->stringValue().value_or("?"));
        // The wrong type reads as no object.
        EXPECT_FALSE(n.object<int>());
    });
    // Registered second, so it logs after the named observer for the first post. It also hears
    // "Other", which the named observer does not.
    center.addObserver("", [&](const Notification& n) { seen.push_back("any " + n.name()); });

    center.post("SessionRuntimeError", std::make_shared<Session>(Session{7}),
                ValueDictionary{{"code", "mediaServicesReset"}});
    center.post("Other");
    EXPECT_EQ(seen, (std::vector<std::string>{"error 7 mediaServicesReset", "any SessionRuntimeError",
                                              "any Other"}));
}

TEST(NotificationCenterTest, ObjectFilterMatchesOnlyThatLiveObject) {
    NotificationCenter center;
    auto first = std::make_shared<Session>(Session{1});
    auto second = std::make_shared<Session>(Session{2});
    int calls = 0;
    // Name and object must both match. Of the four posts below, one carries another object, one
    // carries none and one has another name, which leaves a single call.
    center.addObserver("Started", first, [&](const Notification& n) {
        EXPECT_EQ(n.object<Session>(), first);
        ++calls;
    });
    center.post("Started", second);
    center.post("Started");
    center.post("Started", first);
    center.post("Stopped", first);
    EXPECT_EQ(calls, 1);

    // Once the object is gone, a new object at any address does not match.
    first.reset();
    center.post("Started", std::make_shared<Session>(Session{3}));
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, RemovedObserversStopAtOnceEvenMidDelivery) {
    NotificationCenter center;
    std::vector<int> order;
    // Declared before the callbacks because they capture it by reference; the token is filled in
    // by the later addObserver call, before anything is posted.
    ObserverToken second;
    center.addObserver("n", [&](const Notification&) {
        order.push_back(1);
        center.removeObserver(second);  // removed before its turn in this delivery
    });
    second = center.addObserver("n", [&](const Notification&) { order.push_back(2); });
    ObserverToken self;
    self = center.addObserver("n", [&](const Notification&) {
        order.push_back(3);
        center.removeObserver(self);  // removing itself while running is safe
    });
    center.post("n");
    center.post("n");
    // In the first post, 1 runs and removes the second observer, then 3 runs and removes itself.
    // In the second post only 1 is left, and its repeated removal of the same token does no harm.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1}));
    // Removal returns false when nothing was removed, both for a token already used up and for a
    // default-made one.
    EXPECT_FALSE(center.removeObserver(second));
    EXPECT_FALSE(center.removeObserver(ObserverToken()));
}

TEST(NotificationCenterTest, ObserverAddedDuringDeliveryWaitsForTheNextPost) {
    NotificationCenter center;
    int late = 0;
    bool added = false;
    center.addObserver("n", [&](const Notification&) {
        // The flag limits this to one registration; without it each post would add another
        // observer.
        if (!added) {
            added = true;
            center.addObserver("n", [&](const Notification&) { ++late; });
        }
    });
    center.post("n");
    EXPECT_EQ(late, 0);
    center.post("n");
    EXPECT_EQ(late, 1);
}

TEST(NotificationCenterTest, ConcurrentPostsAndRemovals) {
    NotificationCenter center;
    std::atomic<int> delivered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // Other threads' posts may reach this observer too, so the total can exceed the 4
                // * 500 = 2000 deliveries that the threads make to themselves. That is why the
                // check below is a lower bound.
                const auto token = center.addObserver("tick", [&](const Notification&) { ++delivered; });
                center.post("tick");
                center.removeObserver(token);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // Each thread's own observer sees at least its own post.
    EXPECT_GE(delivered.load(), 2000);
    center.post("tick");
    // By now each thread has removed its observers, so a further post must leave the count where
    // it is. A change would mean a removed observer was still being called.
    const int settled = delivered.load();
    center.post("tick");
    EXPECT_EQ(delivered.load(), settled);
}

TEST(NotificationCenterTest, DefaultCenterIsShared) {
    EXPECT_EQ(NotificationCenter::defaultCenter(), NotificationCenter::defaultCenter());
}

}  // namespace

}  // namespace notification_center_tests
