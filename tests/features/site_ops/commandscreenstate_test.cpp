// The commands card's and the history sheet's states from their inputs:
// the lines each command gets for the claims and readiness, the set-up need,
// and the loads passed through (kept while loading again, beside a failure).
#include "features/site_ops/state/commandhistorystate.h"
#include "features/site_ops/state/commandscardstate.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Malformed JSON gives a null document, and its object() is empty, so a typo in a literal shows up
// later as missing fields and not as a failure here.
QJsonObject objectOf(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Each command stands for one gate: p2 asks for no particular role, bw needs a client admin, and
// cl is not armed. The tests address the lines by index, so this order matters. Only p2 gets a
// run; the other two have no entry in newestRuns.
SiteCommandsSnapshot plantCommands(bool factorsReady)
{
    const SiteCommandList list = SiteCommandList::fromJson(objectOf(R"({"commands": [
        {"id": "p2", "label": "Start P2", "description": " Starts P2. "},
        {"id": "bw", "label": "Backwash", "min_role": "client_admin"},
        {"id": "cl", "label": "Chlorine", "armed_ready": false, "armed_reasons": ["tag_placeholder"]}]})"));
    SiteCommandsSnapshot snapshot;
    snapshot.commands = list.commands;
    snapshot.factors.ready = factorsReady;
    // The run starts at 11:00, one hour before the noon that atNorthBasin sets as now, which gives
    // the "1h ago" in the last run line.
    snapshot.newestRuns.insert(u"p2"_s, CommandRun::fromJson(objectOf(
        R"({"id": "r1", "command_id": "p2", "status": "succeeded", "started_at": "2024-06-12T11:00:00Z"})")));
    return snapshot;
}

// Builds the inputs for site nb at a fixed time. Without a role the claims stay unset, which is
// not the same as claims with an empty role list. The caller still has to set the snapshot.
CommandsCardInputs atNorthBasin(std::optional<FlRole> role)
{
    CommandsCardInputs in;
    in.slug = u"nb"_s;
    if (role) {
        FlClaims claims;
        // The role is filed under the same slug as in.slug, so it is the role held at the site
        // being shown.
        claims.roles = {{u"nb"_s, *role}};
        in.claims = claims;
    }
    in.now = QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    return in;
}

} // namespace

