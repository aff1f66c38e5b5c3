#pragma once
// Keeps the installed app current: fetches the update host's manifest,
// downloads the installer it names when that release is newer than the
// running one, verifies it (its SHA-256 against the manifest, then its
// detached signature against the pinned publisher) and, when the user
// agrees, hands it to the system's installer and reopens the app.
//
// The installer is a Debian package; the manifest's "url" names it, and its
// signature is at the same address with ".sig" appended (the raw bytes of
// `openssl dgst -sha256 -sign publisher.key`).
//
// No failure reaches the screen: every outcome goes through the bound
// callbacks, and the diagnostics go to the "korvo.update.installer" log.

#include "features/update/data/installerlauncher.h"
#include "features/update/data/updatemanifest.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace korvo {

class TimerFactory;

struct DesktopUpdaterSettings {
    QUrl manifestUrl;
    QString installerPrefix = QStringLiteral("Fernlo");
    QString publisherName;
    QString publisherCertificateFile;
    QString runningVersion;
    QString runningBuild;
    // Where the download folders go; empty: the system's temporary folder.
    QString tempRoot;
    // Until an answer starts, and the longest silence of the manifest and
    // signature requests; the longest silence of the installer download.
    qint64 connectTimeoutMs = 15'000;
    qint64 receiveTimeoutMs = 30'000;
    qint64 stallTimeoutMs = 30'000;

    // This build's: the update host's Linux manifest, the publisher and the
    // running version and build number.
    [[nodiscard]] static DesktopUpdaterSettings fromBuild();
};

// The manifest's path below the update host.
inline constexpr char kLinuxManifestPath[] = "/linux/production/manifest.json";

class DesktopUpdater : public std::enable_shared_from_this<DesktopUpdater> {
public:
    using Callback = std::function<void()>;

    DesktopUpdater(DesktopUpdaterSettings settings, std::shared_ptr<InstallerLauncher> launcher,
                   std::shared_ptr<TimerFactory> timers);
    ~DesktopUpdater();

    // Back to idle (nothing to install, or a failure), download started,
    // installer ready, download stalled. Each call replaces all four.
    void bind(Callback idle, Callback downloading, Callback ready, Callback stalled = {});
    void unbind();

    // Completes when the check has ended. Dropped while another runs or once
    // an installer is ready.
    QCoro::Task<> checkForUpdates();
    // Checks the ready installer again, installs it and reopens the app; the
    // app ends once the installer succeeded. Completes when it failed, with
    // the installer still ready (unless it no longer passes its checks).
    QCoro::Task<> installAndRelaunch();

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool installing() const { return m_installing; }
    [[nodiscard]] std::optional<QString> readyInstaller() const { return m_readyPath; }
    [[nodiscard]] const DesktopUpdaterSettings &settings() const { return m_settings; }

private:
    QCoro::Task<std::optional<UpdateManifest>> fetchManifest();
    QCoro::Task<std::optional<QByteArray>> fetchSignature(QUrl url);
    // Whether the file passes both checks; logs why not. `digest`: the
    // file's SHA-256 when already known, else it is read from the file.
    bool verify(const QString &path, const QString &sha256, const QByteArray &signature,
                std::optional<QString> digest = std::nullopt);
    void call(const Callback &callback) const;
    void removeFolder(const QString &folder) const;

    DesktopUpdaterSettings m_settings;
    std::shared_ptr<InstallerLauncher> m_launcher;
    std::shared_ptr<TimerFactory> m_timers;
    std::unique_ptr<QNetworkAccessManager> m_network;
    Callback m_idle;
    Callback m_downloading;
    Callback m_ready;
    Callback m_stalled;
    bool m_busy = false;
    bool m_installing = false;
    std::optional<QString> m_readyPath;
    QString m_readyFolder;
    QString m_readySha256;
    QByteArray m_readySignature;
};

} // namespace korvo
