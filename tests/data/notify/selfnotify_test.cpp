// The self-notify state over a loopback backend that keeps one user's setup
// per identity: gate, write, re-read; failures; and the scenarios where the
// viewed identity or another write overtakes a re-read.
#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"

#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "domain/session/actingas.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "http/taskfailure.h"
#include "session/viewingas.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Serves both as the provider's key and as the clientId in the backend's answers. The two must
// agree, or the model would read each setup as unknown.
const QString notifySite = u"north-basin"_s;

// The body is turned into bytes here, when the request arrives; delayMs only holds back the
// sending. A delayed answer therefore shows the setup as it was on arrival.
ScriptedResponse setupAnswer(const QJsonObject &body, int status = 200, int delayMs = 0)
{
    ScriptedResponse response;
    response.status = status;
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    response.delayMs = delayMs;
    return response;
}

// The backend: each person's methods at the site, read when a request
// arrives. A test may delay the next answers of a kind.
class NotifyBackend {
public:
    // The handler keeps a pointer to this object, so the backend must not be copied or moved after
    // construction.
    explicit NotifyBackend(FakeHttpServer &server)
    {
        server.setFallback([this](const RecordedRequest &request) { return answer(request); });
    }

    // The identity whose setup is served. It is set by the test and not read from the request, so
    // it has to change together with the viewed identity.
    QString who = u"ana"_s;
    // The two people have different ids and a different number of methods, so an answer for the
    // wrong one is easy to spot.
    QHash<QString, QStringList> methods{{u"ana"_s, {u"a1"_s}}, {u"ben"_s, {u"b1"_s, u"b2"_s}}};
    // Each GET takes one entry, and an empty list means no delay. Entries set after the first load
    // apply from the next read on.
    QList<int> getDelays; // the next GETs' delays, in order
    int writeDelay = 0;
    bool failGets = false;

    // Push is on for ana only, which gives a second sign of whose setup is shown.
    [[nodiscard]] QJsonObject setup() const
    {
        QJsonArray list;
        for (const QString &id : methods.value(who))
            list.append(QJsonObject{{u"id"_s, id}, {u"state"_s, u"live"_s}});
        // One malformed method: it fails alone.
        list.append(QJsonObject{{u"id"_s, 42}});
        return {{u"clientId"_s, notifySite}, {u"unknown"_s, false}, {u"pushEnabled"_s, who == u"ana"_s}, {u"methods"_s, list}};
    }

private:
    ScriptedResponse answer(const RecordedRequest &request)
    {
        const QStringList path = request.path.split(u'/');
        if (request.method == "GET") {
            // The delay is taken before the failure check, so a failing GET uses up an entry as
            // well.
            const int delay = getDelays.isEmpty() ? 0 : getDelays.takeFirst();
            if (failGets)
                return setupAnswer({{u"detail"_s, u"down"_s}}, 500, delay);
            return setupAnswer(setup(), 200, delay);
        }
        if (request.method == "POST" && path.last() == u"methods"_s) {
            // The number is the count after adding: ana has one method, so her next one is n2. The
            // tests rely on that id.
            const QString id = u"n"_s + QString::number(methods[who].size() + 1);
            methods[who].append(id);
            return setupAnswer({{u"id"_s, id}, {u"verificationSent"_s, true}}, 201, writeDelay);
        }
        // The path starts with a slash, so its first piece is empty:
        // /me/notify/north-basin/methods/a1/rules has the id at index 5. Shorter paths give an
        // empty id.
        const QString id = path.size() > 5 ? path.at(5) : QString();
        // This must come before the check for a known id, since a push path carries no id and
        // would be answered with 404.
        if (path.last() == u"push"_s)
            return setupAnswer({{u"method"_s, QJsonObject{{u"id"_s, u"push"_s}, {u"state"_s, u"live"_s}}}}, 200, writeDelay);
        if (!methods[who].contains(id))
            return setupAnswer({{u"detail"_s, QJsonObject{{u"code"_s, u"method_not_found"_s},
                                                        {u"message"_s, u"That contact method no longer exists."_s}}}},
                            404, writeDelay);
        if (request.method == "DELETE") {
            // The method goes when the request arrives, so a read that arrives later no longer has
            // it, even if this answer is still held back.
            methods[who].removeAll(id);
            return setupAnswer({{u"deleted"_s, true}}, 200, writeDelay);
        }
        // The other writes are confirmed but change nothing in the stored lists, so after them a
        // re-read shows the same setup.
        return setupAnswer({{u"id"_s, id}, {u"state"_s, u"live"_s}}, 200, writeDelay);
    }
};

