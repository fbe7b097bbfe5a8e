/*
 * Moves the window to the neighbouring photo in the filmstrip's folder, and shows a card of the
 * photo a step would open while the pointer is over one of the strip's buttons. The strip's
 * request signals start a step, which passes through the window's save question before
 * openRequested is emitted. Steps and card share one origin, the last photo requested if there is
 * one, so they agree on which photo comes next.
 */
#include "PhotoStepping.h"

#include "Canvas.h"
#include "EditorWindow.h"
#include "Filmstrip.h"
#include "FolderPhoto.h"
#include "FolderPhotos.h"
#include "Shortcuts.h"
#include "StepPreviewCard.h"
#include "Translations.h"
#include <QtGlobal>

#include <QAction>
#include <QEvent>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace tessivo {

namespace {

// The card's distance from the canvas's lower edge and the panel's sides.
constexpr int kCardMargin = 16;

// QT_TRID_NOOP only marks the ids for translation; callers pass the result through qtTrId.
const char* cardTitle(bool next) {
    return next ? QT_TRID_NOOP("Command_NextImageText") : QT_TRID_NOOP("Command_PreviousImageText");
}

} // namespace

PhotoStepping::PhotoStepping(EditorWindow& window, Filmstrip& filmstrip)
    : QObject(&window), _window(window), _filmstrip(filmstrip) {
    _card = new StepPreviewCard(window.mainRegion());
    _card->hide();
    for (QToolButton* button : {_filmstrip.previousImageButton(), _filmstrip.nextImageButton()})
        button->installEventFilter(this);
    // Page keys, as no field or list of the window pages with them; each acts
    // as its button, so a disabled one does nothing.
    const struct {
        Shortcut shortcut;
        QToolButton* button;
    } keys[] = {{Shortcut::NextPhoto, _filmstrip.nextImageButton()},
                {Shortcut::PreviousPhoto, _filmstrip.previousImageButton()}};
    for (const auto& [shortcut, button] : keys) {
        auto* action = new QAction(&window);
        action->setShortcuts(Shortcuts::keys(shortcut));
        connect(action, &QAction::triggered, button, &QToolButton::click);
        window.addAction(action);
    }
    connect(&_filmstrip, &Filmstrip::previousPhotoRequested, this,
            &PhotoStepping::showPreviousPhoto);
    connect(&_filmstrip, &Filmstrip::nextPhotoRequested, this, &PhotoStepping::showNextPhoto);
    connect(&_filmstrip, &Filmstrip::folderChanged, this, &PhotoStepping::updateButtons);
}

void PhotoStepping::showNextPhoto() {
    stepAfterSaveQuestion(_filmstrip.nextImageButton());
}

void PhotoStepping::showPreviousPhoto() {
    stepAfterSaveQuestion(_filmstrip.previousImageButton());
}

void PhotoStepping::stepAfterSaveQuestion(const QAbstractButton* button) {
    // The step may run after this object is gone, so it holds a QPointer and checks it before
    // touching any member.
    auto step = [self = QPointer<PhotoStepping>(this), button] {
        if (!self)
            return;
        self->openPhotoForButton(button);
        self->_filmstrip.markCurrentPhoto();
    };
    _window.askToSaveChangesThen(step, {});
}

QList<QUrl> PhotoStepping::folderImageURLs() const {
    QList<QUrl> urls;
    // Without a collection the list stays empty, which fails the callers' tests for at least two
    // photos.
    if (const FolderPhotos* collection = _filmstrip.folderPhotos()) {
        for (const FolderPhoto* file : collection->imageFiles())
            urls << file->url();
    }
    return urls;
}

QUrl PhotoStepping::stepOrigin() const {
    // A requested photo goes before the window's current one, so a second quick step moves on from
    // the first even if that photo is not open yet.
    return _requested.isEmpty() ? _window.currentURL() : _requested;
}

