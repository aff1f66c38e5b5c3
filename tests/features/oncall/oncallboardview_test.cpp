// The board view's computing half: the write loop under scripted refusals,
// the states it shows, its header line and dot, the confirmations and the
// delete texts.
#include "core/kernel/asyncvalue.h"
#include "core/network/appexception.h"
#include "features/oncall/state/oncallboardstate.h"
#include "features/oncall/state/oncallboardview.h"
#include "http/spin.h"
#include "ui/viewmodel/screenstatus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <variant>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

// The four ways a scripted attempt can end. Ok returns, Refused is thrown as an OnCallRefusal,
// NetworkDown as a NetworkException, and Broken as a std::logic_error that stands for a failure
// the loop does not handle.
struct Ok {};
struct Refused {
    QString code;
    // Names the flag that a repeat of the write would have to carry, "confirm" or
    // "confirmHandoff"; empty when the refusal can't be confirmed.
    std::optional<QString> confirmWith;
};
struct NetworkDown {};
struct Broken {};
using Outcome = std::variant<Ok, Refused, NetworkDown, Broken>;

// One script for the loop, with both its inputs (outcomes, answers) and what must be seen
// afterwards (flags, messages, reloads, propagates).
struct LoopCase {
    const char *name;
    QList<Outcome> outcomes; // one per attempt
    // The length is also an expectation: the loop must ask exactly this many times.
    QList<bool> answers;     // one per confirmation asked
    // The length is the expected number of attempts, since one pair is recorded for each.
    QList<std::pair<bool, bool>> flags; // (confirm, confirmHandoff) of each attempt
    QStringList messages;
    int reloads = 0;
    bool propagates = false;
};

// Numbers the message by attempt, so that "refused 3" proves the third refusal was the one shown
// and not an earlier one.
OnCallRefusal refusalOf(const Refused &r, int attempt)
{
    OnCallRefusal refusal;
    refusal.code = r.code;
    refusal.message = u"refused %1"_s.arg(attempt);
    refusal.confirmWith = r.confirmWith;
    return refusal;
}

} // namespace

