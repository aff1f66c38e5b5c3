// The commands card's view model: what it shows for the claims, readiness
// and view-as, and the run flow with scripted modals against a fake backend.
#include "siteopsuifixture.h"

#include "features/site_ops/state/commandtexts.h"
#include "features/site_ops/ui/commandrowsmodel.h"
#include "features/site_ops/ui/commandscardmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace korvo;
using namespace korvo::test;

namespace {

class CommandsCard : public SiteOpsUiFixture {
protected:
    void SetUp() override
    {
        server.on("GET", u"/clients/nb/commands"_s, always(200, kThreeCommands));
        server.on("GET", u"/clients/nb/commands/runs"_s, always(200, R"({"runs": [
            {"id": "r1", "command_id": "p2", "status": "partial", "started_at": "2024-06-12T09:00:00Z",
             "requested_by": {"name": "Ann Lee"}}]})"));
    }
    CommandsCardModel &open(const QString &slug = u"nb"_s)
    {
        makeContainer();
        card = std::make_unique<CommandsCardModel>();
        card->setSlug(slug);
        card->attachTo(*container);
        EXPECT_TRUE(spinUntil([&] {
            return shown(*card) || requestsTo("GET", u"/clients/"_s + slug + u"/commands"_s) > 0;
        }));
        settle();
        return *card;
    }
    // The card shows: the viewer may see commands, and the site has some.
    [[nodiscard]] static bool shown(const CommandsCardModel &model)
    {
        const ScreenPhase phase = model.status().phase;
        return model.state().allowed && (phase == ScreenPhase::ready || phase == ScreenPhase::refreshing)
               && !model.status().empty;
    }
    [[nodiscard]] CommandRowView row(const QString &id) const
    {
        for (const CommandRowView &r : card->state().rows) {
            if (r.id == id)
                return r;
        }
        ADD_FAILURE() << "no row " << id.toStdString();
        return {};
    }
    // Starts a run of `id` and lets everything that needs no time happen.
    void run(const QString &id)
    {
        card->run(id, nullptr);
        settle();
    }

    std::unique_ptr<CommandsCardModel> card;
};

} // namespace

TEST_F(CommandsCard, RowsFollowTheClaimsAndReadiness)
{
    CommandsCardModel &model = open();
    ASSERT_TRUE(shown(model));
    EXPECT_FALSE(model.state().setupNeeded);
    EXPECT_EQ(model.state().headerCount, 3);
    EXPECT_EQ(model.state().headerNote, QString());
    const CommandRowView p2 = row(u"p2"_s);
    EXPECT_EQ(p2.description, u"Starts transfer pump P2."_s);
    EXPECT_EQ(p2.lastRun, u"Last run 3h ago · Partly done · by Ann Lee"_s);
    EXPECT_TRUE(p2.canRun);
    EXPECT_EQ(p2.runKey, u"commands-run-p2"_s);
    EXPECT_EQ(p2.runSpoken, u"Run Start P2"_s);
    EXPECT_EQ(p2.historySpoken, u"History of Start P2"_s);
    const CommandRowView bw = row(u"bw"_s);
    EXPECT_FALSE(bw.canRun);
    EXPECT_EQ(bw.gateLine, u"Needs Client admin or above to run"_s);
    EXPECT_EQ(bw.gateKey, u"commands-role-gate-bw"_s);
    EXPECT_EQ(bw.lastRun, u"Never run"_s);
    const CommandRowView cl = row(u"cl"_s);
    EXPECT_FALSE(cl.canRun);
    EXPECT_EQ(cl.gateLine, u"Site gateway not ready · Needs the PLC tag"_s);
    EXPECT_EQ(cl.gateKey, u"commands-not-ready-cl"_s);
}

TEST_F(CommandsCard, SuperAdminWithoutARoleMayRun)
{
    FlClaims staff;
    staff.superAdmin = true;
    claims = staff;
    open();
    EXPECT_TRUE(row(u"bw"_s).canRun);
    EXPECT_FALSE(row(u"cl"_s).canRun);
}

TEST_F(CommandsCard, SetUpInsteadOfTheListWhileFactorsAreMissing)
{
    server.on("GET", u"/clients/nf/commands"_s, always(200, R"({"commands": [{"id": "a"}, {"id": "b"}, {"id": "c"}],
        "factors": {"ready": false, "phone": null}})"));
    server.on("GET", u"/clients/none/commands"_s, always(200, R"({"commands": [], "factors": {"ready": false}})"));
    CommandsCardModel &model = open(u"nf"_s);
    EXPECT_TRUE(shown(model));
    EXPECT_TRUE(model.state().setupNeeded);
    EXPECT_EQ(model.state().headerCount, -1);
    EXPECT_EQ(model.state().headerNote, u"Verification needed"_s);
    EXPECT_TRUE(model.state().rows.isEmpty());

    // The set-up, whatever it answers, is followed by a reload.
    const int before = requestsTo("GET", u"/clients/nf/commands"_s);
    script.enrollment = false;
    model.setUp(nullptr);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", u"/clients/nf/commands"_s) == before + 1; }));
    EXPECT_EQ(script.enrollments, 1);

    // A site without commands shows nothing, even when the factors are missing.
    EXPECT_FALSE(shown(open(u"none"_s)));
}

