#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QImage;
class QWidget;

namespace tessivo {

class Document;
class EditorWindow;

// Saves the picture on screen as a PNG the user names: waits for a cut-out
// under way, writes off the main thread, and marks the document saved only
// once the file is complete. Also asks before unsaved work is left.
class PhotoSaver : public QObject {
    Q_OBJECT
public:
    static inline const QString kSavePanelFileTypes = QStringLiteral("png/PNG");
    static inline const QString kDefaultSaveName = QStringLiteral("%1_Tessivo");

    explicit PhotoSaver(Document& document, QObject* parent = nullptr);

    // The window whose picture is saved; none while it does not exist.
    void setEditorWindow(EditorWindow* window);
    void save();
    // Saves, then runs `continuation`, also after a cancelled save panel; a
    // failed save drops it.
    void saveThen(std::function<void()> continuation);
    // With unsaved changes, asks first: Save continues once the save ends,
    // Don't Save at once, Cancel runs `cancelled`. Without them, continues at once.
    void askToSaveThen(QWidget* parent, const std::function<void()>& proceed,
                       const std::function<void()>& cancelled = {});
    bool isSaving() const { return _saveInProgress; }
    // Read on the main thread, run on the worker.
    std::function<QImage()> pictureToSave() const;
    static QString defaultSaveName(const QUrl& url);

signals:
    void saved(const QUrl& url);
    // The save asked for ended: written, or the panel cancelled.
    void finished();

private:
    void announceEnd();
    void saveWhenCutoutFinishes();
    void writeInBackground(const QUrl& url);
    void writeDidEnd(const QUrl& url, quint64 revision, bool written, const QString& why);

    Document& _document;
    QPointer<EditorWindow> _window;
    // What waits for the save under way to end; a failed save drops them.
    QList<QMetaObject::Connection> _afterSave;
    bool _saveWaitsForCutout = false;
    bool _saveInProgress = false;
};

} // namespace tessivo
