/*
 * Finds, downloads, verifies and stages patches of the application module. checkForUpdate() and
 * update() pass through one single-flight each, keyed by track, into runCheck() and runUpdate(),
 * which both ask fetchOffer() for the host's current offer. An offer newer than the running and
 * staged patches goes to stage(), which fills a temporary folder and renames it to the patch
 * number only after the digest and signature hold. Every request goes through fetchInto(), which
 * enforces https, the size limit and the time-outs. Problems surface as CodePushError.
 */
#include "core/update/linuxcodepushruntime.h"

#include "core/network/devtrust.h"
#include "core/url/urlencoding.h"

#include <korvo/codepush/modulesignature.h>
#include <korvo/codepush/stagedpatches.h>

#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qint64 maxOfferBytes = 64 * 1024;
constexpr qint64 maxSignatureBytes = 16 * 1024;

bool isHttps(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty();
}

bool isHexDigest(const QString &text)
{
    // 64 digits are the 32 bytes of a SHA-256. Upper-case digits fail, so callers lower the text
    // first.
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// The signature sits beside the module: the module's path with ".sig" added.
QString signatureUrlOf(const QString &moduleUrl)
{
    QUrl url(moduleUrl);
    url.setPath(url.path(QUrl::FullyDecoded) + u".sig"_s, QUrl::DecodedMode);
    return url.toString(QUrl::FullyEncoded);
}

// Removes a folder of an unfinished staging unless it was moved into place.
class IncomingFolder {
public:
    explicit IncomingFolder(QString path) : m_path(std::move(path)) {}
    ~IncomingFolder()
    {
        // Runs on every way out of stage(), exceptions included, so a failed download leaves no
        // half-filled folder behind.
        if (!m_kept)
            QDir(m_path).removeRecursively();
    }
    // A copy would delete the same folder a second time, perhaps while the other object still
    // fills it.
    IncomingFolder(const IncomingFolder &) = delete;
    IncomingFolder &operator=(const IncomingFolder &) = delete;
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] QString file(const char *name) const { return QDir(m_path).filePath(QString::fromLatin1(name)); }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};

void writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failed or short
    // write leaves no partial file under this name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw CodePushError("cannot write " + path.toStdString());
}

} // namespace

CodePushOffer parseCodePushOffer(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw CodePushError("the update host's patch answer is not a JSON object");
    const QJsonObject object = document.object();
    const QJsonValue patch = object.value(u"patch"_s);
    const double number = patch.toDouble();
    // The range is tested before the cast because converting a double that does not fit an int is
    // undefined. A patch of 4 passes; 4.5 is cast to 4, differs from the original and is refused.
    // A value that is no number reads as 0 and fails as well.
    if (!patch.isDouble() || number < 1 || number > 2147483647.0 || number != static_cast<double>(static_cast<int>(number)))
        throw CodePushError("the update host's patch answer has no positive whole \"patch\"");
    CodePushOffer offer;
    offer.patch = static_cast<int>(number);
    const QJsonValue sha256 = object.value(u"sha256"_s);
    // Lowered here so that stage() can compare it directly with the lower-case output of toHex().
    offer.sha256 = sha256.toString().toLower();
    if (!sha256.isString() || !isHexDigest(offer.sha256))
        throw CodePushError("the update host's patch answer has no SHA-256 \"sha256\"");
    const QJsonValue url = object.value(u"url"_s);
    offer.url = url.toString();
    if (!url.isString() || !isHttps(offer.url))
        throw CodePushError("the update host's patch answer has no https \"url\"");
    return offer;
}

// Without a factory the shared default one is used; its deleter does nothing because this object
// does not own it.
LinuxCodePushRuntime::LinuxCodePushRuntime(CodePushSettings settings, std::shared_ptr<TimerFactory> timers)
    : m_settings(std::move(settings)), m_timers(timers ? std::move(timers) : std::shared_ptr<TimerFactory>(&defaultTimerFactory(), [](TimerFactory *) {}))
{
}

// Defined here, where QNetworkAccessManager is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
LinuxCodePushRuntime::~LinuxCodePushRuntime() = default;

bool LinuxCodePushRuntime::available() const
{
    return !m_settings.certificatePem.isEmpty() && !m_settings.patchFolder.isEmpty() && !m_settings.release.isEmpty() &&
           isHttps(m_settings.updateHost);
}

// Fixed by the settings for the life of the process: staging a patch does not change this answer.
QCoro::Task<std::optional<int>> LinuxCodePushRuntime::currentPatch() { co_return m_settings.runningPatch; }

std::optional<int> LinuxCodePushRuntime::stagedPatch() const
{
    const std::vector<codepush::StagedPatch> staged = codepush::stagedPatches(m_settings.patchFolder);
    if (staged.empty())
        return std::nullopt;
    // Relies on stagedPatches() listing the newest patch first.
    return staged.front().patch;
}

