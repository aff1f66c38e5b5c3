// The member sheet, the invite, phone and role sheets and the member flows as
// a person uses them, in a window under the offscreen platform against a
// fake backend: keys, focus, Escape and Enter; the writes each flow sends;
// overlapping flows on two members; a member removed by another manager
// while their sheet is open; the site switched during an invitation; view as
// from the sheet; and pictures of the sheets in the three appearances.
#include "teamfixture.h"

#include "core/config/configproviders.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "core/kernel/future.h"
#include "core/network/clients/httpclientproviders.h"
#include "design_system/tokens/appearancemode.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "features/team/state/teamproviders.h"
#include "features/team/ui/busymembers.h"
#include "features/team/ui/memberactions.h"
#include "features/team/ui/membersheet.h"
#include "features/team/ui/teamsheets.h"
#include "modal/modalshell.h"
#include "modalhost.h"
#include "qml/qmlfixture.h"
#include "ui/viewmodel/containerscope.h"
#include "settle/settle.h"

#include <QTest>

using namespace korvo;
using namespace korvo::test;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Ann is active with a verified phone and Bo is still invited. Their usernames are the ones in the
// write paths the tests script.
const QByteArray northTeam = R"([
 {"username":"ann","email":"ann@example.com","name":"Ann Lee","role":"operator","enabled":true,"origin":"site",
  "state":"active","credential":"active","phone":{"masked":"•••• 4567","verified":true}},
 {"username":"bo","email":"bo@example.com","role":"operator","enabled":true,"origin":"site","state":"invited",
  "credential":"invited"}])";

// The identifier is the email, which is why the snack bars expected below name the address and not
// a name. The entry is built by hand and not read from the roster, so it carries no phone even for
// Ann.
MemberFlowEntry entryFor(const QString &username, const QString &email, FlRole role, AccountState state)
{
    MemberFlowEntry entry;
    entry.subject.member.username = username;
    entry.subject.member.email = email;
    entry.subject.member.role = role;
    entry.subject.member.state = state;
    entry.subject.canManage = true;
    entry.subject.identifier = email;
    return entry;
}

