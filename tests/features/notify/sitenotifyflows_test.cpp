// The site notify flows with scripted sheets over an in-memory notify area:
// adding a number through to routing it, refusals under their key, the view
// closing mid-flow, writes at the same time, and the switch rows' writes.
#include "inmemorynotifyarea.h"
#include "scriptedflowhost.h"

#include "core/kernel/container.h"
#include "data/notify/selfnotify.h"
#include "domain/session/actingas.h"
#include "features/notify/state/notifyviewflows.h"
#include "features/notify/state/sitenotifyflows.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

const Site north{u"North Basin"_s, u"north-basin"_s};

struct Flows : ::testing::Test {
    Flows()
    {
        client->sites.insert(north.slug, smsSite());
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanNotifyClientProvider, std::shared_ptr<TolvanNotifyClient>(client)),
        });
        watching = container->listen(selfNotifyProvider(north.slug), [](const AsyncValue<NotifySelf> &) {});
        EXPECT_TRUE(waitUntil([&] { return current().has_value(); }, u"the site's notify setup read"_s));
        flows = std::make_unique<SiteNotifyFlows>(*container, host);
    }
    // What the test started runs out before the flows and the container go.
    void TearDown() override
    {
        settleUntilQuiet();
        flows.reset();
        watching = {};
        container->dispose();
        settleUntilQuiet();
    }
    std::optional<NotifySelf> current() const
    {
        const AsyncValue<NotifySelf> state = container->read(selfNotifyProvider(north.slug));
        return state.valueOrNull() ? std::optional(*state.valueOrNull()) : std::nullopt;
    }
    NotifySelf self() const { return *current(); }
    std::optional<NotifyMethod> methodNamed(const QString &label) const
    {
        for (const NotifyMethod &m : self().methods) {
            if (m.label == label)
                return m;
        }
        return std::nullopt;
    }
    template<typename T>
    void run(QCoro::Task<T> task) { runTask(std::move(task)); }
    QPointer<SiteNotifyFlows> pointer() const { return QPointer<SiteNotifyFlows>(flows.get()); }
    void refuseViewAs()
    {
        container->read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"dana"_s, u"Dana Reyes"_s));
    }

    std::shared_ptr<InMemoryNotifyArea> client = std::make_shared<InMemoryNotifyArea>();
    std::unique_ptr<ProviderContainer> container;
    Subscription watching;
    ScriptedFlowHost host;
    std::unique_ptr<SiteNotifyFlows> flows;
};

} // namespace

// The main road: add a phone number, its code is checked (the backend then
// holds it silent), and "Alert me on this" routes it at once.
TEST_F(Flows, AddSmsThenVerifyThenRouteNow)
{
    host.addAnswers.push_back(NotifyMethodDraft{u"Cell"_s, u"+44 7700 900123"_s});
    const NotifyChannel sms = self().addableChannels().first();
    run(flows->addMethodFlow(self(), sms, north));

    EXPECT_EQ(client->writes(), QStringList{u"addMethod north-basin sms Cell +44 7700 900123"_s});
    ASSERT_EQ(host.verifySheets.size(), 1);
    const NotifyVerifyRequest sheet = host.verifySheets.first();
    EXPECT_EQ(sheet.methodId, u"m-new-1"_s);
    EXPECT_EQ(sheet.destination, u"+44 7700 900123"_s);
    EXPECT_EQ(sheet.start, VerifyStart::codeSent);
    EXPECT_TRUE(sheet.justAdded);
    EXPECT_EQ(sheet.siteSlug, north.slug);
    EXPECT_EQ(sheet.siteName, north.name);
    EXPECT_FALSE(flows->isBusy(notifykeys::add));
    // The setup was read again after the add: the new number shows.
    ASSERT_TRUE(methodNamed(u"Cell"_s));
    EXPECT_EQ(methodNamed(u"Cell"_s)->state, NotifyMethodState::unverified);

    // The code, as the verify sheet sends it; the number is now silent.
    run(container->read(selfNotifyProvider(north.slug).notifier()).verify(u"m-new-1"_s, 123456));
    const NotifyMethod silent = *methodNamed(u"Cell"_s);
    ASSERT_EQ(silent.state, NotifyMethodState::silent);

    run(flows->routeNow(north.slug, silent));
    EXPECT_EQ(client->writes().last(), u"setRules north-basin m-new-1 [0] -"_s) << client->calls.join(u"\n"_s).toStdString();
    EXPECT_EQ(host.messages, QStringList{u"Cell will be used as soon as an alarm starts"_s});
    EXPECT_EQ(methodNamed(u"Cell"_s)->state, NotifyMethodState::live);
    EXPECT_FALSE(flows->isBusy(u"m-new-1"_s));
    EXPECT_EQ(flows->errorFor(u"m-new-1"_s), std::nullopt);
}

