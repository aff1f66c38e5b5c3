#pragma once
// The main window with the engine in it: when the window exists it loads the
// application module into the window's engine, registers the plug-ins,
// attaches the host's channels and starts the application; it shows the
// window once the application has put content into it. When the window goes
// it detaches the channels before the engine is released.

#include "hostwindow.h"
#include "pluginregistry.h"

#include <korvo/channel/hostapi.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korvo::host {

class EngineMessenger;
class WnsBridge;

// What the engine starts with, resolved against the program's folder.
struct EngineProject {
    QString dataFolder;        // <program folder>/data
    QString assetsFolder;      // <data>/assets
    QString applicationModule; // <data>/app.so
    std::vector<std::string> arguments;
    // Staged code-push patches live below it; empty: the installed module only.
    QString codePushBase = {};
};

[[nodiscard]] EngineProject MakeEngineProject(const QString &programFolder, std::vector<std::string> arguments);

class EngineHostWindow final : public HostWindow {
public:
    struct Options {
        // Start-up measurement: print the time to the first frame, then close.
        bool exitOnFirstFrame = false;
        // Runs once, on the turn of the event loop after the first frame:
        // work that the first frame need not wait for.
        std::function<void()> afterFirstFrame = {};
    };

    EngineHostWindow(EngineProject project, TitleBarTheme &titleBar, WnsBridge &bridge, EngineMessenger &messenger,
                     Options options);
    ~EngineHostWindow() override;

protected:
    bool OnWindowCreated() override;
    void OnWindowDestroyed() override;

private:
    void WatchFirstFrame();
    void OnFirstContent();
    void ReleaseEngine();

    EngineProject m_project;
    WnsBridge &m_bridge;
    EngineMessenger &m_messenger;
    Options m_options;
    std::unique_ptr<PluginRegistry> m_registry;
    std::vector<const char *> m_argv;
    KorvoHostApi m_api{};
    bool m_attached = false;
    // Context of the first-frame connections; dropping it disconnects them.
    std::unique_ptr<QObject> m_firstFrame;
};

} // namespace korvo::host
