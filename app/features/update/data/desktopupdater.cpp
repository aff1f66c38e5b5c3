/*
 * Finds, downloads, verifies and installs a newer package of the app. checkForUpdates fetches the
 * manifest, compares versions, downloads the package and its signature into a fresh temporary
 * folder, and keeps the path, hash and signature once verify passes. installAndRelaunch later
 * verifies the same file again, hands it to the launcher and exits the app. Progress is reported
 * through the callbacks set by bind, while m_busy, m_installing and m_readyPath keep runs from
 * overlapping. The object must be owned by a shared_ptr, since its coroutines call
 * shared_from_this.
 */
#include "features/update/data/desktopupdater.h"

#include "features/update/data/updatedownload.h"

#include "core/config/buildsettings.h"
#include "core/kernel/clock.h"
#include "core/network/httptransport.h"
#include "core/network/requestoptions.h"
#include "signing/publishersignature.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcInstaller, "korvo.update.installer")

// A manifest or a signature is small; a body beyond this is not one.
constexpr qsizetype kMaxManifestBytes = 64 * 1024;

// An address without a host is refused too, even if its scheme fits.
bool isHttps(const QUrl &url) { return url.isValid() && url.scheme() == "https"_L1 && !url.host().isEmpty(); }

// An absolute setting is used as it is. In a dev build a relative one such as "dev/publisher.pem"
// is looked up below the generic data folder, on Linux usually ~/.local/share; in other builds it
// gives an empty path.
QString certificatePath(const QString &setting)
{
    if (QDir::isAbsolutePath(setting))
        return setting;
    // Only the dev build reads its publisher from the per-user dev folder.
    if (build::devBuild)
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + setting;
    return {};
}

} // namespace

// Takes only the address, publisher and version values from the build; the remaining settings,
// such as the timeouts and the temporary root, keep their defaults.
DesktopUpdaterSettings DesktopUpdaterSettings::fromBuild()
{
    DesktopUpdaterSettings settings;
    settings.manifestUrl = QUrl(QString::fromUtf8(build::updateHost) + QLatin1StringView(kLinuxManifestPath));
    settings.publisherName = QString::fromUtf8(build::publisherName);
    settings.publisherCertificateFile = certificatePath(QString::fromUtf8(build::publisherCertificateFile));
    settings.runningVersion = QString::fromUtf8(build::version);
    settings.runningBuild = QString::fromUtf8(build::buildNumber);
    return settings;
}

DesktopUpdater::DesktopUpdater(DesktopUpdaterSettings settings, std::shared_ptr<InstallerLauncher> launcher,
                               std::shared_ptr<TimerFactory> timers)
    : m_settings(std::move(settings))
    , m_launcher(std::move(launcher))
    , m_timers(std::move(timers))
    , m_network(std::make_unique<QNetworkAccessManager>())
{
}

// Defined here, where QNetworkAccessManager is a complete type, as the unique_ptr needs that to
// delete it.
DesktopUpdater::~DesktopUpdater() = default;

// Replaces all four callbacks at once; an empty one simply means that event is not reported.
void DesktopUpdater::bind(Callback idle, Callback downloading, Callback ready, Callback stalled)
{
    m_idle = std::move(idle);
    m_downloading = std::move(downloading);
    m_ready = std::move(ready);
    m_stalled = std::move(stalled);
}

void DesktopUpdater::unbind() { bind({}, {}, {}, {}); }

void DesktopUpdater::call(const Callback &callback) const
{
    if (callback)
        callback();
}

void DesktopUpdater::removeFolder(const QString &folder) const
{
    // The check matters: QDir on an empty path means the working directory, which would then be
    // deleted with all its content. Callers may therefore pass a folder that was never made.
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();  // errors are of no consequence here
}