// Runs the real flows and sheets against a scripted server. A test starts a flow without waiting
// for it, drives the window by keys and clicks, settles after each step, and then judges the
// outcome from the snack bar, the requests the server recorded and the busy marks.
class MemberFlows : public TeamFixture {
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        busy.setScope(u"north-basin"_s); // as the team hub does for its site
        // The answer is built from team on each request, so a test that assigns team changes what
        // the next reload gets, not what was loaded here.
        server.on("GET", u"/clients/north-basin/team"_s,
                  [this](const RecordedRequest &) { return ScriptedResponse{200, {}, team}; });
        claims.roles = {{u"north-basin"_s, FlRole::clientAdmin}, {u"south-works"_s, FlRole::clientAdmin}};
        // The claims override returns a copy of claims when the provider is built. A test that
        // changes claims must invalidate realClaimsProvider before the change is seen. The clock
        // stands at 15:00 UTC on Nov 4, 2026, so texts and pictures that depend on the time stay
        // the same from run to run.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideWithValue(tolvanHttpProvider, http),
            overrideWith(realClaimsProvider, [this](Ref &) { return std::optional<FlClaims>(claims); }),
            overrideWithValue(freshnessClockProvider,
                              std::function<QDateTime()>([] { return QDateTime(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC); })),
        });
        // Attached before the window is shown and detached only after the QML is cleared, so the
        // engine has its container for as long as the window's items exist.
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
        // A failure here skips the test body, but GoogleTest still runs TearDown. The container is
        // therefore created above this line, since TearDown disposes of it without a check.
        ASSERT_TRUE(shell.show(QSize(800, 900)));
        // Storing the subscription gives this roster a listener until TearDown clears it. The
        // values are ignored because the tests judge a reload by the requests at the server.
        kept.push_back(container->listen(teamListProvider(u"north-basin"_s), [](const AsyncValue<QList<TeamMember>> &) {}));
        settle();
    }
    // The test's flows end here, also when it failed half-way: answers it
    // held go out and every write and reload finishes while the window, the
    // container and the server still stand; then the window and the
    // container go, and what that ends runs out before the next test.
    void TearDown() override
    {
        // Holding is switched off before the release. Otherwise the reload that follows a released
        // write would be held in turn and its flow would never finish.
        server.setHoldAnswers(false);
        server.releaseHeld();
        (void)settleUntilQuiet();
        // Listeners and window go before the container they use, so neither is left with a
        // disposed one.
        kept.clear();
        qml.clear();
        (void)settleUntilQuiet();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        (void)settleUntilQuiet();
    }
    void settle() { (void)settleUntilQuiet(); }
    // Until `done` holds, then until what it set off has run out too.
    bool until(const std::function<bool()> &done, const QString &what)
    {
        // Settling also happens when the wait failed, and the wait's own result is what the caller
        // asserts. Waiting for a snack bar this way also lets the rest of the flow run out before
        // busy marks and requests are read.
        const bool held = waitUntil(done, what);
        settle();
        return held;
    }
    QQuickItem *branch() const { return shell.branch(); }
    // Gives null for an item that is absent, which the tests use to show that a button or line is
    // not offered.
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    QString snackText() const
    {
        // The result is empty without a host, without a bar, or when the bar is hidden. A hidden
        // bar's old text is thus never taken for a new message, and a non-empty result works as
        // the condition to wait for.
        auto *host = modal::ModalHost::of(branch());
        QObject *bar = host ? host->snackBar() : nullptr;
        return bar && bar->property("visible").toBool() ? bar->property("text").toString() : QString();
    }
    void key(Qt::Key k)
    {
        // The key goes to the window and so reaches whatever has the focus. That makes each key
        // press a test of the sheet's focus as well.
        QTest::keyClick(qml.window.get(), k);
        settle();
    }
    void type(const QString &text)
    {
        // Characters go through Latin-1, so text outside it cannot be typed this way. The
        // characters are added to what the field already holds, and the queue settles once, after
        // the last of them.
        for (const QChar c : text)
            QTest::keyClick(qml.window.get(), c.toLatin1());
        settle();
    }
    // Each flow gets its own scope, but all of them share the one busy set, which is how
    // overlapping flows can be seen side by side. The view and the set are held by QPointer, which
    // turns null if its object is destroyed.
    MemberFlowScope scope()
    {
        return MemberFlowScope{QPointer<QQuickItem>(branch()), container.get(), QPointer<BusyMembers>(&busy),
                               u"north-basin"_s, u"North Basin"_s};
    }
    // The writes sent, "METHOD path" joined by "; ".
    std::string writes() const
    {
        // Reads are left out, so the roster reloads around a write do not disturb the expected
        // text. The order is the server's, and a write sent twice would show up twice.
        QByteArrayList out;
        for (const RecordedRequest &r : server.requests()) {
            if (r.method != "GET")
                out << r.method + ' ' + r.rawPath;
        }
        return out.join("; ").toStdString();
    }
    QString fieldText(const QString &name) const
    {
        // The text lives in an input nested inside the named field. An empty string is returned
        // both for an empty field and for one that is not shown.
        QQuickItem *field = visible(name);
        QQuickItem *input = field ? QmlFixture::itemIn(field, u"korvo-modal-field-input"_s) : nullptr;
        return input ? input->property("text").toString() : QString();
    }

    // The order of these members matters: shell is built from qml and must be destroyed before it,
    // and kept comes after container so that the subscriptions are destroyed first.
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    ModalShell shell{qml};
    // A copy, so a test can replace the roster without changing the constant that the next test
    // starts from.
    QByteArray team = northTeam;
    FlClaims claims;
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> kept;
    BusyMembers busy;
};

} // namespace

