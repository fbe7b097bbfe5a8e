#include "LQAboutWindowController.h"

#include "ImageNamed.h"
#include "LQProductLinks.h"
#include "LocalizedString.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kWindowWidth = 440;
// The picture is drawn at twice its shown size for sharp high-density screens.
constexpr qreal kImageScale = 2.0;

QLabel* centeredLabel(const QString& text, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

LQAboutWindowController& LQAboutWindowController::defaultController() {
    // Lives for the whole run; deleting it after the application object is gone
    // would be too late for a widget.
    static LQAboutWindowController* instance = new LQAboutWindowController();
    return *instance;
}

LQAboutWindowController::LQAboutWindowController(QWidget* parent) : QDialog(parent) {
    setObjectName(kLayoutName);
    setupUi();
}

void LQAboutWindowController::setupUi() {
    setWindowTitle(LQLocalizedString("About_Title"));
    setFixedWidth(kWindowWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 22);
    layout->setSpacing(6);

    auto* imageView = new QLabel(this);
    QPixmap picture = QPixmap::fromImage(LQBitmapNamed(kImageName));
    // At a ratio of 2, a picture 880 pixels wide takes up 440 units, the window's width.
    picture.setDevicePixelRatio(kImageScale);
    imageView->setPixmap(picture);
    imageView->setAlignment(Qt::AlignCenter);
    layout->addWidget(imageView);
    layout->addSpacing(10);

    layout->addWidget(centeredLabel(LQLocalizedString("YB_Home_Title"), "aboutSubtitle", this));
    // Read once, while the dialog is built: a version set on the application later would not show
    // here.
    _versionLabel =
        centeredLabel(LQLocalizedString("Version").arg(QCoreApplication::applicationVersion()),
                      "aboutVersion", this);
    layout->addWidget(_versionLabel);
    layout->addSpacing(8);
    // One arg call fills all three places together, so a percent sign inside a translated text is
    // not mistaken for a placeholder.
    const QString information =
        QStringLiteral("%1 %2. %3")
            .arg(LQLocalizedString("Meta_Copyright"), LQLocalizedString("YB_About_Copyright"),
                 LQLocalizedString("AllRightsReserved"));
    auto* informationLabel = centeredLabel(information, "aboutInformation", this);
    informationLabel->setContentsMargins(30, 0, 30, 0);
    layout->addWidget(informationLabel);
    layout->addSpacing(8);

    _linkButton = new QPushButton(LQLocalizedString("TessivoHomepage"), this);
    _linkButton->setObjectName(QStringLiteral("aboutLink"));
    _linkButton->setCursor(Qt::PointingHandCursor);
    _linkButton->setFlat(true);
    connect(_linkButton, &QPushButton::clicked, this, &LQAboutWindowController::urlButtonPressed);
    layout->addWidget(_linkButton, 0, Qt::AlignHCenter);

    setStyleSheet(
        QStringLiteral("#AboutWindow { background: white; }"
                       "#AboutWindow QLabel { background: transparent; color: #5a5a5a; }"
                       "#AboutWindow QLabel#aboutSubtitle { color: #1e1e1e; font-size: 22px; "
                       "font-weight: 600; }"
                       "#AboutWindow QLabel#aboutInformation { font-size: 11px; }"
                       "#aboutLink { color: %1; text-decoration: underline; border: none;"
                       "  border-radius: %2px; padding: 5px 14px; background: transparent; }"
                       "#aboutLink:hover { background: #eaf2fb; }")
            .arg(kLinkColor.name())
            .arg(kLinkCornerRadius));
}

void LQAboutWindowController::showWindow() {
    // The dialog may already be running its own loop in exec, which must not be entered a second
    // time.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    // Returns only when the dialog is closed. Closing hides it, so the same instance can be shown
    // again.
    exec();
}

void LQAboutWindowController::urlButtonPressed() {
    LQProductLinks::open(LQProductLinks::Homepage, this);
}