// Runs the write loop through each script. A confirmed refusal sets its flag for the next attempt
// and earlier flags stay set: confirmHandoff and then confirm gives (false, false), (false, true),
// (true, true). There are three attempts at most; a third refusal is still asked about, but a yes
// then ends with its message and a no ends in silence.
TEST(OnCallBoardViewLoop, ScriptedRefusals)
{
    const std::optional<QString> confirm = u"confirm"_s;
    const std::optional<QString> handoff = u"confirmHandoff"_s;
    const QList<LoopCase> cases{
        {"success", {Ok{}}, {}, {{false, false}}, {u"Saved"_s}},
        {"plan_stale reloads once, no retry even with confirmWith",
         {Refused{u"plan_stale"_s, confirm}}, {}, {{false, false}}, {u"refused 1"_s}, 1},
        {"refusal without confirmation", {Refused{u"cover_conflict"_s, {}}}, {}, {{false, false}}, {u"refused 1"_s}},
        {"confirmHandoff then confirm: the third attempt carries both",
         {Refused{u"handoff"_s, handoff}, Refused{u"dark"_s, confirm}, Ok{}}, {true, true},
         {{false, false}, {false, true}, {true, true}}, {u"Saved"_s}},
        {"cancelled: nothing shown", {Refused{u"dark"_s, confirm}}, {false}, {{false, false}}, {}},
        {"third refusal confirmed ends with its message",
         {Refused{u"dark"_s, confirm}, Refused{u"dark"_s, confirm}, Refused{u"dark"_s, confirm}}, {true, true, true},
         {{false, false}, {true, false}, {true, false}}, {u"refused 3"_s}},
        {"third refusal cancelled: silence", {Refused{u"a"_s, confirm}, Refused{u"b"_s, handoff}, Refused{u"c"_s, confirm}},
         {true, true, false}, {{false, false}, {true, false}, {true, true}}, {}},
        {"an AppException shows its team sentence", {NetworkDown{}}, {}, {{false, false}},
         {u"Check your connection and try again."_s}},
        {"any other failure propagates", {Broken{}}, {}, {{false, false}}, {}, 0, true},
    };
    for (const LoopCase &c : cases) {
        SCOPED_TRACE(c.name);
        QList<std::pair<bool, bool>> flags;
        QStringList messages;
        int reloads = 0;
        int asked = 0;
        OnCallWriteHooks hooks;
        hooks.attempt = [&](bool confirmFlag, bool handoffFlag) -> QCoro::Task<> {
            // Recorded before the outcome is played, so refused and failed attempts count too.
            flags.append({confirmFlag, handoffFlag});
            const int attempt = int(flags.size());
            // An attempt beyond the script plays as Broken. A loop that retries too often then
            // fails the test through the propagated exception as well as the flags, instead of
            // quietly succeeding.
            const Outcome outcome = c.outcomes.value(attempt - 1, Outcome{Broken{}});
            if (const auto *r = std::get_if<Refused>(&outcome))
                throw refusalOf(*r, attempt);
            if (std::holds_alternative<NetworkDown>(outcome))
                throw NetworkException(u"down"_s);
            if (std::holds_alternative<Broken>(outcome))
                throw std::logic_error("broken");
            co_return;
        };
        hooks.reload = [&]() -> QCoro::Task<> {
            ++reloads;
            co_return;
        };
        // A question beyond the scripted answers gets a no, which ends the loop; the surplus still
        // shows up in the count of asked.
        hooks.ask = [&](OnCallRefusal) -> QCoro::Task<bool> { co_return c.answers.value(asked++, false); };
        hooks.mounted = [] { return true; };
        hooks.message = [&](const QString &text) { messages.append(text); };
        bool propagated = false;
        // Only the logic_error of Broken is expected to get out. Refusals and network failures
        // have to be turned into messages, or into silence, inside the loop.
        try {
            runTask(runOnCallWrite(hooks, u"Saved"_s));
        } catch (const std::logic_error &) {
            propagated = true;
        }
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(reloads, c.reloads);
        EXPECT_EQ(asked, c.answers.size());
        EXPECT_EQ(propagated, c.propagates);
    }
}

// When the view is gone by the time a refusal arrives, nobody can answer a question. The refusal
// could be confirmed, but its text goes to the message hook and the attempt is not repeated.
TEST(OnCallBoardViewLoop, UnmountedViewGetsTheMessageInsteadOfADialog)
{
    int asked = 0;
    QStringList messages;
    OnCallWriteHooks hooks;
    hooks.attempt = [](bool, bool) -> QCoro::Task<> {
        // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
        // refusal is therefore stored in the task and rethrown when awaited, as with a real write;
        // without it the throw would happen in the plain call.
        throw refusalOf(Refused{u"dark"_s, u"confirm"_s}, 1);
        co_return;
    };
    hooks.reload = []() -> QCoro::Task<> { co_return; };
    hooks.ask = [&](OnCallRefusal) -> QCoro::Task<bool> {
        ++asked;
        co_return true;
    };
    hooks.mounted = [] { return false; };
    hooks.message = [&](const QString &text) { messages.append(text); };
    runTask(runOnCallWrite(hooks, u"Saved"_s));
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(messages, QStringList{u"refused 1"_s});
}

