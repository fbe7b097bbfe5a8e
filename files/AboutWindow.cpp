/*
 * Builds the about dialog and shows it modally: a picture, the product's title and version,
 * licence and credits, and a link to the product page. One shared instance is made on the first
 * call of defaultController() and reused, with its widgets created once in the constructor. Texts
 * and version are read at that moment, so translations and the application version must be in
 * place before it. Styling goes by object name, which ties the names given to the widgets to the
 * style sheet in setupUi().
 */
#include "AboutWindow.h"

#include "BundledImages.h"
#include "ProductLinks.h"
#include "Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessivo {

namespace {

constexpr int kWindowWidth = 440;
// The picture is drawn at twice its shown size for sharp high-density screens.
constexpr qreal kImageScale = 2.0;
constexpr int kLicenceTextHeight = 220;

// A file that cannot be opened gives an empty string, and the licence box then simply shows no
// text.
QString readLicence() {
    QFile file(AboutWindow::kLicencePath);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QLabel* centeredLabel(const QString& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignCenter);
    // The window's width is fixed, so longer translations have to wrap instead of widening it.
    label->setWordWrap(true);
    return label;
}

} // namespace

AboutWindow& AboutWindow::defaultController() {
    // Lives for the whole run; deleting it after the application object is gone
    // would be too late for a widget.
    static AboutWindow* instance = new AboutWindow();
    return *instance;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(kLayoutName);
    setupUi();
}

void AboutWindow::setupUi() {
    setWindowTitle(qtTrId("About_Title"));
    setFixedWidth(kWindowWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 22);
    layout->setSpacing(6);

    auto* imageView = new QLabel(this);
    QPixmap picture = QPixmap::fromImage(bundledImage(kImageName));
    // Set before the label takes its copy of the pixmap. At a ratio of 2, a picture 880 pixels
    // wide takes up 440 units, the width of the window.
    picture.setDevicePixelRatio(kImageScale);
    imageView->setPixmap(picture);
    imageView->setAlignment(Qt::AlignCenter);
    layout->addWidget(imageView);
    layout->addSpacing(10);

    layout->addWidget(centeredLabel(qtTrId("YB_Home_Title"), "aboutSubtitle", this));
    _versionLabel = centeredLabel(qtTrId("Version").arg(QCoreApplication::applicationVersion()),
                                  "aboutVersion", this);
    layout->addWidget(_versionLabel);
    layout->addSpacing(8);
    setupLicence(layout);
    layout->addSpacing(8);

    _linkButton = new QPushButton(qtTrId("TessivoHomepage"), this);
    _linkButton->setObjectName(QStringLiteral("aboutLink"));
    _linkButton->setCursor(Qt::PointingHandCursor);
    _linkButton->setFlat(true);
    connect(_linkButton, &QPushButton::clicked, this, &AboutWindow::openProductPage);
    layout->addWidget(_linkButton, 0, Qt::AlignHCenter);

    // The first arg() fills %1 with the link's colour and the second fills %2 with the corner
    // radius, so the order of the two calls matters. A selector whose name no longer matches its
    // widget's object name fails silently: the widget just loses that style.
    setStyleSheet(
        QStringLiteral("#AboutWindow { background: white; }"
                       "#AboutWindow QLabel { background: transparent; color: #5a5a5a; }"
                       "#AboutWindow QLabel#aboutSubtitle { color: #1e1e1e; font-size: 22px; "
                       "font-weight: 600; }"
                       "#AboutWindow QLabel#aboutInformation { font-size: 11px; }"
                       "#aboutLicenceText { margin: 0 18px; font-family: monospace;"
                       "  font-size: 10px; color: #3a3a3a; }"
                       "#aboutLink { color: %1; text-decoration: underline; border: none;"
                       "  border-radius: %2px; padding: 5px 14px; background: transparent; }"
                       "#aboutLink:hover { background: #eaf2fb; }")
            .arg(kLinkColor.name())
            .arg(kLinkCornerRadius));
}

void AboutWindow::setupLicence(QVBoxLayout* layout) {
    // The three texts go in with a single arg() call, so a percent marker inside a translation is
    // not taken for a placeholder.
    const QString copyright =
        QStringLiteral("%1 %2. %3")
            .arg(qtTrId("Meta_Copyright"), qtTrId("YB_About_Copyright"), qtTrId("About_Licence"));
    _licenceLabel = centeredLabel(copyright, "aboutInformation", this);
    _licenceLabel->setContentsMargins(30, 0, 30, 0);
    layout->addWidget(_licenceLabel);
    // Shares its object name with the licence label so that one style rule covers both.
    _creditsLabel = centeredLabel(qtTrId("About_Credits"), "aboutInformation", this);
    _creditsLabel->setContentsMargins(30, 0, 30, 0);
    layout->addWidget(_creditsLabel);

    _licenceButton = new QPushButton(qtTrId("About_ShowLicence"), this);
    _licenceButton->setObjectName(QStringLiteral("aboutLicenceButton"));
    // Being checkable, the button holds the open or closed state itself and passes it along with
    // toggled.
    _licenceButton->setCheckable(true);
    layout->addWidget(_licenceButton, 0, Qt::AlignHCenter);
    _licenceText = new QPlainTextEdit(readLicence(), this);
    _licenceText->setObjectName(QStringLiteral("aboutLicenceText"));
    _licenceText->setReadOnly(true);
    _licenceText->setFixedHeight(kLicenceTextHeight);
    // Hidden to match the button, which starts unchecked; toggled fires only on a change and would
    // not set this first state.
    _licenceText->hide();
    layout->addWidget(_licenceText);
    connect(_licenceButton, &QPushButton::toggled, this, [this](bool shown) {
        _licenceText->setVisible(shown);
        // Lets the dialog grow or shrink with the licence box. Its width stays put, so only the
        // height changes.
        adjustSize();
    });
}

void AboutWindow::showWindow() {
    // exec() below blocks in its own event loop until the dialog closes, so a call made while it
    // is open only brings the window to the front and does not start a second loop.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    exec();
}

void AboutWindow::openProductPage() {
    ProductLinks::open(ProductLinks::Homepage, this);
}

} // namespace tessivo
