// The push priming card's and the site nudge's state: when each shows, the
// dismissals kept per installation, and their texts.
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/kernel/providers.h"
#include "core/push/pushprompts.h"
#include "core/push/pushproviders.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace pushprompts {

class FakePush final : public PushService {
public:
    bool supported = true;
    PushPermission permission = PushPermission::notDetermined;
    bool fail = false;
    bool hold = false; // the permission read never finishes
    std::optional<Promise<PushPermission>> held;
    int reads = 0;

    std::optional<PushUnsupportedReason> unsupportedReason() const override
    {
        return supported ? std::nullopt : std::optional(PushUnsupportedReason::windowsNoIdentity);
    }
    QCoro::Task<std::optional<QString>> token() override { co_return std::nullopt; }
    PushStream<QString> tokenRefreshes() override { return {}; }
    QCoro::Task<PushPermission> permissionStatus() override
    {
        ++reads;
        if (fail)
            throw std::runtime_error("unreadable");
        if (hold) {
            held.emplace();
            co_return co_await held->future();
        }
        co_return permission;
    }
    QCoro::Task<PushPermission> requestPermission() override { return permissionStatus(); }
    PushStream<ForegroundMessage> foregroundMessages() override { return {}; }
    PushStream<AppLinkTarget> deepLinkRoutes() override { return {}; }
    QCoro::Task<bool> openNotificationSettings() override { co_return false; }
};

class FakeSitePush final : public SitePushSettings {
public:
    std::map<QString, std::optional<bool>> enabled;
    std::optional<bool> pushEnabled(Ref &, const QString &slug) const override
    {
        const auto it = enabled.find(slug);
        return it == enabled.end() ? std::nullopt : it->second;
    }
    QCoro::Task<> turnOnPush(ProviderContainer &, QString) const override { co_return; }
};

struct Prompts {
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> preferences = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    std::shared_ptr<FakePush> push = std::make_shared<FakePush>();
    std::shared_ptr<FakeSitePush> sitePush = std::make_shared<FakeSitePush>();
    std::unique_ptr<ProviderContainer> container;
    bool demo = false;
    std::optional<PushSite> site;

    void start()
    {
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(preferencesProvider, preferences),
            overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(push)),
            overrideWithValue(sitePushSettingsProvider, std::shared_ptr<const SitePushSettings>(sitePush)),
            overrideWith(pushDemoSessionProvider, [this](Ref &) { return demo; }),
            overrideWith(pushActiveAlertingSiteProvider, [this](Ref &) { return site; }),
        });
    }
    bool priming()
    {
        runPendingTurns();
        return container->read(pushPrimingVisibleProvider);
    }
    std::optional<PushSite> nudge()
    {
        runPendingTurns();
        return container->read(pushSiteNudgeProvider);
    }
};

const PushSite north{u"North Basin"_s, u"north-plant"_s};
const PushSite south{u"South Works"_s, u"south-works"_s};

} // namespace pushprompts

using namespace pushprompts;

TEST(PushPrompts, ThePrimingCardShowsOnlyWhileThePermissionIsUndecided)
{
    const struct {
        const char *name;
        bool supported;
        bool demo;
        PushPermission permission;
        bool dismissed;
        bool failed;
        bool shows;
    } table[] = {
        {"undecided", true, false, PushPermission::notDetermined, false, false, true},
        {"authorized", true, false, PushPermission::authorized, false, false, false},
        {"denied", true, false, PushPermission::denied, false, false, false},
        {"unsupported", false, false, PushPermission::notDetermined, false, false, false},
        {"demo account", true, true, PushPermission::notDetermined, false, false, false},
        {"dismissed", true, false, PushPermission::notDetermined, true, false, false},
        {"unreadable permission", true, false, PushPermission::notDetermined, false, true, false},
    };
    for (const auto &row : table) {
        Prompts p;
        p.push->supported = row.supported;
        p.push->permission = row.permission;
        p.push->fail = row.failed;
        p.demo = row.demo;
        if (row.dismissed)
            p.preferences->setBool(u"push_priming_dismissed"_s, true);
        p.start();
        auto keep = p.container->listen(pushPrimingVisibleProvider, [](const bool &) {});
        EXPECT_EQ(p.priming(), row.shows) << row.name;
    }
}

TEST(PushPrompts, NeitherCardWhileThePermissionFirstLoads)
{
    Prompts p;
    p.push->hold = true;
    p.site = north;
    p.sitePush->enabled[north.slug] = false;
    p.start();
    p.container->read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    auto keepA = p.container->listen(pushPrimingVisibleProvider, [](const bool &) {});
    auto keepB = p.container->listen(pushSiteNudgeProvider, [](const std::optional<PushSite> &) {});
    EXPECT_FALSE(p.priming());
    EXPECT_EQ(p.nudge(), std::nullopt);
    ASSERT_TRUE(p.push->held);
    p.push->held->setValue(PushPermission::authorized);
    EXPECT_EQ(p.nudge(), std::optional(north));
}