class SelfNotifyTest : public ::testing::Test {
protected:
    SelfNotifyTest() { EXPECT_TRUE(listening); }
    // A read still out ends within its test.
    void TearDown() override
    {
        // The subscription ends first, so answers that arrive while settling are not recorded any
        // more.
        subscription = Subscription();
        settleUntilQuiet();
    }

    // Watches the member and records each state it takes.
    void watch()
    {
        subscription = container.listen(selfNotifyProvider(notifySite), [this](const AsyncValue<NotifySelf> &next) {
            states.append(next);
        });
        // A failed ASSERT leaves only this method, not the test that called it. After a successful
        // wait the first GET has been made, which is why the tests count from 1.
        ASSERT_TRUE(settled());
    }
    SelfNotify &notifier() { return container.read(selfNotifyProvider(notifySite).notifier()); }
    AsyncValue<NotifySelf> state() { return container.read(selfNotifyProvider(notifySite)); }
    bool settled()
    {
        // An error counts as settled too, so tests that need data must check for it.
        return spinUntil([&] { return !state().isLoading(); });
    }
    [[nodiscard]] QStringList methodIds()
    {
        QStringList ids;
        // The state is held in a local because the loop runs over a list inside it, which would
        // not outlive a temporary.
        const AsyncValue<NotifySelf> now = state();
        for (const NotifyMethod &m : now.value().methods)
            ids << m.id;
        return ids;
    }
    [[nodiscard]] int count(const QByteArray &method) const
    {
        int n = 0;
        // Counts from the last clearRequests(), or from the start of the test if there was none.
        for (const RecordedRequest &r : server.requests())
            n += r.method == method ? 1 : 0;
        return n;
    }
    void viewAs(const QString &user, bool actions)
    {
        // The backend switches before the identity does, because the switch sets off a new read
        // that must be answered for the new user. With actions false the view is read-only and
        // writes are refused.
        backend.who = user;
        container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(user, user.toUpper(), actions));
        runPendingTurns();
    }

    std::shared_ptr<VirtualClock> clock =
        std::make_shared<VirtualClock>(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    FakeHttpServer server;
    NotifyBackend backend{server};
    // Members are initialised in order: the backend installs its handler, the server starts to
    // listen here, and only then does the client below take the base URL.
    const bool listening = server.listen();
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    // No interceptor is given, so a failed GET is not repeated by the transport and the request
    // counts are exact. The 5000 ms timeouts leave room for the 400 ms delays used below.
    std::shared_ptr<HttpClient> http =
        HttpClient::create(server.baseUrl().toString(), {5000, 5000, 5000}, {}, *clock);
    ProviderContainer container{{overrideWithValue(tolvanHttpProvider, std::shared_ptr<HttpClient>(http))}};
    Subscription subscription;
    QList<AsyncValue<NotifySelf>> states;
};

