#pragma once
// One exchange on the wire through QNetworkAccessManager, with the connect,
// send and receive time-outs that it lacks built from the reply's signals and
// timers of the injected factory. No interceptors here: the client runs them.

#include "core/network/httpfailure.h"
#include "core/network/httpresponse.h"

#include <QCoroTask>

#include <optional>

class QNetworkAccessManager;

namespace korvo {

class TimerFactory;

struct TransferOutcome {
    // Any answer that arrived, whatever its status.
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
};

// `idleKeepAliveS`: how long the connection may stay open and idle afterwards.
// Transfers started and not ended yet, in this process (for tests that wait
// until no request is in flight).
[[nodiscard]] int httpTransfersInFlight();

QCoro::Task<TransferOutcome> transfer(QNetworkAccessManager &network, RequestOptions options, TimerFactory &timers,
                                      std::optional<int> idleKeepAliveS = std::nullopt);

} // namespace korvo
