#include "CutoutCommand.h"

#include <QCoreApplication>

using namespace tessivo;

namespace {

// The command says what went wrong in one line of its own; the libraries'
// messages (decoders, threads that cannot start) would only crowd it out.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(dropMessage);
    QCoreApplication app(argc, argv);
    CutoutCommand command;
    return command.run(QCoreApplication::arguments());
}