// The snapshot is the same in each case, with the factors ready, so the differences between the
// cases come from the role alone.
TEST(CommandsCardState, EachCommandsLineByClaimsAndReadiness)
{
    struct Case {
        const char *name;
        std::optional<FlRole> role;
        QStringList canRun;   // by command, in order
        // One gate per command in list order, including those that can't run, whereas canRun holds
        // only the ids that can.
        QList<CommandCardLine::Gate> gates;
    };
    using Gate = CommandCardLine::Gate;
    // The role is judged before readiness: cl is unarmed in all three cases, yet without a role
    // its gate is role, and it turns to notReady only once the role suffices.
    const QList<Case> cases{
        {"operator", FlRole::operatorRole, {u"p2"_s}, {Gate::none, Gate::role, Gate::notReady}},
        {"client admin", FlRole::clientAdmin, {u"p2"_s, u"bw"_s}, {Gate::none, Gate::none, Gate::notReady}},
        {"no role", std::nullopt, {}, {Gate::role, Gate::role, Gate::role}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CommandsCardInputs in = atNorthBasin(c.role);
        in.snapshot = AsyncValue<SiteCommandsSnapshot>::data(plantCommands(true));
        const CommandsCardState state = commandsCardState(in);
        // value() is read right after this, so a missing value has to end the test here; the
        // remaining cases are then not run either.
        ASSERT_TRUE(state.list.hasValue());
        const CommandsCardList &list = state.list.value();
        EXPECT_FALSE(list.setupNeeded);
        // The header counts all commands of the site, not the runnable ones: it is 3 even for the
        // case without a role, where none can run.
        EXPECT_EQ(list.headerCount, 3);
        ASSERT_EQ(list.lines.size(), 3);
        QStringList canRun;
        QList<Gate> gates;
        for (const CommandCardLine &line : list.lines) {
            if (line.canRun)
                canRun << line.command.id;
            gates << line.gate;
            // The gate and its text go together both ways: a blocked command has a line saying
            // why, and an open one has none.
            EXPECT_EQ(line.gate == Gate::none, line.gateLine.isEmpty());
        }
        EXPECT_EQ(canRun, c.canRun);
        EXPECT_EQ(gates, c.gates);
        // The JSON has blanks around the description, so this also checks that they are trimmed.
        EXPECT_EQ(list.lines[0].description, u"Starts P2."_s);
        // Only the start is compared, because the run's outcome follows the time on the same line.
        EXPECT_TRUE(list.lines[0].lastRun.startsWith(u"Last run 1h ago"_s)) << list.lines[0].lastRun.toStdString();
        EXPECT_EQ(list.lines[1].lastRun, u"Never run"_s);
    }
}

TEST(CommandsCardState, SetUpNeedAndTheLoadPassedThrough)
{
    CommandsCardInputs in = atNorthBasin(FlRole::manager);
    using Snapshot = AsyncValue<SiteCommandsSnapshot>;

    // No site reads nothing.
    CommandsCardInputs none = in;
    // The snapshot holds data on purpose: the loading result can then come only from the empty
    // slug.
    none.slug.clear();
    none.snapshot = Snapshot::data(plantCommands(true));
    EXPECT_EQ(commandsCardState(none).list, AsyncValue<CommandsCardList>::loading());

    in.snapshot = Snapshot::loading();
    EXPECT_TRUE(commandsCardState(in).list.isLoading());

    // With the factors not ready the card asks for set-up in place of the list: the count becomes
    // -1 instead of 3, a note takes its place, and no lines are built.
    in.snapshot = Snapshot::data(plantCommands(false));
    CommandsCardState state = commandsCardState(in);
    EXPECT_TRUE(state.list.value().setupNeeded);
    EXPECT_EQ(state.list.value().headerCount, -1);
    EXPECT_EQ(state.list.value().headerNote, u"Verification needed"_s);
    EXPECT_TRUE(state.list.value().lines.isEmpty());
    // The lookup by id still finds bw although lines is empty, so it must not be made to depend on
    // the lines shown.
    EXPECT_EQ(state.list.value().command(u"bw"_s)->label, u"Backwash"_s);

    // A failed reload keeps the commands beside the failure.
    const Snapshot loaded = Snapshot::data(plantCommands(true));
    // Kept in a variable because exception pointers are equal only when they refer to the same
    // exception object; a second one made from the same text would not match below.
    const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("down"));
    in.snapshot = Snapshot::errorAfter(loaded, down);
    state = commandsCardState(in);
    EXPECT_EQ(state.list.error(), down);
    EXPECT_EQ(state.list.value().lines.size(), 3);

    // A site without commands is empty, whatever the factors.
    in.snapshot = Snapshot::data(SiteCommandsSnapshot{});
    EXPECT_TRUE(commandsCardState(in).list.value().isEmpty());
}

