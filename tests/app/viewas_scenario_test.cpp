// View-as across the app, driven through the real session notifier against
// one fake backend: every provider that holds data of "me" reads again once
// on each start, switch (to the same person too), stop, resume and expiry,
// and not when actions are turned on; with actions off every feature's write
// is refused before it leaves, and goes out naming the viewed user once they
// are on; a team read made as one person that lands after a switch is never
// shown for the next.
#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/future.h"
#include "core/kernel/providers.h"
#include "core/network/appexception.h"
#include "core/network/authtokencontroller.h"
#include "core/network/clients/clientsteps.h"
#include "core/network/clients/httpclientproviders.h"
#include "data/alerts/alertactions.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/alertsource.h"
#include "data/alerts/grafanagoalertsource.h"
#include "data/devices/devicesproviders.h"
#include "data/notify/selfnotify.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"
#include "features/field_report/state/myreports.h"
#include "features/field_report/ui/fieldreportcomposer.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/state/siteoncall.h"
#include "features/site_ops/state/demoscenarios.h"
#include "features/site_ops/state/sitecommands.h"
#include "features/team/state/teamproviders.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

// Texts in failure messages as text (found by argument lookup, so global).
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Where the virtual clock starts. Session times are computed from it, so a session made before the
// clock moves runs from 10:00:00 to 10:00:05 UTC.
const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC);
const QString kSite = u"nb"_s;
const QString kPartner = u"aquaserv"_s;
const QString kImpersonate = u"/admin/impersonate"_s;

// What every refused write says while viewing as Bo Lind.
const QString kRefusal = u"You're viewing as Bo Lind \u2014 actions are off while viewing as someone. "
                         u"Turn them on in Settings \u203a Admin tools."_s;

// Handles arrays and objects only. Any other value, such as a plain string, would come out as an
// empty object.
QByteArray json(const QJsonValue &value)
{
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return document.toJson(QJsonDocument::Compact);
}

// The viewed person a request names; empty when it names nobody.
QString viewedBy(const RecordedRequest &request)
{
    // A default-built RecordedRequest has no headers, so it too counts as naming nobody.
    return QString::fromUtf8(request.headers.value("x-acting-as"));
}

// The team of whoever the request is read for: one mate of theirs, so a list
// shows whose it is.
QString mateOf(const QString &viewed)
{
    // "bo" gives "bo-mate" and an empty name gives "admin-mate", so a list read for the wrong
    // person can be told by its only member.
    return (viewed.isEmpty() ? u"admin"_s : viewed) + u"-mate"_s;
}

// The backend: the view-as session it holds, the reads of "me" of every
// feature (each a valid empty or near-empty answer) and a team member's
// removal. Sessions run out 5 s after they start, sooner than the scenario
// board's 10 s poll, so that moving the clock past an expiry reads nothing else.
class Backend {
public:
    // The fallback holds this, so the Backend must stay in place for as long as the server can
    // receive requests.
    Backend(FakeHttpServer &server, std::shared_ptr<VirtualClock> clock)
        : m_server(server)
        , m_clock(std::move(clock))
    {
        server.setFallback([this](const RecordedRequest &request) { return answer(request); });
    }

    // Empty while nobody is viewed. Tests may set it directly, to stand for a session that the
    // running app did not start itself.
    std::optional<QJsonObject> session;

    // A session the backend holds for `username`, started now.
    [[nodiscard]] QJsonObject sessionFor(const QString &username, bool allowActions = false) const
    {
        // The blanks around Bo Lind are deliberate test data: kRefusal has the name without them,
        // so the app must trim it. A username not listed here gets an empty name.
        static const QHash<QString, QString> names{{u"bo"_s, u"  Bo Lind "_s}, {u"cy"_s, u"Cy Field"_s},
                                                   {u"dee"_s, u"Dee Moss"_s}};
        const QJsonObject target{
            {u"username"_s, username},
            {u"email"_s, username + u"@example.com"_s},
            {u"name"_s, names.value(username)},
            {u"claims"_s, QJsonObject{{u"fl_roles"_s, QJsonObject{{kSite, u"manager"_s}}}}},
            {u"sites"_s, QJsonArray{QJsonObject{{u"slug"_s, kSite}, {u"name"_s, u"North Basin"_s}}}}};
        // Read once, so start and end are exactly 5 s apart.
        const QDateTime now = m_clock->nowUtc();
        return {{u"active"_s, true},
                {u"target"_s, target},
                {u"allow_actions"_s, allowActions},
                {u"started_at"_s, now.toString(Qt::ISODate)},
                {u"expires_at"_s, now.addSecs(5).toString(Qt::ISODate)}};
    }