TEST_F(SelfNotifyTest, AWriteIsFollowedByOneReadAndItsResult)
{
    watch();
    EXPECT_EQ(methodIds(), (QStringList{u"a1"_s})) << "the malformed method is dropped alone";
    EXPECT_EQ(state().value().pushEnabled, true);

    const NotifyAddReceipt receipt = runTask(notifier().addMethod(u"sms"_s, u"Night"_s, u"+44"_s));
    EXPECT_EQ(receipt.id, u"n2"_s);
    EXPECT_EQ(methodIds(), (QStringList{u"a1"_s, u"n2"_s})) << "no screen patches: the re-read shows it";
    // One GET is the first load and the other the re-read after the write.
    EXPECT_EQ(count("GET"), 2);

    // Marks where the states of the next write begin, so the loop does not look at the loading
    // state of the first load.
    const auto loadingSince = states.size();
    (void)runTask(notifier().setRules(u"a1"_s, {0, 5}));
    // The last request being the GET shows that the re-read follows the write and does not run
    // ahead of it.
    EXPECT_EQ(server.requests().constLast().method, "GET");
    EXPECT_EQ(count("GET"), 3);
    for (qsizetype i = loadingSince; i < states.size(); ++i)
        EXPECT_FALSE(states.at(i).isLoading()) << "a re-read does not pass through loading";
    const QList<RecordedRequest> requests = server.requests();
    // The request before the last is the write itself. The caller gave no second argument, so
    // acknowledgeSilent goes out as false.
    EXPECT_EQ(QJsonDocument::fromJson(requests.at(requests.size() - 2).body).object(),
              (QJsonObject{{u"afterMinutes"_s, QJsonArray{0, 5}}, {u"acknowledgeSilent"_s, false}}));
}

TEST_F(SelfNotifyTest, SetPushPicksTheRequestAndRereadsOnce)
{
    watch();
    // Drops the first load from the record, which leaves two pairs of write and re-read.
    server.clearRequests();
    runTask(notifier().setPush(true));
    runTask(notifier().setPush(false));
    const QList<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests.at(0).method + ' ' + requests.at(0).rawPath, "POST /me/notify/north-basin/push");
    EXPECT_EQ(requests.at(1).method, "GET");
    EXPECT_EQ(requests.at(2).method + ' ' + requests.at(2).rawPath, "DELETE /me/notify/north-basin/push");
    EXPECT_EQ(requests.at(3).method, "GET");
}

TEST_F(SelfNotifyTest, FailuresLeaveTheStateAsTheyShould)
{
    watch();
    const NotifySelf before = state().value();

    // Refused by the view-as gate: nothing is sent.
    viewAs(u"ana"_s, false);
    // Changing the view causes a read of its own. It has to finish before the record is cleared,
    // or it would be taken for traffic of the refused rename.
    ASSERT_TRUE(settled());
    server.clearRequests();
    EXPECT_TRUE(failureOf<ActingReadOnlyException>(notifier().rename(u"a1"_s, u"Desk"_s)));
    settleUntilQuiet();
    EXPECT_TRUE(server.requests().isEmpty());
    // Ends the read-only view so that the writes below pass the gate. The wait that follows lets
    // the read for the user's own identity finish.
    container.read(actingAsProvider.notifier()).expire();
    runPendingTurns();
    ASSERT_TRUE(settled());

    // The backend refuses: the failure reaches the caller, no re-read.
    server.clearRequests();
    const auto missing = failureOf<NotifyException>(notifier().verify(u"gone"_s, 123456));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), std::optional(u"method_not_found"_s));
    EXPECT_EQ(count("GET"), 0);
    // The user was ana throughout, so the setup loaded since then still equals the first one.
    EXPECT_EQ(state().value(), before);

    // The write goes through but the re-read fails: "not known", as data.
    backend.failGets = true;
    // The write has succeeded, so the call does not fail. The caller learns of the failed re-read
    // only through the state, which holds the unknown form as a value.
    runTask(notifier().rename(u"a1"_s, u"Desk"_s));
    ASSERT_TRUE(state().hasValue());
    EXPECT_FALSE(state().hasError());
    EXPECT_EQ(state().value(), NotifySelf::unknownForm());

    // A failed reload is an error at once, and stays one: no automatic retry.
    const auto loadingSince = states.size();
    // The same failing GET gives an error state here, unlike the re-read after a write, and the
    // call itself still returns normally.
    runTask(notifier().reload());
    EXPECT_TRUE(state().hasError());
    for (qsizetype i = loadingSince; i < states.size(); ++i)
        EXPECT_FALSE(states.at(i).isLoading());
    const int gets = count("GET");
    // A minute on the virtual clock would fire a retry that had been scheduled, and settling gives
    // it time to reach the server.
    clock->advance(60'000);
    settleUntilQuiet();
    EXPECT_EQ(count("GET"), gets);
    backend.failGets = false;
    runTask(notifier().reload());
    EXPECT_EQ(methodIds(), (QStringList{u"a1"_s}));
}

