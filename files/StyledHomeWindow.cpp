/*
 * Adds four command buttons and a different accent to the base home window. The constructor
 * inserts the buttons, whose lambdas call handlers on this window, then applies the style again.
 * The handlers defined here each open one product link.
 */
#include "StyledHomeWindow.h"

#include "ProductLinks.h"
#include "Translations.h"

namespace tessivo {

StyledHomeWindow::StyledHomeWindow(SamplePhotos& samples, QWidget* parent)
    : HomeWindow(samples, parent) {
    // The web links lead the command column; the update check closes it.
    insertCommandButton(0, qtTrId("Command_HomepageText"), QStringLiteral("hub_homepage"),
                        [this] { websiteButtonPressed(); });
    // Index 1 lands right behind the button just inserted at 0, so these calls must keep their
    // ascending order.
    insertCommandButton(1, qtTrId("Command_TechnicalSupportText"), QStringLiteral("hub_support"),
                        [this] { technicalSupportButtonPressed(); });
    insertCommandButton(2, qtTrId("Command_UserFeedbackText"), QStringLiteral("hub_feedback"),
                        [this] { feedbackButtonPressed(); });
    insertCommandButton(-1, qtTrId("Command_CheckForUpdatesText"), QStringLiteral("hub_updates"),
                        [this] { checkForUpdatesButtonPressed(); });
    // The base constructor styled with its own accent.
    applyStyle();
}

void StyledHomeWindow::feedbackButtonPressed() {
    ProductLinks::open(ProductLinks::Feedback, this);
}

void StyledHomeWindow::checkForUpdatesButtonPressed() {
    ProductLinks::open(ProductLinks::Updates, this);
}

// Virtual calls made inside the base constructor do not reach this override.
QColor StyledHomeWindow::accentColor() const {
    return kAccentColor;
}

} // namespace tessivo
