#include "hostplugins.h"

#include "plugins/deeplinks/deeplinkplugin.h"

#include <array>

namespace korvo::host {

namespace {

// On Linux the application reaches most of these services directly through
// Qt or a Debian library inside its own module, so the host has nothing to
// set up for them. The entries stay so that the engine's registration order
// and names are the same everywhere, and a service that one day needs host
// support gets it here.

// Links that open the app: the launch's own and those of later launches,
// which reach this instance over its single-instance socket.
void RegisterDeepLinks(PluginRegistrar &registrar)
{
    DeepLinkPlugin::Instance().Register(registrar.messenger(), registrar.view());
}
// The application checks for and downloads installers itself over HTTP.
void RegisterAutoUpdater(PluginRegistrar &) {}
// The application reads connectivity from QNetworkInformation.
void RegisterConnectivity(PluginRegistrar &) {}
// The application opens web pages in the desktop browser; the host makes no
// web view windows.
void RegisterWebViewWindow(PluginRegistrar &) {}
// There is no Firebase on Linux; nothing registers with the core.
void RegisterFirebaseCore(PluginRegistrar &) {}
// The application keeps secrets with QtKeychain over the Secret Service.
void RegisterSecureStorage(PluginRegistrar &) {}
// Linux has no platform passkey service for the host to bridge.
void RegisterPasskeys(PluginRegistrar &) {}
// Linux desktops grant no run-time permissions that the host could ask for.
void RegisterPermissions(PluginRegistrar &) {}
// Sharing goes through the clipboard and the desktop's URL handlers, which
// the application reaches through Qt.
void RegisterShare(PluginRegistrar &) {}
// The application opens links with QDesktopServices.
void RegisterUrlLauncher(PluginRegistrar &) {}
// The application holds the view and raises it with QWindow::requestActivate.
void RegisterWindowToFront(PluginRegistrar &) {}

constexpr std::array<PluginRow, 12> kRows{{
    {"korvo_deep_links", &RegisterDeepLinks},
    {"korvo_auto_updater", &RegisterAutoUpdater},
    {"korvo_connectivity", &RegisterConnectivity},
    {"korvo_webview_window", &RegisterWebViewWindow},
    {"korvo_firebase_core", &RegisterFirebaseCore},
    {"korvo_secure_storage", &RegisterSecureStorage},
    {"korvo_passkeys", &RegisterPasskeys},
    {"korvo_permissions", &RegisterPermissions},
    {"korvo_sentry", nullptr}, // error reporting lives in the application
    {"korvo_share", &RegisterShare},
    {"korvo_url_launcher", &RegisterUrlLauncher},
    {"korvo_window_to_front", &RegisterWindowToFront},
}};

} // namespace

std::span<const PluginRow> PluginRows() { return kRows; }

void RegisterAllPlugins(PluginRegistry &registry)
{
    for (const PluginRow &row : kRows) {
        PluginRegistrar &registrar = registry.Registrar(row.registrarName);
        if (row.entry)
            row.entry(registrar);
    }
}

} // namespace korvo::host
