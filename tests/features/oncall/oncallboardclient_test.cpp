// The on-call board client against a fake backend: every call's method,
// encoded path, query and body bytes; the board read; refusals from detail
// or top level; other failures mapped; creates sent once; the booked cover.
#include "oncallfixture.h"

#include "core/network/appexception.h"
#include "settle/settle.h"

#include <QJsonArray>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

using OnCallBoardClientTest = OnCallFixture;

// One row of the request table: a call on the client and the exact bytes it must put on the wire.
// The call takes the client as an argument, so the table can be built without the fixture.
struct CallCase {
    const char *name;
    std::function<QCoro::Task<>(TolvanOnCallBoardClient &)> call;
    QByteArray method;
    QByteArray path; // after the base
    QByteArray query;
    QByteArray body;
};

// The client's calls return tasks of different result types; this drops the result so that they
// all fit one std::function signature. The task is taken by value and so lives in this coroutine's
// frame until it ends. An exception from the call still passes through co_await to the caller.
template<typename T>
QCoro::Task<> discard(QCoro::Task<T> task)
{
    (void)co_await std::move(task);
}

// The blank and the slash must both be encoded, or the site id would split into two path segments.
// The base path expects north%20basin%2F1.
const QString kSite = u"north basin/1"_s;
// Holds characters with a meaning in a query. An unescaped plus could be read back as a blank, so
// the query form below escapes all three, while JSON bodies carry the text unchanged.
const QString kFp = u"fp+a/b="_s;
const QByteArray kFpQuery = "expectedFingerprint=fp%2Ba%2Fb%3D";