TEST_F(MemberFlows, InviteSheetKeysAndValidation)
{
    // Wrapping the task in a Future lets the test go on pressing keys while the sheet is open and
    // ask at any point whether it has closed. Option numbers follow the order of the list passed
    // in, so role-option-1 is Manager.
    const auto result = Future<std::optional<InviteResult>>::fromTask(showInviteMember(
        branch(), {FlRole::operatorRole, FlRole::manager}, u"North Basin"_s));
    settle();
    ASSERT_TRUE(visible(u"invite-sheet"_s));
    QQuickItem *caption = visible(u"invite-sheet-caption"_s);
    EXPECT_TRUE(caption->property("text").toString().endsWith(u"as an Operator until you remove them."_s));

    // Focused at once; Enter submits; two characters are refused.
    type(u" a@ "_s);
    // The spaces are not counted: what was typed trims to "a@". The refusal leaves the sheet open,
    // so the result must still be pending.
    key(Qt::Key_Return);
    EXPECT_FALSE(result.isSettled());
    EXPECT_TRUE(visible(u"invite-sheet-email"_s));
    EXPECT_TRUE(QmlFixture::itemIn(visible(u"invite-sheet-email"_s), u"korvo-modal-field-line"_s)->isVisible());

    // Choosing Manager changes the caption at once.
    qml.click(visible(u"role-option-1"_s));
    settle();
    EXPECT_TRUE(caption->property("text").toString().endsWith(u"as a Manager until you remove them."_s));

    // Back to the field; a valid address closes the sheet with it trimmed.
    QQuickItem *input = QmlFixture::itemIn(visible(u"invite-sheet-email"_s), u"korvo-modal-field-input"_s);
    // The click on the role may have moved the focus, so it is put back for Enter to reach the
    // field.
    input->forceActiveFocus();
    // Setting the property replaces the refused text, where typing would add to it.
    input->setProperty("text", u"  New.Person@Example.com "_s);
    // This is the keypad's Enter, while the first attempt used Return. Both have to submit.
    key(Qt::Key_Enter);
    ASSERT_TRUE(until([&] { return result.isSettled(); }, u"the sheet closed with its result"_s));
    ASSERT_TRUE(result.value());
    // Only the outer spaces go and the capitals stay as typed. The role is the one chosen after
    // the first refused attempt.
    EXPECT_EQ(*result.value(), (InviteResult{u"New.Person@Example.com"_s, FlRole::manager}));

    // Escape dismisses with nothing.
    const auto dismissed = Future<std::optional<InviteResult>>::fromTask(
        showInviteMember(branch(), {FlRole::operatorRole}, u"North Basin"_s));
    settle();
    EXPECT_EQ(QmlFixture::itemIn(visible(u"invite-sheet-roles"_s), u"role-option-1"_s), nullptr)
        << "only the offered roles";
    key(Qt::Key_Escape);
    ASSERT_TRUE(until([&] { return dismissed.isSettled(); }, u"the sheet dismissed"_s));
    // A dismissed sheet does settle, but with an empty optional. That is how a caller tells it
    // from an invitation.
    EXPECT_FALSE(dismissed.value());
}

