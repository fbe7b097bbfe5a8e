/*
 * Delivers named notifications directly: post() returns after the matching callbacks have run, in
 * the order they were added. Registrations are kept in one list per name, and each may be limited
 * to a single sender. An observer's entries go when it is destroyed, so explicit removal is needed
 * only to stop earlier.
 */
#include "NotificationCenter.h"

#include <algorithm>

namespace tessivo {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Callback callback) {
    add(observer, name, {observer, std::move(callback), false, nullptr});
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, const QObject* sender,
                                     Callback callback) {
    // A null sender would match only anonymous posts: nothing an observer means.
    if (!sender)
        return;
    add(observer, name, {observer, std::move(callback), true, sender});
}

void NotificationCenter::add(QObject* observer, const QString& name, Entry entry) {
    if (!observer || !entry.callback)
        return;
    // Duplicates are kept: an observer added twice under one name is called twice per post.
    _observers[name].push_back(std::move(entry));
    // One connection per observer is enough, whatever the number of names. removeObserver() leaves
    // it in place, so adding the observer again does not connect twice.
    if (!_watched.contains(observer)) {
        _watched.insert(observer);
        connect(observer, &QObject::destroyed, this, [this, observer] {
            // The address has to be forgotten, or a new object at the same address would never be
            // connected.
            _watched.remove(observer);
            removeObserver(observer);
        });
    }
}

void NotificationCenter::removeObserver(QObject* observer) {
    for (auto& entries : _observers) {
        std::erase_if(entries, [observer](const Entry& e) {
            // QPointers are already null when destroyed() is emitted, so comparing addresses alone
            // would miss the dying observer's entries.
            return e.observer.isNull() || e.observer.data() == observer;
        });
    }
}

void NotificationCenter::removeObserver(QObject* observer, const QString& name) {
    auto it = _observers.find(name);
    if (it == _observers.end())
        return;
    std::erase_if(*it, [observer](const Entry& e) { return e.observer.data() == observer; });
}

void NotificationCenter::post(const QString& name, const QVariant& object, const QObject* sender) {
    // Copy first: a callback may add or remove observers while we deliver.
    const std::vector<Entry> entries = _observers.value(name);
    for (const Entry& e : entries) {
        // A destroyed sender's QPointer is null and so matches no live poster.
        if (e.filtersSender && (e.sender.isNull() || e.sender.data() != sender))
            continue;
        // Tested at delivery because an earlier callback of the same post may have destroyed this
        // observer. One that was merely removed meanwhile is still in the copy and gets this last
        // call.
        if (!e.observer.isNull())
            e.callback(object);
    }
}

} // namespace tessivo