    // GETs of `path` so far.
    [[nodiscard]] int reads(const QString &path) const
    {
        // Counts from the server's start and matches the path exactly, so "/oncall" does not
        // include "/oncall/board". Callers that want the reads of one step take the difference of
        // two counts.
        int n = 0;
        for (const RecordedRequest &request : m_server.requests())
            n += request.method == "GET" && request.path == path ? 1 : 0;
        return n;
    }
    // The last GET of `path`.
    [[nodiscard]] std::optional<RecordedRequest> lastRead(const QString &path) const
    {
        // One list for both iterators, walked from the newest request back.
        const QList<RecordedRequest> all = m_server.requests();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if (it->method == "GET" && it->path == path)
                return *it;
        }
        return std::nullopt;
    }
    // Every request that would change something, view-as calls aside.
    [[nodiscard]] QList<RecordedRequest> writes() const
    {
        // Starting, switching and stopping a view-as session are themselves POST, PATCH or DELETE
        // calls; counted here, they would hide whether a feature's own write got out.
        QList<RecordedRequest> out;
        for (const RecordedRequest &request : m_server.requests()) {
            if (request.method != "GET" && request.path != kImpersonate)
                out.append(request);
        }
        return out;
    }

private:
    // The view-as path comes first, because its POST and PATCH would otherwise fall into the 404
    // for writes. This method's name hides the free function of the same name, so that one is
    // called with its namespace.
    ScriptedResponse answer(const RecordedRequest &request)
    {
        if (request.path == kImpersonate)
            return impersonation(request);
        const QString viewed = viewedBy(request);
        // Matched by prefix, so the removal of any member of the site's team succeeds.
        if (request.method == "DELETE" && request.path.startsWith(u"/clients/"_s + kSite + u"/team/"_s))
            return korvo::testing::answer(204);
        // An unexpected write fails for the app, but the server has recorded it, so writes() still
        // shows it.
        if (request.method != "GET")
            return korvo::testing::answer(404, R"({"detail":"not found"})");
        // Built anew for each request, since the team list depends on who is viewed. A provider
        // added to identityKeyedProviders() needs its path here, or its read ends in a 404 and it
        // never counts as loaded.
        const QHash<QString, QByteArray> reads{
            {u"/me/alert-mutes"_s, R"({"mutes":[]})"},
            {u"/me/notify/"_s + kSite,
             json(QJsonObject{{u"clientId"_s, kSite}, {u"unknown"_s, false}, {u"pushEnabled"_s, true},
                              {u"methods"_s, QJsonArray{}}})},
            {u"/clients/"_s + kSite + u"/team"_s,
             json(QJsonArray{QJsonObject{{u"username"_s, mateOf(viewed)}, {u"state"_s, u"active"_s}}})},
            {u"/partners"_s,
             json(QJsonArray{QJsonObject{{u"slug"_s, kPartner}, {u"name"_s, u"AquaServ Operations"_s},
                                         {u"sites"_s, QJsonArray{QJsonObject{{u"slug"_s, kSite}}}}}})},
            {u"/partners/"_s + kPartner + u"/team"_s, "[]"},
            {u"/clients/"_s + kSite + u"/oncall"_s,
             json(QJsonObject{{u"clientId"_s, kSite}, {u"unknown"_s, false}, {u"people"_s, QJsonArray{}}})},
            {u"/clients/"_s + kSite + u"/oncall/board"_s,
             json(QJsonObject{{u"clientId"_s, kSite}, {u"unknown"_s, false}, {u"people"_s, QJsonArray{}}})},
            {u"/me/devices"_s, R"({"devices":[]})"},
            {u"/clients/"_s + kSite + u"/scenarios"_s, R"({"scenarios":[]})"},
            {u"/me/reports"_s, "[]"},
            {u"/clients/"_s + kSite + u"/commands"_s, R"({"commands":[],"factors":{"ready":true}})"},
        };
        if (!reads.contains(request.path))
            return korvo::testing::answer(404, R"({"detail":"not found"})");
        return korvo::testing::answer(200, reads.value(request.path));
    }

    // Changes the session first and answers from the result. A POST replaces whatever session
    // there was, even one for the same person, and the new one has actions off again. A PATCH with
    // no session changes nothing.
    ScriptedResponse impersonation(const RecordedRequest &request)
    {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (request.method == "POST")
            session = sessionFor(body.value(u"username"_s).toString());
        else if (request.method == "PATCH" && session)
            (*session)[u"allow_actions"_s] = body.value(u"allow_actions"_s).toBool();
        else if (request.method == "DELETE")
            session.reset();
        if (request.method == "DELETE")
            return korvo::testing::answer(204);
        // With no session a GET is an ordinary "nobody is viewed" with status 200, while a PATCH
        // is a conflict with 409. A POST cannot get here, as it has just set the session.
        if (!session)
            return korvo::testing::answer(request.method == "GET" ? 200 : 409, R"({"active":false})");
        return korvo::testing::answer(200, json(*session));
    }

    FakeHttpServer &m_server;
    std::shared_ptr<VirtualClock> m_clock;
};