TEST(PushPrompts, DismissingThePrimingCardIsKeptAndUsingItAsksNoMore)
{
    Prompts p;
    p.start();
    auto keep = p.container->listen(pushPrimingVisibleProvider, [](const bool &) {});
    EXPECT_TRUE(p.priming());
    p.container->read(pushPrimingDismissedProvider.notifier()).isDismissed();
    EXPECT_FALSE(p.priming());
    EXPECT_EQ(p.preferences->getBool(u"push_priming_dismissed"_s), true);
    p.container->read(pushPermissionAskedProvider.notifier()).isAsked();
    EXPECT_EQ(p.preferences->getBool(u"push_permission_asked"_s), true);

    // Another run of the app on the same installation.
    Prompts again;
    again.preferences = p.preferences;
    again.start();
    auto keepAgain = again.container->listen(pushPrimingVisibleProvider, [](const bool &) {});
    EXPECT_FALSE(again.priming());
}

TEST(PushPrompts, TheNudgeNeedsAReadyDeviceAndPushOffAtTheActiveAlertingSite)
{
    const struct {
        const char *name;
        PushPermission permission;
        PushRegistration registration;
        std::optional<PushSite> site;
        std::optional<bool> pushEnabled;
        bool shows;
    } table[] = {
        {"push off at the site", PushPermission::authorized, PushRegistration::registered, north, false, true},
        {"push on at the site", PushPermission::authorized, PushRegistration::registered, north, true, false},
        {"setup says nothing", PushPermission::authorized, PushRegistration::registered, north, std::nullopt, false},
        {"not an alerting site", PushPermission::authorized, PushRegistration::registered, std::nullopt, false, false},
        {"permission undecided", PushPermission::notDetermined, PushRegistration::registered, north, false, false},
        {"device not registered", PushPermission::authorized, PushRegistration::failed, north, false, false},
    };
    for (const auto &row : table) {
        Prompts p;
        p.push->permission = row.permission;
        p.site = row.site;
        p.sitePush->enabled[north.slug] = row.pushEnabled;
        p.demo = true; // the nudge does not look at the demo flag
        p.start();
        p.container->read(pushRegistrationProvider.notifier()).set(row.registration);
        auto keep = p.container->listen(pushSiteNudgeProvider, [](const std::optional<PushSite> &) {});
        EXPECT_EQ(p.nudge().has_value(), row.shows) << row.name;
    }
}

TEST(PushPrompts, NotNowIsKeptPerSite)
{
    Prompts p;
    p.push->permission = PushPermission::authorized;
    p.site = north;
    p.sitePush->enabled = {{north.slug, false}, {south.slug, false}};
    p.start();
    p.container->read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    auto keep = p.container->listen(pushSiteNudgeProvider, [](const std::optional<PushSite> &) {});
    EXPECT_EQ(p.nudge(), std::optional(north));
    p.container->read(pushSiteNudgeDismissedProvider(north.slug).notifier()).isDismissed();
    EXPECT_EQ(p.nudge(), std::nullopt);
    EXPECT_EQ(p.preferences->getBool(u"push_site_nudge_dismissed:north-plant"_s), true);

    p.site = south;
    p.container->invalidate(pushActiveAlertingSiteProvider);
    EXPECT_EQ(p.nudge(), std::optional(south));
    p.site = north;
    p.container->invalidate(pushActiveAlertingSiteProvider);
    EXPECT_EQ(p.nudge(), std::nullopt);
}

TEST(PushPrompts, TextsOfTheNudgeAndTheDisplayGuidance)
{
    EXPECT_EQ(PushSiteNudgeDismissed::keyFor(u"north-plant"_s), u"push_site_nudge_dismissed:north-plant"_s);
    const PushSiteNudgeCopy copy = pushSiteNudgeCopy(u"North Basin"_s);
    EXPECT_EQ(copy.title, u"Alarms at North Basin aren't pushed to this app"_s);
    EXPECT_EQ(copy.body, u"This device can receive push, but push is turned off for you at North Basin."_s);
    const DisplayGuidance beta = nativeDisplayGuidance(true);
    EXPECT_EQ(beta.title, u"Windows is not showing Fernlo Beta notifications."_s);
    ASSERT_EQ(beta.steps.size(), 5);
    EXPECT_EQ(beta.steps.at(2), u"Find Fernlo Beta in the list and turn it on."_s);
    const DisplayGuidance plain = nativeDisplayGuidance(false);
    EXPECT_EQ(plain.title, u"Windows is not showing Fernlo notifications."_s);
    EXPECT_EQ(plain.steps, (QStringList{u"Open Settings, then System, then Notifications."_s, u"Turn on Notifications."_s,
                                        u"Find Fernlo in the list and turn it on."_s,
                                        u"If Do not disturb is on, turn it off."_s, u"Come back here and tap Send again."_s}));
    const FakePush push;
    EXPECT_TRUE(pushPermissionAskable(push, PushPermission::notDetermined));
    EXPECT_FALSE(pushPermissionAskable(push, PushPermission::authorized));
    EXPECT_FALSE(pushPermissionAskable(push, PushPermission::denied));
}
