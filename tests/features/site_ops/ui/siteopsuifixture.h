#pragma once
// The commands views among fakes: the backend on a loopback fake server, a
// virtual clock for the views' timers and "now", claims set by the test,
// and scripted modals that record what the views open (or the app's own).

#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"
#include "domain/session/claimsproviders.h"
#include "features/site_ops/state/sitecommands.h"
#include "features/site_ops/ui/siteopsmodals.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QPointer>

namespace korvo::test {

using korvo::testing::FakeHttpServer;
using korvo::testing::RecordedRequest;
using korvo::testing::ScriptedResponse;
using korvo::testing::always;
using korvo::testing::spinUntil;
using namespace Qt::StringLiterals;

// Three commands at "nb": p2 (operator, armed, two steps), bw (client admin
// only), cl (not armed, with reasons).
inline QJsonObject jsonOf(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline const char *kThreeCommands = R"({"commands": [
    {"id": "p2", "label": "Start P2", "description": " Starts transfer pump P2. ", "confirmation_text": "Start P2 now",
     "steps": [{"position": 1, "device_name": "Inlet", "kind": "relay", "n": 1, "mode": "open"},
               {"position": 2, "label": "Start pump", "kind": "co", "n": 2, "mode": "auto"}]},
    {"id": "bw", "label": "Backwash", "min_role": "client_admin", "steps": [{"kind": "relay"}]},
    {"id": "cl", "label": "Chlorine", "armed_ready": false, "armed_reasons": ["gateway_api_not_ready", "tag_placeholder"]}],
  "factors": {"ready": true}})";

// What the scripted modals were asked, and how they answer.
struct ModalScript {
    bool confirm = true;
    std::optional<StepUpResult> stepUp = StepUpResult{u"su_1"_s, std::nullopt};
    bool enrollment = true;
    // Each modal stays open this long on the virtual clock.
    qint64 holdMs = 0;

    QList<modal::KorvoConfirmSpec> confirms;
    QStringList stepUpTitles;
    QStringList runSheets; // "runId slug label steps"
    QList<bool> runSheetsOverAWindow; // each run sheet's context was shown in a window
    QStringList histories; // "commandId slug"
    int enrollments = 0;
};

class SiteOpsUiFixture : public ::testing::Test {
protected:
    SiteOpsUiFixture()
    {
        clock->installAsDefault();
        EXPECT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, *clock);
        client = std::make_shared<TolvanCommandsClient>(http);
        server.setFallback(always(404, R"({"detail": "not found"})"));
        FlClaims manager;
        manager.roles = {{u"nb"_s, FlRole::manager}};
        claims = manager;
    }
    ~SiteOpsUiFixture() override
    {
        // What a test left running ends here, before the server and the clock go.
        if (container)
            container->dispose();
        server.releaseHeld();
        korvo::testing::settleUntilQuiet();
    }

    [[nodiscard]] virtual std::vector<Override> overrides()
    {
        return {
            overrideWithValue(tolvanCommandsClientProvider, client),
            overrideWithValue(commandsClockProvider, std::function<QDateTime()>([this] { return clock->nowUtc(); })),
            overrideWithValue(flClaimsProvider, claims),
            overrideWithValue(siteOpsModalsProvider, realModals ? appSiteOpsModals() : scriptedModals()),
            overrideClock(clock),
        };
    }
    void makeContainer()
    {
        if (!container)
            container = std::make_unique<ProviderContainer>(overrides());
    }

    std::shared_ptr<const SiteOpsModals> scriptedModals()
    {
        auto modals = std::make_shared<SiteOpsModals>();
        ModalScript *s = &script;
        std::shared_ptr<korvo::testing::VirtualClock> time = clock;
        modals->confirm = [s, time](QQuickItem *, modal::KorvoConfirmSpec spec) {
            s->confirms << spec;
            return answerAfter(time, s->holdMs, s->confirm);
        };
        modals->stepUp = [s, time](QQuickItem *, StepUpChallenge, QString title) {
            s->stepUpTitles << title;
            return answerAfter(time, s->holdMs, s->stepUp);
        };
        modals->enrollment = [s, time](QQuickItem *) {
            ++s->enrollments;
            return answerAfter(time, s->holdMs, s->enrollment);
        };
        modals->runSheet = [s, time](QQuickItem *context, QString runId, QString slug, std::optional<QString> label,
                                     QList<CommandStep> steps) {
            s->runSheets << u"%1 %2 %3 %4"_s.arg(runId, slug, label.value_or(u"-"_s)).arg(steps.size());
            s->runSheetsOverAWindow << (context && context->window());
            return closeAfter(time, s->holdMs);
        };
        modals->history = [s, time](QQuickItem *, SiteCommand command, QString slug) {
            s->histories << command.id + u' ' + slug;
            return closeAfter(time, s->holdMs);
        };
        return modals;
    }
    template<typename T>
    static QCoro::Task<T> answerAfter(std::shared_ptr<korvo::testing::VirtualClock> time, qint64 ms, T value)
    {
        if (ms > 0)
            co_await time->sleep(ms);
        co_return value;
    }
    static QCoro::Task<> closeAfter(std::shared_ptr<korvo::testing::VirtualClock> time, qint64 ms)
    {
        if (ms > 0)
            co_await time->sleep(ms);
    }

    void viewAs(bool actionsAllowed)
    {
        container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, actionsAllowed));
        korvo::testing::settleUntilQuiet();
    }
    [[nodiscard]] int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path ? 1 : 0;
        return n;
    }
    // Lets everything that needs no time happen: answers, next turns, due timers.
    static void settle() { korvo::testing::settleUntilQuiet(); }

    std::shared_ptr<korvo::testing::VirtualClock> clock =
        std::make_shared<korvo::testing::VirtualClock>(QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC));
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanCommandsClient> client;
    std::optional<FlClaims> claims;
    ModalScript script;
    bool realModals = false;
    std::unique_ptr<ProviderContainer> container;
};

} // namespace korvo::test
