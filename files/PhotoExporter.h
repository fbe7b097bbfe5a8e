#pragma once

#include "ExportChoices.h"
#include "ExportPicture.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace tessivo {

class Document;
class EditorWindow;

// File > Export: asks for the choices in the Export dialog and for a file
// name as Save proposes it, then writes the picture off the main thread
// behind the busy box, through the same safe path as Save. An export is a
// copy: the document's unsaved mark stays as it was.
class PhotoExporter : public QObject {
    Q_OBJECT
public:
    explicit PhotoExporter(Document& document, QObject* parent = nullptr);

    // The window whose picture is exported; none while it does not exist.
    void setEditorWindow(EditorWindow* window);
    // The dialog, the save panel, then the writing; waits for a cut-out under way.
    void exportPhoto();
    // Writes the window's picture to `url` as `choices` say, in the background.
    void exportTo(const ExportChoices& choices, const QUrl& url);
    bool isExporting() const { return _exportInProgress; }
    // What the export is made from, as on screen now.
    ExportPicture::Source source() const;

signals:
    void exported(const QUrl& url);
    // The export asked for ended: written, failed, or cancelled.
    void finished();

private:
    void exportWhenCutoutFinishes();
    QUrl askForFile(const ExportChoices& choices) const;
    void writeDidEnd(const QUrl& url, bool written, const QString& why);

    Document& _document;
    QPointer<EditorWindow> _window;
    bool _exportWaitsForCutout = false;
    bool _exportInProgress = false;
};

} // namespace tessivo
