// Starts a background job and ends the application while the job still
// runs: the job's line must come before the application's end is reported.

#include "LatestJob.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv) {
    QSemaphore started;
    {
        QCoreApplication app(argc, argv);
        tessivo::runInBackground(
            &app,
            [&started] {
                started.release();
                // Work that outlasts the application's end by far, were it not waited for.
                QThread::msleep(300);
                std::puts("job finished");
                std::fflush(stdout);
                return 0;
            },
            [](int) {});
        started.acquire();
    }
    std::puts("application ended");
    return 0;
}
