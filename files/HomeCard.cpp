/*
 * Shows one entry as a card of fixed size: the picture and card shape are painted, while the name
 * strip, metadata panel and delete button are child widgets laid over them by hand. The mouse
 * events only emit signals carrying the card's index; the hovered look changes when the owner
 * answers with setHoverState. The picture is scaled on the first paint that needs it and kept
 * until a new image or a resize clears it.
 */
#include "HomeCard.h"

#include "BundledImages.h"
#include "Translations.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kCornerRadius = 6;
constexpr int kImagePadding = 8;
constexpr int kMetadataMargin = 10;
constexpr int kMetadataFontPixels = 11;
constexpr int kNameFontPixels = 12;
constexpr int kDeleteIconSize = 16;
const QColor kCardColor(36, 36, 36);
const QColor kImageWellColor(26, 26, 26);
const QColor kBorderColor(58, 58, 58);
const QColor kHoveredBorderColor(110, 110, 110);
const QColor kDeleteCornerColor(0, 0, 0, 128);

// Sized in pixels rather than points, so the text keeps its proportion to a card of fixed pixel
// size.
QFont pixelFont(int pixels, bool bold) {
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A bold title followed by its value, the value shortened to fit the line.
QString metadataLine(const QString& title, const QString& value, int width,
                     Qt::TextElideMode elide) {
    // Title and value are measured in the weight each is drawn in, as bold text runs wider. In a
    // line of 180 with a title of 50, the value gets 130; a title wider than the line leaves it 0,
    // not a negative width.
    const int titleWidth =
        QFontMetrics(pixelFont(kMetadataFontPixels, true)).horizontalAdvance(title);
    const QString fitted = QFontMetrics(pixelFont(kMetadataFontPixels, false))
                               .elidedText(value, elide, std::max(0, width - titleWidth));
    // Escaped only after shortening, so the cut can't fall inside an entity and the width is that
    // of the text as seen. Both values go into one arg call, so a "%2" within a title is not taken
    // for a place marker.
    return QStringLiteral("<b>%1</b>%2").arg(title.toHtmlEscaped(), fitted.toHtmlEscaped());
}

QString formatValue(const QString& name, const QString& depth) {
    // Only the part after the last dot counts: "a.b.jpg" gives "JPG".
    const QString extension = QFileInfo(name).suffix().toUpper();
    // Until the preview has told the depth, the extension alone reads better
    // than a dangling "-bit".
    if (depth.isEmpty())
        return extension;
    return QString::fromLatin1(HomeCard::kFormatWithDepth).arg(extension, depth);
}

} // namespace