// One provider that holds data of "me": its name, the read it makes, and how
// a screen keeps it alive and sees it loaded.
struct Keyed {
    const char *name;
    QString path;
    // The provider is kept alive for as long as the returned Subscription is held.
    std::function<Subscription(ProviderContainer &)> keep;
    std::function<bool(ProviderContainer &)> loaded;
};

// Both functions keep the provider's address and not a copy, so the provider has to outlive the
// row made from it.
template<typename P>
Keyed keyed(const char *name, QString path, const P &provider)
{
    return Keyed{name, std::move(path),
                 [p = &provider](ProviderContainer &c) { return c.listen(*p, [](const auto &) {}); },
                 [p = &provider](ProviderContainer &c) {
                     const auto value = c.read(*p);
                     // A value alone is not enough: a provider that is reading again, or whose
                     // last read failed, may still carry the earlier value.
                     return value.hasValue() && !value.isLoading() && !value.hasError();
                 }};
}

// Every provider that watches identityGenerationProvider.
std::vector<Keyed> identityKeyedProviders()
{
    // Each path must be different, because the first test uses it as the key for its counts. The
    // rows are rebuilt at every call, so they hold no state of their own.
    return {
        keyed("own alert mutes", u"/me/alert-mutes"_s, myAlertMutesProvider),
        keyed("own notification settings", u"/me/notify/"_s + kSite, selfNotifyProvider(kSite)),
        keyed("site team", u"/clients/"_s + kSite + u"/team"_s, teamListProvider(kSite)),
        keyed("partner team", u"/partners/"_s + kPartner + u"/team"_s, partnerTeamListProvider(kPartner)),
        keyed("partners", u"/partners"_s, partnersProvider),
        keyed("site on-call", u"/clients/"_s + kSite + u"/oncall"_s, siteOnCallProvider(kSite)),
        keyed("on-call board", u"/clients/"_s + kSite + u"/oncall/board"_s, onCallBoardDataProvider(kSite)),
        keyed("devices", u"/me/devices"_s, devicesProvider),
        keyed("demo scenarios", u"/clients/"_s + kSite + u"/scenarios"_s, demoScenariosProvider(kSite)),
        keyed("own reports", u"/me/reports"_s, myReportsProvider),
    };
}

