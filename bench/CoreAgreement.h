#pragma once

// Our GrabCut core against cv::grabCut on the same labels and rounds: how
// far their cut-outs agree, how each fares against the true mask, and the
// time each takes, on the generated scenes and, given a folder, real photos.

#include <QString>

namespace tessivo {

struct CoreAgreementOptions {
    QString photosDir; // empty: generated scenes only
    int limit = 0;
    int every = 1;
};

int runCoreAgreement(const CoreAgreementOptions& options);

} // namespace tessivo
