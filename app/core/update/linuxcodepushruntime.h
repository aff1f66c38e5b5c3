#pragma once
// The code-push runtime of this platform. The update host offers, per
// release and track, the newest patch of the application module:
//
//   GET <update host>/codepush/linux/<release>/<track>/patch.json
//       {"patch": 4, "sha256": "<hex of app.so>", "url": "https://.../app.so"}
//   GET <url>        the module
//   GET <url>.sig    its detached signature (SHA-256, publisher key)
//
// A patch is streamed to disk and hashed as it arrives, its digest and
// signature are checked, and only then is it moved into the patch folder
// (korvo/codepush/stagedpatches.h), where the host program finds it at the
// next start and checks its signature again. Checks and downloads are
// single-flight: a call made while one runs shares its outcome.

#include "core/kernel/clock.h"
#include "core/kernel/singleflight.h"
#include "core/network/requestoptions.h"
#include "core/update/codepush.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace korvo {

// One patch as the update host offers it.
struct CodePushOffer {
    int patch = 0;
    QString sha256; // lower-case hexadecimal
    QString url;    // https
    bool operator==(const CodePushOffer &) const = default;
};

// The offer in an answer of the update host; throws CodePushError when the
// answer is not an object with a positive integer "patch", a 64-digit
// hexadecimal "sha256" and an https "url".
[[nodiscard]] CodePushOffer parseCodePushOffer(const QByteArray &json);

// What went wrong with a check or a download, in one line.
class CodePushError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CodePushSettings {
    QString updateHost;       // https only; anything else leaves the runtime unavailable
    QString release;          // this program's release (codepush::releaseName)
    QString patchFolder;      // this release's staged patches
    QByteArray certificatePem; // the publisher certificate; empty: unavailable
    std::optional<int> runningPatch; // the patch the host loaded
    HttpTimeouts timeouts{15'000, 30'000, 30'000};
    qint64 maxModuleBytes = 512LL * 1024 * 1024;
};

class LinuxCodePushRuntime final : public CodePushRuntime, public std::enable_shared_from_this<LinuxCodePushRuntime> {
public:
    LinuxCodePushRuntime(CodePushSettings settings, std::shared_ptr<TimerFactory> timers);
    ~LinuxCodePushRuntime() override;

    [[nodiscard]] bool available() const override;
    QCoro::Task<std::optional<int>> currentPatch() override;
    QCoro::Task<CodePushUpdateStatus> checkForUpdate(QString track) override;
    QCoro::Task<> update(QString track) override;

    // The newest patch staged for the next start; none without one.
    [[nodiscard]] std::optional<int> stagedPatch() const;
    [[nodiscard]] const CodePushSettings &settings() const { return m_settings; }

private:
    QCoro::Task<std::optional<CodePushOffer>> fetchOffer(QString track);
    QCoro::Task<CodePushUpdateStatus> runCheck(QString track);
    QCoro::Task<> runUpdate(QString track);
    QCoro::Task<> stage(CodePushOffer offer, QString track);
    // GETs `url` (https only) and hands the body to `sink` as it arrives;
    // answers the HTTP status. Throws CodePushError on a transport failure,
    // a time-out, more than `maxBytes` or a sink that refuses.
    QCoro::Task<int> fetchInto(QString url, qint64 maxBytes, std::function<bool(const QByteArray &)> sink);
    void dropOlderPatches(int kept) const;

    CodePushSettings m_settings;
    std::shared_ptr<TimerFactory> m_timers;
    std::unique_ptr<QNetworkAccessManager> m_network;
    SingleFlight<QString, CodePushUpdateStatus> m_checks;
    SingleFlight<QString, void> m_updates;
};

} // namespace korvo
