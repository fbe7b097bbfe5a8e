/*
 * Lets the user choose how a picture is exported, next to a preview that follows each change. The
 * constructor builds the rows and fills them from the stored choices; from then on the widgets
 * hold the state, apart from the colour in _colour, and choices() reads them afresh whenever it is
 * needed. Changes lead to requestPreview, which first updates what can be clicked and then starts
 * the rendering; previewDidRender shows the result and decides whether Export is available. The
 * choices are stored only when the user exports.
 */
#include "ExportDialog.h"

#include "Translations.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tessivo {

namespace {

// The opacity is a share from 0 to 1 in the settings and a whole percentage in its box.
constexpr double kPercent = 100.0;
// These are positions in the unit list: makeTrimRow inserts by them, and showChoices and choices()
// translate by them.
constexpr int kMarginUnitPixels = 0;
constexpr int kMarginUnitPercent = 1;
constexpr double kMaximumMargin = 10000;
constexpr double kMaximumShadowPercent = 25;
constexpr int kMinimumLongerSide = 16;
constexpr int kMaximumLongerSide = 30000;
constexpr QSize kSwatchSize(28, 14);
constexpr int kCheckerSquare = 8;

QHBoxLayout* row(QWidget* parent) {
    auto* layout = new QHBoxLayout(parent);
    // Without margins of its own, a row lines up with its label in the form.
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QDoubleSpinBox* percentBox(double minimum, double maximum, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setSuffix(qtTrId("Options_PercentSuffix"));
    return box;
}

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(kSwatchSize);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The picture scaled into a square of `side` over a checkerboard, so that
// what is see-through shows as such.
QPixmap previewPixmap(const QImage& picture, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    if (picture.isNull())
        return pixmap;
    // A picture of 4000 by 3000 in a side of 400 becomes 400 by 300 and starts 50 pixels down. A
    // small picture is enlarged in the same way.
    const QSize fitted = picture.size().scaled(side, side, Qt::KeepAspectRatio);
    const QRect target(QPoint((side - fitted.width()) / 2, (side - fitted.height()) / 2), fitted);
    QPainter painter(&pixmap);
    for (int y = target.top(); y <= target.bottom(); y += kCheckerSquare)
        for (int x = target.left(); x <= target.right(); x += kCheckerSquare) {
            // Counts squares from the picture's corner: one to the right gives 1 + 0, odd and
            // dark; one to the right and one down gives 1 + 1, even and white.
            const bool dark =
                ((x - target.left()) / kCheckerSquare + (y - target.top()) / kCheckerSquare) % 2;
            // Cutting each square to the target keeps the last row and column from sticking out
            // past the picture.
            painter.fillRect(QRect(x, y, kCheckerSquare, kCheckerSquare) & target,
                             dark ? QColor(0xcc, 0xcc, 0xcc) : Qt::white);
        }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return pixmap;
}

} // namespace

// _source is set before the rows are built, because makeBackgroundRow asks it whether there is a
// montage.
ExportDialog::ExportDialog(const ExportPicture::Source& source, QWidget* parent)
    : QDialog(parent), _source(source) {
    setWindowTitle(qtTrId("Export_Title"));
    _previewLabel = new QLabel(this);
    _previewLabel->setFixedSize(kPreviewSide, kPreviewSide);
    _previewLabel->setAlignment(Qt::AlignCenter);
    _sizeLabel = new QLabel(this);
    _sizeLabel->setAlignment(Qt::AlignCenter);
    auto* previewColumn = new QVBoxLayout();
    previewColumn->addWidget(_previewLabel);
    previewColumn->addWidget(_sizeLabel);
    previewColumn->addStretch(1);

    auto* form = new QFormLayout();
    form->addRow(qtTrId("Export_Format"), makeFormatRow());
    form->addRow(QString(), _jpegNote = new QLabel(this));
    _jpegNote->setWordWrap(true);
    form->addRow(qtTrId("Export_Framing"), makeTrimRow());
    form->addRow(qtTrId("Export_Background"), makeBackgroundRow());
    form->addRow(qtTrId("Export_Shadow"), makeShadowRow());
    form->addRow(qtTrId("Export_Size"), makeSizeRow());

    auto* buttons = new QDialogButtonBox(this);
    _exportButton = buttons->addButton(qtTrId("Export_Button"), QDialogButtonBox::AcceptRole);
    _cancelButton = buttons->addButton(qtTrId("Cancel"), QDialogButtonBox::RejectRole);
    _exportButton->setDefault(true);
    // Not connected to accept() directly: exportChosen has to take in typed values and store the
    // choices first.
    connect(_exportButton, &QPushButton::clicked, this, &ExportDialog::exportChosen);
    connect(_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QHBoxLayout();
    columns->setSpacing(18);
    columns->addLayout(previewColumn);
    columns->addLayout(form, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // The order of the corrections below matters. A stored JPEG on a montage, opened for a photo
    // without one, first turns transparent and only then, since JPEG is no longer allowed, turns
    // into PNG.
    ExportChoices start = ExportChoices::remembered();
    // Save writes the montage in montage mode: Export starts from it there.
    if (_source.montage)
        start.background = ExportChoices::Background::Montage;
    else if (start.background == ExportChoices::Background::Montage)
        start.background = ExportChoices::Background::Transparent;
    // Stored choices that no longer go together come back as they can.
    if (!start.allowsJpeg() && start.settings.format == ExportSettings::Format::Jpeg)
        start.settings.format = ExportSettings::Format::Png;
    showChoices(start);
    // Cleared only after the fields are filled, since requestPreview returns early while it is
    // set; otherwise each setter would start a rendering of half-filled choices. The single
    // request that follows also sets which fields are enabled.
    _showingChoices = false;
    requestPreview();
}

QWidget* ExportDialog::makeFormatRow() {
    auto* box = new QWidget(this);
    QHBoxLayout* layout = row(box);
    _formats = new QButtonGroup(box);
    const struct {
        ExportSettings::Format format;
        const char* key;
    } formats[] = {{ExportSettings::Format::Png, "Export_Png"},
                   {ExportSettings::Format::WebP, "Export_WebP"},
                   {ExportSettings::Format::Jpeg, "Export_Jpeg"}};
    for (const auto& [format, key] : formats) {
        auto* button = new QRadioButton(qtTrId(key), box);
        // The button's id is the enum value, so choices() can cast the checked id straight back to
        // a format.
        _formats->addButton(button, int(format));
        layout->addWidget(button);
    }
    _lossless = new QCheckBox(qtTrId("Export_Lossless"), box);
    _quality = new QSpinBox(box);
    _quality->setRange(1, 100);
    _quality->setPrefix(qtTrId("Export_QualityPrefix"));
    layout->addSpacing(12);
    layout->addWidget(_lossless);
    layout->addWidget(_quality);
    layout->addStretch(1);
    // One change of format toggles two buttons, the old one off and the new one on. Reacting to
    // the second alone gives one preview per change.
    connect(_formats, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            requestPreview();
    });
    connect(_lossless, &QCheckBox::toggled, this, &ExportDialog::requestPreview);
    connect(_quality, &QSpinBox::valueChanged, this, &ExportDialog::requestPreview);
    return box;
}

QWidget* ExportDialog::makeTrimRow() {
    auto* box = new QWidget(this);
    QHBoxLayout* layout = row(box);
    _trim = new QCheckBox(qtTrId("Export_Trim"), box);
    _margin = new QDoubleSpinBox(box);
    // The box also limits what showChoices puts in: a stored margin of 20000 comes out as 10000.
    _margin->setRange(0, kMaximumMargin);
    _margin->setDecimals(1);
    _margin->setPrefix(qtTrId("Export_MarginPrefix"));
    _marginUnit = new QComboBox(box);
    // Inserted in rising order into an empty list, so each entry really lands at the position its
    // constant names.
    _marginUnit->insertItem(kMarginUnitPixels, qtTrId("Export_Pixels"));
    _marginUnit->insertItem(kMarginUnitPercent, qtTrId("Export_PercentOfSubject"));
    layout->addWidget(_trim);
    layout->addWidget(_margin);
    layout->addWidget(_marginUnit);
    layout->addStretch(1);
    connect(_trim, &QCheckBox::toggled, this, &ExportDialog::requestPreview);
    connect(_margin, &QDoubleSpinBox::valueChanged, this, &ExportDialog::requestPreview);
    connect(_marginUnit, &QComboBox::currentIndexChanged, this, &ExportDialog::requestPreview);
    return box;
}

QWidget* ExportDialog::makeBackgroundRow() {
    auto* box = new QWidget(this);
    QHBoxLayout* layout = row(box);
    _backgrounds = new QButtonGroup(box);
    const struct {
        ExportChoices::Background background;
        const char* key;
    } backgrounds[] = {{ExportChoices::Background::Transparent, "Export_Transparent"},
                       {ExportChoices::Background::Colour, "Export_Colour"},
                       {ExportChoices::Background::Montage, "Export_Montage"}};
    for (const auto& [background, key] : backgrounds) {
        auto* button = new QRadioButton(qtTrId(key), box);
        _backgrounds->addButton(button, int(background));
        layout->addWidget(button);
        // The colour button sits right after its radio button, so it is made inside the loop. Both
        // showChoices and the connection below need it to exist.
        if (background == ExportChoices::Background::Colour) {
            _colourButton = new QPushButton(box);
            _colourButton->setIconSize(kSwatchSize);
            _colourButton->setToolTip(qtTrId("Export_ChooseColour"));
            layout->addWidget(_colourButton);
        }
    }
    // Only a photo in montage mode has a montage to lay the picture on.
    backgroundButton(ExportChoices::Background::Montage)->setVisible(_source.montage.has_value());
    layout->addStretch(1);
    connect(_backgrounds, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            requestPreview();
    });
    connect(_colourButton, &QPushButton::clicked, this, &ExportDialog::chooseColour);
    return box;
}

// The tick box fills the top line of the grid and the four fields stand below it, two to a line,
// each after its label.
QWidget* ExportDialog::makeShadowRow() {
    auto* box = new QWidget(this);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    _shadow = new QCheckBox(qtTrId("Export_DropShadow"), box);
    // The two offsets may be negative, so the shadow can move either way on both axes; the blur
    // starts at 0.
    _shadowX = percentBox(-kMaximumShadowPercent, kMaximumShadowPercent, box);
    _shadowY = percentBox(-kMaximumShadowPercent, kMaximumShadowPercent, box);
    _shadowBlur = percentBox(0, kMaximumShadowPercent, box);
    _shadowOpacity = new QSpinBox(box);
    _shadowOpacity->setRange(0, 100);
    _shadowOpacity->setSuffix(qtTrId("Options_PercentSuffix"));
    // Sized to its text, so that a click beside it does not tick it.
    layout->addWidget(_shadow, 0, 0, 1, 4, Qt::AlignLeft);
    const struct {
        const char* key;
        QWidget* field;
    } fields[] = {{"Export_ShadowAcross", _shadowX},
                  {"Export_ShadowDown", _shadowY},
                  {"Export_ShadowBlur", _shadowBlur},
                  {"Export_ShadowOpacity", _shadowOpacity}};
    int index = 0;
    for (const auto& [key, field] : fields) {
        // Two label and field pairs per line: index 0 goes to row 1, columns 0 and 1; index 1 to
        // row 1, columns 2 and 3; index 2 begins row 2.
        const int r = 1 + index / 2, c = 2 * (index % 2);
        layout->addWidget(new QLabel(qtTrId(key), box), r, c);
        layout->addWidget(field, r, c + 1);
        ++index;
    }
    // The empty fifth column takes the spare width, which keeps the fields together on the left.
    layout->setColumnStretch(4, 1);
    connect(_shadow, &QCheckBox::toggled, this, &ExportDialog::requestPreview);
    for (QDoubleSpinBox* field : {_shadowX, _shadowY, _shadowBlur})
        connect(field, &QDoubleSpinBox::valueChanged, this, &ExportDialog::requestPreview);
    connect(_shadowOpacity, &QSpinBox::valueChanged, this, &ExportDialog::requestPreview);
    return box;
}

QWidget* ExportDialog::makeSizeRow() {
    auto* box = new QWidget(this);
    QHBoxLayout* layout = row(box);
    // Radio buttons with the same parent exclude each other, so this pair needs no button group.
    _fullSize = new QRadioButton(qtTrId("Export_FullSize"), box);
    _limitSize = new QRadioButton(qtTrId("Export_LongerSide"), box);
    _longerSide = new QSpinBox(box);
    // A stored side below the range is raised by the box: 5 shows as 16, and choices() then
    // returns 16.
    _longerSide->setRange(kMinimumLongerSide, kMaximumLongerSide);
    _longerSide->setSuffix(qtTrId("Options_PixelSuffix"));
    layout->addWidget(_fullSize);
    layout->addWidget(_limitSize);
    layout->addWidget(_longerSide);
    layout->addStretch(1);
    // Listening to one of the two buttons is enough, as it toggles whichever of them is picked.
    connect(_limitSize, &QRadioButton::toggled, this, &ExportDialog::requestPreview);
    connect(_longerSide, &QSpinBox::valueChanged, this, &ExportDialog::requestPreview);
    return box;
}

// Gives null for a format without a button, and the callers use the result unchecked. A new enum
// value therefore needs its entry in makeFormatRow.
QRadioButton* ExportDialog::formatButton(ExportSettings::Format format) const {
    return qobject_cast<QRadioButton*>(_formats->button(int(format)));
}

QRadioButton* ExportDialog::backgroundButton(ExportChoices::Background background) const {
    return qobject_cast<QRadioButton*>(_backgrounds->button(int(background)));
}

// The setters emit the change signals, so this relies on _showingChoices to keep requestPreview
// quiet. It also checks one button in each group, without which choices() would cast an id of -1.
void ExportDialog::showChoices(const ExportChoices& c) {
    const ExportSettings& s = c.settings;
    formatButton(s.format)->setChecked(true);
    _lossless->setChecked(c.webpLossless);
    _quality->setValue(c.quality);
    _trim->setChecked(s.trim);
    _margin->setValue(s.trimMargin);
    _marginUnit->setCurrentIndex(s.trimMarginInPercent ? kMarginUnitPercent : kMarginUnitPixels);
    backgroundButton(c.background)->setChecked(true);
    _colour = c.colour;
    _colourButton->setIcon(swatch(_colour));
    _shadow->setChecked(s.shadow);
    _shadowX->setValue(s.shadowOffsetPercent.x());
    _shadowY->setValue(s.shadowOffsetPercent.y());
    _shadowBlur->setValue(s.shadowBlurPercent);
    // Rounded, not cut off: 0.29 * 100 comes to slightly less than 29 in floating point and would
    // otherwise show as 28.
    _shadowOpacity->setValue(qRound(s.shadowOpacity * kPercent));
    (c.limitSize ? _limitSize : _fullSize)->setChecked(true);
    _longerSide->setValue(c.longerSide);
}

// The reverse of showChoices. Disabled fields are read as well, so a margin survives while
// trimming is off and is stored with the rest.
ExportChoices ExportDialog::choices() const {
    ExportChoices c;
    ExportSettings& s = c.settings;
    s.format = ExportSettings::Format(_formats->checkedId());
    c.webpLossless = _lossless->isChecked();
    c.quality = _quality->value();
    s.trim = _trim->isChecked();
    s.trimMargin = _margin->value();
    s.trimMarginInPercent = _marginUnit->currentIndex() == kMarginUnitPercent;
    c.background = ExportChoices::Background(_backgrounds->checkedId());
    c.colour = _colour;
    s.shadow = _shadow->isChecked();
    s.shadowOffsetPercent = {_shadowX->value(), _shadowY->value()};
    s.shadowBlurPercent = _shadowBlur->value();
    s.shadowOpacity = _shadowOpacity->value() / kPercent;
    c.limitSize = _limitSize->isChecked();
    c.longerSide = _longerSide->value();
    return c;
}

void ExportDialog::chooseColour() {
    const QColor chosen = QColorDialog::getColor(_colour, this, qtTrId("Export_ChooseColour"));
    // A cancelled colour dialog returns an invalid colour; the old one and the chosen background
    // then stay.
    if (!chosen.isValid())
        return;
    _colour = chosen;
    _colourButton->setIcon(swatch(_colour));
    backgroundButton(ExportChoices::Background::Colour)->setChecked(true);
    // Needed when the colour background was already chosen: checking a checked button emits
    // nothing, and the new colour would not reach the preview.
    requestPreview();
}

void ExportDialog::updateEnabled() {
    const ExportChoices c = choices();
    const ExportSettings::Format format = c.settings.format;
    const bool jpeg = format == ExportSettings::Format::Jpeg;
    // JPEG and the transparent background lock each other out: whichever is chosen disables the
    // other. To reach JPEG, the user picks a background first. The constructor makes sure the
    // dialog does not start with both.
    formatButton(ExportSettings::Format::Jpeg)->setEnabled(c.allowsJpeg());
    backgroundButton(ExportChoices::Background::Transparent)->setEnabled(!jpeg);
    // Says which of the two rules holds now.
    _jpegNote->setText(qtTrId(jpeg ? "Export_JpegKeepsBackground" : "Export_JpegNeedsBackground"));
    // Visible for JPEG and for a transparent background; hidden for, say, PNG on a colour, where
    // neither button is locked.
    _jpegNote->setVisible(jpeg || !c.allowsJpeg());
    _lossless->setEnabled(format == ExportSettings::Format::WebP);
    // Asks exportSettings whether a quality would be used, so the rule about formats is kept in
    // one place.
    _quality->setEnabled(c.exportSettings().quality.has_value());
    _margin->setEnabled(c.settings.trim);
    _marginUnit->setEnabled(c.settings.trim);
    for (QWidget* field :
         std::initializer_list<QWidget*>{_shadowX, _shadowY, _shadowBlur, _shadowOpacity})
        field->setEnabled(c.settings.shadow);
    _longerSide->setEnabled(c.limitSize);
}

// Every change asks for a new preview; one still rendering is superseded.
void ExportDialog::requestPreview() {
    if (_showingChoices)
        return;
    updateEnabled();
    const ExportChoices c = choices();
    // The rendering gets its own copies of the source and the choices and does not read the
    // widgets, so later changes to the fields do not alter a preview already under way. Only the
    // second function touches the dialog.
    _previewJob.run(
        [source = _source, c] { return ExportPicture::preview(source, c, kPreviewSide); },
        [this](const ExportPicture::Preview& preview) { previewDidRender(preview); });
}

// Until this runs, the label, the size and the Export button still reflect the previous preview.
void ExportDialog::previewDidRender(const ExportPicture::Preview& preview) {
    _preview = preview.picture;
    _pictureSize = preview.size;
    _previewLabel->setPixmap(previewPixmap(_preview, kPreviewSide));
    // The size shown is the one reported with the preview, not that of the scaled pixmap. An empty
    // size means there is nothing to export, so the text says so and the button is disabled.
    _sizeLabel->setText(
        _pictureSize.isEmpty()
            ? qtTrId("Export_NothingVisible")
            : qtTrId("Export_PictureSize").arg(_pictureSize.width()).arg(_pictureSize.height()));
    _exportButton->setEnabled(!_pictureSize.isEmpty());
    // Emitted last, so a listener finds the pixmap, the size text and the button already up to
    // date.
    emit previewUpdated();
}

void ExportDialog::exportChosen() {
    // A value typed but not yet confirmed counts, as it shows.
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{
             _quality, _margin, _shadowX, _shadowY, _shadowBlur, _shadowOpacity, _longerSide})
        box->interpretText();
    // Read after the boxes have taken in their text, and stored before the dialog closes. Cancel
    // goes to reject() instead, so the choices stored earlier remain.
    choices().remember();
    accept();
}

} // namespace tessivo
