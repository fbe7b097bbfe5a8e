#include "NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

TEST(NotificationCenter, DeliversTheObjectToObserversOfThatNameOnly) {
    auto observer = std::make_unique<QObject>();
    QVariant received;
    int calls = 0;
    auto& center = NotificationCenter::defaultCenter();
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
    center.addObserver(first.get(), "TestDNotification", [&](const QVariant&) {
        ++calls;
        second.reset();
    });
    center.addObserver(second.get(), "TestDNotification", [&](const QVariant&) { ++calls; });
    center.post("TestDNotification");
    EXPECT_EQ(calls, 1);
}