// The app's container as start-up builds it for these features, signed in
// as an administrator, on the fake backend and the virtual clock.
class ViewAsAcrossTheApp : public ::testing::Test {
protected:
    ViewAsAcrossTheApp()
    {
        // Comes before the container, so that nothing built from it starts on the real clock.
        clock->installAsDefault();
        // The server has to listen before baseUrl() is read for the config. A constructor cannot
        // use the ASSERT macros, which return from the function.
        EXPECT_TRUE(server.listen());
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        std::vector<Override> overrides{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s))),
            overrideClock(clock),
            overrideWithValue(authTokenControllerProvider,
                              std::shared_ptr<AuthTokenController>(std::make_shared<FakeAuthTokenController>(u"t0"_s))),
            overrideWithValue(sessionSubjectProvider, std::optional<QString>(u"admin"_s)),
            overrideWithValue(sessionEmailProvider, std::optional<QString>(u"admin@example.com"_s)),
            overrideWith(alertMuteSourceProvider, [](Ref &ref) -> std::shared_ptr<AlertMuteSource> {
                // Watched rather than read once, so that a change of the HTTP client builds the
                // source again.
                return std::make_shared<TolvanAlertMuteSource>(ref.watch(tolvanHttpProvider));
            }),
            overrideWith(alertSourceProvider, [](Ref &ref) { return ref.watch(grafanaGoAlertSourceProvider); }),
        };
        // The client steps go on top of the overrides above, and all of them must be in the list
        // before the container takes it.
        for (Override &step : featureClientSteps())
            overrides.push_back(std::move(step));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
    }
    // Held answers go out and every flow ends while the backend and the clock stand.
    ~ViewAsAcrossTheApp() override
    {
        // Holding is switched off before the release, so requests that follow from the released
        // answers are not held in turn. The listeners go next, then the container, with a wait
        // after each, so no request reaches the backend once the members are being destroyed.
        server.setHoldAnswers(false);
        server.releaseHeld();
        kept.clear();
        settleUntilQuiet();
        container->dispose();
        settleUntilQuiet();
    }

    ActingAsNotifier &notifier() { return container->read(actingAsProvider.notifier()); }
    // Waits for the start call itself but not for the reads it sets off in the providers; tests
    // settle or wait for those.
    void start(const QString &username) { runTask(notifier().start(username, u"support call"_s)); }
    void allowActions(bool allow) { runTask(notifier().setAllowActions(allow)); }

    // Keeps every identity-keyed provider alive and waits for each to load.
    void keepEveryKeyedProvider()
    {
        // All the listeners are attached before the wait, so the providers load side by side.
        for (const Keyed &row : identityKeyedProviders())
            kept.push_back(row.keep(*container));
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const Keyed &row : identityKeyedProviders()) {
                    if (!row.loaded(*container))
                        return false;
                }
                return true;
            },
            u"every identity-keyed provider loaded"_s));
        // Waits out any further request, so that the counts taken next are a steady baseline.
        ASSERT_TRUE(settleUntilQuiet());
    }

    // The order of these members matters: the backend is built from the server and the clock, and
    // the container uses all three. They are destroyed in reverse, so the subscriptions go first
    // and the clock last.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(kNow);
    FakeHttpServer server;
    Backend backend{server, clock};
    QTemporaryDir dir;
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> kept;
};

} // namespace