// Viewing as someone else while a write's re-read is under way: the older
// identity's answer never replaces the viewed user's setup.
TEST_F(SelfNotifyTest, ViewAsBetweenAWriteAndItsReread)
{
    watch();
    // Set after watch(), so the first load does not use up the delay.
    backend.getDelays = {400}; // the write's re-read, read as ana
    // The write is started without waiting for it, so the identity can change while its re-read is
    // still out.
    auto write = Future<void>::fromTask(notifier().rename(u"a1"_s, u"Desk"_s));
    // Once the second GET has arrived, its answer is already fixed as ana's setup and is only
    // being held back.
    ASSERT_TRUE(spinUntil([&] { return count("GET") == 2; }));
    viewAs(u"ben"_s, true);
    // The third GET has no delay entry left, so ben's answer arrives before ana's older one.
    ASSERT_TRUE(spinUntil([&] { return count("GET") == 3 && !state().isLoading(); }));
    EXPECT_EQ(methodIds(), (QStringList{u"b1"_s, u"b2"_s}));
    // The write must still finish for its caller although the identity has changed in between.
    ASSERT_TRUE(spinUntil([&] { return write.isSettled(); }));
    settleUntilQuiet(); // ana's delayed answer, too
    EXPECT_EQ(methodIds(), (QStringList{u"b1"_s, u"b2"_s})) << "ana's setup is never shown as ben's";
    EXPECT_EQ(state().value().pushEnabled, false);
}

// A method added, then removed while the add's re-read is still out: the
// newer read wins even though the older one answers last.
TEST_F(SelfNotifyTest, AMethodAddedThenRemovedBeforeTheAnswer)
{
    watch();
    // The first delay is for the re-read after the add, the second for the one after the delete,
    // so the answers come back in reverse order.
    backend.getDelays = {400, 0};
    auto added = Future<NotifyAddReceipt>::fromTask(notifier().addMethod(u"sms"_s, u"Night"_s, u"+44"_s));
    // By now the held answer contains n2, because the backend added it before this GET arrived. If
    // it were applied late, it would bring the removed method back.
    ASSERT_TRUE(spinUntil([&] { return count("GET") == 2; }));
    const NotifyDeleteReceipt removed = runTask(notifier().deleteMethod(u"n2"_s));
    EXPECT_FALSE(removed.leftUnreachable());
    EXPECT_EQ(methodIds(), (QStringList{u"a1"_s}));
    ASSERT_TRUE(spinUntil([&] { return added.isSettled(); }));
    // The caller of the add still gets its own receipt, even though a newer read has replaced its
    // re-read.
    EXPECT_EQ(added.value().id, u"n2"_s);
    settleUntilQuiet();
    EXPECT_EQ(methodIds(), (QStringList{u"a1"_s})) << "the removed method does not come back";

    // The verify of a removed method fails alone and changes nothing.
    const auto late = failureOf<NotifyException>(notifier().verify(u"n2"_s, 111111));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->text(), u"That contact method no longer exists."_s);
    EXPECT_EQ(methodIds(), (QStringList{u"a1"_s}));
}

TEST(NotifyClock, IsTheFreshnessClock)
{
    auto clock = std::make_shared<VirtualClock>(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    // The same virtual clock fills both places in TimeServices, so advancing it moves whichever
    // one the provider uses.
    ProviderContainer container({overrideWithValue(clockProvider, TimeServices{clock, clock})});
    // The provider hands out a function, not a time. It is called again after the advance to show
    // that it follows the clock and has not stored the first value.
    const std::function<QDateTime()> now = container.read(notifyClockProvider);
    EXPECT_EQ(now().toUTC(), clock->nowUtc());
    clock->advance(5000);
    EXPECT_EQ(now().toUTC(), clock->nowUtc());
}

} // namespace