HomeCard::HomeCard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeCell"));
    setFixedSize(kCellWidth, kCellHeight);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    _nameContainer = new QWidget(this);
    _nameContainer->setObjectName(QStringLiteral("homeCellName"));
    auto* nameLayout = new QVBoxLayout(_nameContainer);
    // The side margins equal kMetadataMargin, which setupItemWithImage uses to work out the width
    // a name may take; change them together.
    nameLayout->setContentsMargins(10, 0, 10, 0);
    _nameLabel = new QLabel(_nameContainer);
    _nameLabel->setFont(pixelFont(kNameFontPixels, true));
    _nameLabel->setAlignment(Qt::AlignCenter);
    nameLayout->addWidget(_nameLabel);
    // The effect fades the strip and its text as one; setHoverState sets how far.
    _nameOpacity = new QGraphicsOpacityEffect(_nameContainer);
    _nameContainer->setGraphicsEffect(_nameOpacity);
    // The labels would keep the press for themselves (rich text takes it for
    // links); a click anywhere on the card opens it.
    _nameContainer->setAttribute(Qt::WA_TransparentForMouseEvents);

    _metadataView = new QWidget(this);
    _metadataView->setObjectName(QStringLiteral("homeCellMetadata"));
    auto* metadataLayout = new QVBoxLayout(_metadataView);
    metadataLayout->setContentsMargins(kMetadataMargin, kMetadataMargin, kMetadataMargin,
                                       kMetadataMargin);
    metadataLayout->setSpacing(4);
    _folderLabel = addMetadataLabel();
    _formatLabel = addMetadataLabel();
    _dimensionsLabel = addMetadataLabel();
    _fileSizeLabel = addMetadataLabel();
    _dateLabel = addMetadataLabel();
    metadataLayout->addStretch(1);
    _metadataView->setAttribute(Qt::WA_TransparentForMouseEvents);

    _deleteButton = new QToolButton(this);
    _deleteButton->setObjectName(QStringLiteral("homeCellDelete"));
    _deleteButton->setIcon(bundledIcon(QStringLiteral("hub_delete")));
    _deleteButton->setIconSize(QSize(kDeleteIconSize, kDeleteIconSize));
    _deleteButton->setAutoRaise(true);
    _deleteButton->setToolTip(qtTrId("RemoveFromRecentFiles"));
    _deleteButton->setToolTip(qtTrId("RemoveFromRecentFiles"));
    // The index is read at the time of the click, so a later setIndex is respected.
    connect(_deleteButton, &QToolButton::clicked, this,
            [this] { emit deleteButtonPressed(_index); });

    setStyleSheet(
        QStringLiteral("#homeCellName { background: rgba(0, 0, 0, 150); }"
                       "#homeCellName QLabel { color: white; background: transparent; }"
                       "#homeCellMetadata { background: rgba(12, 12, 12, 215); }"
                       "#homeCellMetadata QLabel { color: #e4e4e4; background: transparent; }"
                       "#homeCellDelete { border: none; background: transparent; padding: 0; }"));
    // Has to come after the overlays are made, since it sets and places them.
    setHoverState(false, false);
    layoutOverlays();
}

// Needs the panel's layout to be in place already. The labels stack in the order of the calls, and
// rich text is set outright because metadataLine returns markup.
QLabel* HomeCard::addMetadataLabel() {
    auto* label = new QLabel(_metadataView);
    label->setTextFormat(Qt::RichText);
    label->setFont(pixelFont(kMetadataFontPixels, false));
    _metadataView->layout()->addWidget(label);
    return label;
}

void HomeCard::setupItemWithImage(const QImage& image, const QString& name, const QString& path,
                                  const QString& format, const QString& dimensions,
                                  const QString& size, const QString& date) {
    _image = image;
    // Drops the scaled copy of the previous image; otherwise the next paint would go on showing
    // it.
    _scaled = QPixmap();
    _nameLabel->setText(QFontMetrics(_nameLabel->font())
                            .elidedText(name, Qt::ElideMiddle, kCellWidth - 2 * kMetadataMargin));
    const int width = kCellWidth - 2 * kMetadataMargin;
    struct Line {
        QLabel* label;
        QString title;
        QString value;
        Qt::TextElideMode elide;
    } lines[] = {
        {_folderLabel, qtTrId("Meta_Path"), path, Qt::ElideMiddle},
        {_formatLabel, qtTrId("Meta_Format"), formatValue(name, format), Qt::ElideRight},
        {_dimensionsLabel, qtTrId("Meta_Dimensions"), dimensions, Qt::ElideRight},
        {_fileSizeLabel, qtTrId("Meta_FileSize"), size, Qt::ElideRight},
        {_dateLabel, qtTrId("Meta_DateTaken"), date, Qt::ElideRight},
    };
    for (const Line& line : lines)
        line.label->setText(metadataLine(line.title, line.value, width, line.elide));
    // The labels pass the mouse on, so the card tells the full name and folder.
    setToolTip(path.isEmpty() ? name : name + QLatin1Char('\n') + path);
    update();
}

void HomeCard::setIndex(int index) {
    _index = index;
}