TEST_F(Flows, AddEdges)
{
    const NotifyChannel sms = self().addableChannels().first();

    // Cancelled: nothing sent, nothing marked.
    run(flows->addMethodFlow(self(), sms, north));
    EXPECT_TRUE(client->writes().isEmpty());
    EXPECT_TRUE(flows->busy().isEmpty());
    EXPECT_TRUE(host.verifySheets.isEmpty());

    // Saved but not sent: the verify sheet opens to send a code.
    client->nextVerificationSent = false;
    host.addAnswers.push_back(NotifyMethodDraft{u"Cell"_s, u"07700 900123"_s});
    run(flows->addMethodFlow(self(), sms, north, notifykeys::text));
    ASSERT_EQ(host.verifySheets.size(), 1);
    EXPECT_EQ(host.verifySheets.first().start, VerifyStart::sendFailed);
    EXPECT_EQ(host.verifySheets.first().destination, u"07700 900123"_s);

    // Refused: the backend's sentence under the key, no verify sheet.
    client->refuseNext.insert(u"addMethod"_s, InMemoryNotifyArea::refusal(u"invalid_destination"_s,
                                                                         u" That number can't receive texts. "_s));
    host.addAnswers.push_back(NotifyMethodDraft{u"Desk"_s, u"0"_s});
    run(flows->addMethodFlow(self(), sms, north));
    EXPECT_EQ(flows->errorFor(notifykeys::add), u"That number can't receive texts."_s);
    EXPECT_FALSE(flows->isBusy(notifykeys::add));
    EXPECT_EQ(host.verifySheets.size(), 1);

    // The next add under the key clears the error as it starts.
    client->gates.insert(u"addMethod"_s, std::make_shared<Promise<void>>());
    auto gate = client->gates.value(u"addMethod"_s);
    host.addAnswers.push_back(NotifyMethodDraft{u"Desk"_s, u"07700 900456"_s});
    const auto pending = Future<void>::fromTask(flows->addMethodFlow(self(), sms, north));
    ASSERT_TRUE(waitUntil([&] { return flows->isBusy(notifykeys::add); }, u"flows->isBusy(notifykeys::add)"_s));
    EXPECT_FALSE(flows->errorFor(notifykeys::add));
    gate->setValue();
    ASSERT_TRUE(waitUntil([&] { return pending.isSettled(); }, u"pending.isSettled()"_s));
    EXPECT_FALSE(flows->isBusy(notifykeys::add));
}

// A view-as session with actions off refuses the write before any request;
// the refusal's sentence shows under the row that started it.
TEST_F(Flows, AViewAsRefusalShowsUnderItsKeyAndSendsNothing)
{
    refuseViewAs();
    const NotifyMethod silent = smsMethod(u"m-1"_s, u"Cell"_s, u"+44 7700 900123"_s, NotifyMethodState::silent, {});
    client->sites[north.slug] = smsSite({silent});
    run(flows->routeNow(north.slug, silent));
    run(sitePushChange(pointer(), north, false));

    EXPECT_TRUE(client->writes().isEmpty());
    const QString sentence = u"You're viewing as Dana Reyes — actions are off while viewing as someone. "
                             u"Turn them on in Settings › Admin tools."_s;
    EXPECT_EQ(flows->errorFor(u"m-1"_s), sentence);
    EXPECT_EQ(flows->errorFor(notifykeys::push), sentence);
    EXPECT_TRUE(flows->busy().isEmpty());
    EXPECT_TRUE(host.messages.isEmpty());
}

