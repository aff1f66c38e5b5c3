#pragma once
// The running application module: what the host handed over and everything
// start-up makes, alive until the process ends.

#include <korvo/channel/hostapi.h>

namespace korvo {

class Application {
public:
    // Starts the application in the host's view; start-up goes on
    // asynchronously. False when the host's hand-over is unusable.
    static bool start(const KorvoHostApi &host);
};

} // namespace korvo
