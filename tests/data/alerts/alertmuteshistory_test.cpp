// The user's alert mutes and the alert history: their readers, their
// requests against a loopback backend, the paging bound, the no-retry writes,
// and the mute list following the viewed identity and the app's resumes.
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertmutes.h"

#include "clock/virtualclock.h"
#include "core/config/applifecycle.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/httpclient.h"
#include "core/network/retryinterceptor.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"
#include "errors/recordingreporter.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "http/taskfailure.h"
#include "session/viewingas.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Text that does not parse, or whose root is not an object, ends up here as an empty object, so a
// typo in a test's JSON behaves like a message with all its fields missing rather than failing
// loudly.
QJsonValue wireJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The UTC spec is given explicitly because QDateTime's == compares instants only: a local-time
// value would still compare equal, and only the timeSpec check in ReadsOneWireEvent would tell the
// two apart.
QDateTime epochUtc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

ScriptedResponse scripted(const QByteArray &body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    return response;
}

TEST(AlertMutes, OnlyObjectsWithATextKeyCount)
{
    // Six entries go in and two come out. The number, the bare string, the null key and the object
    // without muteKey are each dropped alone, without costing the valid entries around them.
    EXPECT_EQ(parseAlertMutes(wireJson(R"({"mutes":[{"muteKey":"rule:Pump trip"},{"muteKey":7},"rule:bare",
        {"muteKey":"equipment:P-101:a"},{"muteKey":null},{"other":"x"}]})")),
              (QSet<QString>{u"rule:Pump trip"_s, u"equipment:P-101:a"_s}));
    EXPECT_TRUE(parseAlertMutes(wireJson(R"({})")).isEmpty());
    // A mutes field of the wrong type and a null root both read as no mutes at all; this parser
    // does not throw on shape, unlike the history page parser further down.
    EXPECT_TRUE(parseAlertMutes(wireJson(R"({"mutes":"rule:x"})")).isEmpty());
    EXPECT_TRUE(parseAlertMutes(QJsonValue()).isEmpty());
}