QList<CallCase> allCalls()
{
    // The 750 milliseconds must not reach the wire: the bodies below expect 06:00:00Z.
    const QDateTime start(QDate(2025, 3, 1), QTime(6, 0, 0, 750), Qt::UTC);
    // Given at one hour ahead of UTC, so 20:30 has to be sent as 19:30Z. This catches a client
    // that formats the local reading without converting it.
    const QDateTime end(QDate(2025, 3, 1), QTime(20, 30), QTimeZone(3600));
    // Three shapes of window. The all-day one is sent without startTime and endTime, although a
    // start is set here. The third has no end, which is sent as an explicit null, and its empty
    // day list is sent as [].
    HoursSet hours;
    hours.windows = {HoursIntent{false, u"09:00"_s, u"17:00"_s, {u"mon"_s, u"tue"_s}},
                     HoursIntent{true, u"00:00"_s, std::nullopt, {u"sat"_s}},
                     HoursIntent{false, u"22:00"_s, std::nullopt, {}}};
    // Bodies are compared byte for byte, so key order counts. QJsonObject sorts its keys, and a
    // body such as windows before expectedFingerprint could not come from one. In queries, confirm
    // is left out unless true and stands before the fingerprint; a null fingerprint is still sent,
    // as an empty value.
    return {
        {"createSchedule", [](auto &c) { return discard(c.createSchedule(kSite, u"Night"_s, u"Europe/Berlin"_s)); },
         "POST", "/schedules", "", R"({"name":"Night","timeZone":"Europe/Berlin"})"},
        {"deleteSchedule", [](auto &c) { return discard(c.deleteSchedule(kSite, u"s/1"_s)); }, "DELETE",
         "/schedules/s%2F1", "", ""},
        {"setSchedulePerson",
         [hours](auto &c) { return discard(c.setSchedulePerson(kSite, u"s/1"_s, u"u 1"_s, hours, kFp)); }, "PUT",
         "/schedules/s%2F1/people/u%201", "",
         R"({"windows":[{"allDay":false,"startTime":"09:00","endTime":"17:00","weekdays":["mon","tue"]},)"
         R"({"allDay":true,"weekdays":["sat"]},{"allDay":false,"startTime":"22:00","endTime":null,"weekdays":[]}],)"
         R"("expectedFingerprint":"fp+a/b="})"},
        {"removeSchedulePerson",
         [](auto &c) { return discard(c.removeSchedulePerson(kSite, u"s/1"_s, u"u 1"_s, false, kFp)); }, "DELETE",
         "/schedules/s%2F1/people/u%201", kFpQuery, ""},
        {"removeSchedulePerson confirmed",
         [](auto &c) { return discard(c.removeSchedulePerson(kSite, u"s1"_s, u"u1"_s, true, QString())); }, "DELETE",
         "/schedules/s1/people/u1", "confirm=true&expectedFingerprint=", ""},
        {"createCover",
         [start, end](auto &c) {
             // The person to add comes before the person to remove in the argument list. Swapping
             // the two would still compile, and the differing ids u2 and u1 are what reveal it.
             return discard(c.createCover(kSite, u"s1"_s, CoverIntent::replace, start, end, u"u2"_s, u"u1"_s));
         },
         "POST", "/cover", "",
         R"({"scheduleId":"s1","intent":"replace","start":"2025-03-01T06:00:00Z","end":"2025-03-01T19:30:00Z",)"
         R"("addUserId":"u2","removeUserId":"u1"})"},
        {"createCover off",
         [start, end](auto &c) {
             // With nobody to add, the addUserId key is left out altogether instead of being sent
             // as null.
             return discard(c.createCover(kSite, u"s1"_s, CoverIntent::off, start, end, std::nullopt, u"u1"_s));
         },
         "POST", "/cover", "",
         R"({"scheduleId":"s1","intent":"off","start":"2025-03-01T06:00:00Z","end":"2025-03-01T19:30:00Z",)"
         R"("removeUserId":"u1"})"},
        {"deleteCover", [](auto &c) { return discard(c.deleteCover(kSite, u"c#1"_s, u"s+1"_s)); }, "DELETE",
         "/cover/c%231", "scheduleId=s%2B1", ""},
        {"createRotation",
         [start](auto &c) {
             // The participants go out in the order given, u2 before u1. That order is part of the
             // request, so it must not be sorted.
             return discard(c.createRotation(kSite, u"Pager"_s, u"UTC"_s, RotationCadence::daily, 2, start,
                                             {u"u2"_s, u"u1"_s}));
         },
         "POST", "/rotations", "",
         R"({"name":"Pager","timeZone":"UTC","cadence":"daily","shiftLength":2,)"
         R"("firstHandoffAt":"2025-03-01T06:00:00Z","participants":["u2","u1"]})"},
        {"updateRotationSettings",
         [](auto &c) {
             // No hand-over time means the firstHandoffAt key is absent. The next row passes one
             // and expects it just before the fingerprint.
             return discard(c.updateRotationSettings(kSite, u"r/1"_s, u"Pager"_s, u"UTC"_s, RotationCadence::monthly,
                                                     1, std::nullopt, kFp));
         },
         "PATCH", "/rotations/r%2F1", "",
         R"({"name":"Pager","timeZone":"UTC","cadence":"monthly","shiftLength":1,"expectedFingerprint":"fp+a/b="})"},
        {"updateRotationSettings with hand-over",
         [start](auto &c) {
             return discard(c.updateRotationSettings(kSite, u"r1"_s, u"P"_s, u"UTC"_s, RotationCadence::hourly, 8,
                                                     start, u"f"_s));
         },
         "PATCH", "/rotations/r1", "",
         R"({"name":"P","timeZone":"UTC","cadence":"hourly","shiftLength":8,)"
         R"("firstHandoffAt":"2025-03-01T06:00:00Z","expectedFingerprint":"f"})"},
        {"setRotationParticipants",
         [](auto &c) {
             // The absent keepOnCall and both false flags leave no trace in the body.
             return discard(c.setRotationParticipants(kSite, u"r1"_s, {u"u2"_s, u"u1"_s}, std::nullopt, false, false,
                                                      kFp));
         },
         "PUT", "/rotations/r1/participants", "", R"({"orderedUserIds":["u2","u1"],"expectedFingerprint":"fp+a/b="})"},
        {"setRotationParticipants confirmed",
         [](auto &c) {
             // The two flags are separate keys, confirm and confirmHandoff. Both are true here, so
             // this row shows that each is written but not which argument feeds which.
             return discard(c.setRotationParticipants(kSite, u"r1"_s, {u"u1"_s}, u"u2"_s, true, true, u"f"_s));
         },
         "PUT", "/rotations/r1/participants", "",
         R"({"orderedUserIds":["u1"],"keepOnCall":"u2","expectedFingerprint":"f","confirm":true,"confirmHandoff":true})"},
        {"setRotationActive", [](auto &c) { return discard(c.setRotationActive(kSite, u"r1"_s, u"u2"_s, kFp)); },
         "PUT", "/rotations/r1/active", "", R"({"goalertUserId":"u2","expectedFingerprint":"fp+a/b="})"},
        {"deleteRotation", [](auto &c) { return discard(c.deleteRotation(kSite, u".."_s)); }, "DELETE",
         "/rotations/%2E%2E", "", ""},
        {"addChainStep",
         [](auto &c) { return discard(c.addChainStep(kSite, u"p1"_s, 15, ChainTargetKind::person, u"u1"_s, kFp)); },
         "POST", "/chain/p1/steps", "",
         R"({"delayMinutes":15,"kind":"user","targetId":"u1","expectedFingerprint":"fp+a/b="})"},
        {"setChainRepeat", [](auto &c) { return discard(c.setChainRepeat(kSite, u"p1"_s, 3, kFp)); }, "PATCH",
         "/chain/p1", "", R"({"repeat":3,"expectedFingerprint":"fp+a/b="})"},
        {"setChainStepDelay",
         [](auto &c) { return discard(c.setChainStepDelay(kSite, u"p1"_s, u"s?1"_s, 45, kFp)); }, "PATCH",
         "/chain/p1/steps/s%3F1", "", R"({"delayMinutes":45,"expectedFingerprint":"fp+a/b="})"},
        {"removeChainStep", [](auto &c) { return discard(c.removeChainStep(kSite, u"p1"_s, u"s1"_s, false, kFp)); },
         "DELETE", "/chain/p1/steps/s1", kFpQuery, ""},
        {"removeChainStep confirmed",
         [](auto &c) { return discard(c.removeChainStep(kSite, u"p1"_s, u"s1"_s, true, kFp)); }, "DELETE",
         "/chain/p1/steps/s1", "confirm=true&" + kFpQuery, ""},
        {"moveChainStep", [](auto &c) { return discard(c.moveChainStep(kSite, u"p1"_s, u"s1"_s, 0, kFp)); }, "POST",
         "/chain/p1/steps/s1/move", "", R"({"toPosition":0,"expectedFingerprint":"fp+a/b="})"},
        {"addChainStepTarget",
         [](auto &c) {
             // Target kinds have their own wire names: rotation is sent as "rotation", while
             // person is sent as "user" in the addChainStep row.
             return discard(c.addChainStepTarget(kSite, u"p1"_s, u"s1"_s, ChainTargetKind::rotation, u"r1"_s, kFp));
         },
         "POST", "/chain/p1/steps/s1/targets", "", R"({"kind":"rotation","targetId":"r1","expectedFingerprint":"fp+a/b="})"},
        {"removeChainStepTarget",
         [](auto &c) {
             // Removal takes the kind as text and puts it in the path, not in a body. The target
             // id is a segment of its own, so its slash is encoded.
             return discard(c.removeChainStepTarget(kSite, u"p1"_s, u"s1"_s, u"user"_s, u"u/2"_s, true, kFp));
         },
         "DELETE", "/chain/p1/steps/s1/targets/user/u%2F2", "confirm=true&" + kFpQuery, ""},
        {"deletePolicy", [](auto &c) { return discard(c.deletePolicy(kSite, u"p1"_s)); }, "DELETE", "/chain/p1", "",
         ""},
    };
}

} // namespace

