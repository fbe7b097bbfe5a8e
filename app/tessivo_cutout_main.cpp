#include "CutoutCommand.h"
#include "FileNameBytes.h"
#include "TerminationSignals.h"

#include <QCoreApplication>

using namespace tessivo;

namespace {

// The command says what went wrong in one line of its own; the libraries'
// messages (decoders, threads that cannot start) would only crowd it out.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    TerminationSignals::install();
    qInstallMessageHandler(dropMessage);
    QCoreApplication app(argc, argv);
    // Not QCoreApplication::arguments(): paths are passed on as the bytes given.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << fileNameText(QByteArray(argv[i]));
    CutoutCommand command;
    return command.run(arguments);
}
