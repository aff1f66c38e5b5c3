#pragma once
// Chooses the application module to run: the newest staged code-push patch
// of this release whose signature verifies against the publisher
// certificate and that loads with its entry point, else the installed
// module. Downloaded code is checked here again, at load time, whatever was
// checked when it was staged.

#include "appmodule.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvo::host {

struct ModuleSources {
    QString installedModule;  // <data>/app.so
    QString patchFolder;      // this release's staged patches; empty: none are considered
    QByteArray certificatePem; // the publisher certificate; empty: no patch is loaded
};

struct ChosenModule {
    AppModule module;           // entry null when not even the installed module loaded
    QString path;               // the module that loaded (or the installed one)
    std::optional<int> patch;   // the patch that loaded; none for the installed module
    std::vector<std::string> log; // one line for each patch passed over and one for the choice
};

using ModuleLoaderFn = std::function<AppModule(const QString &path)>;

[[nodiscard]] ChosenModule ChooseAppModule(const ModuleSources &sources, const ModuleLoaderFn &load = LoadAppModule);

// The sources of a program folder's data folder: its app.so, its
// publisher.pem and this release's folder under `codePushBase`.
[[nodiscard]] ModuleSources ModuleSourcesFor(const QString &dataFolder, const QString &codePushBase);

// This program's release, as the application module names it too.
[[nodiscard]] QString HostRelease();

} // namespace korvo::host