// The sheet has three outcomes: a result with a number saves it, a result without a number removes
// the one on record, and no result at all means it was dismissed.
TEST_F(MemberFlows, PhoneSheetSavesNormalisedOrRemoves)
{
    // Having a phone is what makes the sheet mention the old number and offer to remove it. The
    // last part of the test clears the phone and expects the button gone.
    TeamMember ann;
    ann.email = u"ann@example.com"_s;
    ann.phone = MemberPhone{u"•••• 4567"_s, true};
    auto result = Future<std::optional<PhoneResult>>::fromTask(showPhoneNumberSheet(branch(), ann));
    settle();
    EXPECT_TRUE(visible(u"phone-sheet-explanation"_s)->property("text").toString().endsWith(u", and the old one is told."_s));
    EXPECT_TRUE(visible(u"phone-sheet-remove"_s));
    EXPECT_EQ(fieldText(u"phone-sheet-field"_s), QString()) << "the number on record is never filled in";

    type(u"555 123 4567"_s);
    key(Qt::Key_Return);
    EXPECT_FALSE(result.isSettled()) << "no country code";
    type(QString());
    QQuickItem *input = QmlFixture::itemIn(visible(u"phone-sheet-field"_s), u"korvo-modal-field-input"_s);
    // Replaces the refused number as a whole. The plus and the digits are kept and the space,
    // brackets and hyphen dropped, which gives +15551234567.
    input->setProperty("text", u"+1 (555) 123-4567"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return result.isSettled(); }, u"the sheet closed with its result"_s));
    ASSERT_TRUE(result.value());
    EXPECT_EQ(result.value()->number, u"+15551234567"_s);

    // "Remove number" closes with no number.
    result = Future<std::optional<PhoneResult>>::fromTask(showPhoneNumberSheet(branch(), ann));
    settle();
    qml.click(visible(u"phone-sheet-remove"_s));
    ASSERT_TRUE(until([&] { return result.isSettled(); }, u"the sheet closed with its result"_s));
    ASSERT_TRUE(result.value());
    // The outer optional was asserted just above, so an empty number here means removal and not a
    // dismissal.
    EXPECT_EQ(result.value()->number, std::nullopt);

    // Without a phone there is nothing to remove.
    ann.phone.reset();
    result = Future<std::optional<PhoneResult>>::fromTask(showPhoneNumberSheet(branch(), ann));
    settle();
    EXPECT_FALSE(visible(u"phone-sheet-remove"_s));
    key(Qt::Key_Escape);
    ASSERT_TRUE(until([&] { return result.isSettled(); }, u"the sheet closed with its result"_s));
    EXPECT_FALSE(result.value());
}

TEST_F(MemberFlows, RolePickerNeedsAnotherRole)
{
    // The current role is listed as option 0 and Manager as option 1.
    auto result = Future<std::optional<FlRole>>::fromTask(
        showRolePicker(branch(), {FlRole::operatorRole, FlRole::manager}, FlRole::operatorRole));
    settle();
    QQuickItem *confirm = visible(u"role-picker-confirm"_s);
    ASSERT_TRUE(confirm);
    EXPECT_FALSE(confirm->isEnabled()) << "until another role is chosen";
    qml.click(visible(u"role-option-1"_s));
    settle();
    EXPECT_TRUE(confirm->isEnabled());
    qml.click(visible(u"role-option-0"_s)); // the current role cannot be tapped
    settle();
    // Had the tap on the current role been taken as a choice, nothing would be left to change and
    // the button would be disabled again. Manager is still chosen, as the result below confirms.
    EXPECT_TRUE(confirm->isEnabled());
    qml.click(confirm);
    ASSERT_TRUE(until([&] { return result.isSettled(); }, u"the sheet closed with its result"_s));
    EXPECT_EQ(result.value(), FlRole::manager);

    // No other role: the row says so and only "Cancel" is there.
    result = Future<std::optional<FlRole>>::fromTask(showRolePicker(branch(), {}, FlRole::manager));
    settle();
    EXPECT_TRUE(visible(u"role-picker-no-other"_s));
    EXPECT_FALSE(visible(u"role-picker-confirm"_s));
    qml.click(visible(u"role-picker-cancel"_s));
    ASSERT_TRUE(until([&] { return result.isSettled(); }, u"the sheet closed with its result"_s));
    // "Cancel" ends like Escape in the other sheets: settled, with no role.
    EXPECT_FALSE(result.value());
}

