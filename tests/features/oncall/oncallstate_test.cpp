// The board state against a fake backend: reads and the unknown board, the
// newest reload winning, changes through the view-as gate then a reload,
// rights from the effective claims; and the scenarios that cross them: a
// cover booked while the board reloads, a rotation changed by someone else
// (plan_stale) during an edit, the site switched while its board loads, and
// the summary's index.
#include "oncallfixture.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/future.h"
#include "core/kernel/providers.h"
#include "core/network/appexception.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/state/siteoncall.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <QJsonArray>

#include <map>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::ScriptedResponse;

namespace {

const QString kBoardPath = u"/clients/nb/oncall/board"_s;

// The fixture board with the weekly rotation's fingerprint and, when asked,
// a cover shift of Ben's in the day schedule.
QByteArray boardBody(const QString &site, const QString &rotationFp, bool withCover = false)
{
    QJsonObject board = jsonOf(kOnCallBoardJson);
    board.insert(u"clientId"_s, site);
    QJsonArray rotations = board.value(u"rotations"_s).toArray();
    QJsonObject weekly = rotations.at(0).toObject();
    weekly.insert(u"fingerprint"_s, rotationFp);
    rotations.replace(0, weekly);
    board.insert(u"rotations"_s, rotations);
    if (withCover) {
        QJsonArray schedules = board.value(u"schedules"_s).toArray();
        QJsonObject day = schedules.at(0).toObject();
        QJsonArray shifts = day.value(u"shifts"_s).toArray();
        shifts.append(QJsonObject{{u"goalertUserId"_s, u"u-cover"_s},
                                  {u"start"_s, u"2024-06-03T06:00:00Z"_s},
                                  {u"end"_s, u"2024-06-03T18:00:00Z"_s}});
        day.insert(u"shifts"_s, shifts);
        schedules.replace(0, day);
        board.insert(u"schedules"_s, schedules);
    }
    return QJsonDocument(board).toJson(QJsonDocument::Compact);
}

ScriptedResponse late(QByteArray body, int ms)
{
    ScriptedResponse r = answer(200, std::move(body));
    r.delayMs = ms;
    return r;
}

FlClaims claimsWith(FlRole role)
{
    FlClaims claims;
    claims.roles = {{u"nb"_s, role}};
    return claims;
}

class OnCallState : public OnCallFixture {
protected:
    void SetUp() override
    {
        OnCallFixture::SetUp();
        clock.installAsDefault();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanOnCallBoardClientProvider, boardClient),
            overrideWithValue(tolvanOnCallClientProvider, summaryClient),
            overrideWithValue(realClaimsProvider, std::optional<FlClaims>(claimsWith(FlRole::clientAdmin))),
        });
    }
    void TearDown() override
    {
        OnCallFixture::TearDown();
        kept.clear();
        container->dispose();
        settleUntilQuiet();
    }

    // Watches the site's board, keeping every state it publishes.
    void watchBoard(const QString &site)
    {
        states[site].clear();
        kept[site] = container->listen(
            onCallBoardDataProvider(site), [this, site](const AsyncValue<OnCallBoard> &v) { states[site].append(v); },
            true);
    }
    [[nodiscard]] const AsyncValue<OnCallBoard> &current(const QString &site = u"nb"_s) { return states[site].last(); }
    bool settled(const QString &site = u"nb"_s)
    {
        return waitUntil([&] { return !states[site].isEmpty() && !current(site).isLoading(); },
                         u"the board of "_s + site);
    }
    OnCallBoardData &data(const QString &site = u"nb"_s)
    {
        return container->read(onCallBoardDataProvider(site).notifier());
    }
    [[nodiscard]] QString rotationFp(const QString &site = u"nb"_s)
    {
        return current(site).value().rotations.value(0).fingerprint;
    }

    std::unique_ptr<ProviderContainer> container;
    QHash<QString, QList<AsyncValue<OnCallBoard>>> states;
    std::map<QString, Subscription> kept;
};

} // namespace