TEST_F(CommandsCard, HiddenWhileViewingAsSomeone)
{
    FlClaims staff;
    staff.superAdmin = true;
    claims = staff;
    CommandsCardModel &model = open();
    ASSERT_TRUE(shown(model));
    viewAs(true);
    EXPECT_FALSE(shown(model));
    container->read(actingAsProvider.notifier()).expire();
    settle();
    EXPECT_TRUE(shown(model));
}

TEST_F(CommandsCard, RunFlowMarksTheCommandAndOpensTheRunSheet)
{
    server.on("POST", u"/clients/nb/commands/p2/challenge"_s, always(201, R"({"challenge_id": "su_1", "run_id": "r9"})"));
    script.holdMs = 1000;
    CommandsCardModel &model = open();
    QAbstractItemModelTester tester(model.rowModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model.rowModel()->rowCount(), 3);
    QSignalSpy resets(model.rowModel(), &QAbstractItemModel::modelReset);
    QSignalSpy updates(model.rowModel(), &QAbstractItemModel::dataChanged);
    run(u"p2"_s);
    ASSERT_EQ(script.confirms.size(), 1);
    EXPECT_EQ(script.confirms[0].title, u"Start P2"_s);
    EXPECT_EQ(script.confirms[0].message, u"Start P2 now"_s);
    EXPECT_EQ(script.confirms[0].confirmLabel, u"Run"_s);
    // Confirming does not mark it yet.
    EXPECT_TRUE(model.buttonsEnabled());
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return script.stepUpTitles.size() == 1; }));
    EXPECT_EQ(script.stepUpTitles[0], u"Run Start P2"_s);
    EXPECT_EQ(model.startingId(), u"p2"_s);
    EXPECT_FALSE(model.buttonsEnabled());
    EXPECT_TRUE(row(u"p2"_s).busy);
    EXPECT_FALSE(row(u"bw"_s).busy);
    // The rows are updated in place, not reset.
    EXPECT_EQ(resets.size(), 0);
    EXPECT_GE(updates.size(), 1);
    EXPECT_TRUE(model.rowModel()->index(0).data(CommandRowsModel::CommandRole).value<CommandRowView>().busy);

    // The verification gave no run id: the challenge's is followed.
    const int lists = requestsTo("GET", u"/clients/nb/commands"_s);
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return script.runSheets.size() == 1; }));
    EXPECT_EQ(script.runSheets[0], u"r9 nb Start P2 2"_s);
    EXPECT_FALSE(model.startingId());
    EXPECT_TRUE(model.buttonsEnabled());
    // Closing the run sheet reloads the list.
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", u"/clients/nb/commands"_s) == lists + 1; }));
    EXPECT_TRUE(model.errorLines().isEmpty());
}

TEST_F(CommandsCard, ErrorLinesStayUntilTheNextAttempt)
{
    server.on("POST", u"/clients/nb/commands/p2/challenge"_s,
              always(404, R"({"detail": {"code": "command_not_available", "detail": "Gone"}})"));
    CommandsCardModel &model = open();
    const int lists = requestsTo("GET", u"/clients/nb/commands"_s);
    run(u"p2"_s);
    ASSERT_TRUE(spinUntil([&] { return !model.errorLines().isEmpty(); }));
    EXPECT_EQ(row(u"p2"_s).error, u"This command is no longer available."_s);
    EXPECT_FALSE(model.startingId());
    // That refusal reloads the list.
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", u"/clients/nb/commands"_s) == lists + 1; }));

    // A cancelled confirmation leaves the line.
    script.confirm = false;
    run(u"p2"_s);
    EXPECT_EQ(row(u"p2"_s).error, u"This command is no longer available."_s);

    // The next attempt clears it as it starts; closing the step-up shows nothing.
    script.confirm = true;
    script.stepUp = std::nullopt;
    script.holdMs = 1000;
    server.on("POST", u"/clients/nb/commands/p2/challenge"_s, always(201, R"({"challenge_id": "su_2"})"));
    const qsizetype asked = script.stepUpTitles.size();
    run(u"p2"_s);
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return model.startingId().has_value(); }));
    EXPECT_EQ(row(u"p2"_s).error, QString());
    ASSERT_TRUE(spinUntil([&] { return script.stepUpTitles.size() == asked + 1; }));
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return !model.startingId(); }));
    EXPECT_TRUE(model.errorLines().isEmpty());
    EXPECT_TRUE(script.runSheets.isEmpty());

    // Verified, but neither the result nor the challenge names a run.
    script.holdMs = 0;
    script.stepUp = StepUpResult{u"su_2"_s, std::nullopt};
    run(u"p2"_s);
    ASSERT_TRUE(spinUntil([&] { return !model.errorLines().isEmpty(); }));
    EXPECT_EQ(row(u"p2"_s).error, u"Verified, but the run was not started. Try again."_s);
}

