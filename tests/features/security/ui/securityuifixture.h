/*
 * Gives the security card tests a container wired to fakes, and turns card rows into short strings
 * that can be compared. SetUp() installs the virtual clock and starts the loopback server; the
 * first open(), setDemo() or viewAs() then builds the container from overrides(). Values such as
 * passkeyAvailable or sites are therefore set before that call, or followed by fresh(), while the
 * overview fields are read again at each request. View models stay owned by the fixture, and they
 * go before the container they are attached to.
 */
#pragma once
// The security cards among fakes: the backend on a loopback fake server
// (scripted overview answers, or the stateful fake security backend), a
// virtual clock, recording modals with scripted answers, and the providers
// the cards read besides the overview.

#include "core/kernel/providers.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "domain/session/demosession.h"
#include "data/sites/clientsprovider.h"
#include "data/sites/alertingsites.h"
#include "features/security/data/securityclient.h"
#include "features/security/state/securityoverview.h"
#include "features/security/ui/securitycardmodel.h"
#include "features/security/ui/securitymodals.h"
#include "features/stepup/state/stepupproviders.h"

#include "passkeys/fakepasskeyloginpreference.h"
#include "clock/virtualclock.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "passkeys/fakepasskeybridge.h"
#include "security/recordingsecuritymodals.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QMetaEnum>