TEST_F(OnCallState, FailedReadsAreTheUnknownBoard)
{
    server.on("GET", kBoardPath, always(502, R"({"detail": "down"})"));
    server.enqueue("GET", kBoardPath, answer(200, "{\"unknown\": false, \"coverage\": {\"verdicts\": 3}}"));
    watchBoard(u"nb"_s);
    ASSERT_TRUE(settled());
    // A fatal shape: the unknown board, not an error.
    EXPECT_FALSE(current().hasError());
    EXPECT_TRUE(current().value().unknown);

    // A transport failure (after the client's own retries) likewise; no retry of the provider's own.
    const auto reload = Future<void>::fromTask(data().reload());
    ASSERT_TRUE(waitUntil([&] { return clock.msUntilNextTimer() == 1000; }, u"clock.msUntilNextTimer() == 1000"_s));
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return clock.msUntilNextTimer() == 2000; }, u"clock.msUntilNextTimer() == 2000"_s));
    clock.advance(2000);
    ASSERT_TRUE(waitUntil([&] { return clock.msUntilNextTimer() == 4000; }, u"clock.msUntilNextTimer() == 4000"_s));
    clock.advance(4000);
    ASSERT_TRUE(waitUntil([&] { return reload.isSettled(); }, u"reload.isSettled()"_s));
    EXPECT_TRUE(current().value().unknown);
    EXPECT_FALSE(current().hasError());
    settleUntilQuiet();
    EXPECT_EQ(requestsTo(kBoardPath), 5);
}

TEST_F(OnCallState, TheNewestReloadWins)
{
    server.on("GET", kBoardPath, always(200, boardBody(u"nb"_s, u"fp-1"_s)));
    watchBoard(u"nb"_s);
    ASSERT_TRUE(settled());
    ASSERT_EQ(rotationFp(), u"fp-1"_s);

    // The first reload's answer comes last (held at the server until the
    // second reload has ended): it is dropped.
    server.enqueue("GET", kBoardPath, answer(200, boardBody(u"nb"_s, u"fp-old"_s)));
    server.enqueue("GET", kBoardPath, answer(200, boardBody(u"nb"_s, u"fp-new"_s)));
    server.setHoldAnswers(true);
    const auto first = Future<void>::fromTask(data().reload());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the first reload held"_s));
    server.setHoldAnswers(false);
    const auto second = Future<void>::fromTask(data().reload());
    ASSERT_TRUE(waitUntil([&] { return second.isSettled(); }, u"the second reload"_s));
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return first.isSettled(); }, u"the first reload"_s));
    settleUntilQuiet();
    EXPECT_EQ(rotationFp(), u"fp-new"_s);
    // While it reloads the previous board stays beside the loading state.
    for (const AsyncValue<OnCallBoard> &state : states[u"nb"_s].mid(1)) {
        ASSERT_TRUE(state.hasValue());
        EXPECT_NE(state.value().rotations.value(0).fingerprint, u"fp-old"_s);
    }
}

TEST_F(OnCallState, ScenarioACoverBookedWhileTheBoardReloads)
{
    server.on("GET", kBoardPath, always(200, boardBody(u"nb"_s, u"fp-1"_s)));
    watchBoard(u"nb"_s);
    ASSERT_TRUE(settled());

    // A refresh is under way (its answer, read before the cover, is slow)
    // when the cover is booked; the booking's answer names no cover id.
    server.enqueue("GET", kBoardPath, answer(200, boardBody(u"nb"_s, u"fp-1"_s)));
    server.on("POST", u"/clients/nb/oncall/cover"_s, always(201, R"({"scheduleId": "sch-day"})"));
    server.setHoldAnswers(true);
    const auto refresh = Future<void>::fromTask(data().reload());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }, u"the refresh held"_s));
    server.setHoldAnswers(false);
    server.on("GET", kBoardPath, always(200, boardBody(u"nb"_s, u"fp-1"_s, true)));

    auto booked = std::make_shared<std::optional<BookedCover>>();
    const QDateTime start(QDate(2024, 6, 3), QTime(6, 0), Qt::UTC);
    const auto apply = Future<void>::fromTask(data().apply(
        [booked, start](std::shared_ptr<TolvanOnCallBoardClient> client, QString site) -> QCoro::Task<> {
            const BookedCover cover = co_await client->createCover(site, u"sch-day"_s, CoverIntent::add, start,
                                                                   start.addSecs(12 * 3600), u"u-cover"_s,
                                                                   std::nullopt);
            *booked = cover;
        }));
    ASSERT_TRUE(waitUntil([&] { return apply.isSettled(); }, u"the booking"_s));
    server.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return refresh.isSettled(); }, u"the slow refresh"_s));
    EXPECT_NO_THROW((void)apply.value());
    // Booked, without an id to undo with.
    ASSERT_TRUE(booked->has_value());
    EXPECT_EQ(**booked, (BookedCover{QString(), u"sch-day"_s}));
    settleUntilQuiet();
    // The slow refresh ended last; the board still shows the cover.
    const QList<BoardShift> shifts = current().value().schedule(u"sch-day"_s)->shifts;
    EXPECT_EQ(shifts.last().goalertUserId, u"u-cover"_s);
}