QCoro::Task<std::optional<UpdateManifest>> DesktopUpdater::fetchManifest()
{
    // Holds the updater alive while the coroutine is suspended, since the frame itself keeps only
    // a raw this.
    const std::shared_ptr<DesktopUpdater> self = shared_from_this();
    if (!isHttps(m_settings.manifestUrl)) {
        qCDebug(lcInstaller).noquote() << "manifest fetch failed: the manifest address is not https";
        co_return std::nullopt;
    }
    RequestOptions options;
    options.path = m_settings.manifestUrl.toString(QUrl::FullyEncoded);
    options.timeouts = HttpTimeouts{m_settings.connectTimeoutMs, m_settings.receiveTimeoutMs, m_settings.receiveTimeoutMs};
    // The body is wanted as raw bytes, which readUpdateManifest parses itself.
    options.decodeSuccessBody = false;
    const TransferOutcome outcome = co_await transfer(*m_network, options, *m_timers);
    if (!outcome.response) {
        qCDebug(lcInstaller).noquote() << "manifest fetch failed:" << (outcome.failure ? outcome.failure->message() : u"no answer"_s);
        co_return std::nullopt;
    }
    if (!outcome.response->isSuccess()) {
        qCDebug(lcInstaller).noquote() << "manifest fetch failed: HTTP" << outcome.response->statusCode;
        co_return std::nullopt;
    }
    const QByteArray &body = outcome.response->body;
    if (body.isEmpty())
        co_return std::nullopt;
    // The size is checked before parsing, so an oversized body never reaches readUpdateManifest.
    // Exactly 65536 bytes still pass.
    if (body.size() > kMaxManifestBytes) {
        qCDebug(lcInstaller).noquote() << "manifest fetch failed: the manifest is larger than" << kMaxManifestBytes << "bytes";
        co_return std::nullopt;
    }
    QString error;
    std::optional<UpdateManifest> manifest = readUpdateManifest(body, &error);
    if (!manifest)
        qCDebug(lcInstaller).noquote() << "manifest fetch failed:" << error;
    co_return manifest;
}

// Returns the raw signature bytes, or nothing on a failed transfer or an HTTP error. It judges
// nothing about their content; that is left to verify().
QCoro::Task<std::optional<QByteArray>> DesktopUpdater::fetchSignature(QUrl url)
{
    const std::shared_ptr<DesktopUpdater> self = shared_from_this();
    RequestOptions options;
    options.path = url.toString(QUrl::FullyEncoded);
    options.timeouts = HttpTimeouts{m_settings.connectTimeoutMs, m_settings.receiveTimeoutMs, m_settings.receiveTimeoutMs};
    options.decodeSuccessBody = false;
    const TransferOutcome outcome = co_await transfer(*m_network, options, *m_timers);
    if (!outcome.response || !outcome.response->isSuccess()) {
        qCWarning(lcInstaller).noquote() << "signature download failed:"
                                         << (outcome.response ? u"HTTP %1"_s.arg(outcome.response->statusCode)
                                                              : outcome.failure ? outcome.failure->message() : u"no answer"_s);
        co_return std::nullopt;
    }
    co_return outcome.response->body;
}

// Passes only if the file's hash equals the manifest's and the signature verifies for the
// configured publisher. The hash comes first, so a damaged download is reported as a mismatch
// before any certificate is loaded. Each failure is logged here, and callers only see false.
bool DesktopUpdater::verify(const QString &path, const QString &sha256, const QByteArray &signature,
                            std::optional<QString> digest)
{
    QString error;
    // The download hashes the bytes as they arrive; a later check reads the file.
    if (!digest)
        digest = signing::fileSha256Hex(path, &error);
    if (!digest) {
        qCWarning(lcInstaller).noquote() << "installer unreadable:" << error;
        return false;
    }
    // An exact text comparison: both sides must write the hex digits in the same letter case.
    if (*digest != sha256) {
        qCWarning(lcInstaller).noquote() << "sha256 mismatch: got" << *digest << "want" << sha256;
        return false;
    }
    const std::optional<signing::Publisher> publisher =
        signing::loadPublisher(m_settings.publisherCertificateFile, m_settings.publisherName, &error);
    if (!publisher) {
        qCWarning(lcInstaller).noquote() << "signature check failed:" << error;
        return false;
    }
    const signing::SignatureVerdict verdict = signing::verifyFileSignature(path, signature, *publisher);
    if (!verdict.ok()) {
        qCWarning(lcInstaller).noquote() << "signature rejected:" << verdict.detail << "signer=" + verdict.signer;
        return false;
    }
    return true;
}