QCoro::Task<CodePushUpdateStatus> LinuxCodePushRuntime::checkForUpdate(QString track)
{
    if (!available())
        co_return CodePushUpdateStatus::unavailable;
    // Calls for the same track share one run, while different tracks run on their own. Updates
    // have a separate single-flight, so a check can overlap a download.
    const Future<CodePushUpdateStatus> pending = m_checks.run(track, [&] { return runCheck(track); });
    co_return co_await pending;
}

QCoro::Task<> LinuxCodePushRuntime::update(QString track)
{
    if (!available())
        throw CodePushError("code push is not available in this build");
    const Future<void> pending = m_updates.run(track, [&] { return runUpdate(track); });
    co_await pending;
}

QCoro::Task<CodePushUpdateStatus> LinuxCodePushRuntime::runCheck(QString track)
{
    // Keeps the runtime alive across the awaits, even if its last outside owner lets go. This
    // requires that the object is owned by a shared_ptr.
    const std::shared_ptr<LinuxCodePushRuntime> self = shared_from_this();
    const std::optional<CodePushOffer> offer = co_await fetchOffer(track);
    // Offered patches start at 1, so 0 stands below every offer when no patch is running.
    const int running = m_settings.runningPatch.value_or(0);
    const std::optional<int> staged = stagedPatch();
    if (staged && *staged > running) {
        // A newer offer than the staged patch is worth another download.
        if (offer && offer->patch > *staged)
            co_return CodePushUpdateStatus::outdated;
        co_return CodePushUpdateStatus::restartRequired;
    }
    if (offer && offer->patch > running)
        co_return CodePushUpdateStatus::outdated;
    co_return CodePushUpdateStatus::upToDate;
}

QCoro::Task<> LinuxCodePushRuntime::runUpdate(QString track)
{
    const std::shared_ptr<LinuxCodePushRuntime> self = shared_from_this();
    const std::optional<CodePushOffer> offer = co_await fetchOffer(track);
    if (!offer)
        throw CodePushError("the update host offers no patch on track " + track.toStdString());
    // The offer is fetched anew and compared again, because the staged patches may have changed
    // since the check. With patch 3 running and 5 staged, an offer of 5 ends here without a
    // download and 6 is staged.
    const int newest = std::max(m_settings.runningPatch.value_or(0), stagedPatch().value_or(0));
    if (offer->patch <= newest)
        co_return;
    co_await stage(*offer, track);
}

QCoro::Task<std::optional<CodePushOffer>> LinuxCodePushRuntime::fetchOffer(QString track)
{
    QString host = m_settings.updateHost;
    // encodePath() starts with "/", so a trailing slash on the host would double it.
    while (host.endsWith(u'/'))
        host.chop(1);
    const QString address = host + QString::fromLatin1(url::encodePath({u"codepush"_s, u"linux"_s, m_settings.release, track,
                                                                          u"patch.json"_s}));
    QByteArray body;
    const int status = co_await fetchInto(address, maxOfferBytes, [&body](const QByteArray &chunk) {
        body += chunk;
        return true;
    });
    // Nothing offered for this release and track.
    if (status == 404)
        co_return std::nullopt;
    if (status != 200)
        throw CodePushError("the update host answered " + std::to_string(status) + " to " + address.toStdString());
    co_return parseCodePushOffer(body);
}