TEST_F(ViewAsAcrossTheApp, EveryChangeOfPersonReadsWhatBelongsToMeOnceAndActionsReadNothing)
{
    keepEveryKeyedProvider();
    // One read each, although some of these providers may also be used by others: the baseline for
    // the steps below.
    for (const Keyed &row : identityKeyedProviders())
        EXPECT_EQ(backend.reads(row.path), 1) << row.name;

    // One change to the session and what each provider must do about it.
    struct Step {
        const char *what;
        std::function<void()> run;
        int reads;      // further reads of each provider
        QString viewed; // whom those reads name
    };
    // The steps run in this order, and each needs the state left by the one before: actions are
    // turned on in Bo's session, and Cy must already be viewed for the same person to be chosen
    // again.
    const Step steps[] = {
        {"start", [&] { start(u"bo"_s); }, 1, u"bo"_s},
        {"actions on", [&] { allowActions(true); }, 0, u"bo"_s},
        {"switch", [&] { start(u"cy"_s); }, 1, u"cy"_s},
        {"same person again", [&] { start(u"cy"_s); }, 1, u"cy"_s},
        {"stop", [&] { runTask(notifier().stop()); }, 1, QString()},
        {"resume",
         [&] {
             // The stop step has removed the backend's session, so one is put in place for
             // resume() to find.
             backend.session = backend.sessionFor(u"dee"_s);
             EXPECT_TRUE(runTask(notifier().resume()));
         },
         1, u"dee"_s},
        {"expiry", [&] { clock->advance(5'000); }, 1, QString()},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        // Set again for every step, since the step before may have let the site go.
        container->read(currentClientIdProvider.notifier()).set(kSite);
        // Counts before the step, by path. The totals grow through the whole test, so only the
        // difference says what this step read.
        QHash<QString, int> before;
        for (const Keyed &row : identityKeyedProviders())
            before[row.path] = backend.reads(row.path);

        step.run();
        ASSERT_TRUE(settleUntilQuiet());

        for (const Keyed &row : identityKeyedProviders()) {
            // With the start step a provider goes from 1 read to 2. After all seven steps it has
            // 7, because turning actions on adds none.
            EXPECT_EQ(backend.reads(row.path) - before.value(row.path), step.reads) << row.name;
            // For the step that reads nothing, the last read is still the one made at the start,
            // so it names Bo as before. When nobody is viewed a missing read would pass here too;
            // the count above rules that out.
            EXPECT_EQ(viewedBy(backend.lastRead(row.path).value_or(RecordedRequest{})), step.viewed) << row.name;
            EXPECT_TRUE(row.loaded(*container)) << row.name;
        }
        // A step that makes the providers read again is a change of person and clears the site;
        // turning actions on keeps "nb".
        const std::optional<QString> site = step.reads ? std::nullopt : std::optional<QString>(kSite);
        EXPECT_EQ(container->read(currentClientIdProvider), site) << "a change of person lets the chosen site go";
        EXPECT_EQ(container->read(isActingProvider), !step.viewed.isEmpty());
    }
    // Tells the last step from the earlier stop: both end with nobody viewed, but this one because
    // the clock moved 5000 ms, the session's whole length.
    EXPECT_EQ(notifier().lastStopCause(), ActingStopCause::expired);
}

TEST_F(ViewAsAcrossTheApp, WithActionsOffEveryWriteIsRefusedBeforeItLeaves)
{
    keepEveryKeyedProvider();
    // Site commands are not among the identity-keyed providers, so this one needs its own listener
    // to stay alive for the challenge.
    kept.push_back(container->listen(siteCommandsProvider(kSite), [](const AsyncValue<SiteCommandsSnapshot> &) {}));
    start(u"bo"_s);
    ASSERT_TRUE(settleUntilQuiet());
    // A new session starts with actions off; the refusals below depend on it.
    ASSERT_FALSE(container->read(actingAsProvider)->allowActions);

    // What a task ends with: the refusal's words, or nothing.
    const auto refusalOf = [](auto task) {
        // A task that goes through gives an empty text, which cannot equal kRefusal, so a write
        // that was let out fails the comparison.
        const std::optional<ActingReadOnlyException> refusal = failureOf<ActingReadOnlyException>(std::move(task));
        return refusal ? refusal->message() : QString();
    };
    SiteCommand command;
    command.id = u"p2"_s;
    command.confirmationText = u"Start P2 \u2014 now"_s;
    const struct {
        // Each entry calls a feature's own notifier or model, as a screen would, and returns the
        // text of its refusal.
        const char *what;
        std::function<QString()> refusal;
    } writes[] = {
        {"acknowledge an alert",
         [&] { return refusalOf(container->read(alertAckProvider.notifier()).acknowledge(u"42"_s)); }},
        {"turn own push off",
         [&] { return refusalOf(container->read(selfNotifyProvider(kSite).notifier()).setPush(false)); }},
        {"remove a team member",
         [&] {
             return refusalOf(
                 container->read(teamListProvider(kSite).notifier()).removeMember(FlRole::operatorRole, u"bo-mate"_s));
         }},
        {"change the on-call board",
         [&] {
             // The client and the site are taken by value and nothing is captured, so the
             // coroutine owns all it needs if it is suspended. The change is only handed to
             // apply(), which has to refuse before a request is made.
             const OnCallChange repeat = [](std::shared_ptr<TolvanOnCallBoardClient> client,
                                            QString site) -> QCoro::Task<> {
                 (void)co_await client->setChainRepeat(site, u"p1"_s, 3, u"fp-p1"_s);
             };
             return refusalOf(container->read(onCallBoardDataProvider(kSite).notifier()).apply(repeat));
         }},
        {"ask a site command's step-up challenge",
         [&] { return refusalOf(container->read(siteCommandsProvider(kSite).notifier()).challenge(command)); }},
        {"remove a device", [&] { return refusalOf(container->read(devicesProvider.notifier()).remove(u"d1"_s)); }},
        {"start a demo scenario",
         [&] { return refusalOf(container->read(demoScenariosProvider(kSite).notifier()).trigger(u"dose"_s)); }},
        {"send a field report",
         [&] {
             // The composer takes no part in refusalOf: it turns a failure into text in its own
             // view. The test therefore waits for sending to end and reads the text there.
             FieldReport report;
             report.reportId = u"r1"_s;
             fieldreportui::FieldReportComposerModel composer(*container, Future<FieldReport>::ready(report));
             // The report comes in through a Future, so the composer may need a moment before it
             // can send.
             EXPECT_TRUE(waitUntil([&] { return composer.state().canSend(); }, u"the composer ready"_s));
             composer.setNote(u"the trace stops at noon"_s);
             composer.send(Qt::red);
             EXPECT_TRUE(waitUntil([&] { return !composer.view().sending; }, u"the send"_s));
             EXPECT_FALSE(composer.view().sent);
             return composer.view().errorText;
         }},
    };
    for (const auto &write : writes)
        EXPECT_EQ(write.refusal(), kRefusal) << write.what;
    // Gives a request that slipped out time to arrive before the list of writes is checked.
    ASSERT_TRUE(settleUntilQuiet());
    // The streamed part is evaluated only when the check fails, so constFirst() is not called on
    // an empty list.
    EXPECT_TRUE(backend.writes().isEmpty()) << backend.writes().constFirst().method.toStdString() << ' '
                                            << backend.writes().constFirst().path.toStdString();

    // Actions on, in the same run: the write goes out naming the viewed user.
    allowActions(true);
    // The same call that was refused above; only the session's setting has changed.
    runTask(container->read(teamListProvider(kSite).notifier()).removeMember(FlRole::operatorRole, u"bo-mate"_s));
    // Covers the whole test, so a single entry also shows that none of the refused writes was
    // stored and sent once actions came on. The PATCH that turned them on is left out by writes().
    const QList<RecordedRequest> sent = backend.writes();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method + ' ' + sent[0].rawPath, "DELETE /clients/nb/team/bo-mate");
    EXPECT_EQ(viewedBy(sent[0]), u"bo"_s);
}

TEST_F(ViewAsAcrossTheApp, ATeamReadOfOneViewedPersonLandingAfterASwitchIsNeverShownForTheNext)
{
    QList<QStringList> shown; // the site team's members at each change
    kept.push_back(container->listen(teamListProvider(kSite), [&](const AsyncValue<QList<TeamMember>> &value) {
        // Stays empty while there is no value, so loading and failure are recorded as an empty
        // list.
        QStringList members;
        if (const QList<TeamMember> *list = value.valueOrNull()) {
            for (const TeamMember &member : *list)
                members << member.username;
        }
        shown << members;
    }));
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty() && shown.last() == QStringList{u"admin-mate"_s}; },
                          u"the administrator's own team"_s));

    // The team reads made as these people are held until the test lets them go
    // (for as long as this test runs).
    QStringList slow;
    // The connection ends with this object. It is declared after slow and so destroyed before it,
    // and the lambda cannot run with a dead reference.
    const QObject holding;
    QObject::connect(&server, &FakeHttpServer::requestReceived, &holding, [&](const RecordedRequest &request) {
        // Decided anew for every request, so only the team read of a listed person is held, while
        // the view-as calls and everyone else's reads are answered at once. The test relies on the
        // signal coming before the server answers that request.
        server.setHoldAnswers(request.path == u"/clients/"_s + kSite + u"/team"_s && slow.contains(viewedBy(request)));
    });

    // The two orders in which a late answer can land. The second case starts from the first one's
    // end, with Cy still viewed.
    const struct {
        const char *what;
        QString first;
        QString second;
        bool secondSlow; // the second person's read is still out when the first one's lands
    } cases[] = {
        {"lands after the second person's team shows", u"bo"_s, u"cy"_s, false},
        {"lands while the second person's read is out", u"dee"_s, u"bo"_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the start, because the read to be held leaves during the switch. The lambda
        // refers to this list, so the new names count from here on.
        slow = QStringList{c.first};
        if (c.secondSlow)
            slow << c.second;
        const qsizetype from = shown.size();
        start(c.first);
        // The first read must have reached the server before the second person is chosen;
        // otherwise no late answer would exist and the test would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the first person's read held"_s));
        start(c.second);
        if (c.secondSlow)
            ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 2; }, u"both reads held"_s));
        else
            ASSERT_TRUE(waitUntil([&] { return shown.last() == QStringList{mateOf(c.second)}; },
                                  u"the second person's team"_s));
        server.releaseHeld(); // the first person's answer, then any of the second's
        ASSERT_TRUE(settleUntilQuiet());

        EXPECT_EQ(shown.last(), QStringList{mateOf(c.second)});
        // Every change since the case began is checked, not just the last: the wrong team showing
        // for a moment and then being replaced would pass the check above. In the first case no
        // entry may contain "bo-mate".
        for (qsizetype i = from; i < shown.size(); ++i)
            EXPECT_FALSE(shown[i].contains(mateOf(c.first))) << "change " << i;
    }
}
