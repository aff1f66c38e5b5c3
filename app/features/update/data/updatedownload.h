#pragma once
// Streams one download to a file, hashing the bytes as they arrive, so an
// installer is never held whole in memory. Two time limits on the injected
// timers: until the answer starts (connect) and the longest silence while it
// arrives (a stall).

#include <QCoroTask>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

namespace korvo {

class TimerFactory;

struct DownloadLimits {
    qint64 connectMs = 15'000;
    qint64 stallMs = 30'000;
};

struct DownloadOutcome {
    enum class Kind { done, failed, stalled };
    Kind kind = Kind::failed;
    QString error;   // why it failed, for the log
    QString sha256;  // lower-case hexadecimal of the bytes written (done only)
    qint64 bytes = 0;
};

QCoro::Task<DownloadOutcome> downloadToFile(QNetworkAccessManager &network, QUrl url, QString path,
                                            TimerFactory &timers, DownloadLimits limits);

} // namespace korvo
