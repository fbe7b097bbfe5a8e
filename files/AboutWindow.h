#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tessivo {

// The about window: name, version, legal notice and a link to the web site.
// One instance for the whole run, shown application-modal.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kLayoutName = QStringLiteral("AboutWindow");
    static inline const QString kImageName = QStringLiteral("about_lequora.png");
    static constexpr QColor kLinkColor = QColor(60, 137, 213);
    static constexpr int kLinkCornerRadius = 8;

    static AboutWindow& defaultController();

    // Runs the window modally until it closes; a second call while it shows
    // only brings it to the front.
    void showWindow();
    void openProductPage();

    QLabel* versionLabel() const { return _versionLabel; }
    QPushButton* linkButton() const { return _linkButton; }

private:
    explicit AboutWindow(QWidget* parent = nullptr);
    void setupUi();

    QLabel* _versionLabel = nullptr;
    QPushButton* _linkButton = nullptr;
};

} // namespace tessivo