// Two writes on different keys run at once, each with its own busy mark;
// the one that fails leaves its error, the other its message.
TEST_F(Flows, TwoWritesOnDifferentKeysAtOnce)
{
    const NotifyMethod silent = smsMethod(u"m-1"_s, u"Cell"_s, u"+44 7700 900123"_s, NotifyMethodState::silent, {});
    client->sites[north.slug] = smsSite({silent});
    auto rules = std::make_shared<Promise<void>>();
    auto push = std::make_shared<Promise<void>>();
    client->gates.insert(u"setRules"_s, rules);
    client->gates.insert(u"disablePush"_s, push);
    client->refuseNext.insert(u"disablePush"_s, InMemoryNotifyArea::refusal(u"push_locked"_s, u"Push is kept on here."_s));

    const auto first = Future<void>::fromTask(flows->routeNow(north.slug, silent));
    const auto second = Future<void>::fromTask(sitePushChange(pointer(), north, false));
    ASSERT_TRUE(waitUntil([&] { return flows->busy().size() == 2; }, u"flows->busy().size() == 2"_s));
    EXPECT_EQ(flows->busy(), (QSet<QString>{u"m-1"_s, notifykeys::push}));

    push->setValue();
    ASSERT_TRUE(waitUntil([&] { return second.isSettled(); }, u"second.isSettled()"_s));
    EXPECT_EQ(flows->busy(), QSet<QString>{u"m-1"_s});
    EXPECT_EQ(flows->errorFor(notifykeys::push), u"Push is kept on here."_s);

    rules->setValue();
    ASSERT_TRUE(waitUntil([&] { return first.isSettled(); }, u"first.isSettled()"_s));
    EXPECT_TRUE(flows->busy().isEmpty());
    EXPECT_FALSE(flows->errorFor(u"m-1"_s));
    EXPECT_EQ(host.messages, QStringList{u"Cell will be used as soon as an alarm starts"_s});
    EXPECT_EQ(methodNamed(u"Cell"_s)->state, NotifyMethodState::live);
}

// The number is removed (from its block) while its verify sheet is still
// open: the removal goes through, the setup no longer lists it, and the
// closing sheet leaves nothing behind.
TEST_F(Flows, AMethodAddedThenRemovedBeforeTheVerifyAnswer)
{
    host.addAnswers.push_back(NotifyMethodDraft{u"Cell"_s, u"+44 7700 900123"_s});
    auto sheet = std::make_shared<Promise<void>>();
    host.verifyHeld = sheet;
    const NotifyChannel sms = self().addableChannels().first();
    const auto adding = Future<void>::fromTask(flows->addMethodFlow(self(), sms, north));
    ASSERT_TRUE(waitUntil([&] { return host.verifySheets.size() == 1; }, u"host.verifySheets.size() == 1"_s));
    ASSERT_TRUE(methodNamed(u"Cell"_s));

    host.confirmAnswers.push_back(true);
    run(removeMethodFlow(pointer(), north.slug, self(), *methodNamed(u"Cell"_s), north.name));
    EXPECT_EQ(client->writes().last(), u"deleteMethod north-basin m-new-1"_s);
    EXPECT_FALSE(methodNamed(u"Cell"_s));
    // Push stays live, so the message names the number.
    EXPECT_EQ(host.messages, QStringList{u"Removed Cell"_s});

    // The code typed late: the backend no longer knows the number.
    EXPECT_THROW(run(container->read(selfNotifyProvider(north.slug).notifier()).verify(u"m-new-1"_s, 123456)),
                 NotifyException);
    sheet->setValue();
    ASSERT_TRUE(waitUntil([&] { return adding.isSettled(); }, u"adding.isSettled()"_s));
    EXPECT_TRUE(flows->busy().isEmpty());
    EXPECT_TRUE(flows->errors().isEmpty());
    EXPECT_FALSE(methodNamed(u"Cell"_s));
}

// The view closes during a write: the write completes and its success
// message still shows; the closed view gets no error or busy change.
TEST_F(Flows, AWriteFinishingAfterItsViewClosed)
{
    const NotifyMethod silent = smsMethod(u"m-1"_s, u"Cell"_s, u"+44 7700 900123"_s, NotifyMethodState::silent, {});
    client->sites[north.slug] = smsSite({silent});
    auto gate = std::make_shared<Promise<void>>();
    client->gates.insert(u"setRules"_s, gate);
    const auto write = Future<void>::fromTask(flows->routeNow(north.slug, silent));
    ASSERT_TRUE(waitUntil([&] { return flows->isBusy(u"m-1"_s); }, u"flows->isBusy(m-1)"_s));
    host.shown = false;
    gate->setValue();
    ASSERT_TRUE(waitUntil([&] { return write.isSettled(); }, u"write.isSettled()"_s));
    EXPECT_EQ(host.messages, QStringList{u"Cell will be used as soon as an alarm starts"_s});
    EXPECT_EQ(methodNamed(u"Cell"_s)->state, NotifyMethodState::live);

    // Gone altogether: the flow ends without touching it.
    host.shown = true;
    client->gates.insert(u"setRules"_s, gate = std::make_shared<Promise<void>>());
    const auto second = Future<void>::fromTask(flows->routeNow(north.slug, *methodNamed(u"Cell"_s)));
    ASSERT_TRUE(waitUntil([&] { return client->gates.isEmpty(); }, u"client->gates.isEmpty()"_s));
    flows.reset();
    gate->setValue();
    EXPECT_TRUE(waitUntil([&] { return second.isSettled(); }, u"second.isSettled()"_s));
}