TEST_F(MemberFlows, PhoneFlowWritesOnceAndReports)
{
    // The save is answered with 204 and an empty body, so the flow has to count the status alone
    // as success.
    server.on("PUT", u"/clients/north-basin/team/ann/phone"_s,
              [](const RecordedRequest &) { return ScriptedResponse{204, {}, {}}; });
    MemberFlowEntry ann = entryFor(u"ann"_s, u"ann@example.com"_s, FlRole::operatorRole, AccountState::active);
    // The flow stays open across the steps below, one sheet after the other, so it is started
    // without waiting and followed through what it shows and sends.
    fireAndForget(openMember(scope(), ann), u"test"_s);
    settle();
    ASSERT_TRUE(visible(u"member-sheet"_s));
    qml.click(visible(u"member-sheet-phone"_s));
    settle();
    ASSERT_TRUE(visible(u"phone-sheet"_s));
    type(u"+1 555 123 4567"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return !snackText().isEmpty(); }, u"a snack bar"_s));
    EXPECT_EQ(snackText().toStdString(), "Mobile number saved. ann@example.com will be asked to verify it.");
    EXPECT_EQ(writes(), "PUT /clients/north-basin/team/ann/phone");
    // The last request is the roster reload that follows the save, so the write is the one before
    // it. The body is parsed and written out compactly, so spacing in the sent JSON does not
    // matter.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().value(server.requests().size() - 2).body)
                  .toJson(QJsonDocument::Compact)
                  .toStdString(),
              R"({"number_e164":"+15551234567"})");
    // The mark set for the write must be gone once the flow has run out, or Ann's row would stay
    // busy.
    EXPECT_TRUE(busy.usernames().isEmpty());
}

// The phone text ends with its own full stop; the failed reload adds one sentence.
TEST_F(MemberFlows, PhoneSavedWhileTheRosterReloadFailsReadsAsTwoSentences)
{
    server.on("PUT", u"/clients/north-basin/team/ann/phone"_s,
              [](const RecordedRequest &) { return ScriptedResponse{204, {}, {}}; });
    // Set after SetUp has loaded the roster, so only the reload after the save meets it. The
    // answer still has status 200, and what fails is reading an object where a list is expected.
    team = "{\"not\":\"a roster\"}";
    MemberFlowEntry ann = entryFor(u"ann"_s, u"ann@example.com"_s, FlRole::operatorRole, AccountState::active);
    // Starts at the phone sheet directly, without the member sheet before it.
    fireAndForget(setPhone(scope(), ann), u"test"_s);
    settle();
    type(u"+15551234567"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return !snackText().isEmpty(); }, u"a snack bar"_s));
    // The failed reload must not hide that the write succeeded, so the saved text comes first.
    EXPECT_EQ(snackText().toStdString(), "Mobile number saved. ann@example.com will be asked to verify it. "
                                         "The roster could not be refreshed — pull to refresh.");
}