TEST_F(OnCallBoardClientTest, EveryCallsPathQueryAndBody)
{
    // One answer for the whole table. It carries a text id, so the calls that read an id from the
    // answer have one to find.
    server.setFallback(always(200, R"({"id": "c1"})"));
    const QByteArray base = "/clients/north%20basin%2F1/oncall";
    for (const CallCase &c : allCalls()) {
        // Clears the previous row's request, so that the count of one and at(0) refer to this
        // call.
        server.clearRequests();
        // A local copy that stays alive until runTask returns, along with the times and hours its
        // lambda captured.
        const std::function<QCoro::Task<>(TolvanOnCallBoardClient &)> call = c.call;
        const QString name = QString::fromLatin1(c.name);
        // This row's id is "..", and its expected path is not compared because the loop moves on.
        // std::exception is the widest match, so the test fixes that the call fails, not with
        // which type.
        if (name == u"deleteRotation"_s) {
            // A dot segment cannot reach the wire as written: refused, not sent elsewhere.
            EXPECT_THROW(runTask(call(*boardClient)), std::exception);
            EXPECT_TRUE(server.requests().isEmpty());
            continue;
        }
        runTask(call(*boardClient));
        ASSERT_EQ(server.requests().size(), 1) << c.name;
        const RecordedRequest r = server.requests().at(0);
        EXPECT_EQ(r.method, c.method) << c.name;
        // The raw path is compared, because after decoding a%2Fb and a/b look the same and a
        // missing escape would go unseen.
        EXPECT_EQ(r.rawPath, base + c.path) << c.name;
        // Fully encoded output keeps %2B as it is, so the comparison sees the escapes the client
        // sent.
        EXPECT_EQ(r.query.query(QUrl::FullyEncoded).toLatin1(), c.query) << c.name;
        EXPECT_EQ(r.body, c.body) << c.name;
        if (!c.body.isEmpty()) {
            // Checked for calls with a body; the table says nothing about the header on the
            // others.
            EXPECT_EQ(r.headers.value("content-type"), "application/json") << c.name;
        }
    }
}