TEST_F(OnCallState, ScenarioARotationChangedByAnotherUser)
{
    // The backend's rotation: its fingerprint and who is in it.
    QString fp = u"fp-1"_s;
    QList<QByteArray> sentFingerprints;
    server.on("GET", kBoardPath, [&fp](const RecordedRequest &) { return answer(200, boardBody(u"nb"_s, fp)); });
    server.on("PUT", u"/clients/nb/oncall/rotations/rot-w/participants"_s, [&](const RecordedRequest &r) {
        const QString expected = QJsonDocument::fromJson(r.body).object().value(u"expectedFingerprint"_s).toString();
        sentFingerprints.append(expected.toUtf8());
        if (expected != fp)
            return answer(409, R"({"detail": {"code": "plan_stale", "message": "Someone else changed this rotation.",
                                   "fingerprint": "ignored"}})");
        fp = u"fp-3"_s;
        return answer(200, "{}");
    });
    watchBoard(u"nb"_s);
    ASSERT_TRUE(settled());
    const QString seen = rotationFp();
    ASSERT_EQ(seen, u"fp-1"_s);

    // Someone else reorders the rotation while this user edits it.
    fp = u"fp-2"_s;
    const auto reorder = [](QString fingerprint) {
        return [fingerprint](std::shared_ptr<TolvanOnCallBoardClient> client, QString site) -> QCoro::Task<> {
            const QStringList order{u"u-ben"_s, u"u-ana"_s};
            (void)co_await client->setRotationParticipants(site, u"rot-w"_s, order, std::nullopt, false, false,
                                                           fingerprint);
        };
    };
    const qsizetype before = states[u"nb"_s].size();
    const int reads = requestsTo(kBoardPath);
    const auto refusal = failureOf<OnCallRefusal>(data().apply(reorder(seen)));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->code, u"plan_stale"_s);
    EXPECT_EQ(refusal->message, u"Someone else changed this rotation."_s);
    settleUntilQuiet();
    // Refused: the board is untouched (no loading flash) and not read again.
    EXPECT_EQ(states[u"nb"_s].size(), before);
    EXPECT_EQ(requestsTo(kBoardPath), reads);

    // The caller reloads and sends the change against the fresh picture.
    runTask(data().reload());
    ASSERT_EQ(rotationFp(), u"fp-2"_s);
    runTask(data().apply(reorder(rotationFp())));
    EXPECT_EQ(rotationFp(), u"fp-3"_s);
    EXPECT_EQ(sentFingerprints, (QList<QByteArray>{"fp-1", "fp-2"}));
}

TEST_F(OnCallState, ScenarioTheSiteSwitchedWhileItsBoardLoads)
{
    server.on("GET", kBoardPath, [](const RecordedRequest &) { return late(boardBody(u"nb"_s, u"fp-nb"_s), 300); });
    server.on("GET", u"/clients/sb/oncall/board"_s, always(200, boardBody(u"sb"_s, u"fp-sb"_s)));
    server.on("GET", u"/clients/sb/oncall"_s,
              always(200, R"({"clientId": "sb", "unknown": false,
                               "people": [{"email": "sam@sb.example", "onCall": true, "reachable": true}]})"));
    watchBoard(u"nb"_s);
    ASSERT_TRUE(waitUntil([&] { return !server.requests().isEmpty(); }, u"north-basin's board asked for"_s));
    // The user switches to south-works before north-basin's board arrives.
    kept.erase(u"nb"_s);
    watchBoard(u"sb"_s);
    Subscription index = container->listen(siteOnCallIndexProvider(u"sb"_s), [](const OnCallIndex &) {}, true);
    ASSERT_TRUE(settled(u"sb"_s));
    settleUntilQuiet();
    // South-works shows its own board, whatever north-basin's late answer did.
    for (const AsyncValue<OnCallBoard> &state : states[u"sb"_s]) {
        if (state.hasValue()) {
            EXPECT_EQ(state.value().rotations.value(0).fingerprint, u"fp-sb"_s);
        }
    }
    EXPECT_EQ(rotationFp(u"sb"_s), u"fp-sb"_s);
    EXPECT_EQ(container->read(siteOnCallIndexProvider(u"sb"_s)).forEmail(u"sam@sb.example"_s).state,
              MemberOnCallState::onCall);
    EXPECT_EQ(container->read(siteOnCallIndexProvider(u"sb"_s)).forEmail(u"ana@nb.example"_s).state,
              MemberOnCallState::unknown);
    // Back to north-basin: read anew, its own board.
    watchBoard(u"nb"_s);
    ASSERT_TRUE(settled(u"nb"_s));
    EXPECT_EQ(rotationFp(u"nb"_s), u"fp-nb"_s);
}