// Two members' flows overlap: each keeps its own mark until its own write ends.
TEST_F(MemberFlows, OverlappingFlowsOnTwoMembers)
{
    server.on("PUT", u"/clients/north-basin/team/ann/phone"_s,
              [](const RecordedRequest &) { return ScriptedResponse{204, {}, {}, 0, false, false}; });
    server.on("POST", u"/clients/north-basin/team/bo/resend-invite"_s,
              [](const RecordedRequest &) { return ScriptedResponse{204, {}, {}}; });
    MemberFlowEntry ann = entryFor(u"ann"_s, u"ann@example.com"_s, FlRole::operatorRole, AccountState::active);
    MemberFlowEntry bo = entryFor(u"bo"_s, u"bo@example.com"_s, FlRole::operatorRole, AccountState::invited);

    // With answers held, a write stays unfinished for as long as the test needs. Without this
    // Ann's could end before Bo's begins.
    server.setHoldAnswers(true);
    fireAndForget(setPhone(scope(), ann), u"test"_s);
    settle();
    type(u"+15551234567"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return server.heldCount() == 1; }, u"Ann's write held at the server"_s));
    // The mark is already there while the write is only waiting for its answer.
    EXPECT_EQ(busy.usernames(), QStringList{u"ann"_s});

    // With true the action is the resending of the invitation, which asks for a confirmation
    // before it writes.
    fireAndForget(confirmCredentialAction(scope(), bo, true), u"test"_s);
    ASSERT_TRUE(until([&] { return visible(u"korvo-confirm-confirm"_s) != nullptr; }, u"the confirmation"_s));
    qml.click(visible(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(until([&] { return busy.usernames().size() == 2; }, u"both members busy"_s));
    // Bo's mark joins Ann's and does not replace it.
    EXPECT_EQ(busy.usernames(), (QStringList{u"ann"_s, u"bo"_s}));

    // Ann's write ends first (its reload too); Bo stays busy until his ends.
    server.setHoldAnswers(false);
    // As in TearDown, holding is off by now, so the reloads that follow get their answers at once.
    server.releaseHeld();
    // Both answers are let go together, so Bo's flow may be over as well by the time this is
    // polled. Either state shows that Ann's mark has gone.
    ASSERT_TRUE(until([&] { return busy.usernames() == QStringList{u"bo"_s} || busy.usernames().isEmpty(); },
                      u"Ann's mark gone"_s));
    ASSERT_TRUE(until([&] { return busy.usernames().isEmpty(); }, u"no member busy"_s));
    // Each member was written to once, in the order the flows were confirmed.
    EXPECT_EQ(writes(), "PUT /clients/north-basin/team/ann/phone; POST /clients/north-basin/team/bo/resend-invite");
}

// Another manager removed Ann while her sheet was open here: the removal is
// refused by the backend, told in one snack bar, and her row is free again.
TEST_F(MemberFlows, MemberRemovedElsewhereWhileTheSheetIsOpen)
{
    // The backend refuses with 404 and a detail of its own. That detail is not what the snack bar
    // shows, which is the general sentence.
    server.on("DELETE", u"/clients/north-basin/team/ann"_s, [](const RecordedRequest &) {
        return ScriptedResponse{404, {}, R"({"detail":"No such member"})"};
    });
    MemberFlowEntry ann = entryFor(u"ann"_s, u"ann@example.com"_s, FlRole::operatorRole, AccountState::active);
    fireAndForget(openMember(scope(), ann), u"test"_s);
    settle();
    ASSERT_TRUE(visible(u"member-sheet"_s));
    // Changed only after the sheet is open, so the sheet still shows Ann while any later read of
    // the roster no longer has her.
    team = R"([{"username":"bo","email":"bo@example.com","role":"operator","origin":"site"}])";

    // The row's object name contains its label, so changing that label in the sheet breaks this
    // lookup.
    qml.click(visible(u"member-sheet-row-Remove from team"_s));
    settle();
    ASSERT_TRUE(visible(u"korvo-confirm-confirm"_s));
    qml.click(visible(u"korvo-confirm-confirm"_s));
    ASSERT_TRUE(until([&] { return !snackText().isEmpty(); }, u"a snack bar"_s));
    EXPECT_EQ(snackText().toStdString(), "Something went wrong. Please try again.");
    // One DELETE: the refusal is not tried again.
    EXPECT_EQ(writes(), "DELETE /clients/north-basin/team/ann");
    // A failed write has to clear its mark just as a successful one does.
    EXPECT_TRUE(busy.usernames().isEmpty());
}

// The hub switches to another site while the invite sheet is open: the
// invitation goes to the site it was opened for, and its list reads again.
TEST_F(MemberFlows, SiteSwitchedDuringAnInvite)
{
    // Only the north-basin route is scripted for the POST here, and the writes checked below would
    // show the other site's path if the flow followed the switch.
    server.on("POST", u"/clients/north-basin/team"_s, [](const RecordedRequest &) {
        return ScriptedResponse{200, {}, R"({"outcome":"created","member":{"username":"cy","email":"cy@example.com"}})"};
    });
    container->read(currentClientIdProvider.notifier()).set(u"north-basin"_s);
    fireAndForget(showAddMember(branch(), container.get(), claims, u"north-basin"_s, u"North Basin"_s), u"test"_s);
    settle();
    ASSERT_TRUE(visible(u"invite-sheet"_s));
    // The sheet is open but nothing has been sent yet. A flow that read the current site only when
    // submitting would now pick south-works.
    container->read(currentClientIdProvider.notifier()).set(u"south-works"_s);
    settle();
    type(u"cy@example.com"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return !snackText().isEmpty(); }, u"a snack bar"_s));
    EXPECT_EQ(snackText().toStdString(), "Invitation sent to cy@example.com");
    EXPECT_EQ(writes(), "POST /clients/north-basin/team");
    EXPECT_EQ(server.requests().last().rawPath, "/clients/north-basin/team") << "the list read again after it";
}

