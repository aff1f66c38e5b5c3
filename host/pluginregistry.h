#pragma once
// The engine's plug-in registry: one registrar per plug-in name, created on
// first request. A registrar gives a plug-in what it needs to serve its own
// channels: the engine's messenger and view.

#include <korvo/channel/messenger.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QQuickView;

namespace korvo::host {

class PluginRegistrar {
public:
    PluginRegistrar(std::string name, channel::BinaryMessenger &messenger, QQuickView *view)
        : m_name(std::move(name)), m_messenger(messenger), m_view(view)
    {
    }
    [[nodiscard]] const std::string &name() const { return m_name; }
    [[nodiscard]] channel::BinaryMessenger &messenger() const { return m_messenger; }
    [[nodiscard]] QQuickView *view() const { return m_view; }

private:
    std::string m_name;
    channel::BinaryMessenger &m_messenger;
    QQuickView *m_view;
};

class PluginRegistry {
public:
    PluginRegistry(channel::BinaryMessenger &messenger, QQuickView *view) : m_messenger(messenger), m_view(view) {}

    // The registrar for a plug-in name; the same one on every request.
    PluginRegistrar &Registrar(const std::string &name);
    // Names in the order their registrars were first requested.
    [[nodiscard]] const std::vector<std::string> &names() const { return m_order; }

private:
    channel::BinaryMessenger &m_messenger;
    QQuickView *m_view;
    std::map<std::string, std::unique_ptr<PluginRegistrar>> m_registrars;
    std::vector<std::string> m_order;
};

} // namespace korvo::host