TEST_F(OnCallState, ChangesPassTheViewAsGateThenReload)
{
    server.on("GET", kBoardPath, always(200, boardBody(u"nb"_s, u"fp-1"_s)));
    server.on("PATCH", u"/clients/nb/oncall/chain/p1"_s, always(200, "{}"));
    watchBoard(u"nb"_s);
    ASSERT_TRUE(settled());
    const auto repeat = [](std::shared_ptr<TolvanOnCallBoardClient> client, QString site) -> QCoro::Task<> {
        (void)co_await client->setChainRepeat(site, u"p1"_s, 3, u"fp-p1"_s);
    };
    runTask(data().apply(repeat));
    EXPECT_EQ(requestsTo(u"/clients/nb/oncall/chain/p1"_s), 1);
    EXPECT_EQ(requestsTo(kBoardPath), 2);

    // Viewing as an operator with actions off: refused before any request,
    // and the viewed user's rights (none) apply. The new identity reads the
    // board anew.
    ActingAs operatorView = korvo::testing::viewingAs(
        u"op"_s, u"Olga"_s, false, std::make_shared<const FlClaims>(claimsWith(FlRole::operatorRole)));
    container->read(actingAsProvider.notifier()).adopt(operatorView);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(kBoardPath) == 3; }, u"requestsTo(kBoardPath) == 3"_s));
    ASSERT_TRUE(settled());
    server.clearRequests();
    const auto refused = failureOf<ActingReadOnlyException>(data().apply(repeat));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().contains(u"Olga"_s));
    settleUntilQuiet();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(container->read(onCallRightsProvider(u"nb"_s)), OnCallRights());

    // Actions on: the change goes through; a failed read after it is the unknown board.
    operatorView.allowActions = true;
    container->read(actingAsProvider.notifier()).adopt(operatorView);
    server.on("GET", kBoardPath, always(404));
    runTask(data().apply(repeat));
    EXPECT_TRUE(current().value().unknown);
}

TEST_F(OnCallState, RightsFromTheEffectiveClaims)
{
    struct Case {
        std::optional<FlClaims> claims;
        OnCallRights rights;
    };
    FlClaims admin;
    admin.superAdmin = true;
    FlClaims elsewhere;
    elsewhere.roles = {{u"sb"_s, FlRole::clientAdmin}};
    for (const Case &c : {Case{std::nullopt, {}}, Case{claimsWith(FlRole::operatorRole), {}}, Case{elsewhere, {}},
                          Case{claimsWith(FlRole::manager), {false, true, true}},
                          Case{claimsWith(FlRole::clientAdmin), {true, true, true}}, Case{admin, {true, true, true}}})
        EXPECT_EQ(onCallRightsFor(c.claims, u"nb"_s), c.rights);
    EXPECT_EQ(container->read(onCallRightsProvider(u"nb"_s)), (OnCallRights{true, true, true}));
    EXPECT_FALSE(container->read(onCallListsOpenByDefaultProvider));
}

TEST_F(OnCallState, SummaryIndexAndClock)
{
    server.enqueue("GET", u"/clients/nb/oncall"_s, answer(500));
    server.on("GET", u"/clients/nb/oncall"_s, always(200, kOnCallSummaryJson));
    std::optional<OnCallIndex> seen;
    Subscription index = container->listen(siteOnCallIndexProvider(u"nb"_s),
                                           [&seen](const OnCallIndex &value) { seen = value; }, true);
    EXPECT_EQ(seen, OnCallIndex::empty());
    // The summary's read keeps the HTTP client's retry; the provider has none of its own.
    ASSERT_TRUE(waitUntil([&] { return clock.msUntilNextTimer() == 1000; }, u"clock.msUntilNextTimer() == 1000"_s));
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return seen && !seen->emails().isEmpty(); }, u"seen && !seen->emails().isEmpty()"_s));
    EXPECT_EQ(seen->forEmail(u"ben@nb.example"_s).state, MemberOnCallState::onCallUnreachable);

    // A failed refresh empties the index and stays failed until invalidated.
    server.on("GET", u"/clients/nb/oncall"_s, always(403, R"({"detail": "no"})"));
    container->invalidate(siteOnCallProvider(u"nb"_s));
    ASSERT_TRUE(waitUntil([&] { return seen == OnCallIndex::empty(); }, u"seen == OnCallIndex::empty()"_s));
    settleUntilQuiet();
    EXPECT_EQ(requestsTo(u"/clients/nb/oncall"_s), 3);
    EXPECT_EQ(clock.pendingTimers(), 0);

    const QDateTime fixed(QDate(2024, 6, 2), QTime(9, 0), Qt::UTC);
    ProviderContainer clocked({overrideWithValue(freshnessClockProvider, std::function<QDateTime()>([fixed] {
                                                     return fixed;
                                                 }))});
    EXPECT_EQ(clocked.read(onCallClockProvider)(), fixed);
    clocked.dispose();
}