// The invitation went out but its answer cannot be read: the general
// sentence, and the list read again so that a retry would see the member.
TEST_F(MemberFlows, AnInviteWithAnUnreadableAnswerSaysSoAndReadsTheListAgain)
{
    // The status says success but the body is a list where the flow needs an object, so neither
    // the outcome nor the member can be taken from it.
    server.on("POST", u"/clients/north-basin/team"_s,
              [](const RecordedRequest &) { return ScriptedResponse{200, {}, R"(["created"])"}; });
    fireAndForget(showAddMember(branch(), container.get(), claims, u"north-basin"_s, u"North Basin"_s), u"test"_s);
    settle();
    ASSERT_TRUE(visible(u"invite-sheet"_s));
    type(u"cy@example.com"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return !snackText().isEmpty(); }, u"a snack bar"_s));
    EXPECT_EQ(snackText().toStdString(), "Something went wrong. Please try again.");
    // The flow must not send the invitation a second time by itself, since the first one may have
    // gone through.
    EXPECT_EQ(writes(), "POST /clients/north-basin/team");
    EXPECT_EQ(server.requests().last().rawPath, "/clients/north-basin/team") << "the list read again after it";
    // The POST and the list share one path, so it is the method that shows a read came last.
    EXPECT_EQ(server.requests().last().method, "GET");
}

TEST_F(MemberFlows, ViewAsFromTheSheet)
{
    claims.superAdmin = true;
    // The provider holds the claims as they were when it was built, so the changed flag counts
    // only after this.
    container->invalidate(realClaimsProvider);
    settle();
    // A failing answer keeps the test in the member's own account while still letting the request
    // body be checked.
    server.on("POST", u"/admin/impersonate"_s,
              [](const RecordedRequest &) { return ScriptedResponse{500, {}, R"({"detail":"down"})"}; });
    MemberFlowEntry ann = entryFor(u"ann"_s, u"ann@example.com"_s, FlRole::operatorRole, AccountState::active);
    fireAndForget(openMember(scope(), ann), u"test"_s);
    settle();
    ASSERT_TRUE(visible(u"member-sheet-view-as"_s));
    // The admin card is last: scroll the sheet down to it.
    QQuickItem *body = visible(u"member-sheet"_s);
    // The largest scroll position is the content's height less the visible height. The click below
    // lands at the button's place in the window, so the button has to be scrolled into view first.
    body->setProperty("contentY", body->property("contentHeight").toDouble() - body->height());
    settle();
    qml.click(visible(u"member-sheet-view-as"_s));
    ASSERT_TRUE(until([&] { return visible(u"view-as-confirm"_s) != nullptr; }, u"the view-as confirmation"_s));
    settle();
    EXPECT_FALSE(visible(u"view-as-confirm-roles"_s)) << "no roles line from the member sheet";
    type(u"  support call  "_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return !snackText().isEmpty(); }, u"a snack bar"_s));
    EXPECT_EQ(snackText().toStdString(), "Couldn't start viewing as them. Try again.");
    // Compared as objects, so the order of the keys does not matter. The reason was typed with
    // spaces around it and must arrive trimmed. The last request is the POST itself, because a
    // failed start reads nothing afterwards.
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object(),
              (QJsonObject{{u"username"_s, u"ann"_s}, {u"reason"_s, u"support call"_s}}));
    EXPECT_TRUE(busy.usernames().isEmpty());
    // The failed start must leave no acting-as state behind, or the app would show itself as
    // someone it is not.
    EXPECT_FALSE(container->read(actingAsProvider));
}