TEST_F(OnCallBoardClientTest, ReadBoardAsksFourteenDays)
{
    server.on("GET", u"/clients/nb/oncall/board"_s, always(200, kOnCallBoardJson));
    const OnCallBoard board = runTask(boardClient->readBoard(u"nb"_s));
    EXPECT_FALSE(board.unknown);
    EXPECT_EQ(board.schedules.size(), 1);
    // The whole query is compared, so an extra parameter would fail here as well as a wrong number
    // of days.
    EXPECT_EQ(server.requests().at(0).query.query(), u"days=14"_s);

    // An empty body or one for another site is the unknown board.
    server.on("GET", u"/clients/sb/oncall/board"_s, always(200, kOnCallBoardJson));
    // The same body as before, so what makes it unknown is that its clientId does not match the
    // site asked for.
    EXPECT_TRUE(runTask(boardClient->readBoard(u"sb"_s)).unknown);
    // Registering the same method and path again replaces the earlier answer; the tests below rely
    // on this to change the backend's behaviour between calls.
    server.on("GET", u"/clients/nb/oncall/board"_s, always(200, ""));
    EXPECT_TRUE(runTask(boardClient->readBoard(u"nb"_s)).unknown);

    // A failed read is mapped; a refusal-shaped body is not read as one.
    server.on("GET", u"/clients/nb/oncall/board"_s,
              always(409, R"({"detail": {"code": "plan_stale", "message": "Changed"}})"));
    // The body has both a code and a message, which on a change would give an OnCallRefusal. On
    // the board read the same 409 becomes a plain ConflictException.
    const auto failure = failureOf<ConflictException>(boardClient->readBoard(u"nb"_s));
    ASSERT_TRUE(failure);
}