// Checks the derived state and the screen phase that follows from its async board, then the full
// wording of the managers' card.
TEST(OnCallBoardViewTexts, StatesFromRightsAndBoard)
{
    const OnCallRights reader{false, true, true};
    OnCallBoard board;
    board.unknown = false;
    const auto shown = [](const OnCallRights &rights, const AsyncValue<OnCallBoard> &value) {
        return onCallBoardState({u"nb"_s, rights, value});
    };
    // The predicate says false for every board, so the phase depends on the async value alone and
    // not on what the board contains.
    const auto phase = [](const OnCallBoardState &state) {
        return screenStatusOf(state.board, [](const OnCallBoard &) { return false; }, {}).phase;
    };
    EXPECT_TRUE(shown({}, AsyncValue<OnCallBoard>::data(board)).noRight);
    EXPECT_EQ(phase(shown(reader, AsyncValue<OnCallBoard>::loading())), ScreenPhase::loading);
    EXPECT_EQ(phase(shown(reader, AsyncValue<OnCallBoard>::data(board))), ScreenPhase::ready);
    EXPECT_FALSE(shown(reader, AsyncValue<OnCallBoard>::data(board)).unknown());
    EXPECT_TRUE(shown(reader, AsyncValue<OnCallBoard>::data(OnCallBoard::unknownBoard())).unknown());
    // A failed read without an earlier board counts as unknown, just like a board that says so
    // itself.
    EXPECT_TRUE(shown(reader, AsyncValue<OnCallBoard>::error(std::make_exception_ptr(std::runtime_error("x"))))
                    .unknown());
    EXPECT_EQ(onCallNoRightSubtitle(u"North Basin"_s),
              u"Only managers and client admins can see this site's on-call setup. Ask a manager at North Basin if "
              "you need access."_s);
}

