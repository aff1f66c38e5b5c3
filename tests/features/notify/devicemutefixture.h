#pragma once
// A container for the device mute and the push card: a virtual clock (the
// test pins the zone first), a preference store in a temporary folder, a scriptable push
// service and a backend mute call the test answers, and a view host whose
// sheet answers what the test chose.

#include "clock/pinnedzone.h"
#include "clock/virtualclock.h"
#include "push/fakepushservice.h"

#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "core/kernel/future.h"
#include "core/network/httpfailure.h"
#include "core/push/pushproviders.h"
#include "data/sites/alertingsites.h"
#include "features/notify/state/devicemuteflows.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace korvo::testing {

// The backend's side of PUT "/me/devices/mute", as the test scripts it.
struct ScriptedMuteBackend {
    QList<std::optional<QDateTime>> sent;
    std::exception_ptr refuseNext;
    std::shared_ptr<Promise<void>> gate; // holds the next answer until set

    [[nodiscard]] static std::exception_ptr conflict(const QString &detail)
    {
        HttpResponse response;
        response.statusCode = 409;
        response.data = QJsonObject{{QStringLiteral("detail"), detail}};
        return std::make_exception_ptr(
            HttpFailure(HttpFailureKind::badResponse, RequestOptions{}, std::move(response)));
    }
    [[nodiscard]] static std::exception_ptr unreachable()
    {
        return std::make_exception_ptr(HttpFailure(HttpFailureKind::connectionError, RequestOptions{}));
    }
};

class ScriptedMuteHost final : public DeviceMuteHost {
public:
    bool shown = true;
    std::optional<QDateTime> answer;
    bool goneWhenClosed = false; // the view goes while the sheet is up
    mutable QStringList messages;
    int sheets = 0;

    [[nodiscard]] bool viewShown() const override { return shown; }
    void showMessage(const QString &text) const override { messages.append(text); }
    QCoro::Task<std::optional<QDateTime>> muteSheet() override
    {
        ++sheets;
        if (goneWhenClosed)
            shown = false;
        co_return std::optional<QDateTime>(answer);
    }
};

class DeviceMuteFixture {
public:
    explicit DeviceMuteFixture(const QDateTime &start, std::vector<Override> extra = {},
                               std::optional<QList<Site>> sites = QList<Site>())
        : clock(std::make_shared<VirtualClock>(start))
    {
        std::vector<Override> all{
            overrideClock(clock),
            overrideWithValue(alertingSitesProvider, sites),
            overrideWithValue(preferencesProvider, preferences),
            overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(push)),
            overrideWithValue(deviceMuteSenderProvider,
                              DeviceMuteSender([backend = backend](std::optional<QDateTime> end) -> QCoro::Task<> {
                                  backend->sent.append(end);
                                  if (const std::shared_ptr<Promise<void>> gate = backend->gate)
                                      co_await gate->future();
                                  if (const std::exception_ptr refusal = std::exchange(backend->refuseNext, nullptr))
                                      std::rethrow_exception(refusal);
                              })),
        };
        for (Override &o : extra)
            all.push_back(std::move(o));
        container = std::make_unique<ProviderContainer>(std::move(all));
    }
    ~DeviceMuteFixture() { container->dispose(); }

    // A fresh store over the same file, as after a restart.
    [[nodiscard]] std::shared_ptr<PreferenceStore> reopened() const
    {
        return std::make_shared<PreferenceStore>(folder.filePath(QStringLiteral("prefs.ini")));
    }

    QTemporaryDir folder;
    std::shared_ptr<PreferenceStore> preferences =
        std::make_shared<PreferenceStore>(folder.filePath(QStringLiteral("prefs.ini")));
    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<FakePushService> push = std::make_shared<FakePushService>();
    std::shared_ptr<ScriptedMuteBackend> backend = std::make_shared<ScriptedMuteBackend>();
    std::unique_ptr<ProviderContainer> container;
};

} // namespace korvo::testing