TEST_F(OnCallBoardClientTest, RefusalsFromDetailOrTopLevel)
{
    const QString path = u"/clients/nb/oncall/chain/p1"_s;
    // Good and bad values are mixed in each list, and some text is padded with blanks, to show
    // that a refusal is cleaned entry by entry instead of being rejected as a whole.
    const char *detail = R"({"detail": {"code": " plan_stale ", "message": "Someone changed this policy.",
        "confirmWith": "confirm", "reachesNowStructural": ["Ana", 3, " "], "blastRadius": "site-dark",
        "darkPolicies": [{"name": " Plant "}, {"name": ""}, "x"], "subjects": ["Ben"],
        "conflictingWindow": {"start": "2025-03-01T06:00:00Z", "end": "bad"},
        "dependents": [{"kind": "policy", "name": "Plant", "detail": "step 1"}, {"kind": "service"}],
        "fingerprint": "new"}})";
    // The refusal is recognised by its body, so these three statuses must give the same result.
    for (int status : {400, 409, 422}) {
        server.on("PATCH", path, always(status, detail));
        const auto refusal = failureOf<OnCallRefusal>(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s));
        ASSERT_TRUE(refusal) << status;
        EXPECT_EQ(refusal->code, u"plan_stale"_s);
        EXPECT_EQ(refusal->message, u"Someone changed this policy."_s);
        EXPECT_EQ(refusal->confirmWith, u"confirm"_s);
        // The number and the blank text are dropped and the remaining name is kept.
        EXPECT_EQ(refusal->reachesNowStructural, (QStringList{u"Ana"_s}));
        // siteDark() follows from the blastRadius value "site-dark"; the top-level refusal further
        // down has no such key and reads false.
        EXPECT_TRUE(refusal->siteDark());
        // Names are taken out of the objects and trimmed. The empty name and the bare text "x" are
        // left out.
        EXPECT_EQ(refusal->darkPolicies, (QStringList{u"Plant"_s}));
        EXPECT_EQ(refusal->subjects, (QStringList{u"Ben"_s}));
        EXPECT_EQ(refusal->conflictingStart, QDateTime(QDate(2025, 3, 1), QTime(6, 0), Qt::UTC));
        // The two ends of the window are read independently, so a bad end does not discard the
        // valid start.
        EXPECT_EQ(refusal->conflictingEnd, std::nullopt);
        // The second dependent has a kind but no name, and is dropped.
        ASSERT_EQ(refusal->dependents.size(), 1);
        EXPECT_EQ(refusal->toString(), u"OnCallRefusal(plan_stale)"_s);
    }
    // A 500 too (on a create, which is not retried).
    server.on("POST", u"/clients/nb/oncall/schedules"_s, always(500, detail));
    // A create is used because a change that got a 500 might be repeated first, and the test would
    // then have to drive the clock.
    const auto onCreate = failureOf<OnCallRefusal>(boardClient->createSchedule(u"nb"_s, u"N"_s, u"UTC"_s));
    ASSERT_TRUE(onCreate);
    EXPECT_EQ(onCreate->code, u"plan_stale"_s);

    // The same at the top level; a string detail is read at the top level too.
    server.on("PATCH", path,
              always(409, R"({"detail": "conflict", "code": "cover_conflict", "message": "Already covered",
                               "confirmWith": " "})"));
    // The string under detail holds no code, so the reader goes on to the outer object. The blank
    // confirmWith there counts as absent, not as an empty key to confirm with.
    const auto top = failureOf<OnCallRefusal>(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->code, u"cover_conflict"_s);
    EXPECT_EQ(top->confirmWith, std::nullopt);
    EXPECT_FALSE(top->siteDark());
}

TEST_F(OnCallBoardClientTest, OtherFailuresAreMapped)
{
    const QString path = u"/clients/nb/oncall/chain/p1"_s;
    // A code without a message is no refusal: a 409 is a ConflictException.
    server.on("PATCH", path, always(409, R"({"detail": {"code": "plan_stale", "message": " "}})"));
    // A message of blanks counts as missing, so the code alone does not make a refusal and the
    // failure is mapped by its status.
    EXPECT_TRUE(failureOf<ConflictException>(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s)));
    server.on("PATCH", path, always(409, R"({"detail": "string only"})"));
    const auto conflict = failureOf<ConflictException>(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s));
    ASSERT_TRUE(conflict);
    server.on("PATCH", path, always(404, "not json"));
    // The body is not JSON. The failed parse must not surface as an error of its own; the caller
    // still gets the mapped 404.
    EXPECT_TRUE(failureOf<ApiException>(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s)));
    // A success is never a refusal, whatever its body.
    server.on("PATCH", path, always(200, R"({"code": "plan_stale", "message": "no"})"));
    // The status is looked at before the body: the object comes back unchanged, even though it has
    // the code and message of a refusal.
    EXPECT_EQ(runTask(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s)).value(u"code"_s), u"plan_stale"_s);
    server.on("PATCH", path, always(204));
    // 204 carries no body, and the caller gets an empty object rather than a parse error.
    EXPECT_TRUE(runTask(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s)).isEmpty());
}