TEST(OnCallBoardViewTexts, ReadDotAndStamp)
{
    const QDateTime now = QDateTime::fromString(u"2024-06-03T12:00:00Z"_s, Qt::ISODate);
    const std::chrono::milliseconds staleAfter{300'000};
    OnCallBoard board;
    board.unknown = false;
    board.days = 7;
    // No asOf has been set yet, so there is no age to judge: the dot is none, and the stamp names
    // the source without a time or the days ahead.
    EXPECT_EQ(onCallReadDot(board, now, staleAfter), OnCallReadDot::none);
    EXPECT_EQ(onCallReadStamp(board, now), u"Read from the alerting system"_s);
    // The limit is inclusive: 300 seconds is fresh and 301 is stale. The stamp cuts to whole
    // minutes, so both read "5m". An age of -40 means a read time 40 seconds ahead of now, as
    // clocks that disagree can give; it counts as fresh and shows as 0s.
    const struct {
        int ageSeconds;
        OnCallReadDot dot;
        QString stamp;
    } rows[] = {
        {300, OnCallReadDot::fresh, u"Read 5m ago · next 7 days"_s},
        {301, OnCallReadDot::stale, u"Read 5m ago · next 7 days"_s},
        {-40, OnCallReadDot::fresh, u"Read 0s ago · next 7 days"_s},
        {12, OnCallReadDot::fresh, u"Read 12s ago · next 7 days"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.ageSeconds);
        board.asOf = now.addSecs(-row.ageSeconds);
        EXPECT_EQ(onCallReadDot(board, now, staleAfter), row.dot);
        EXPECT_EQ(onCallReadStamp(board, now), row.stamp);
    }
    // The board still has the 12 second age of the last row. Passing false leaves out the days
    // ahead.
    EXPECT_EQ(onCallReadStamp(board, now, false), u"Read 12s ago"_s);
}

// The consequence text is chosen from the fields of the refusal: a blast radius of "site-dark"
// first, then the names of dark policies, then a general sentence. The handoff text prefers the
// subjects and falls back on the refusal's own message.
TEST(OnCallBoardViewTexts, Confirmations)
{
    OnCallRefusal refusal;
    // This message must not appear in the dialog: the site-dark text is built from the reach list
    // and the subjects instead.
    refusal.message = u"Ana is on call."_s;
    refusal.blastRadius = u"site-dark"_s;
    refusal.reachesNowStructural = {u"Ana"_s, u"Ben"_s};
    refusal.subjects = {u"Day shift"_s};
    modal::KorvoConfirmSpec spec = onCallConsequenceConfirm(refusal, u"Save anyway"_s, u"North Basin"_s);
    EXPECT_EQ(spec.title, u"This site would go dark"_s);
    EXPECT_EQ(spec.message, u"Right now, alarms at North Basin can reach: Ana, Ben.\n\nAfter this change, an alarm at "
                            "North Basin would reach nobody.\n\nThis is about: Day shift."_s);
    EXPECT_EQ(spec.confirmLabel, u"Save anyway"_s);
    // Clears the blast radius and the lists together, so that the next text comes from
    // darkPolicies alone.
    refusal = {};
    refusal.darkPolicies = {u"Main"_s, u"Night"_s};
    spec = onCallConsequenceConfirm(refusal, u"Save"_s, u"North Basin"_s);
    EXPECT_EQ(spec.title, u"Nobody would be reached"_s);
    EXPECT_EQ(spec.message, u"After this change, alarms escalating through Main, Night would reach nobody."_s);
    // With neither a blast radius nor a policy name left, the general sentence is used, so the
    // dialog is never without a message.
    refusal.darkPolicies.clear();
    EXPECT_EQ(onCallConsequenceConfirm(refusal, u"Save"_s, u"North Basin"_s).message,
              u"After this change, part of this site’s alarms would reach nobody."_s);

    // There are no subjects yet, so the refusal's message opens the text and the sentence about
    // the new order follows as a second paragraph.
    refusal.message = u"The pager moves."_s;
    spec = onCallHandoffConfirm(refusal);
    EXPECT_EQ(spec.title, u"Hand the pager over?"_s);
    EXPECT_EQ(spec.confirmLabel, u"Hand over"_s);
    EXPECT_EQ(spec.message, u"The pager moves.\n\nWhoever is first in the new order takes the pager immediately."_s);
    // Once there are subjects, a sentence built from their names replaces the refusal's message
    // entirely.
    refusal.subjects = {u"Ana"_s, u"Ben"_s};
    EXPECT_EQ(onCallHandoffConfirm(refusal).message,
              u"Ana, Ben is on call in this rotation right now and is not in the new order. Saving hands the pager to "
              "whoever is first in the list, immediately."_s);
}

TEST(OnCallBoardViewTexts, DeleteRowAndBlockers)
{
    // The last field says where in the policy the item is used. With "step 2" the sentence ends in
    // "at step 2."; without it that part is left out.
    const DeleteBlocker policyAt{u"policy"_s, u"p1"_s, u"Main"_s, u"step 2"_s};
    const DeleteBlocker policy{u"policy"_s, u"p1"_s, u"Main"_s, {}};
    const DeleteBlocker schedule{u"schedule"_s, u"s1"_s, u"Day"_s, {}};
    const DeleteBlocker service{u"service"_s, u"v1"_s, u"Boilers"_s, {}};
    // A kind without a sentence of its own falls back to a general one that uses only the
    // blocker's name.
    const DeleteBlocker other{u"webhook"_s, u"w1"_s, u"Hook"_s, {}};
    EXPECT_EQ(blockerSentence(policyAt), u"The Main escalation policy still pages it at step 2."_s);
    EXPECT_EQ(blockerSentence(policy), u"The Main escalation policy still pages it."_s);
    EXPECT_EQ(blockerSentence(schedule), u"The Day schedule still includes this rotation."_s);
    EXPECT_EQ(blockerSentence(service), u"The Boilers service still uses this policy."_s);
    EXPECT_EQ(blockerSentence(other), u"Hook still depends on this."_s);

    // The first field says whether deletion is allowed. When it is, both texts are absent, even if
    // a blocker is listed.
    EXPECT_EQ(deleteRowSubtitle({true, {schedule}}), std::nullopt);
    EXPECT_EQ(deleteRowValue({true, {}}), std::nullopt);
    // Refused with no blocker named: the row still says it can't be deleted, but there is no
    // reason to put in the subtitle.
    EXPECT_EQ(deleteRowSubtitle({false, {}}), std::nullopt);
    EXPECT_EQ(deleteRowValue({false, {}}), u"Can't delete yet"_s);
    EXPECT_EQ(deleteRowSubtitle({false, {schedule}}), blockerSentence(schedule));
    // Only the first blocker is spelled out and the rest are counted: two blockers give "And 1
    // more."
    EXPECT_EQ(deleteRowSubtitle({false, {schedule, service}}),
              u"The Day schedule still includes this rotation. And 1 more."_s);
    EXPECT_EQ(cantDeleteFootnote(1), u"Remove it there first, then delete."_s);
    // Only a count of one takes the singular; zero is worded like several.
    EXPECT_EQ(cantDeleteFootnote(0), u"Remove them there first, then delete."_s);
    EXPECT_EQ(cantDeleteTitle(u"Day"_s), u"Can't delete Day yet"_s);
}

// Deletion makes at most one attempt. Unlike the write loop it does not repeat a refusal that
// names a confirmation, as the "locked" row shows: confirmWith is set, yet there is one attempt
// and its message. A has_dependents refusal opens the sheet and shows no message.
TEST(OnCallBoardViewLoop, DeletionOnceWithItsOutcomes)
{
    const DeleteBlocker schedule{u"schedule"_s, u"s1"_s, u"Day"_s, {}};
    struct Row {
        const char *name;
        bool confirmed;
        Outcome outcome;
        QList<DeleteBlocker> dependents;
        int attempts;
        QStringList messages;
        // How many times the sheet of blockers must open.
        int sheets;
    };
    const QList<Row> rows{
        {"cancelled", false, Ok{}, {}, 0, {}, 0},
        {"deleted", true, Ok{}, {}, 1, {u"Day deleted"_s}, 0},
        {"has_dependents shows the sheet", true, Refused{u"has_dependents"_s, u"confirm"_s}, {schedule}, 1, {}, 1},
        {"other refusal: its message, no second try", true, Refused{u"locked"_s, u"confirm"_s}, {}, 1,
         {u"refused 1"_s}, 0},
        {"network", true, NetworkDown{}, {}, 1, {u"Check your connection and try again."_s}, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int attempts = 0;
        int started = 0;
        QStringList messages;
        QList<QList<DeleteBlocker>> sheets;
        OnCallDeleteHooks hooks;
        hooks.confirm = [&]() -> QCoro::Task<bool> { co_return row.confirmed; };
        hooks.mounted = [] { return true; };
        hooks.started = [&] { ++started; };
        hooks.attempt = [&]() -> QCoro::Task<> {
            ++attempts;
            if (const auto *r = std::get_if<Refused>(&row.outcome)) {
                // The blockers travel inside the refusal, which is how the sheet gets its list.
                OnCallRefusal refusal = refusalOf(*r, attempts);
                refusal.dependents = row.dependents;
                throw refusal;
            }
            if (std::holds_alternative<NetworkDown>(row.outcome))
                throw NetworkException(u"down"_s);
            co_return;
        };
        hooks.cantDelete = [&](QList<DeleteBlocker> dependents) -> QCoro::Task<> {
            sheets.append(dependents);
            co_return;
        };
        hooks.message = [&](const QString &text) { messages.append(text); };
        runTask(runOnCallDelete(hooks, deletedText(u"Day"_s)));
        EXPECT_EQ(attempts, row.attempts);
        // The started hook has to run once for an attempt and not at all when the user cancels, so
        // its count equals the attempts in every row.
        EXPECT_EQ(started, row.attempts);
        EXPECT_EQ(messages, row.messages);
        // Stops the test on a wrong count, because first() below must not be called on an empty
        // list.
        ASSERT_EQ(sheets.size(), row.sheets);
        if (row.sheets) {
            EXPECT_EQ(sheets.first(), row.dependents);
        }
    }
}
