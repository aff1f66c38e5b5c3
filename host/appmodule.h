#pragma once
// Loads the application module and finds its entry point. The module is
// never unloaded: Qt keeps pointers into it (QML types, meta-objects) for the
// rest of the process.

#include <korvo/channel/hostapi.h>

#include <QString>

#include <string>

namespace korvo::host {

struct AppModule {
    KorvoAppEntryFn entry = nullptr; // null on failure
    std::string error;               // one line naming the path and the loader's reason
};

[[nodiscard]] AppModule LoadAppModule(const QString &path);

} // namespace korvo::host