TEST(AlertHistoryEvent, ReadsOneWireEvent)
{
    // The time arrives as text here and still counts: "86400" is one day after the epoch.
    const auto resolved = parseHistoryEvent(wireJson(R"({"kind":"resolved","at":"86400","reason":"auto-close"})"));
    ASSERT_TRUE(resolved);
    AlertTimelineEvent expected;
    expected.kind = AlertTimelineKind::resolved;
    expected.at = epochUtc(86400);
    expected.reason = AlertResolveReason::autoClose;
    expected.fromHistory = true;
    EXPECT_EQ(*resolved, expected);
    // Event equality cannot prove this, since two QDateTime values for the same instant are equal
    // whatever their time spec.
    EXPECT_EQ(resolved->at.timeSpec(), Qt::UTC);

    // The origin is part of equality: two events alike in kind, time and reason still differ when
    // only one came from the history.
    AlertTimelineEvent derived = expected;
    derived.fromHistory = false;
    EXPECT_FALSE(derived == expected);

    // One event exercises the lenient conversions. 100.9 is cut to 100, where rounding would give
    // 101; the numeric alertId 42 becomes the text "42"; the blank name gives way to the summary,
    // which is trimmed, as is the actor.
    const auto shelved = parseHistoryEvent(wireJson(R"({"kind":"shelved","at":100.9,"alertId":42,"name":"  ",
        "summary":"  Pump trip ","severity":"warning","actor":" ana@example.com ","until":200})"));
    ASSERT_TRUE(shelved);
    EXPECT_EQ(shelved->at, epochUtc(100));
    EXPECT_EQ(shelved->alertId, std::optional(u"42"_s));
    EXPECT_EQ(shelved->name, std::optional(u"Pump trip"_s));
    EXPECT_EQ(shelved->severity, std::optional(AlertSeverity::warning));
    EXPECT_EQ(shelved->actor, std::optional(u"ana@example.com"_s));
    EXPECT_EQ(shelved->until, std::optional(epochUtc(200)));

    struct Case {
        const char *text;
        bool read;
    };
    // An event is unreadable without a known kind and a usable time. Kinds match by exact case, so
    // "Fired" is refused. A fraction is accepted as a number but not as text, so "1.5" fails where
    // 100.9 passed above, and 1e300 is refused because it does not fit in 64-bit seconds.
    const QList<Case> cases{
        {R"({"kind":"fired","at":1})", true},
        {R"({"kind":"Fired","at":1})", false},
        {R"({"kind":"lastResolved","at":1})", false},
        {R"({"kind":"fired"})", false},
        {R"({"kind":"fired","at":"1.5"})", false},
        {R"({"kind":"fired","at":true})", false},
        {R"({"kind":"fired","at":1e300})", false},
        {R"({"at":1})", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseHistoryEvent(wireJson(c.text)).has_value(), c.read) << c.text;
    EXPECT_FALSE(parseHistoryEvent(QJsonValue(u"fired"_s)));
    // Severity and reason are matched by exact case as well, but an unknown value only leaves its
    // own field empty; the event itself survives.
    const auto loud = parseHistoryEvent(wireJson(R"({"kind":"fired","at":1,"severity":"CRITICAL","reason":"Integration"})"));
    ASSERT_TRUE(loud);
    EXPECT_FALSE(loud->severity);
    EXPECT_FALSE(loud->reason);
    // A wrongly typed text field throws instead of returning nothing. The page parser depends on
    // the difference: an exception is reported, an empty result is skipped quietly.
    EXPECT_THROW((void)parseHistoryEvent(wireJson(R"({"kind":"fired","at":1,"actor":5})")), AlertHistoryFormatError);
}

TEST(AlertHistoryPage, AMalformedEventFailsAloneButAMalformedPageFails)
{
    // The parser is not handed the reporter, so it has to exist before the parse in order to
    // collect what the parse reports.
    RecordingReporter reporter;
    const AlertHistoryPage page = parseHistoryPage(wireJson(R"({"events":[{"kind":"fired","at":1,"alertId":"a"},
        {"kind":"fired","at":2,"name":["x"]},{"kind":"nope","at":3},{"kind":"acknowledged","at":4}],"nextCursor":""})"));
    // Of four events the first and the last remain. The array as a name makes the second throw,
    // and the unknown kind makes the third read as nothing.
    ASSERT_EQ(page.events.size(), 2);
    EXPECT_EQ(page.events.at(1).kind, AlertTimelineKind::acknowledged);
    // An empty cursor has to read as no cursor, otherwise the paging loop would ask for one more
    // page with a blank one.
    EXPECT_FALSE(page.nextCursor);
    // Two events were dropped but only one report was made: the one with the wrong type. An
    // unknown kind is not treated as an error.
    EXPECT_EQ(reporter.contexts(), QStringList{u"alert-history"_s});

    // Damage to the page itself, such as an object in place of the event list or a number as
    // cursor, throws for the whole page. A missing list or a null cursor does not; it reads as an
    // empty last page.
    EXPECT_THROW((void)parseHistoryPage(wireJson(R"({"events":{}})")), AlertHistoryFormatError);
    EXPECT_THROW((void)parseHistoryPage(wireJson(R"({"events":[],"nextCursor":3})")), AlertHistoryFormatError);
    EXPECT_EQ(parseHistoryPage(wireJson(R"({"nextCursor":null})")).events.size(), 0);
}

TEST(AlertHistoryPresets, SixWindowsInOrder)
{
    QStringList keys;
    for (const AlertHistoryPreset &preset : historyPresets())
        keys << preset.key;
    EXPECT_EQ(keys, (QStringList{u"6h"_s, u"24h"_s, u"7d"_s, u"30d"_s, u"3mo"_s, u"1y"_s}));
    EXPECT_EQ(historyPresets().at(4).label, u"Last 3 months"_s);
    // A year is counted as 365 days: 365 × 86,400 = 31,536,000 seconds.
    EXPECT_EQ(historyPresets().at(5).durationS, 31'536'000);
}

