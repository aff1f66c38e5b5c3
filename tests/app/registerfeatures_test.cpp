// The app's registrations: every feature's screens and settings sections
// are in their registries once registerFeatures has run.
#include "entry/registerfeatures.h"

#include "core/kernel/container.h"
#include "routing/screenregistry.h"
#include "routing/settingsregistry.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using routing::RouteKind;
using routing::ScreenRegistry;

TEST(RegisterFeatures, PutsEveryFeaturesScreensAndSectionsInTheRegistries)
{
    ProviderContainer container(registerFeatures());
    const std::shared_ptr<const ScreenRegistry> registered = container.read(routing::screenRegistryProvider);
    const struct {
        RouteKind kind;
        const char *screen;
    } screens[] = {
        {RouteKind::splash, "qrc:/qt/qml/Korvo/Auth/SplashScreen.qml"},
        {RouteKind::login, "qrc:/qt/qml/Korvo/Auth/LoginScreen.qml"},
        {RouteKind::betaAccess, "qrc:/qt/qml/Korvo/BetaAccess/BetaAccessScreen.qml"},
        {RouteKind::commandCenter, "qrc:/qt/qml/Korvo/Overview/CommandCenterScreen.qml"},
        {RouteKind::approval, "qrc:/qt/qml/Korvo/StepUp/ApprovalScreen.qml"},
        {RouteKind::dashboardList, "qrc:/qt/qml/Korvo/Dashboards/DashboardListScreen.qml"},
        {RouteKind::dashboardViewer, "qrc:/qt/qml/Korvo/DashboardViewer/DashboardViewerScreen.qml"},
        {RouteKind::settings, "qrc:/qt/qml/Korvo/Settings/SettingsScreen.qml"},
        {RouteKind::whatsNew, "qrc:/qt/qml/Korvo/Settings/WhatsNewScreen.qml"},
        {RouteKind::manageTeam, "qrc:/qt/qml/Korvo/Team/ManageTeamScreen.qml"},
        {RouteKind::partnerTeam, "qrc:/qt/qml/Korvo/Team/PartnerTeamScreen.qml"},
    };
    for (const auto &row : screens)
        EXPECT_EQ(registered->screenFor(row.kind), QUrl(QString::fromUtf8(row.screen))) << row.screen;

    // The developer pages are registered by dev builds only; these tests link the default settings.
    EXPECT_TRUE(registered->screenFor(RouteKind::devReadings).isEmpty());

    QStringList sections;
    for (const SettingsSection &section : container.read(settingsRegistryProvider)->sections())
        sections.append(section.id);
    // In place order: demo scenarios eighth, before the developer section.
    EXPECT_EQ(sections, (QStringList{u"account"_s, u"appearance"_s, u"notifications"_s, u"devices"_s, u"preferences"_s,
                                     u"help"_s, u"about"_s, u"demo-scenarios"_s, u"developer"_s, u"view-as"_s,
                                     u"security"_s, u"import-phones"_s, u"beta-access"_s}));
    // The appearance section is the one drawn inline on the hub.
    const std::optional<SettingsSection> quick =
        quickSettingsSection(container.read(settingsRegistryProvider)->sections());
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->id, u"appearance"_s);
}
