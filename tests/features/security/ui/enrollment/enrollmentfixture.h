/*
 * Drives the enrollment code through a real HTTP client against a server whose overview is a plain
 * member that changes with the writes. An accepted passkey or a verified phone number rewrites
 * overviewBody, so the reload that follows shows the change. A test first adjusts the members,
 * then calls start(), which copies some of them into provider overrides and builds the container.
 * The server handlers read theirs at request time, so those may still change later. At the end,
 * pending work is drained while the container lives, and only then is it disposed.
 */
#pragma once
// The set-up flow, the phone sheet and the passkey offer among fakes: the
// backend's /me/security paths on a loopback fake server, a passkey
// authenticator whose answers the test scripts, this device's description,
// a fixed security clock and modals that record what they were asked.

#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/device/deviceproviders.h"
#include "core/kernel/providers.h"
#include "core/network/httpclient.h"
#include "features/security/data/securityclient.h"
#include "features/security/state/securityoverview.h"
#include "features/security/ui/securitymodals.h"

#include "passkeys/fakepasskeyloginpreference.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "passkeys/fakepasskeybridge.h"
#include "security/recordingsecuritymodals.h"
#include "settle/settle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korvo::testing {

using namespace Qt::StringLiterals;

class EnrollmentFixture : public ::testing::Test {
protected:
    // Sets up the server but not the container, so a test can still change the members that
    // overrides() copies.
    void SetUp() override
    {
        // Comes first, because overrides() builds the client from the address of the listening
        // server.
        ASSERT_TRUE(server.listen());
        server.on("GET", u"/me/security"_s, [this](const RecordedRequest &) { return json(overviewBody); });
        server.on("POST", u"/me/security/passkeys/options"_s, [](const RecordedRequest &) {
            return json(R"({"challenge_id":"reg-1","options":{"challenge":"abc"}})");
        });
        // Any status but 200 in addAnswer is sent as it stands and leaves the overview untouched,
        // so a refused add shows no passkey on the next read.
        server.on("POST", u"/me/security/passkeys"_s, [this](const RecordedRequest &request) {
            if (addAnswer.status != 200)
                return addAnswer;
            // The passkey shows in the next overview.
            const QString name = QJsonDocument::fromJson(request.body).object().value(u"name"_s).toString();
            QJsonObject overview = QJsonDocument::fromJson(overviewBody).object();
            // Replaces the list instead of appending, so there is one passkey however often a test
            // adds; phone and email stay as they were.
            overview.insert(u"passkeys"_s, QJsonArray{QJsonObject{{u"id"_s, u"pk-1"_s}, {u"name"_s, name}}});
            overviewBody = QJsonDocument(overview).toJson(QJsonDocument::Compact);
            // The name in this answer is fixed. A test that cares about the name has to look at
            // the recorded request or the next overview.
            return json(R"({"id":"pk-1","name":"x"})");
        });
        server.on("POST", u"/me/security/phone/verify/send"_s,
                  [](const RecordedRequest &) { return json(R"({"sent":true,"masked":"+44 •••• 12","resend_after_s":30})"); });
        // Accepts any code. The whole overview is exchanged, so a passkey inserted by an earlier
        // add is gone from it.
        server.on("POST", u"/me/security/phone/verify"_s, [this](const RecordedRequest &) {
            overviewBody = verifiedPhoneOverview;
            return json(R"({"masked":"+44 •••• 12","verified":true})");
        });
    }
    // What the test started runs out before the container and the server go.
    void TearDown() override
    {
        // Turned off before the release, so requests sent while the work runs out are answered and
        // not held again.
        server.setHoldAnswers(false);
        server.releaseHeld();
        settle();
        if (container)
            container->dispose();
        // Disposing can queue further work, which must also run while the server and the other
        // members exist.
        settle();
    }

    static ScriptedResponse json(const QByteArray &body, int status = 200) { return ScriptedResponse{status, {}, body}; }

    [[nodiscard]] std::vector<Override> overrides()
    {
        // Clock and label are copied into the closures: setting `now` or `deviceLabel` after
        // start() has no effect on that container.
        const QDateTime now = this->now;
        const std::optional<QString> label = deviceLabel;
        return {
            overrideWithValue(tolvanSecurityClientProvider,
                              std::make_shared<TolvanSecurityClient>(
                                  HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000}, {},
                                                     defaultTimerFactory()))),
            overrideWithValue(passkeyBridgeProvider, platformBridge ? platformBridge : std::shared_ptr<PasskeyBridge>(bridge)),
            overrideWithValue(passkeyLoginPreferenceProvider, std::shared_ptr<PasskeyLoginPreference>(preference)),
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s))),
            overrideWithValue(securityClockProvider, std::function<QDateTime()>([now] { return now; })),
            overrideWithValue(securityModalsProvider, recorded.modals()),
            overrideWith(deviceDescriptorProvider, [label](Ref) -> QCoro::Task<DeviceDescriptor> {
                co_return DeviceDescriptor{label, std::nullopt};
            }),
        };
    }
    // May be called again in one test, in which case the new container replaces the old one.
    void start(std::vector<Override> extra = {})
    {
        std::vector<Override> all = overrides();
        for (Override &o : extra)
            all.push_back(std::move(o));
        container = std::make_unique<ProviderContainer>(std::move(all));
    }

    // Runs the loop until `done` holds; fails the test at the wait's bound.
    static void waitFor(const std::function<bool()> &done, const QString &what = u"the enrollment's state"_s)
    {
        // ASSERT leaves just this helper, not the test calling it: after a timeout the failure is
        // recorded and the test runs on.
        ASSERT_TRUE(waitUntil(done, what));
    }
    // Until the loopback peer has answered and no queued work is left.
    static void settle() { (void)settleUntilQuiet(); }

    // Compares the whole path, so a query for the passkeys path does not also count its /options
    // requests.
    [[nodiscard]] QList<RecordedRequest> sent(const QByteArray &method, const QString &path) const
    {
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : server.requests()) {
            if (request.method == method && request.path == path)
                out.append(request);
        }
        return out;
    }

    FakeHttpServer server;
    QTemporaryDir dir;
    // The starting point has an email address but neither phone nor passkey.
    QByteArray overviewBody = R"({"email":{"masked":"a•••@plant.test"}})";
    QByteArray verifiedPhoneOverview =
        R"({"phone":{"masked":"+44 •••• 12","verified":true},"email":{"masked":"a•••@plant.test"}})";
    // Status 200 selects the success branch, which builds its own body, so the empty one here is
    // not sent.
    ScriptedResponse addAnswer{200, {}, {}};
    std::optional<QString> deviceLabel = u"Ana's laptop"_s;
    QDateTime now = QDateTime(QDate(2025, 3, 3), QTime(9, 0), Qt::UTC);
    std::shared_ptr<FakePasskeyBridge> bridge = std::make_shared<FakePasskeyBridge>();
    std::shared_ptr<PasskeyBridge> platformBridge; // instead of `bridge` when set
    std::shared_ptr<FakePasskeyLoginPreference> preference = std::make_shared<FakePasskeyLoginPreference>();
    RecordingSecurityModals recorded;
    // Declared last and so destroyed first, before the server, the directory and the fakes its
    // overrides use.
    std::unique_ptr<ProviderContainer> container;
};

} // namespace korvo::testing
