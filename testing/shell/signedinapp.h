#pragma once
// A signed-in app for shell and root-view tests: a container with a fixed
// session at two sites, a temporary preference store, fake deep links and a
// local notifier whose clicks the test makes, on the virtual clock.

#include "auth/fixedsession.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/deeplinks/deeplinkproviders.h"
#include "core/kernel/providers.h"
#include "core/push/pushproviders.h"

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

struct SignedInApp {
    explicit SignedInApp(AuthState session = signedInWith({{QStringLiteral("plant-a"), FlRole::manager},
                                                            {QStringLiteral("plant-b"), FlRole::manager}}))
    {
        clock.installAsDefault();
        preferences = PreferenceStore::load(dir.filePath(QStringLiteral("prefs.ini")));
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(preferencesProvider, preferences),
            overrideWith(authProvider, [session] { return std::make_unique<FixedSession>(session); }),
            overrideWithValue(deepLinkSourceProvider, std::shared_ptr<DeepLinkSource>(links)),
            overrideWithValue(localNotifierProvider, std::shared_ptr<LocalNotifier>(notifier)),
        });
    }
    ~SignedInApp() { container->dispose(); }

    FixedSession &session() { return static_cast<FixedSession &>(container->read(authProvider.notifier())); }

    QTemporaryDir dir;
    VirtualClock clock;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<FakeDeepLinkSource> links = std::make_shared<FakeDeepLinkSource>();
    std::shared_ptr<FakeLocalNotifier> notifier = std::make_shared<FakeLocalNotifier>();
    std::unique_ptr<ProviderContainer> container;
};

} // namespace korvo::testing
