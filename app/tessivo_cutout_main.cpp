#include "CutoutCommand.h"

#include <QCoreApplication>

using namespace tessivo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    CutoutCommand command;
    return command.run(QCoreApplication::arguments());
}
