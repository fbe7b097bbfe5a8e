#include "NotificationCenter.h"

#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(QObject* observer, const QString& name, Callback callback) {
    if (!observer || !callback)
        return;
    _observers[name].push_back({observer, std::move(callback)});
    if (!_watched.contains(observer)) {
        _watched.insert(observer);
        connect(observer, &QObject::destroyed, this, [this, observer] {
            _watched.remove(observer);
            removeObserver(observer);
        });
    }
}

void NotificationCenter::removeObserver(QObject* observer) {
    for (auto& entries : _observers) {
        std::erase_if(entries, [observer](const Entry& e) {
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

void NotificationCenter::post(const QString& name, const QVariant& object) {
    // Copy first: a callback may add or remove observers while we deliver.
    const std::vector<Entry> entries = _observers.value(name);
    for (const Entry& e : entries) {
        if (!e.observer.isNull())
            e.callback(object);
    }
}
