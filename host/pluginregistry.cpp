/*
 * Creates a registrar on a name's first request and owns it, so returned references last as long
 * as the registry.
 */
#include "pluginregistry.h"

namespace korvo::host {

PluginRegistrar &PluginRegistry::Registrar(const std::string &name)
{
    auto &slot = m_registrars[name];
    if (!slot) {
        slot = std::make_unique<PluginRegistrar>(name, m_messenger, m_view);
        m_order.push_back(name);
    }
    return *slot;
}

} // namespace korvo::host