namespace korvo::testing {

using namespace Qt::StringLiterals;

// "[kind] title — subtitle = value" with " !" for attention, " >" for a tap,
// " …" for a busy row, " (pill)", " {spoken label}" and a leading "| " for a divider.
[[nodiscard]] inline QString describe(const SecurityRow &row)
{
    // The order of the parts is fixed, since tests compare whole strings. A checked toggle titled
    // "Passkeys" with the subtitle "On this device" that can be tapped gives "[on] Passkeys — On
    // this device >".
    QString text = row.dividerBefore ? u"| "_s : QString();
    // Headings and spinners return at once with just the divider mark and the title, so a
    // subtitle, value or flag set on such a row does not show up in the text.
    switch (row.type) {
    case SecurityRow::Type::heading:
        return text + u"# "_s + row.title;
    case SecurityRow::Type::spinner:
        return text + u"~ "_s + row.title;
    case SecurityRow::Type::toggle:
        text += row.checked ? u"[on] "_s : u"[off] "_s;
        break;
    case SecurityRow::Type::setting:
        // The kind is written with its enum key, so renaming a KorvoRowKind value changes the
        // expected strings.
        text += u"["_s + QString::fromLatin1(QMetaEnum::fromType<ds::KorvoRowKind>().valueToKey(int(row.kind)))
            + u"] "_s;
        break;
    }
    text += row.title;
    if (!row.pill.isEmpty())
        text += u" ("_s + row.pill + u")"_s;
    if (!row.subtitle.isEmpty())
        text += u" — "_s + row.subtitle;
    if (!row.value.isEmpty())
        text += u" = "_s + row.value;
    if (!row.semanticLabel.isEmpty())
        text += u" {"_s + row.semanticLabel + u"}"_s;
    if (row.attention)
        text += u" !"_s;
    if (row.tappable)
        text += u" >"_s;
    if (row.busy)
        text += u" …"_s;
    return text;
}

[[nodiscard]] inline QStringList describe(const SecurityRowsModel &rows)
{
    QStringList lines;
    for (const SecurityRow &row : rows.rows())
        lines << describe(row);
    return lines;
}

class SecurityUiFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before anything else is made, so that whatever takes the default timers or
        // clock afterwards gets the virtual one.
        clock.installAsDefault();
        ASSERT_TRUE(server.listen());
        // A fixture that returns false here gets a listening server with no routes and no
        // fallback, and adds its own.
        if (!scriptsOverview())
            return;
        // The handler reads the fields when a request arrives, so a test can change overview,
        // overviewStatus or overviewHangs between two loads without a new container.
        server.on("GET", u"/me/security"_s, [this](const RecordedRequest &) {
            ScriptedResponse response;
            response.status = overviewStatus;
            response.body = QJsonDocument(overview).toJson(QJsonDocument::Compact);
            response.neverAnswer = overviewHangs;
            return response;
        });
        // Any request other than the overview succeeds with an empty JSON object, so a card's
        // writes go through unless the test scripts them.
        server.setFallback([](const RecordedRequest &) { return ScriptedResponse{200, {}, "{}"}; });
    }
    // What the test started runs out before the container, the server and
    // the clock go.
    void TearDown() override
    {
        // Held answers are let go first, as a request still waiting for one could not finish while
        // things settle. Then the models are dropped before the container they are attached to,
        // and the last settling runs what the disposal itself set off.
        server.setHoldAnswers(false);
        server.releaseHeld();
        settleUntilQuiet();
        models.clear();
        demoKept = Subscription();
        if (container)
            container->dispose();
        settleUntilQuiet();
    }

    // False: the test serves the backend itself.
    [[nodiscard]] virtual bool scriptsOverview() const { return true; }

    // Called once for each container made. A subclass extends the list by calling this one and
    // appending to it.
    [[nodiscard]] virtual std::vector<Override> overrides()
    {
        // Both clients share this one HTTP client, so the overview and the step-up requests land
        // in the same server record, in order.
        const auto http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {}, defaultTimerFactory());
        return {
            overrideWithValue(tolvanSecurityClientProvider, std::make_shared<TolvanSecurityClient>(http)),
            overrideWithValue(tolvanStepUpClientProvider, std::make_shared<TolvanStepUpClient>(http)),
            overrideWithValue(passkeyBridgeProvider, std::shared_ptr<PasskeyBridge>(bridge)),
            overrideWithValue(passkeyLoginPreferenceProvider, std::shared_ptr<PasskeyLoginPreference>(preference)),
            overrideWithValue(securityModalsProvider, realModals ? appSecurityModals() : recorder.modals()),
            overrideWithValue(securityClockProvider,
                              std::function<QDateTime()>([this] { return clock.nowUtc().toLocalTime(); })),
            overrideWithValue(passkeyAvailableProvider, passkeyAvailable),
            overrideWithValue(canSetUpOwnAlertsProvider, canSetUpAlerts),
            overrideWithValue(singleAlertingSiteProvider, singleSite),
            overrideWithValue(clientsProvider, sites),
        };
    }

    // Drops the view models and the container; the next open() makes new ones.
    void fresh()
    {
        // The models and the subscription let go before the container is disposed. The reset
        // matters too: makeContainer() builds a new container only when the pointer is null.
        models.clear();
        demoKept = Subscription();
        if (container)
            container->dispose();
        container.reset();
    }

    void makeContainer()
    {
        // Does nothing when a container exists, so values changed after the first call reach the
        // providers only after fresh().
        if (!container)
            container = std::make_unique<ProviderContainer>(overrides());
    }

    // A view model, attached; a card's once its overview has settled.
    template<typename M>
    M &open(bool settle = true)
    {
        // The model is attached before it is stored. The returned reference stays valid as more
        // models are opened, because the vector moves only the owning pointers; it ends with
        // fresh() or TearDown().
        makeContainer();
        auto model = std::make_unique<M>();
        model->attachTo(*container);
        M &made = *model;
        models.push_back(std::move(model));
        // Only card models have the loading row, so other view models are returned without
        // waiting.
        if constexpr (std::is_base_of_v<SecurityCardModel, M>) {
            // Pass false to look at a card before its overview has answered. The check is an
            // EXPECT because a function that returns a reference cannot use ASSERT.
            if (settle) {
                EXPECT_TRUE(waitUntil([&made] { return !made.rows()->find(u"security-loading"_s); },
                                      u"the card past loading"_s));
            }
        }
        return made;
    }

    void setDemo(bool demo)
    {
        makeContainer();
        // Auto-disposed: kept while the test runs.
        if (!demoKept.isActive())
            demoKept = container->listen(demoSessionProvider, [](const bool &) {});
        // Set only after the subscription is in place; without a listener the provider could be
        // disposed and the value lost.
        container->read(demoSessionProvider.notifier()).set(demo);
        settleUntilQuiet();
    }
    void viewAs(bool actionsAllowed)
    {
        makeContainer();
        container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, actionsAllowed));
        settleUntilQuiet();
    }
    [[nodiscard]] QList<RecordedRequest> writes() const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : server.requests()) {
            // Whatever is not a GET counts as a write, so the overview loads drop out and a test
            // can check just what a card sent.
            if (request.method != "GET")
                out.append(request);
        }
        return out;
    }
    // "METHOD path" of every request, in order.
    [[nodiscard]] QStringList requestLines() const
    {
        QStringList lines;
        for (const RecordedRequest &request : server.requests())
            lines << QString::fromLatin1(request.method) + u" "_s + request.path;
        return lines;
    }
    // An instant `days` before the virtual now.
    [[nodiscard]] QString daysAgo(int days, int hours = 0) const
    {
        // With the clock still at its start, daysAgo(2, 3) goes from 12:00 on 12 June back to
        // 12:00 on 10 June and then three hours more, giving "2024-06-10T09:00:00Z".
        return clock.nowUtc().addDays(-days).addSecs(-3600 * hours).toString(Qt::ISODate);
    }

    // A fixed start makes relative dates come out the same on every run.
    VirtualClock clock{QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC)};
    FakeHttpServer server;
    QJsonObject overview;
    int overviewStatus = 200;
    bool overviewHangs = false;
    bool passkeyAvailable = false;
    bool canSetUpAlerts = true;
    std::optional<Site> singleSite;
    QList<Site> sites;
    // Starts as a bridge that is not available; a test that needs passkeys sets available on it.
    // It is shared with the container, so the test can go on changing it after the container is
    // made.
    std::shared_ptr<FakePasskeyBridge> bridge = [] {
        auto unavailable = std::make_shared<FakePasskeyBridge>();
        unavailable->available = false;
        return unavailable;
    }();
    std::shared_ptr<FakePasskeyLoginPreference> preference = std::make_shared<FakePasskeyLoginPreference>();
    RecordingSecurityModals recorder;
    bool realModals = false;  // the app's dialogs and sheets instead of the recorder
    std::unique_ptr<ProviderContainer> container;
    // Declared after the container, so the models are destroyed before it even if they were not
    // cleared earlier.
    std::vector<std::unique_ptr<ViewModel>> models;
    Subscription demoKept;
};

} // namespace korvo::testing