QCoro::Task<> DesktopUpdater::checkForUpdates()
{
    // A package that is already waiting also stops a new check, so its path and folder are not
    // overwritten before it is installed or rejected.
    if (m_busy || m_readyPath || m_installing)
        co_return;
    const std::shared_ptr<DesktopUpdater> self = shared_from_this();
    // Set before the first co_await, so a second call made while this one is suspended returns at
    // once.
    m_busy = true;
    // Declared outside the try block so that the catch handler can still remove it.
    QString folder;
    // Busy clears on every path, before any callback runs.
    const auto finish = [this](const Callback &callback) {
        m_busy = false;
        call(callback);
    };
    try {
        const std::optional<UpdateManifest> manifest = co_await fetchManifest();
        if (!manifest) {
            // No callback runs on this path, so a failed manifest fetch leaves the listener in the
            // state it had.
            m_busy = false;
            co_return;
        }
        if (!isNewerOffer(m_settings.runningVersion, m_settings.runningBuild, *manifest)) {
            finish(m_idle);
            co_return;
        }
        // Runs while m_busy is still set, so a check started from this callback does nothing.
        call(m_downloading);

        const QString root = m_settings.tempRoot.isEmpty() ? QDir::tempPath() : m_settings.tempRoot;
        QTemporaryDir made(root + u"/fernlo_update-XXXXXX"_s);
        if (!made.isValid()) {
            qCWarning(lcInstaller).noquote() << "download failed: no temporary folder:" << made.errorString();
            finish(m_idle);
            co_return;
        }
        // The package must outlive this coroutine, as it is installed by a later call. From here
        // on each failure path has to remove the folder itself.
        made.setAutoRemove(false);
        folder = made.path();
        // For example, prefix "app" and version "1.2.0" give app-1.2.0.deb inside the new folder.
        const QString path = folder + u'/' + m_settings.installerPrefix + u'-' + manifest->version + u".deb"_s;
        const QUrl packageUrl(manifest->url);
        const DownloadOutcome download = co_await downloadToFile(
            *m_network, packageUrl, path, *m_timers, DownloadLimits{m_settings.connectTimeoutMs, m_settings.stallTimeoutMs});
        if (download.kind != DownloadOutcome::Kind::done) {
            qCWarning(lcInstaller).noquote() << "download failed:" << download.error;
            removeFolder(folder);
            // A stalled download has its own callback; if none is bound, it is reported as idle
            // like other failures.
            finish(download.kind == DownloadOutcome::Kind::stalled && m_stalled ? m_stalled : m_idle);
            co_return;
        }
        // The signature lies beside the package: its address with ".sig" appended.
        const std::optional<QByteArray> signature = co_await fetchSignature(QUrl(manifest->url + u".sig"_s));
        // Passing the digest computed during the download spares a second read of the file for
        // hashing.
        if (!signature || !verify(path, manifest->sha256, *signature, download.sha256)) {
            removeFolder(folder);
            finish(m_idle);
            co_return;
        }
        // The hash and signature are kept with the path because installAndRelaunch repeats the
        // whole check without the manifest. All four are set before the ready callback, which may
        // start the install directly.
        m_readyPath = path;
        m_readyFolder = folder;
        m_readySha256 = manifest->sha256;
        m_readySignature = *signature;
        finish(m_ready);
    } catch (const std::exception &error) {
        qCWarning(lcInstaller).noquote() << "checkForUpdates failed:" << error.what();
        // An exception may also come out of the ready callback, when the package is already stored
        // and its folder must stay. If it came before the folder was made, the path is empty and
        // nothing is removed.
        if (!m_readyPath)
            removeFolder(folder);
        finish(m_idle);
    }
}

QCoro::Task<> DesktopUpdater::installAndRelaunch()
{
    // Without a verified package or a launcher this does nothing, and a second call during an
    // install returns here.
    if (!m_readyPath || m_installing || !m_launcher)
        co_return;
    const std::shared_ptr<DesktopUpdater> self = shared_from_this();
    m_installing = true;
    const QString path = *m_readyPath;
    // The file waited on disk since it was verified: it runs only if it
    // still passes both checks.
    if (!verify(path, m_readySha256, m_readySignature)) {
        qCCritical(lcInstaller).noquote() << "installAndRelaunch failed: the installer changed after it was verified";
        removeFolder(m_readyFolder);
        // Forgetting the path lets checkForUpdates run again and fetch a new copy.
        m_readyPath.reset();
        m_readyFolder.clear();
        m_installing = false;
        call(m_idle);
        co_return;
    }
    const std::optional<QString> installError = co_await m_launcher->install(path);
    // On failure the package and its folder are kept, so a later call can try again, starting with
    // a new verification. No callback reports this.
    if (installError) {
        qCCritical(lcInstaller).noquote() << "installAndRelaunch failed:" << *installError;
        m_installing = false;
        co_return;
    }
    // The new version is already installed, so a failure here is only logged and the app still
    // exits.
    if (const std::optional<QString> relaunchError = m_launcher->relaunchAfterExit())
        qCCritical(lcInstaller).noquote() << "installAndRelaunch: installed, but the app will not reopen by itself:"
                                          << *relaunchError;
    // Only now is the package no longer needed. m_installing stays set up to the exit, so no other
    // call can use the deleted file.
    removeFolder(m_readyFolder);
    co_await m_timers->sleep(400);
    m_launcher->exitApp(0);
}

} // namespace korvo
