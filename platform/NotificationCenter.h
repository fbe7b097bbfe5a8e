#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace tessivo {

// Process-wide broadcast of named events. Delivery is synchronous on the
// posting thread; the object of a notification carries its data. A poster
// names itself as the sender so that an observer can listen to one object
// only (several engines may run in one process).
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void(const QVariant& object)>;

    static NotificationCenter& defaultCenter();

    // The observation ends on its own when `observer` is destroyed.
    void addObserver(QObject* observer, const QString& name, Callback callback);
    // Only the notifications that `sender` posts; none once it is destroyed.
    void addObserver(QObject* observer, const QString& name, const QObject* sender,
                     Callback callback);
    void removeObserver(QObject* observer);
    void removeObserver(QObject* observer, const QString& name);
    void post(const QString& name, const QVariant& object = {}, const QObject* sender = nullptr);

private:
    struct Entry {
        QPointer<QObject> observer;
        Callback callback;
        bool filtersSender = false;
        QPointer<const QObject> sender;
    };
    void add(QObject* observer, const QString& name, Entry entry);
    QHash<QString, std::vector<Entry>> _observers;
    QSet<QObject*> _watched;
};

} // namespace tessivo