void PhotoStepping::openPhotoForButton(const QAbstractButton* button) {
    const QList<QUrl> urls = folderImageURLs();
    const qsizetype index = urls.indexOf(stepOrigin());
    const bool next = button == _filmstrip.nextImageButton();
    const qsizetype step = next ? 1 : -1;
    const qsizetype target = index + step;
    // An origin outside the folder has index -1. It needs its own test, because a next step would
    // turn it into target 0 and pass the range checks.
    if (urls.size() < 2 || index < 0 || target < 0 || target >= urls.size()) {
        _card->hide();
        return;
    }
    // Both buttons come back first, since leaving one end makes the way back possible; then the
    // one that has reached an end is disabled. With three photos, next from index 1 gives target 2
    // and beyond 3, so next is disabled and the card hides.
    _filmstrip.previousImageButton()->setEnabled(true);
    _filmstrip.nextImageButton()->setEnabled(true);
    const QUrl url = urls[target];
    // Set before openRequested is emitted, so a step or card asked for by its receivers already
    // counts from the new photo.
    _requested = url;
    // The card under the pointer now tells of the photo after that one.
    const qsizetype beyond = target + step;
    if (beyond < 0 || beyond >= urls.size()) {
        (next ? _filmstrip.nextImageButton() : _filmstrip.previousImageButton())->setEnabled(false);
        _card->hide();
    } else if (_card->isVisible()) {
        _card->setupWithTitle(qtTrId(cardTitle(next)), urls[beyond]);
    }
    emit openRequested(url);
}

void PhotoStepping::updateButtons() {
    // The position in the folder plays no part here: at either end both buttons are enabled, and a
    // step past the end just hides the card.
    const bool enabled = folderImageURLs().size() >= 2 && _filmstrip.didSelectImage();
    _filmstrip.previousImageButton()->setEnabled(enabled);
    _filmstrip.nextImageButton()->setEnabled(enabled);
}

void PhotoStepping::showCardForButton(const QAbstractButton* button) {
    if (!_filmstrip.didSelectImage())
        return;
    const QList<QUrl> urls = folderImageURLs();
    const qsizetype index = urls.indexOf(stepOrigin());
    const bool next = button == _filmstrip.nextImageButton();
    // The same origin and bounds as in openPhotoForButton, so the card shows the photo a click
    // would open.
    const qsizetype target = index + (next ? 1 : -1);
    if (urls.size() < 2 || index < 0 || target < 0 || target >= urls.size()) {
        _card->hide();
        return;
    }
    _card->setupWithTitle(qtTrId(cardTitle(next)), urls[target]);
    // Placed after its content is set, because placeCard works from the card's size hint.
    placeCard(button);
    _card->show();
    _card->raise();
}

// Over the canvas's lower edge, above the button, inside the canvas's panel.
void PhotoStepping::placeCard(const QAbstractButton* button) {
    QWidget* panel = _window.mainRegion();
    QWidget* view = _window.centralWidget();
    const Canvas& canvas = *_window.canvas();
    const QSize size = _card->sizeHint();
    // The button and the panel are both mapped to the central widget, so their difference gives
    // the button's position within the panel, the card's parent.
    const QPoint buttonTop = button->mapTo(view, QPoint(button->width() / 2, 0));
    const QPoint panelOrigin = panel->mapTo(view, QPoint(0, 0));
    // canvas.y() is relative to the canvas's own parent, so this fits only while that parent's top
    // lines up with the panel's.
    const int bottom = canvas.y() + canvas.height() - kCardMargin;
    // Centred on the button, then kept inside the margins: in a panel 800 wide, a card 200 wide
    // has its left edge between 16 and 584. The inner max keeps the upper bound from dropping
    // below the lower one in a narrow panel, which std::clamp does not allow.
    const int left = std::clamp(buttonTop.x() - panelOrigin.x() - size.width() / 2, kCardMargin,
                                std::max(kCardMargin, panel->width() - size.width() - kCardMargin));
    _card->setGeometry(QRect(QPoint(left, bottom - size.height()), size));
}

bool PhotoStepping::eventFilter(QObject* watched, QEvent* event) {
    const auto* button = qobject_cast<const QAbstractButton*>(watched);
    if (button && event->type() == QEvent::Enter)
        showCardForButton(button);
    else if (button && event->type() == QEvent::Leave)
        _card->hide();
    // The events are only observed; the base filter returns false, so the button still handles
    // them itself.
    return QObject::eventFilter(watched, event);
}

} // namespace tessivo