// A failure that is neither a notify failure nor a refusal clears the busy
// mark and reaches the caller unchanged.
TEST_F(Flows, AnUnexpectedFailurePropagates)
{
    const auto boom = [] () -> QCoro::Task<> {
        throw std::logic_error("boom");
        co_return;
    };
    EXPECT_THROW(run(flows->runWrite(u"m-1"_s, boom)), std::logic_error);
    EXPECT_TRUE(flows->busy().isEmpty());
    EXPECT_TRUE(flows->errors().isEmpty());
}

TEST_F(Flows, TheTextRowTurningOn)
{
    // Two silent numbers: both to [0], the first one first.
    client->sites[north.slug] = smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::silent, {}),
                                         smsMethod(u"m-2"_s, u"Desk"_s, u"+2"_s, NotifyMethodState::silent, {})});
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    run(siteTextTurnOnFlow(pointer(), self(), north));
    EXPECT_EQ(client->writes(), (QStringList{u"setRules north-basin m-1 [0] -"_s, u"setRules north-basin m-2 [0] -"_s}));
    EXPECT_EQ(host.messages.last(), u"Alarms at North Basin will be texted to you"_s);

    // The first failing number ends the write: the second is not changed.
    client->calls.clear();
    client->sites[north.slug] = smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::silent, {}),
                                         smsMethod(u"m-2"_s, u"Desk"_s, u"+2"_s, NotifyMethodState::silent, {})});
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    client->refuseNext.insert(u"setRules"_s, InMemoryNotifyArea::refusal(u"rule_limit"_s, u"Too many rules."_s));
    run(siteTextTurnOnFlow(pointer(), self(), north));
    EXPECT_EQ(client->writes(), QStringList{u"setRules north-basin m-1 [0] -"_s});
    EXPECT_EQ(flows->errorFor(notifykeys::text), u"Too many rules."_s);

    // A stopped number: its code again, in the new-code mode.
    client->sites[north.slug] = smsSite({smsMethod(u"m-3"_s, u"Old"_s, u"+3"_s, NotifyMethodState::stopped)});
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    run(siteTextTurnOnFlow(pointer(), self(), north));
    ASSERT_EQ(host.verifySheets.size(), 1);
    EXPECT_EQ(host.verifySheets.last().start, VerifyStart::needsNewCode);
    EXPECT_EQ(host.verifySheets.last().methodId, u"m-3"_s);
    EXPECT_FALSE(host.verifySheets.last().justAdded);

    // No number: the add sheet for the SMS channel, under "__text".
    client->sites[north.slug] = smsSite();
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    host.addAnswers.push_back(NotifyMethodDraft{u"Cell"_s, u"+4"_s});
    run(siteTextTurnOnFlow(pointer(), self(), north));
    EXPECT_EQ(host.sheets.mid(host.sheets.size() - 2), (QStringList{u"add"_s, u"verify"_s}));
    EXPECT_FALSE(flows->errorFor(notifykeys::text));

    // No SMS channel to add to and no number: the row says so, nothing sent.
    NotifySelf none = smsSite();
    none.channels.removeFirst();
    client->sites[north.slug] = none;
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    client->calls.clear();
    run(siteTextTurnOnFlow(pointer(), self(), north));
    EXPECT_TRUE(client->writes().isEmpty());
    EXPECT_EQ(flows->errorFor(notifykeys::text), u"Text messages can't be added at North Basin right now."_s);
}