// The delete button needs both flags: a card that is deletable but not hovered keeps it hidden.
void HomeCard::setHoverState(bool hovered, bool deletable) {
    _hovered = hovered;
    const int height = hovered ? kHoveredMetadataHeight : 0;
    // Fixing the height also sets the maximum height, which layoutOverlays reads, so this comes
    // before that call.
    _metadataView->setFixedHeight(height);
    _metadataView->setVisible(height > 0);
    _nameOpacity->setOpacity(hovered ? 1.0 : kDimmedNameOpacity);
    _deleteButton->setVisible(hovered && deletable);
    layoutOverlays();
    update();
}

bool HomeCard::isDeleteButtonShown() const {
    // Asks whether the button would show if the card did, so the answer holds even while the card
    // itself is hidden.
    return _deleteButton->isVisibleTo(this);
}

int HomeCard::metadataHeight() const {
    return _metadataView->isVisibleTo(this) ? _metadataView->height() : 0;
}

QRect HomeCard::imageRect() const {
    return rect().adjusted(0, 0, 0, -kNameHeight);
}

// The metadata panel grows upwards from the top of the name strip: with a card height of 200, a
// strip of 30 and a panel of 100, it starts at 70. The delete button's side is 16 + 4 = 20, set 4
// in from the top and right edges.
void HomeCard::layoutOverlays() {
    _nameContainer->setGeometry(0, height() - kNameHeight, width(), kNameHeight);
    const int metadata = _metadataView->maximumHeight();
    _metadataView->setGeometry(0, height() - kNameHeight - metadata, width(), metadata);
    const int side = kDeleteIconSize + 4;
    _deleteButton->setGeometry(width() - side - 4, 4, side, side);
}

void HomeCard::paintDeleteCorner(QPainter& painter) const {
    QPainterPath triangle;
    triangle.moveTo(width() - kDeleteCornerSize, 0);
    triangle.lineTo(width(), 0);
    triangle.lineTo(width(), kDeleteCornerSize);
    // Closing draws the slanted side, from the right edge back to the top edge.
    triangle.closeSubpath();
    painter.fillPath(triangle, kDeleteCornerColor);
}

void HomeCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset centres the one-pixel border on whole pixels and keeps it inside the
    // widget.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                        kCornerRadius);
    painter.fillPath(card, kCardColor);
    // The well and the delete corner have square corners; the clip rounds them to the card's
    // shape.
    painter.setClipPath(card);
    const QRect well = imageRect();
    painter.fillRect(well, kImageWellColor);
    if (!_image.isNull()) {
        const QRect area =
            well.adjusted(kImagePadding, kImagePadding, -kImagePadding, -kImagePadding);
        const qreal ratio = devicePixelRatioF();
        // Scaled to device pixels to stay sharp: an area of 100 by 80 at a ratio of 2 is filled
        // from up to 200 by 160.
        if (_scaled.isNull())
            _scaled = QPixmap::fromImage(
                _image.scaled(area.size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        _scaled.setDevicePixelRatio(ratio);
        // With the ratio set, the size comes back in logical units, as the centring in the area
        // needs.
        QRect target(QPoint(0, 0), _scaled.deviceIndependentSize().toSize());
        target.moveCenter(area.center());
        painter.drawPixmap(target, _scaled);
    }
    if (_deleteButton->isVisibleTo(this))
        paintDeleteCorner(painter);
    // The border follows the clip path itself, so the clip would cut away its outer half.
    painter.setClipping(false);
    painter.setPen(QPen(_hovered ? kHoveredBorderColor : kBorderColor, 1));
    painter.drawPath(card);
}

void HomeCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The copy was scaled for the old size; the next paint makes a new one.
    _scaled = QPixmap();
    layoutOverlays();
}

void HomeCard::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit hoverChanged(_index, true);
}

void HomeCard::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit hoverChanged(_index, false);
}

void HomeCard::mousePressEvent(QMouseEvent* event) {
    // A press with another button clears the flag, so its release can't count as a click.
    _pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void HomeCard::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs the left button pressed and released on the card; dragging off before letting
    // go cancels it.
    const bool clicked = _pressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    _pressed = false;
    if (clicked)
        emit selected(_index);
}

} // namespace tessivo
