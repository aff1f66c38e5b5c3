/*
 * Decides which application module the host runs and keeps a log of the decision. ModuleSourcesFor
 * turns a data folder into paths and a certificate, and ChooseAppModule walks the staged patches
 * in the order it gets them. The first patch that both verifies and loads wins; one that fails
 * either step is deleted and noted in the log. The installed module is loaded only when no patch
 * is left to run.
 */
#include "modulechooser.h"

#include <korvo/codepush/modulesignature.h>
#include <korvo/codepush/stagedpatches.h>

#include <QDir>
#include <QFile>

namespace korvo::host {

using namespace Qt::StringLiterals;

namespace {

// A certificate file is a few kilobytes.
constexpr qint64 maxCertificateBytes = 256 * 1024;

std::string local(const QString &text) { return text.toLocal8Bit().toStdString(); }

// A patch that cannot run is removed, so that the application does not take
// it for a patch waiting for a restart and a later check can fetch it again.
void PassOver(ChosenModule &chosen, const codepush::StagedPatch &staged, const std::string &why)
{
    const bool removed = QDir(staged.folder).removeRecursively();
    chosen.log.push_back("korvo: code-push patch " + std::to_string(staged.patch) + " passed over (" +
                         (removed ? "removed" : "could not be removed") + "): " + why);
}

} // namespace

QString HostRelease()
{
    return codepush::releaseName(QStringLiteral(KORVO_VERSION), QStringLiteral(KORVO_BUILD_NUMBER));
}

ModuleSources ModuleSourcesFor(const QString &dataFolder, const QString &codePushBase)
{
    ModuleSources sources;
    const QDir data(dataFolder);
    sources.installedModule = data.filePath(QString::fromLatin1(codepush::moduleFileName));
    QFile certificate(data.filePath(u"publisher.pem"_s));
    // A certificate that is missing, unreadable or larger than 262144 bytes leaves certificatePem
    // empty. The patch folder then stays empty too, so only the installed module is considered.
    if (certificate.open(QIODevice::ReadOnly) && certificate.size() <= maxCertificateBytes)
        sources.certificatePem = certificate.readAll();
    if (!sources.certificatePem.isEmpty() && !codePushBase.isEmpty())
        sources.patchFolder = codepush::patchFolder(codePushBase, HostRelease(), sources.certificatePem);
    return sources;
}

ChosenModule ChooseAppModule(const ModuleSources &sources, const ModuleLoaderFn &load)
{
    ChosenModule chosen;
    if (!sources.patchFolder.isEmpty() && !sources.certificatePem.isEmpty()) {
        for (const codepush::StagedPatch &staged : codepush::stagedPatches(sources.patchFolder)) {
            QString why;
            // The signature must pass before load sees the file, because loading a shared library
            // can already run code in it.
            if (!codepush::verifyModuleSignature(staged.module, staged.signature, sources.certificatePem, &why)) {
                PassOver(chosen, staged, local(why));
                continue;
            }
            AppModule module = load(staged.module);
            if (!module.entry) {
                PassOver(chosen, staged, module.error);
                continue;
            }
            chosen.module = std::move(module);
            chosen.path = staged.module;
            chosen.patch = staged.patch;
            chosen.log.push_back("korvo: running code-push patch " + std::to_string(staged.patch) + " from " +
                                 local(staged.module));
            return chosen;
        }
    }
    chosen.module = load(sources.installedModule);
    chosen.path = sources.installedModule;
    // A failed load adds no log line here; the caller sees a null entry and finds the reason in
    // module.error.
    if (chosen.module.entry)
        chosen.log.push_back("korvo: running the installed application module " + local(sources.installedModule));
    return chosen;
}

} // namespace korvo::host
