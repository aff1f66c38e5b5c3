// Plug-in registration order and the registry's one registrar per name.
#include "hostplugins.h"

#include <gtest/gtest.h>

using namespace korvo::host;

// Checks the order by building a real registry over a hub's host side and comparing its names with
// a literal list, unsorted, so moving a plug-in fails just as dropping one does.
TEST(Plugins, RegisteredInOrderWithErrorReportingLeftWithoutEntry)
{
    korvo::channel::ChannelHub hub;
    PluginRegistry registry(hub.hostSide(), nullptr);
    RegisterAllPlugins(registry);
    const std::vector<std::string> expected = {
        "korvo_deep_links", "korvo_auto_updater", "korvo_connectivity", "korvo_webview_window",
        "korvo_firebase_core", "korvo_secure_storage", "korvo_passkeys", "korvo_permissions",
        "korvo_sentry", "korvo_share", "korvo_url_launcher", "korvo_window_to_front",
    };
    EXPECT_EQ(registry.names(), expected);

    const auto rows = PluginRows();
    ASSERT_EQ(rows.size(), 12u);
    // Both sides are booleans, so a row fails if it lacks an entry where it should have one and
    // also the other way round. Index 8 is korvo_sentry in the list above.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].entry == nullptr, i == 8) << rows[i].registrarName;
}

TEST(Plugins, OneRegistrarPerName)
{
    korvo::channel::ChannelHub hub;
    PluginRegistry registry(hub.hostSide(), nullptr);
    PluginRegistrar &first = registry.Registrar("korvo_share");
    PluginRegistrar &again = registry.Registrar("korvo_share");
    // Addresses are compared, not contents: the second request must return the same object, not an
    // equal copy.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.name(), "korvo_share");
    EXPECT_EQ(&first.messenger(), &hub.hostSide());
    EXPECT_EQ(registry.names().size(), 1u);
}