// A backend client on a loopback peer, with the transport's retry step.
class AlertBackendTest : public ::testing::Test {
protected:
    AlertBackendTest()
    {
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow. The server has to be listening before its base URL is read
        // on the next line.
        EXPECT_TRUE(server.listen());
        client = HttpClient::create(server.baseUrl().toString(), {2000, 2000, 2000},
                                    {std::make_shared<RetryInterceptor>(*clock, QList<qint64>{10, 10, 10})}, *clock);
    }
    // The client and its retry step are given *clock, not the shared pointer, so the clock is
    // declared first and therefore destroyed last.
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(epochUtc(1'700'000'000));
    FakeHttpServer server;
    std::shared_ptr<HttpClient> client;
};

TEST_F(AlertBackendTest, HistoryPagingStopsAtTheTenthPage)
{
    int served = 0;
    // Each answer offers a further cursor, so this backend never ends the paging by itself; only
    // the bound of 10 passed to the source does.
    server.on("GET", u"/me/alerts/history"_s, [&](const RecordedRequest &) {
        ++served;
        // arg() replaces both %1 markers with the same number, so the third page holds an event at
        // second 3 and the cursor "c3".
        return scripted(QStringLiteral(R"({"events":[{"kind":"fired","at":%1}],"nextCursor":"c%1"})")
                          .arg(served)
                          .toUtf8());
    });
    TolvanAlertHistorySource source(client, 10);
    const QList<AlertTimelineEvent> events = runTask(source.history(u"north plant"_s, epochUtc(1000), epochUtc(2000)));
    // Reaching the bound is not an error: the events collected so far are returned, one from each
    // of the ten pages.
    EXPECT_EQ(events.size(), 10);
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 10);
    EXPECT_EQ(requests.at(0).path, u"/me/alerts/history"_s);
    // The first request carries no cursor, and the space in the client id has to travel as %20.
    EXPECT_EQ(requests.at(0).query.toString(QUrl::FullyEncoded),
              u"clientId=north%20plant&from=1000&to=2000&limit=200"_s);
    // Each request sends the cursor of the answer before it: the second sends c1 and the tenth c9.
    // The tenth answer's c10 is never used.
    EXPECT_EQ(requests.at(1).query.queryItemValue(u"cursor"_s), u"c1"_s);
    EXPECT_EQ(requests.at(9).query.queryItemValue(u"cursor"_s), u"c9"_s);
}

TEST_F(AlertBackendTest, HistoryEndsOnAnEmptyCursorAndFailsWhole)
{
    // The second event has no time and is dropped, which leaves one event, and the empty cursor
    // ends the paging after a single request.
    server.enqueue("GET", u"/me/alerts/history"_s,
                   scripted(R"({"events":[{"kind":"fired","at":1},{"kind":"fired"}],"nextCursor":""})"));
    TolvanAlertHistorySource source(client, 10);
    EXPECT_EQ(runTask(source.history(u"north"_s, epochUtc(0), epochUtc(1))).size(), 1);
    EXPECT_EQ(server.requests().size(), 1);

    server.clearRequests();
    // The queued answers are served in order: a good first page that points to a second, then a
    // 500 for that second page.
    server.enqueue("GET", u"/me/alerts/history"_s, scripted(R"({"events":[{"kind":"fired","at":1}],"nextCursor":"x"})"));
    server.enqueue("GET", u"/me/alerts/history"_s, scripted(R"({"detail":"boom"})", 500));
    // This client has no retry step. With the fixture's client the 500 could be followed by a
    // retry waiting on the virtual clock, and the count of two requests would no longer stand for
    // two pages.
    TolvanAlertHistorySource once(HttpClient::create(server.baseUrl().toString(), {2000, 2000, 2000}, {}, *clock), 10);
    // The event of the good first page is given up with the failure; a caller gets the full
    // history up to the bound or an error, not a silently shortened list.
    EXPECT_TRUE(failureOf<HttpFailure>(once.history(u"north"_s, epochUtc(0), epochUtc(1))));
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(AlertBackendTest, MuteWritesAreSentOnceAndMapped)
{
    server.on("PUT", u"/me/alert-mutes"_s, [](const RecordedRequest &) { return scripted(R"({"detail":"taken"})", 409); });
    server.on("DELETE", u"/me/alert-mutes"_s, [](const RecordedRequest &) { return scripted(R"({})", 503); });
    TolvanAlertMuteSource source(client);
    // The extra 900 ms are there to be cut: the body checked below carries the whole second
    // 1700003600.
    const auto conflict = failureOf<ConflictException>(
        source.mute(AlertMuteScope::equipment, u"P-101/a b"_s, epochUtc(1'700'003'600).addMSecs(900)));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->message(), u"taken"_s);
    EXPECT_TRUE(failureOf<ApiException>(source.unmute(AlertMuteScope::rule, u"Pump+trip"_s)));
    // A retry would wait on the virtual clock. Without this advance a wrongly scheduled replay
    // would still be pending, and the count of two would pass anyway.
    clock->advance(1000); // past any retry pause
    settleUntilQuiet();
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2) << "no write is replayed";
    // Comparing parsed objects keeps the check independent of key order. The slash and the space
    // of the target need no escaping inside a JSON body.
    EXPECT_EQ(QJsonDocument::fromJson(requests.at(0).body).object(),
              wireJson(R"({"scope":"equipment","target":"P-101/a b","mutedUntil":1700003600})").toObject());
    // The plus has to be sent as %2B, because a bare plus in a query is commonly read as a space.
    EXPECT_EQ(requests.at(1).query.toString(QUrl::FullyEncoded), u"scope=rule&target=Pump%2Btrip"_s);
}

// The mute list as screens read it, against a scripted mute source.
class ScriptedMuteSource final : public AlertMuteSource {
public:
    QCoro::Task<QSet<QString>> activeMutes() override
    {
        // Counted before the failure check, so a failed read shows up in the count as well.
        ++reads;
        // As this is a coroutine, the exception is kept in the returned task and reaches whoever
        // awaits it, just as a failed request would.
        if (fail)
            throw std::runtime_error("offline");
        co_return QSet<QString>(keys);
    }
    QCoro::Task<> mute(AlertMuteScope, QString, QDateTime) override { co_return; }
    QCoro::Task<> unmute(AlertMuteScope, QString) override { co_return; }
    QSet<QString> keys;
    bool fail = false;
    int reads = 0;
};

TEST(MyAlertMutes, FollowsTheViewedIdentityAndResumesAndNeverFails)
{
    auto source = std::make_shared<ScriptedMuteSource>();
    source->keys = {u"rule:Pump trip"_s};
    ProviderContainer container({overrideWithValue(alertMuteSourceProvider, std::shared_ptr<AlertMuteSource>(source)),
                                 overrideWithValue(sessionSubjectProvider, std::optional(u"sub-ana"_s))});
    // The callback does nothing. The subscription is held to the end of the test so that the
    // provider has a listener while the identity and the lifecycle change under it.
    auto sub = container.listen(myAlertMutesProvider, [](const AsyncValue<QSet<QString>> &) {});
    const auto settled = [&] {
        return spinUntil([&] { return !container.read(myAlertMutesProvider).isLoading(); });
    };
    ASSERT_TRUE(settled());
    EXPECT_EQ(container.read(myAlertMutesProvider).value(), source->keys);
    EXPECT_EQ(source->reads, 1);

    // Viewing as someone else: the viewed user's mutes.
    source->keys = {u"equipment:Boiler 2"_s};
    // The source's keys are swapped before the identity changes, so the read that this change
    // triggers already finds the viewed user's mutes.
    container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"ben"_s, u"Ben"_s));
    // settled() only asks whether the provider is loading. Without running the pending turns
    // first, it could be satisfied by the previous identity's value before the new read has begun.
    runPendingTurns();
    ASSERT_TRUE(settled());
    EXPECT_EQ(container.read(myAlertMutesProvider).value(), source->keys);
    EXPECT_EQ(source->reads, 2);
    // Turning actions on is the same person: nothing is read again.
    container.read(actingAsProvider.notifier()).update(korvo::testing::viewingAs(u"ben"_s, u"Ben"_s, true));
    runPendingTurns();
    ASSERT_TRUE(settled());
    EXPECT_EQ(source->reads, 2);

    // Back in front after a pause: read again; a failure is an empty set.
    source->fail = true;
    // Going to the background must not read by itself; the count stays at 2 until the app is
    // resumed.
    container.read(appLifecycleProvider.notifier()).set(AppLifecycleState::paused);
    runPendingTurns();
    EXPECT_EQ(source->reads, 2);
    container.read(appLifecycleProvider.notifier()).set(AppLifecycleState::resumed);
    runPendingTurns();
    ASSERT_TRUE(settled());
    EXPECT_EQ(source->reads, 3);
    // The source threw, yet the provider holds a value, and it is empty rather than the earlier
    // "equipment:Boiler 2".
    EXPECT_TRUE(container.read(myAlertMutesProvider).hasValue());
    EXPECT_TRUE(container.read(myAlertMutesProvider).value().isEmpty());
}

// A scenario across the mute list and the backend: a mute ends while the
// alert list is open, with no resume and no socket event in between.
TEST_F(AlertBackendTest, AMuteExpiringWhileTheListIsOpenStopsShowing)
{
    const qint64 now = 1'700'000'000;
    // The backend decides by the same virtual clock as the app: "rule:Pump trip" is listed up to
    // 600 seconds after the start and left out from then on.
    server.on("GET", u"/me/alert-mutes"_s, [&](const RecordedRequest &) {
        const qint64 at = clock->nowUtc().toSecsSinceEpoch();
        QByteArray body = R"({"mutes":[)";
        if (at < now + 600)
            body += R"({"muteKey":"rule:Pump trip","mutedUntil":1700000600},)";
        // Ends come in three forms: a number above, a number as text here, and "soon", which
        // cannot be read. The text one lies 7,200 seconds after the start, well beyond what this
        // test advances.
        body += R"({"muteKey":"equipment:Boiler 2","mutedUntil":"1700007200"},{"muteKey":"rule:x","mutedUntil":"soon"}]})";
        return scripted(body);
    });
    ProviderContainer container(
        {overrideWithValue(alertMuteSourceProvider,
                           std::shared_ptr<AlertMuteSource>(std::make_shared<TolvanAlertMuteSource>(client))),
         overrideWithValue(clockProvider, TimeServices{clock, clock})});
    auto listShown = container.listen(myAlertMutesProvider, [](const AsyncValue<QSet<QString>> &) {});
    const auto mutes = [&] {
        spinUntil([&] { return !container.read(myAlertMutesProvider).isLoading(); });
        return container.read(myAlertMutesProvider).value();
    };
    // An unreadable end does not cost the mute its place: "rule:x" is listed like the others.
    EXPECT_EQ(mutes(), (QSet<QString>{u"rule:Pump trip"_s, u"equipment:Boiler 2"_s, u"rule:x"_s}));
    EXPECT_EQ(server.requests().size(), 1);

    // 599 of the 600 seconds have passed, so a read at this point would be one second early.
    clock->advance(599'000);
    runPendingTurns();
    EXPECT_EQ(server.requests().size(), 1) << "nothing read before the end";
    // Now 601 seconds have passed, one beyond the end, and nothing but the clock has moved to
    // cause the second read.
    clock->advance(2'000);
    ASSERT_TRUE(server.waitForRequests(2));
    // The request reaching the server does not mean that its answer has reached the provider, so
    // the test waits for the shorter list.
    ASSERT_TRUE(spinUntil([&] { return mutes().size() == 2; }));
    EXPECT_EQ(mutes(), (QSet<QString>{u"equipment:Boiler 2"_s, u"rule:x"_s}));
}

TEST(AlertHistoryWindow, ReadsThePresetWindowOfTheChosenSite)
{
    struct Recorded final : AlertHistorySource {
        QCoro::Task<QList<AlertTimelineEvent>> history(QString clientId, QDateTime from, QDateTime to) override
        {
            calls << u"%1 %2 %3"_s.arg(clientId).arg(from.toSecsSinceEpoch()).arg(to.toSecsSinceEpoch());
            co_return QList<AlertTimelineEvent>{};
        }
        QStringList calls;
    };
    auto source = std::make_shared<Recorded>();
    auto clock = std::make_shared<VirtualClock>(epochUtc(1'700'000'000));
    // Declared before the container so that it is destroyed after it.
    korvo::testing::SettleOnExit settleOnExit; // what the container leaves ends with the test
    ProviderContainer container(
        {overrideWithValue(alertHistorySourceProvider, std::shared_ptr<AlertHistorySource>(source)),
         overrideWithValue(clockProvider, TimeServices{clock, clock}),
         overrideWithValue(activeSiteProvider, std::optional(Site{u"North"_s, u"north"_s})),
         overrideWithValue(clientsProvider, QList<Site>{})});
    auto sub = container.listen(alertHistoryProvider(u"6h"_s), [](const auto &) {});
    // "2h" is not among the presets, so this provider has to end in an error.
    auto bad = container.listen(alertHistoryProvider(u"2h"_s), [](const auto &) {});
    ASSERT_TRUE(spinUntil([&] { return !container.read(alertHistoryProvider(u"2h"_s)).isLoading(); }));
    EXPECT_TRUE(container.read(alertHistoryProvider(u"2h"_s)).hasError());
    ASSERT_TRUE(spinUntil([&] { return container.read(alertHistoryProvider(u"6h"_s)).hasValue(); }));
    // Six hours are 21,600 seconds, and 1,700,000,000 − 21,600 = 1,699,978,400. The single entry
    // also shows that the unknown preset failed before it reached the source.
    EXPECT_EQ(source->calls, QStringList{u"north 1699978400 1700000000"_s});
}

} // namespace