// Unlike the commands card, which keeps its list through a reload or a failure, the history gives
// up its runs in both cases.
TEST(CommandHistoryState, TheRunsAsTheyLoad)
{
    using History = AsyncValue<CommandRunList>;
    CommandHistoryInputs in;
    in.now = QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    // The first run has a requester and a step, the second has neither, so hasSteps can be checked
    // both ways.
    const History runs = History::data({{
        CommandRun::fromJson(objectOf(R"({"id": "h1", "status": "failed", "requested_by": {"name": "Ann"},
            "step_results": [{"position": 1, "status": "ok"}]})")),
        CommandRun::fromJson(objectOf(R"({"id": "h0", "status": "succeeded", "source": "vektal"})")),
    }});

    in.history = History::loading();
    EXPECT_EQ(commandHistoryState(in).runs, AsyncValue<CommandHistoryRuns>::loading());

    in.history = runs;
    CommandHistoryState state = commandHistoryState(in);
    ASSERT_EQ(state.runs.value().runs.size(), 2);
    EXPECT_EQ(state.runs.value().runs[0].id, u"h1"_s);
    EXPECT_TRUE(state.runs.value().runs[0].hasSteps);
    EXPECT_EQ(state.runs.value().runs[0].steps.size(), 1);
    // The run has no started_at, so the spoken label goes straight from the status to the
    // requester without a time.
    EXPECT_EQ(state.runs.value().runs[0].spokenShow, u"Failed, by Ann, show steps"_s);
    EXPECT_FALSE(state.runs.value().runs[1].hasSteps);

    // Loading again or failing shows no runs, as each opening reads them anew.
    in.history = runs.asLoading(true);
    EXPECT_FALSE(commandHistoryState(in).runs.hasValue());
    const std::exception_ptr down = std::make_exception_ptr(std::runtime_error("down"));
    // The failure carries the loaded runs with it, so the missing value below shows that the state
    // itself drops them and passes on only the error.
    in.history = History::errorAfter(runs, down);
    state = commandHistoryState(in);
    EXPECT_EQ(state.runs.error(), down);
    EXPECT_FALSE(state.runs.hasValue());

    // An empty history is a loaded value, distinct from the loading state at the top of this test.
    in.history = History::data({});
    EXPECT_TRUE(commandHistoryState(in).runs.value().isEmpty());
}

// Entries of a history that are no runs, and step reports that are no
// steps, fail alone: the rest shows, and the sheet says what is missing;
// a history of nothing but unreadable entries is not "never been run".
TEST(CommandHistoryState, UnreadableEntriesFailAloneAndAreSaid)
{
    CommandHistoryInputs in;
    in.now = QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);
    // Of the five entries, "broken" and 7 are not objects, which makes 2 unreadable runs and
    // leaves three. Within h1, "jammed" and 4 make 2 unreadable steps beside one good one; in h2
    // the null is the only step.
    in.history = AsyncValue<CommandRunList>::data(CommandRunList::fromJson(objectOf(R"({"runs": [
        {"id": "h1", "status": "failed", "step_results": [{"position": 1, "status": "ok"}, "jammed", 4]},
        "broken", 7,
        {"id": "h2", "status": "succeeded", "step_results": [null]},
        {"id": "h0", "status": "succeeded"}]})")));
    const CommandHistoryRuns runs = commandHistoryState(in).runs.value();
    EXPECT_EQ(runs.unreadable, u"2 runs couldn't be read."_s);
    // Readable runs close up in their original order, so indexes 0, 1 and 2 are h1, h2 and h0.
    ASSERT_EQ(runs.runs.size(), 3);
    EXPECT_EQ(runs.runs[0].steps.size(), 1);
    EXPECT_EQ(runs.runs[0].unreadableSteps, u"2 steps couldn't be read."_s);
    // Only unreadable steps: the row still opens, to say so.
    EXPECT_TRUE(runs.runs[1].steps.isEmpty());
    EXPECT_TRUE(runs.runs[1].hasSteps);
    // A count of one takes the singular, for steps here and for runs at the end of this test.
    EXPECT_EQ(runs.runs[1].unreadableSteps, u"1 step couldn't be read."_s);
    EXPECT_EQ(runs.runs[1].spokenShow, u"Succeeded, show steps"_s);
    EXPECT_TRUE(runs.runs[2].unreadableSteps.isEmpty());
    // h0 reports no steps at all, readable or not, so its row has nothing to open.
    EXPECT_FALSE(runs.runs[2].hasSteps);

    in.history = AsyncValue<CommandRunList>::data(CommandRunList::fromJson(objectOf(R"({"runs": ["x"]})")));
    const CommandHistoryRuns onlyBroken = commandHistoryState(in).runs.value();
    EXPECT_FALSE(onlyBroken.isEmpty()) << "not \"This command has never been run.\"";
    EXPECT_EQ(onlyBroken.unreadable, u"1 run couldn't be read."_s);
}
