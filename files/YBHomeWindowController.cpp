/*
 * Builds on the base home controller by surrounding its commands with web links and an update
 * check, and by replacing its accent. All setup happens in the constructor, and a later click runs
 * a lambda that forwards to a handler on this object.
 */
#include "YBHomeWindowController.h"

#include "LQProductLinks.h"
#include "LocalizedString.h"

YBHomeWindowController::YBHomeWindowController(LQHomeSamples& samples, QWidget* parent)
    : LQHomeWindowController(samples, parent) {
    // The web links lead the command column; the update check closes it.
    insertCommandButton(0, LQLocalizedString("Command_HomepageText"),
                        QStringLiteral("hub_homepage"), [this] { websiteButtonPressed(); });
    insertCommandButton(1, LQLocalizedString("Command_TechnicalSupportText"),
                        QStringLiteral("hub_support"), [this] { technicalSupportButtonPressed(); });
    insertCommandButton(2, LQLocalizedString("Command_UserFeedbackText"),
                        QStringLiteral("hub_feedback"), [this] { feedbackButtonPressed(); });
    // Unlike the fixed positions 0 to 2, -1 asks for the end of the column, however many buttons
    // the base has added.
    insertCommandButton(-1, LQLocalizedString("Command_CheckForUpdatesText"),
                        QStringLiteral("hub_updates"), [this] { checkForUpdatesButtonPressed(); });
    // The base constructor styled with its own accent.
    applyStyle();
}

void YBHomeWindowController::feedbackButtonPressed() {
    LQProductLinks::open(LQProductLinks::Feedback, this);
}

void YBHomeWindowController::checkForUpdatesButtonPressed() {
    LQProductLinks::open(LQProductLinks::Updates, this);
}

// Takes effect once the base constructor has returned, which is why the derived constructor styles
// again.
QColor YBHomeWindowController::accentColor() const {
    return kAccentColor;
}