TEST_F(OnCallBoardClientTest, CreatesAreSentOnceAndChangesKeepTheRetry)
{
    const QDateTime t(QDate(2025, 3, 1), QTime(6, 0), Qt::UTC);
    // 503 is an answer the client does retry, as the second half of this test shows, so a single
    // request per create means the retry was switched off for it.
    server.setFallback(always(503));
    EXPECT_TRUE(failureOf<ApiException>(boardClient->createSchedule(u"nb"_s, u"N"_s, u"UTC"_s)));
    EXPECT_TRUE(failureOf<ApiException>(
        boardClient->createRotation(u"nb"_s, u"R"_s, u"UTC"_s, RotationCadence::weekly, 1, t, {u"u1"_s})));
    EXPECT_TRUE(failureOf<ApiException>(
        boardClient->createCover(u"nb"_s, u"s1"_s, CoverIntent::add, t, t.addSecs(3600), u"u1"_s, std::nullopt)));
    // Gives a stray repeat time to appear before counting. Without it the count could be right
    // merely because it was taken too early.
    settleUntilQuiet();
    // Three creates, one request each. The timer check that follows also rules out a repeat that
    // is scheduled but not yet sent.
    EXPECT_EQ(server.requests().size(), 3);
    EXPECT_EQ(clock.pendingTimers(), 0);

    // A change names its fingerprint: a repeat after a lost answer is refused
    // by the backend as stale, so it keeps the client's retry.
    server.clearRequests();
    const QString path = u"/clients/nb/oncall/chain/p1"_s;
    // The queued answer is used up by the first request, and the standing answer then serves the
    // repeat: 503 first, 200 after.
    server.enqueue("PATCH", path, answer(503));
    server.on("PATCH", path, always(200, "{}"));
    // Started without waiting for it, because the call cannot finish until the test moves the
    // clock. runTask would have to wait for the result here.
    const auto future = Future<QJsonObject>::fromTask(boardClient->setChainRepeat(u"nb"_s, u"p1"_s, 1, u"f"_s));
    // Both conditions are needed. Advancing the clock after the request but before the retry timer
    // exists would fire nothing, and the call would stay pending.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1 && clock.msUntilNextTimer() == 1000; },
                          u"server.requests().size() == 1 && clock.msUntilNextTimer() == 1000"_s));
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] { return future.isSettled(); }, u"future.isSettled()"_s));
    // The first attempt plus one repeat after 1000 ms.
    EXPECT_EQ(server.requests().size(), 2);
}

TEST_F(OnCallBoardClientTest, BookedCoverWithOrWithoutATextId)
{
    const QDateTime t(QDate(2025, 3, 1), QTime(6, 0), Qt::UTC);
    // Sends a new request at each use, so the answer registered just before it is the one that
    // applies.
    const auto book = [&] {
        return runTask(
            boardClient->createCover(u"nb"_s, u"s1"_s, CoverIntent::add, t, t.addSecs(3600), u"u1"_s, std::nullopt));
    };
    server.on("POST", u"/clients/nb/oncall/cover"_s, always(201, R"({"id": "cov-1", "scheduleId": "s2"})"));
    // The request named s1 and the answer names s2: when the answer gives a schedule id, that one
    // is kept.
    EXPECT_EQ(book(), (BookedCover{u"cov-1"_s, u"s2"_s}));
    // Booked all the same: no id to undo with, never a failure.
    for (const char *body : {"", "{}", R"({"id": 12, "scheduleId": null})", R"({"id": null})", "[1]"}) {
        server.on("POST", u"/clients/nb/oncall/cover"_s, always(201, body));
        // The id is left empty and the schedule falls back to s1, the one that was asked for.
        EXPECT_EQ(book(), (BookedCover{QString(), u"s1"_s})) << body;
    }
}
