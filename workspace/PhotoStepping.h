#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class QAbstractButton;

namespace tessivo {

class EditorWindow;
class Filmstrip;
class StepPreviewCard;

// Steps the window to the previous or next photo of the filmstrip's folder,
// from the filmstrip's buttons and the page keys, after the save question;
// while the pointer rests on a step button, a card over the canvas tells
// which photo it would open. Its own object, so that the window only lays it out.
class PhotoStepping : public QObject {
    Q_OBJECT
public:
    PhotoStepping(EditorWindow& window, Filmstrip& filmstrip);

    void showNextPhoto();
    void showPreviousPhoto();
    // Opens the photo the filmstrip's previous or next button stands for,
    // without asking about unsaved changes.
    void openPhotoForButton(const QAbstractButton* button);
    // Stepping needs a selected photo with a neighbour in the folder.
    void updateButtons();
    // The photo asked for showed, or did not open: the next step starts from
    // the photo on screen.
    void photoDidOpen() { _requested.clear(); }
    void photoDidNotOpen() { _requested.clear(); }
    StepPreviewCard* card() const { return _card; }

signals:
    // Open this photo of the filmstrip's folder (unsaved changes are dealt with).
    void openRequested(const QUrl& url);

protected:
    // The pointer on the step buttons brings up the card.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Unsaved work is saved or discarded first; a save cancelled in its panel still steps.
    void stepAfterSaveQuestion(const QAbstractButton* button);
    // The filmstrip's folder, in its order; empty while none is shown.
    QList<QUrl> folderImageURLs() const;
    // Where the next step starts: the photo still on its way, else the one shown.
    QUrl stepOrigin() const;
    void showCardForButton(const QAbstractButton* button);
    void placeCard(const QAbstractButton* button);

    EditorWindow& _window;
    Filmstrip& _filmstrip;
    StepPreviewCard* _card = nullptr;
    // A step still decoding, so that quick steps go on from it.
    QUrl _requested;
};

} // namespace tessivo
