/*
 * Exercises the process-wide NotificationCenter with short-lived QObjects as observers and
 * senders. Observers register a callback under a name, posts go out under that name, and captured
 * locals record what arrived. The center outlives the tests, so they use different notification
 * names to keep one test's posts away from another's observers.
 */
#include "NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessivo {

TEST(NotificationCenter, DeliversTheObjectToObserversOfThatNameOnly) {
    auto observer = std::make_unique<QObject>();
    QVariant received;
    int calls = 0;
    auto& center = NotificationCenter::defaultCenter();
    // The callback writes to locals by reference, so the observation has to end before they go out
    // of scope; here removeObserver ends it.
    center.addObserver(observer.get(), "TestANotification", [&](const QVariant& object) {
        received = object;
        ++calls;
    });
    center.post("TestBNotification", 1);
    center.post("TestANotification", 42);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received.toInt(), 42);

    center.removeObserver(observer.get(), "TestANotification");
    center.post("TestANotification", 7);
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ADestroyedObserverIsNoLongerCalled) {
    auto observer = std::make_unique<QObject>();
    int calls = 0;
    NotificationCenter::defaultCenter().addObserver(observer.get(), "TestCNotification",
                                                    [&](const QVariant&) { ++calls; });
    observer.reset();
    NotificationCenter::defaultCenter().post("TestCNotification");
    EXPECT_EQ(calls, 0);
}

TEST(NotificationCenter, AnObserverMayRemoveItselfWhileBeingNotified) {
    auto first = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    int calls = 0;
    auto& center = NotificationCenter::defaultCenter();
    // The first callback destroys the second observer in the middle of the post. The expected
    // count of 1 relies on observers being called in the order they were added, and on the second
    // being skipped once it is gone.
    center.addObserver(first.get(), "TestDNotification", [&](const QVariant&) {
        ++calls;
        second.reset();
    });
    center.addObserver(second.get(), "TestDNotification", [&](const QVariant&) { ++calls; });
    center.post("TestDNotification");
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, AnObserverOfOneSenderHearsOnlyThatSender) {
    auto observer = std::make_unique<QObject>();
    auto mine = std::make_unique<QObject>();
    auto other = std::make_unique<QObject>();
    std::vector<int> filtered, unfiltered;
    auto& center = NotificationCenter::defaultCenter();
    // The same object observes the name twice, once filtered by sender and once not, and both
    // observations must work side by side.
    center.addObserver(observer.get(), "TestENotification", mine.get(),
                       [&](const QVariant& object) { filtered.push_back(object.toInt()); });
    center.addObserver(observer.get(), "TestENotification",
                       [&](const QVariant& object) { unfiltered.push_back(object.toInt()); });
    center.post("TestENotification", 1, mine.get());
    center.post("TestENotification", 2, other.get());
    center.post("TestENotification", 3);
    EXPECT_EQ(filtered, std::vector<int>({1}));
    EXPECT_EQ(unfiltered, std::vector<int>({1, 2, 3}));

    // Once its sender is gone the filtered observation hears nothing, not
    // even posts without a sender.
    mine.reset();
    // If a dead sender turned into "no filter", 4 and 5 would be appended here.
    center.post("TestENotification", 4);
    center.post("TestENotification", 5, other.get());
    EXPECT_EQ(filtered, std::vector<int>({1}));
}

} // namespace tessivo
