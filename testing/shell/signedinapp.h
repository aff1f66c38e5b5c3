#pragma once
// A signed-in app for shell and root-view tests: a container with a fixed
// session at two sites, a temporary preference store, fake deep links and a
// local notifier whose clicks the test makes, on the virtual clock.

#include "auth/clientsteps.h"
#include "core/network/httpclient.h"
#include "core/push/pushprompts.h"
#include "auth/fixedsession.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/deeplinks/deeplinkproviders.h"
#include "core/kernel/providers.h"
#include "core/push/pushproviders.h"
#include "http/fakehttpserver.h"
#include "features/dashboards/state/dashboardsshellfeeds.h"
#include "features/field_report/state/fieldreportshellfeeds.h"
#include "features/settings/state/settingsshellfeeds.h"
#include "routing/featureregistries.h"
#include "routing/ui/featureviews.h"
#include "settle/settle.h"

#include <QTemporaryDir>

#include <memory>

namespace korvo::testing {

class FakeDeepLinkSource final : public DeepLinkSource {
public:
    QCoro::Task<std::optional<QUrl>> initialLink() override { co_return std::nullopt; }
    LinkSubscription subscribe(LinkHandler handler) override
    {
        m_handler = std::move(handler);
        return LinkSubscription([this] { m_handler = {}; });
    }
    void send(const QUrl &link) const
    {
        if (m_handler)
            m_handler(link);
    }

private:
    LinkHandler m_handler;
};

class FakeLocalNotifier final : public LocalNotifier {
public:
    QCoro::Task<> show(QString, QString, std::optional<QString>, std::optional<QString>) override { co_return; }
    QCoro::Task<> cancelByTag(QString) override { co_return; }
    QCoro::Task<QStringList> activeTags() override { co_return QStringList{}; }
    PushStream<QString> taps() override
    {
        return PushStream<QString>([this](PushStream<QString>::Handler onEvent, PushStream<QString>::ErrorHandler) {
            m_handler = std::move(onEvent);
            return PushSubscription([this] { m_handler = {}; });
        });
    }
    void click(const QString &payload) const
    {
        if (m_handler)
            m_handler(payload);
    }

private:
    PushStream<QString>::Handler m_handler;
};

// The other features' views that the shell opens: records what it asked.
struct FakeFeatureViews {
    QStringList selected;
    int passkeyOffers = 0;

    [[nodiscard]] std::vector<Override> overrides()
    {
        auto views = std::make_shared<SiteSwitcherViews>();
        views->show = [](QPointer<QQuickItem>, double, ProviderContainer &,
                         std::shared_ptr<routing::AppRouter>) -> QCoro::Task<> { co_return; };
        views->select = [this](ProviderContainer &, routing::AppRouter &, const QString &slug) { selected << slug; };
        std::vector<Override> given;
        given.push_back(overrideWithValue(siteSwitcherViewsProvider, std::shared_ptr<const SiteSwitcherViews>(views)));
        given.push_back(overrideWithValue(passkeySignInOfferProvider,
                                          PasskeySignInOffer([this](ProviderContainer &, QQuickItem *) -> QCoro::Task<bool> {
                                              ++passkeyOffers;
                                              co_return false;
                                          })));
        return given;
    }
};

struct SignedInApp {
    // `push` and `localNotifier`, when given, stand in for the defaults
    // (the services over a host's bridge, say); `extra` adds the test's own.
    explicit SignedInApp(AuthState session = signedInWith({{QStringLiteral("plant-a"), FlRole::manager},
                                                            {QStringLiteral("plant-b"), FlRole::manager}}),
                         std::shared_ptr<PushService> push = {}, std::shared_ptr<LocalNotifier> localNotifier = {},
                         std::vector<Override> extra = {})
    {
        clock.installAsDefault();
        preferences = PreferenceStore::load(dir.filePath(QStringLiteral("prefs.ini")));
        // The backend: takes this device's registration; anything else is not found.
        backend->on("POST", QStringLiteral("/me/devices"), always(204));
        backend->listen();
        std::vector<Override> overrides{
            overrideWithValue(preferencesProvider, preferences),
            overrideWithValue(deepLinkSourceProvider, std::shared_ptr<DeepLinkSource>(links)),
            overrideWithValue(localNotifierProvider,
                              localNotifier ? std::move(localNotifier) : std::shared_ptr<LocalNotifier>(notifier)),
        };
        if (push)
            overrides.push_back(overrideWithValue(pushServiceProvider, std::move(push)));
        // The session and the shared clients' feature steps, as start-up gives them.
        for (Override &given : fixedSession(session))
            overrides.push_back(std::move(given));
        // The registrar as start-up builds it, on a bare client of the fake backend.
        overrides.push_back(overrideWith(deviceRegistrarProvider, [url = backend->baseUrl().toString()](Ref &ref) {
            DeviceRegistrar::Services services;
            services.push = ref.watch(pushServiceProvider);
            services.backend = HttpClient::create(url, {}, {}, defaultTimerFactory());
            const Ref self = ref;
            services.onRegistration = [self](PushRegistration registration) {
                if (self.mounted())
                    self.read(pushRegistrationProvider.notifier()).set(registration);
            };
            services.deviceId = []() -> QCoro::Task<QString> { co_return QStringLiteral("0123456789abcdef0123456789abcdef"); };
            return std::make_shared<DeviceRegistrar>(std::move(services));
        }));
        for (Override &step : featureClientSteps())
            overrides.push_back(std::move(step));
        // What the shell reads of the features, as start-up gives it.
        for (const auto &feeds : {dashboardsShellFeeds(), settingsShellFeeds(), fieldReportShellFeeds()})
            overrides.insert(overrides.end(), feeds.begin(), feeds.end());
        for (Override &view : featureViews->overrides())
            overrides.push_back(std::move(view));
        // The registries as the test fills them before its first view.
        overrides.push_back(overrideWith(routing::screenRegistryProvider, [r = registries](Ref &) {
            return std::shared_ptr<const routing::ScreenRegistry>(r, &r->screens);
        }));
        overrides.push_back(overrideWith(settingsRegistryProvider, [r = registries](Ref &) {
            return std::shared_ptr<const SettingsRegistry>(r, &r->settings);
        }));
        // The test's own services (a sign-in backend, an opener...).
        for (Override &given : extra)
            overrides.push_back(std::move(given));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    // What the test started (a device registration, say) ends here, while the
    // backend and the clock still stand.
    ~SignedInApp()
    {
        (void)settleUntilQuiet();
        container->dispose();
        (void)settleUntilQuiet();
    }

    FixedSession &session() { return static_cast<FixedSession &>(container->read(authProvider.notifier())); }

    QTemporaryDir dir;
    VirtualClock clock;
    std::shared_ptr<FakeHttpServer> backend = std::make_shared<FakeHttpServer>();
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<FakeDeepLinkSource> links = std::make_shared<FakeDeepLinkSource>();
    std::shared_ptr<FakeLocalNotifier> notifier = std::make_shared<FakeLocalNotifier>();
    std::shared_ptr<FakeFeatureViews> featureViews = std::make_shared<FakeFeatureViews>();
    std::shared_ptr<FeatureRegistries> registries = std::make_shared<FeatureRegistries>();
    std::unique_ptr<ProviderContainer> container;
};

} // namespace korvo::testing