TEST_F(Flows, TheTextRowTurningOffStopsOnlyLiveNumbers)
{
    client->sites[north.slug] = smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::live),
                                         smsMethod(u"m-2"_s, u"Old"_s, u"+2"_s, NotifyMethodState::stopped),
                                         smsMethod(u"m-3"_s, u"Desk"_s, u"+3"_s, NotifyMethodState::live, {0, 5})});
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    run(siteTextTurnOffFlow(pointer(), self(), north));
    EXPECT_EQ(client->writes(),
              (QStringList{u"setRules north-basin m-1 [] ack"_s, u"setRules north-basin m-3 [] ack"_s}));
    EXPECT_EQ(host.messages.last(), u"Alarms at North Basin will not be texted to you"_s);
}

TEST_F(Flows, TheMethodSheetsActions)
{
    const NotifyMethod cell = smsMethod(u"m-1"_s, u"Cell"_s, u"+44 7700 900123"_s, NotifyMethodState::live);
    client->sites[north.slug] = smsSite({cell});
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());

    // Rename to the same name: nothing; to a new one: one write.
    host.methodAnswers = {MethodSheetAction::rename, MethodSheetAction::rename};
    host.renameAnswers = {u"Cell"_s, u"Work phone"_s};
    run(openMethodFlow(pointer(), self(), cell, north));
    EXPECT_TRUE(client->writes().isEmpty());
    run(openMethodFlow(pointer(), self(), cell, north));
    EXPECT_EQ(client->writes(), QStringList{u"rename north-basin m-1 Work phone"_s});

    // Never use it: asked first; declined sends nothing; confirmed sends [] with acknowledgeSilent.
    client->calls.clear();
    host.firesAnswers = {QList<int>{}, QList<int>{}};
    host.confirmAnswers = {false, true};
    run(setTimingFlow(pointer(), north.slug, cell, north.name));
    EXPECT_TRUE(client->writes().isEmpty());
    run(setTimingFlow(pointer(), north.slug, cell, north.name));
    EXPECT_EQ(client->writes(), QStringList{u"setRules north-basin m-1 [] ack"_s});
    EXPECT_EQ(host.confirms.last(),
              (NotifyConfirmRequest{u"Stop using Cell for alarms?"_s,
                                    u"It keeps +44 7700 900123, but an alarm at North Basin will never be sent to it again."_s,
                                    u"Stop using it"_s}));
    EXPECT_EQ(host.messages.last(), u"Cell will not be used for alarms"_s);

    // A preset: its phrase in lower case.
    host.firesAnswers = {QList<int>{0, 5}};
    run(setTimingFlow(pointer(), north.slug, cell, north.name));
    EXPECT_EQ(host.messages.last(), u"Cell: alerts you straight away, then after 5 minutes"_s);

    // Status updates flip.
    client->calls.clear();
    host.methodAnswers = {MethodSheetAction::toggleStatusUpdates};
    run(openMethodFlow(pointer(), self(), cell, north));
    EXPECT_EQ(client->writes(), QStringList{u"setStatusUpdates north-basin m-1 on"_s});
}

// Removing: the only live way names the consequence; with push live the
// plain sentence; an unreachable site after the removal says so.
TEST_F(Flows, RemovingAMethod)
{
    NotifySelf site = smsSite({smsMethod(u"m-1"_s, u"Cell"_s, u"+1"_s, NotifyMethodState::live)});
    site.methods[0].state = NotifyMethodState::silent; // push not live
    client->sites[north.slug] = site;
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    const NotifyMethod cell = *methodNamed(u"Cell"_s);

    host.confirmAnswers = {false};
    run(removeMethodFlow(pointer(), north.slug, self(), cell, north.name));
    EXPECT_TRUE(client->writes().isEmpty());
    EXPECT_EQ(host.confirms.last().message,
              u"This is the only way we can reach you at North Basin. Remove it and an alarm here will reach nobody "
              u"on your account."_s);

    host.confirmAnswers = {true};
    run(removeMethodFlow(pointer(), north.slug, self(), cell, north.name));
    EXPECT_EQ(client->writes(), QStringList{u"deleteMethod north-basin m-1"_s});
    EXPECT_EQ(host.messages.last(), u"Removed. Nothing at North Basin can alert you now."_s);

    client->sites[north.slug] = smsSite({smsMethod(u"m-2"_s, u"Desk"_s, u"+2"_s, NotifyMethodState::live)});
    run(container->read(selfNotifyProvider(north.slug).notifier()).reload());
    run(removeMethodFlow(pointer(), north.slug, self(), *methodNamed(u"Desk"_s), north.name));
    EXPECT_EQ(host.confirms.last().message, u"Alarms at North Basin will stop using +2."_s);
}