TEST_F(CommandsCard, RefusalsBeforeAnythingIsSent)
{
    CommandsCardModel &model = open();
    // The role is checked again at the press.
    const SiteCommand bw = SiteCommand::fromJson(jsonOf(R"({"id": "bw", "label": "Backwash", "min_role": "client_admin"})"));
    korvo::testing::runTask(model.runFlow(bw, nullptr));
    EXPECT_EQ(model.errorLines().value(u"bw"_s), u"Needs Client admin or above to run"_s);
    EXPECT_TRUE(script.confirms.isEmpty());

    // Viewing as someone with actions off: the refusal's own words.
    viewAs(false);
    const SiteCommand p2 = SiteCommand::fromJson(jsonOf(R"({"id": "p2", "label": "Start P2"})"));
    korvo::testing::runTask(model.runFlow(p2, nullptr));
    EXPECT_EQ(model.errorLines().value(u"p2"_s), actingReadOnlyMessage(u"Ann"_s));
    EXPECT_EQ(requestsTo("POST", u"/clients/nb/commands/p2/challenge"_s), 0);
}

// The card moves to another site while a run is being confirmed: the flow
// begun at the first site sends nothing to either site and leaves no mark or
// error line on the second site's card.
TEST_F(CommandsCard, AFlowLeftBehindBySiteSwitchKeepsOutOfTheNewSite)
{
    FlClaims both;
    both.roles = {{u"nb"_s, FlRole::manager}, {u"sb"_s, FlRole::manager}};
    claims = both;
    server.on("GET", u"/clients/sb/commands"_s, always(200, kThreeCommands));
    server.on("GET", u"/clients/sb/commands/runs"_s, always(200, R"({"runs": []})"));
    for (const QString &site : {u"nb"_s, u"sb"_s})
        server.on("POST", u"/clients/"_s + site + u"/commands/p2/challenge"_s,
                  always(409, R"({"detail": {"code": "command_changed", "detail": "Changed"}})"));
    script.holdMs = 1000;
    CommandsCardModel &model = open();
    run(u"p2"_s);
    ASSERT_EQ(script.confirms.size(), 1);

    model.setSlug(u"sb"_s);
    ASSERT_TRUE(spinUntil([&] { return shown(model) && requestsTo("GET", u"/clients/sb/commands"_s) == 1; }));
    clock->advance(1000);
    settle();
    EXPECT_EQ(requestsTo("POST", u"/clients/nb/commands/p2/challenge"_s), 0);
    EXPECT_EQ(requestsTo("POST", u"/clients/sb/commands/p2/challenge"_s), 0);
    EXPECT_FALSE(model.startingId());
    EXPECT_TRUE(model.errorLines().isEmpty());
    EXPECT_TRUE(model.buttonsEnabled());

    // A run started at the new site runs as its own.
    run(u"p2"_s);
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return !model.errorLines().isEmpty(); }));
    EXPECT_EQ(requestsTo("POST", u"/clients/sb/commands/p2/challenge"_s), 1);
    EXPECT_EQ(row(u"p2"_s).error, u"This command changed since you confirmed it. Start again."_s);
}

// The list is the viewer's own: one read while viewing as someone (who has
// no verification set up) never stands under the signed-in user afterwards.
TEST_F(CommandsCard, AListReadWhileViewingAsIsNotShownAfterwards)
{
    bool viewing = false;
    server.on("GET", u"/clients/nb/commands"_s, [&viewing](const RecordedRequest &) {
        if (!viewing)
            return korvo::testing::answer(200, kThreeCommands);
        return korvo::testing::answer(200, R"({"commands": [{"id": "p2", "label": "Start P2"}], "factors": {"ready": false}})");
    });
    CommandsCardModel &model = open();
    ASSERT_EQ(model.state().rows.size(), 3);
    const int lists = requestsTo("GET", u"/clients/nb/commands"_s);

    viewing = true;
    viewAs(true);
    // The app comes back to the front meanwhile.
    korvo::testing::runTask(model.reload());
    settle();
    EXPECT_EQ(requestsTo("GET", u"/clients/nb/commands"_s), lists) << "nothing is read for a hidden card";

    viewing = false;
    container->read(actingAsProvider.notifier()).expire();
    ASSERT_TRUE(spinUntil([&] { return shown(model); }));
    EXPECT_FALSE(model.state().setupNeeded);
    EXPECT_EQ(model.state().rows.size(), 3);
}
