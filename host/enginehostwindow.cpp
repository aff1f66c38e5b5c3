/*
 * Starts the application module inside a native window and shows that window only once there is
 * content. Window creation prepares the QML engine, picks a module, registers plugins, attaches
 * the bridge and then calls the module's entry point with a table of host pointers. New content
 * leads to showing the window, and the first swapped frame to the optional callback or exit.
 * Teardown goes through one release function that can be called repeatedly.
 */
#include "enginehostwindow.h"

#include "appmodule.h"
#include "enginemessenger.h"
#include "hostplugins.h"
#include "modulechooser.h"
#include "processclock.h"
#include "wnsbridge.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <korvo/codepush/stagedpatches.h>

#include <cstdio>
#include <utility>

namespace korvo::host {

using namespace Qt::StringLiterals;

// For a program folder /opt/app this gives /opt/app/data, /opt/app/data/assets and
// /opt/app/data/app.so.
EngineProject MakeEngineProject(const QString &programFolder, std::vector<std::string> arguments)
{
    const QString data = QDir(programFolder).filePath(u"data"_s);
    return {data, QDir(data).filePath(u"assets"_s), QDir(data).filePath(u"app.so"_s), std::move(arguments)};
}

EngineHostWindow::EngineHostWindow(EngineProject project, TitleBarTheme &titleBar, WnsBridge &bridge,
                                   EngineMessenger &messenger, Options options)
    : HostWindow(titleBar), m_project(std::move(project)), m_bridge(bridge), m_messenger(messenger),
      m_options(options)
{
    // These pointers refer into the strings of m_project, so its arguments must not be changed or
    // moved while m_argv is in use.
    for (const std::string &argument : m_project.arguments)
        m_argv.push_back(argument.c_str());
}

EngineHostWindow::~EngineHostWindow() { ReleaseEngine(); }

bool EngineHostWindow::OnWindowCreated()
{
    if (!HostWindow::OnWindowCreated())
        return false;
    // Clears what an earlier creation left, so the bridge is not attached twice.
    ReleaseEngine();
    NativeWindow *view = nativeWindow();
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlEngine *engine = view->engine();
    // Qt 6.4 does not search the compiled-in QML modules by itself (6.5 does).
    engine->addImportPath(u"qrc:/qt/qml"_s);
    // Relative component URLs resolve against the assets folder.
    engine->setBaseUrl(QUrl::fromLocalFile(m_project.assetsFolder + u'/'));

    ModuleSources sources = ModuleSourcesFor(m_project.dataFolder, m_project.codePushBase);
    // Replaces whatever installed module the call above filled in with the project's own.
    sources.installedModule = m_project.applicationModule;
    const ChosenModule chosen = ChooseAppModule(sources);
    // Printed before the entry check, so the choice can be followed even when no module could be
    // loaded.
    for (const std::string &line : chosen.log)
        std::fprintf(stderr, "%s\n", line.c_str());
    const AppModule &module = chosen.module;
    if (!module.entry) {
        std::fprintf(stderr, "%s\n", module.error.c_str());
        return false;
    }
    // The application reads which patch runs from here; a value inherited
    // from whoever started the program never stands.
    if (chosen.patch)
        qputenv(codepush::loadedPatchVariable, QByteArray::number(*chosen.patch));
    else
        qunsetenv(codepush::loadedPatchVariable);

    // Plugins, bridge and first-frame watchers are in place before the entry point runs, since the
    // module may use them or set content during that call.
    m_registry = std::make_unique<PluginRegistry>(m_messenger.hostSide(), view);
    RegisterAllPlugins(*m_registry);
    m_bridge.AttachBridge(m_messenger.hostSide());
    m_attached = true;
    WatchFirstFrame();

    // Reset first, so nothing from an earlier start remains. The table is a member, which keeps
    // its address valid after the entry point returns.
    m_api = KorvoHostApi{};
    m_api.struct_size = sizeof(KorvoHostApi);
    m_messenger.FillHostApi(m_api);
    m_api.view = static_cast<QQuickView *>(view);
    m_api.plugin_registry = m_registry.get();
    m_api.argc = static_cast<int>(m_argv.size());
    m_api.argv = m_argv.empty() ? nullptr : m_argv.data();
    // Zero means started. On another answer the registry and bridge stay set up until
    // ReleaseEngine runs, at the latest in the destructor.
    if (const int answer = module.entry(&m_api); answer != 0) {
        std::fprintf(stderr, "korvo: the application module %s did not start (answer %d)\n",
                     chosen.path.toLocal8Bit().constData(), answer);
        return false;
    }
    return true;
}

void EngineHostWindow::OnWindowDestroyed() { ReleaseEngine(); }

// Watchers go first, so no frame callback fires during teardown. The flag limits detaching to a
// bridge this window attached, and makes a second call harmless.
void EngineHostWindow::ReleaseEngine()
{
    m_firstFrame.reset();
    if (m_attached) {
        m_bridge.DetachBridge();
        m_attached = false;
    }
    m_registry.reset();
}

void EngineHostWindow::WatchFirstFrame()
{
    // A hidden window renders no frames: the first frame is due once the
    // application has put content into the view.
    m_firstFrame = std::make_unique<QObject>();
    // Content can arrive as a loaded source or as an item added directly, so both signals are
    // watched. The m_firstFrame object is their context: replacing it drops both connections.
    NativeWindow *view = nativeWindow();
    QObject::connect(view, &QQuickView::statusChanged, m_firstFrame.get(), [this](QQuickView::Status status) {
        if (status == QQuickView::Ready)
            OnFirstContent();
    });
    QObject::connect(view->contentItem(), &QQuickItem::childrenChanged, m_firstFrame.get(), [this] {
        if (nativeWindow() && !nativeWindow()->contentItem()->childItems().isEmpty())
            OnFirstContent();
    });
}

void EngineHostWindow::OnFirstContent()
{
    NativeWindow *view = nativeWindow();
    // Once: the watchers go before the window is shown.
    m_firstFrame = std::make_unique<QObject>();
    // Connected before the window is shown, so the first frame cannot be missed. Queued, because
    // Qt may emit frameSwapped on the render thread, while this work belongs on the context
    // object's thread.
    QObject::connect(
        view, &QQuickWindow::frameSwapped, m_firstFrame.get(),
        [this] {
            // Once: dropping the context disconnects this.
            m_firstFrame.reset();
            // Printed before the callback, so its running time is not part of the figure.
            if (m_options.exitOnFirstFrame) {
                std::printf("first-frame-ms %.1f\n", MillisecondsSinceProcessStart());
                std::fflush(stdout);
            }
            // The exchange empties the stored callback before it is called, so it runs at most
            // once.
            if (std::function<void()> after = std::exchange(m_options.afterFirstFrame, {}))
                after();
            if (m_options.exitOnFirstFrame) {
                if (NativeWindow *window = nativeWindow())
                    window->close();
            }
        },
        Qt::QueuedConnection);
    ShowNormal();
}

} // namespace korvo::host
