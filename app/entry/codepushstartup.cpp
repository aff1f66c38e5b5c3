/*
 * Builds the code-push settings from build constants, the publisher certificate on disk and an
 * environment variable, and hands them to the runtime that overrides the updater provider. The
 * certificate decides how much is set: without one the patch folder stays unset too.
 */
#include "entry/codepushstartup.h"

#include "core/config/buildsettings.h"
#include "core/kernel/clockprovider.h"

#include <korvo/codepush/stagedpatches.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
constexpr qint64 maxCertificateBytes = 256 * 1024;
} // namespace

std::optional<int> loadedPatchFrom(const QByteArray &value)
{
    bool ok = false;
    const int patch = value.toInt(&ok);
    // An empty value, as from an unset variable, fails to convert. "7" gives 7, while "0", "-3",
    // "12x" and a number too large for int all give none.
    if (!ok || patch <= 0)
        return std::nullopt;
    return patch;
}

CodePushSettings codePushSettingsFor(const QString &programFolder, const QString &codePushBase)
{
    CodePushSettings settings;
    settings.updateHost = QString::fromUtf8(build::updateHost);
    settings.release = codepush::releaseName(QString::fromUtf8(build::version), QString::fromUtf8(build::buildNumber));
    // The same certificate the host checks patches against at start.
    QFile certificate(QDir(programFolder).filePath(u"data/publisher.pem"_s));
    // A file of exactly 262144 bytes is still read; a larger or unreadable one leaves the
    // certificate empty.
    if (certificate.open(QIODevice::ReadOnly) && certificate.size() <= maxCertificateBytes)
        settings.certificatePem = certificate.readAll();
    if (!settings.certificatePem.isEmpty())
        settings.patchFolder = codepush::patchFolder(codePushBase, settings.release, settings.certificatePem);
    settings.runningPatch = loadedPatchFrom(qgetenv(codepush::loadedPatchVariable));
    return settings;
}

Override codePushRuntimeOverride()
{
    // The lambda reads the program folder, so the QCoreApplication must exist by the time it runs.
    return overrideWith(codePushUpdaterProvider, [](Ref &ref) -> std::shared_ptr<CodePushRuntime> {
        return std::make_shared<LinuxCodePushRuntime>(
            codePushSettingsFor(QCoreApplication::applicationDirPath(), codepush::defaultCodePushBase()),
            ref.read(clockProvider).timers);
    });
}

} // namespace korvo
