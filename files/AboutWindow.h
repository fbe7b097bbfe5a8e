#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tessivo {

// The about window: name, version, the MIT licence (its full text behind the
// Licence button), the credits of the bundled photos and backdrops, and a link
// to the web site. One instance for the whole run, shown application-modal.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kLayoutName = QStringLiteral("AboutWindow");
    static inline const QString kImageName = QStringLiteral("about_lequora.png");
    static constexpr QColor kLinkColor = QColor(60, 137, 213);
    static constexpr int kLinkCornerRadius = 8;
    static inline const QString kLicencePath = QStringLiteral(":/licences/LICENSE");

    static AboutWindow& defaultController();

    // Runs the window modally until it closes; a second call while it shows
    // only brings it to the front.
    void showWindow();
    void openProductPage();

    QLabel* versionLabel() const { return _versionLabel; }
    QPushButton* linkButton() const { return _linkButton; }
    QLabel* licenceLabel() const { return _licenceLabel; }
    QLabel* creditsLabel() const { return _creditsLabel; }
    QPushButton* licenceButton() const { return _licenceButton; }
    QPlainTextEdit* licenceText() const { return _licenceText; }

private:
    explicit AboutWindow(QWidget* parent = nullptr);
    void setupUi();
    void setupLicence(QVBoxLayout* layout);

    QLabel* _versionLabel = nullptr;
    QPushButton* _linkButton = nullptr;
    QLabel* _licenceLabel = nullptr;
    QLabel* _creditsLabel = nullptr;
    QPushButton* _licenceButton = nullptr;
    QPlainTextEdit* _licenceText = nullptr;
};

} // namespace tessivo