TEST_F(MemberFlows, Pictures)
{
    claims.superAdmin = true;
    container->invalidate(realClaimsProvider);
    settle();
    // Fills the sheet with its less common states at once: an expired invitation, an unverified
    // phone and an on-call person who cannot be reached. The on-call time of 14:58 is two minutes
    // before the fixed clock.
    MemberSheetInput input;
    input.subject.member.username = u"ann"_s;
    input.subject.member.email = u"ann@example.com"_s;
    input.subject.member.name = u"Ann Lee"_s;
    input.subject.member.role = FlRole::manager;
    input.subject.member.state = AccountState::inviteExpired;
    input.subject.member.invitedAt = QDateTime(QDate(2026, 10, 20), QTime(9, 30), Qt::UTC);
    input.subject.member.phone = MemberPhone{u"•••• 4567"_s, false};
    input.subject.canManage = true;
    input.subject.identifier = u"Ann Lee"_s;
    input.subject.address = u"ann@example.com"_s;
    input.subject.onCall.state = MemberOnCallState::onCallUnreachable;
    input.onCallKnown = true;
    input.onCallAsOf = QDateTime(QDate(2026, 11, 4), QTime(14, 58), Qt::UTC);
    input.siteName = u"North Basin"_s;
    input.options.canManageCredentials = true;

    // Takes the open sheet in the three appearances and then closes it with Escape, so the next
    // sheet opens on an empty window. The caller has to open and settle the sheet first.
    const auto shoot = [&](const QString &name) {
        qml.picture(u"team_sheets"_s, name + u"-dark"_s, ds::AppearanceMode::dark);
        qml.picture(u"team_sheets"_s, name + u"-light"_s, ds::AppearanceMode::light);
        qml.picture(u"team_sheets"_s, name + u"-hc"_s, ds::AppearanceMode::highContrast);
        key(Qt::Key_Escape);
    };
    // The result is of no interest here, so the continuation drops it and leaves a task without a
    // value. Escape in shoot is what ends it.
    fireAndForget(showMemberSheet(branch(), input).then([](std::optional<MemberSheetAction>) {}), u"test"_s);
    settle();
    shoot(u"member-sheet"_s);
    fireAndForget(showInviteMember(branch(), {FlRole::operatorRole, FlRole::manager}, u"North Basin"_s)
                      .then([](std::optional<InviteResult>) {}),
                  u"test"_s);
    settle();
    // The field is still empty, so Return is refused and the sheet stays open for its pictures.
    key(Qt::Key_Return); // shows the validation message
    shoot(u"invite"_s);
    fireAndForget(showPhoneNumberSheet(branch(), input.subject.member).then([](std::optional<PhoneResult>) {}),
                  u"test"_s);
    settle();
    shoot(u"phone"_s);
    // The current role is Manager and Operator is the one other role offered, so this shows the
    // picker with a choice and not its "no other role" form.
    fireAndForget(showRolePicker(branch(), {FlRole::operatorRole}, FlRole::manager).then([](std::optional<FlRole>) {}),
                  u"test"_s);
    settle();
    shoot(u"role-picker"_s);
    // The same input in a window 500 wide in place of 800, so differences from the first
    // member-sheet pictures come from the width alone.
    ASSERT_TRUE(shell.show(QSize(500, 900)));
    fireAndForget(showMemberSheet(branch(), input).then([](std::optional<MemberSheetAction>) {}), u"test"_s);
    settle();
    shoot(u"member-sheet-compact"_s);
}