QCoro::Task<> LinuxCodePushRuntime::stage(CodePushOffer offer, QString track)
{
    const QString folder = m_settings.patchFolder;
    if (!QDir().mkpath(folder))
        throw CodePushError("cannot make " + folder.toStdString());
    // Lies inside the patch folder so that the final rename stays on one file system, and the
    // random name keeps concurrent stagings apart.
    IncomingFolder incoming(QDir(folder).filePath(u".incoming-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces)));
    if (!QDir().mkpath(incoming.path()))
        throw CodePushError("cannot make " + incoming.path().toStdString());

    const QString modulePath = incoming.file(codepush::moduleFileName);
    QFile module(modulePath);
    if (!module.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw CodePushError("cannot write " + modulePath.toStdString());
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // Hashes and stores the same chunk, so the module never has to be held in memory whole. A
    // short write makes the sink return false, which fetchInto() turns into an error.
    const int moduleStatus = co_await fetchInto(offer.url, m_settings.maxModuleBytes, [&](const QByteArray &chunk) {
        digest.addData(chunk);
        return module.write(chunk) == chunk.size();
    });
    if (moduleStatus != 200)
        throw CodePushError("the update host answered " + std::to_string(moduleStatus) + " to " + offer.url.toStdString());
    // Writes are buffered, so a full disk may only show here. The bytes must also be on file
    // before the signature check opens it by path.
    if (!module.flush())
        throw CodePushError("cannot write " + modulePath.toStdString());
    module.close();
    if (QString::fromLatin1(digest.result().toHex()) != offer.sha256)
        throw CodePushError("patch " + std::to_string(offer.patch) + " does not match its SHA-256");

    const QString signatureUrl = signatureUrlOf(offer.url);
    QByteArray signature;
    const int signatureStatus = co_await fetchInto(signatureUrl, maxSignatureBytes, [&signature](const QByteArray &chunk) {
        signature += chunk;
        return true;
    });
    if (signatureStatus != 200)
        throw CodePushError("the update host answered " + std::to_string(signatureStatus) + " to " +
                            signatureUrl.toStdString());
    writeWhole(incoming.file(codepush::signatureFileName), signature);
    QString why;
    if (!codepush::verifyModuleSignature(modulePath, incoming.file(codepush::signatureFileName), m_settings.certificatePem,
                                         &why))
        throw CodePushError("patch " + std::to_string(offer.patch) + " is refused: " + why.toStdString());

    codepush::PatchRecord record{offer.patch, offer.sha256, m_settings.release, track};
    writeWhole(incoming.file(codepush::recordFileName), codepush::patchRecordJson(record));

    // Only a complete, verified patch gets its number as a folder name.
    const QString target = QDir(folder).filePath(QString::number(offer.patch));
    // QDir::rename() does not replace an existing folder, so a leftover under this number has to
    // go first.
    if (QDir(target).exists() && !QDir(target).removeRecursively())
        throw CodePushError("cannot replace " + target.toStdString());
    if (!QDir().rename(incoming.path(), target))
        throw CodePushError("cannot move patch " + std::to_string(offer.patch) + " into " + target.toStdString());
    incoming.keep();
    // Comes after the move, so the older patches stay in place if any earlier step fails.
    dropOlderPatches(offer.patch);
}

void LinuxCodePushRuntime::dropOlderPatches(int kept) const
{
    for (const codepush::StagedPatch &staged : codepush::stagedPatches(m_settings.patchFolder)) {
        // The running patch is spared because this process was loaded from it. With 3 running and
        // 5 kept, 4 and 2 go while 3 stays; without a running patch the comparison holds for every
        // number and all older ones go.
        if (staged.patch < kept && staged.patch != m_settings.runningPatch)
            QDir(staged.folder).removeRecursively();
    }
}

QCoro::Task<int> LinuxCodePushRuntime::fetchInto(QString url, qint64 maxBytes, std::function<bool(const QByteArray &)> sink)
{
    if (!isHttps(url))
        throw CodePushError("refused to fetch " + url.toStdString() + ": only https is used");
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    applyDevTrust(request);
    // Becomes null if the reply is deleted during the wait, which is why the code after the wait
    // tests it each time.
    QPointer<QNetworkReply> reply(m_network->get(request));
    // Dropped before the reply: no handler of this frame runs after it.
    const auto context = std::make_unique<QObject>();
    std::string failure;
    qint64 received = 0;
    // Only the first reason is kept. It is recorded before abort(), which itself makes the reply
    // finish with an error and wakes the waiting coroutine.
    const auto stop = [&](std::string why) {
        if (failure.empty())
            failure = std::move(why);
        if (reply && reply->isRunning())
            reply->abort();
    };
    const HttpTimeouts limits = m_settings.timeouts;
    // Bounds the wait for the first sign of an answer. After that each arrival replaces the timer
    // through silenceWatch, so a long download may go on as long as no single pause exceeds the
    // receive limit.
    TimerHandle watch = m_timers->singleShot(limits.connectMs.value_or(60'000),
                                            [&] { stop("no answer from " + url.toStdString() + " in time"); });
    const auto silenceWatch = [&] {
        watch = m_timers->singleShot(limits.receiveMs.value_or(60'000),
                                    [&] { stop("the transfer of " + url.toStdString() + " stalled"); });
    };
    QObject::connect(reply.data(), &QNetworkReply::metaDataChanged, context.get(), silenceWatch);
    QObject::connect(reply.data(), &QNetworkReply::readyRead, context.get(), [&] {
        silenceWatch();
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > maxBytes) {
            stop(url.toStdString() + " is larger than " + std::to_string(maxBytes) + " bytes");
            return;
        }
        if (!sink(chunk))
            stop("cannot store what arrives from " + url.toStdString());
    });
    // finished is emitted once, so waiting on a reply that has already ended could miss it.
    if (reply->isRunning())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    watch = TimerHandle();
    // Bytes may remain that no readyRead delivered; they count against the same limit and go
    // through the same sink.
    const QByteArray rest = failure.empty() && reply ? reply->readAll() : QByteArray();
    if (!rest.isEmpty()) {
        received += rest.size();
        if (received > maxBytes)
            failure = url.toStdString() + " is larger than " + std::to_string(maxBytes) + " bytes";
        else if (!sink(rest))
            failure = "cannot store what arrives from " + url.toStdString();
    }
    const QVariant status = reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute) : QVariant();
    const QNetworkReply::NetworkError error = reply ? reply->error() : QNetworkReply::OperationCanceledError;
    const QString errorText = reply ? reply->errorString() : QString();
    if (reply)
        reply->deleteLater();
    // Comes before the reply's own error, which after an abort would only say that the operation
    // was cancelled.
    if (!failure.empty())
        throw CodePushError(failure);
    // An HTTP answer with an error status is still an answer; the caller reads it.
    const bool networkLayer = error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
    if (!status.isValid() || networkLayer)
        throw CodePushError("cannot fetch " + url.toStdString() + ": " + errorText.toStdString());
    co_return status.toInt();
}

} // namespace korvo
