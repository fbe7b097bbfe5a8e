#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tessivo {

// Modal warning alerts. Texts are given as string-table keys; the answer is
// the platform's return code of the pressed button (1000, 1001, 1002).
// Enter presses the first button, Escape the last, so a question lists the
// answer that keeps the work first and its cancelling answer last.
// Tests install an answer provider so that flows with questions run headless.
class Alert {
public:
    enum Response : int { FirstButton = 1000, SecondButton = 1001, ThirdButton = 1002 };
    struct Request {
        QString messageKey;
        QString informativeKey;
        QStringList buttonKeys;
        // Fill the informative text's %1, %2 ... (a file name, a reason, an address).
        QStringList arguments;
    };
    using AnswerProvider = std::function<int(const Request&)>;

    // A warning titled with messageKey (usually "Warning").
    static int runWarning(const char* messageKey, const char* informativeKey,
                          const QStringList& buttonKeys, QWidget* parent = nullptr,
                          const QStringList& arguments = {});
    static void setAnswerProvider(AnswerProvider provider);
};

} // namespace tessivo
