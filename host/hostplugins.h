#pragma once
// The platform plug-ins that the host registers with the engine, in order.

#include "pluginregistry.h"

#include <span>

namespace korvo::host {

using PluginEntry = void (*)(PluginRegistrar &registrar);

struct PluginRow {
    const char *registrarName;
    PluginEntry entry; // null: the registrar is obtained and nothing is registered
};

[[nodiscard]] std::span<const PluginRow> PluginRows();

// Obtains each row's registrar in order and hands it to the row's entry.
void RegisterAllPlugins(PluginRegistry &registry);

} // namespace korvo::host
