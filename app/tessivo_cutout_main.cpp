#include "LQCutoutCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    LQCutoutCommand command;
    return command.run(QCoreApplication::arguments());
}
