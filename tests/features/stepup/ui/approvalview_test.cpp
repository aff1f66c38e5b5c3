// The approval screen's state and view builders: a refused id never reads
// the request, what the view offers for each outcome, and the failure's
// sentence.
#include "features/stepup/data/stepupexception.h"
#include "features/stepup/state/approvalstate.h"
#include "features/stepup/ui/approvalview.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Text that does not parse gives an empty object without an error, so a typing mistake in a case's
// JSON shows up only as a wrong expectation.
StepUpInfo infoOf(const char *json) { return StepUpInfo::fromJson(QJsonDocument::fromJson(json).object()); }

// A fixed time in UTC keeps the expiry cases independent of the machine: an expiry of 23:59:00 the
// evening before lies 60 seconds in the past.
const QDateTime kApprovalNow(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

TEST(ApprovalStateTest, ASafeIdPassesItsRequestAndARefusedOneFails)
{
    const AsyncValue<StepUpInfo> loaded = AsyncValue<StepUpInfo>::data(infoOf(R"({"status": "pending"})"));
    const struct {
        QString id;
        AsyncValue<StepUpInfo> request;
        bool safe;
    } cases[] = {
        {u"ch-1"_s, AsyncValue<StepUpInfo>::loading(), true},
        {u"ch-1"_s, loaded, true},
        {u"../me/security"_s, loaded, false},
        {u""_s, AsyncValue<StepUpInfo>::loading(), false},
        {u"a b"_s, loaded, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const ApprovalState state = approvalState({c.id, c.request});
        EXPECT_EQ(state.safeId, c.safe);
        // A safe id passes its request through unchanged, and that includes one that is still
        // loading.
        if (c.safe) {
            EXPECT_EQ(state.request, c.request);
            continue;
        }
        // A refused id replaces the request with an error even when data was already there. It
        // must not count as loading either, or the screen would wait for an answer that never
        // comes.
        EXPECT_FALSE(state.request.isLoading());
        EXPECT_EQ(state.request.valueOrNull(), nullptr);
        ASSERT_TRUE(state.request.hasError());
        EXPECT_EQ(approvalLoadErrorText(state.request.error()), u"Couldn't load this request."_s);
    }
}

TEST(ApprovalStateTest, TheViewOffersWhatTheOutcomeAllows)
{
    const char *pending = R"({"status": "pending", "client": "North Basin"})";
    const char *withOptions = R"({"status": "pending", "passkey_options": {"challenge": "x"}})";
    const struct {
        const char *name;
        const char *info; // null: still loading
        // The outcome of an action taken on this device. It wins over the loaded status: "denied
        // here" loads a pending request and still comes out denied.
        std::optional<ApprovalOutcome> override;
        // Empty while the bridge has not answered; until then Approve is not offered.
        std::optional<bool> hasPasskey;
        ApprovalOutcome outcome;
        bool offersDeny;
        bool canApprove;
        // The client adds a row of its own: the pending request that names one has 2 rows, the one
        // without has 1. An expiry that has passed adds none.
        int rows;
    } cases[] = {
        {"loading", nullptr, std::nullopt, true, ApprovalOutcome::pending, false, false, 0},
        {"loading after a deny", nullptr, ApprovalOutcome::denied, true, ApprovalOutcome::denied, false, false, 0},
        {"pending, no answer yet", pending, std::nullopt, std::nullopt, ApprovalOutcome::pending, true, false, 2},
        {"pending with a passkey", withOptions, std::nullopt, true, ApprovalOutcome::pending, true, true, 1},
        {"pending without one", withOptions, std::nullopt, false, ApprovalOutcome::pending, true, false, 1},
        {"denied", R"({"status": "denied"})", std::nullopt, true, ApprovalOutcome::denied, false, false, 1},
        {"past its expiry", R"({"status": "pending", "expires_at": "2023-12-31T23:59:00Z"})", std::nullopt, true,
         ApprovalOutcome::expired, false, false, 1},
        {"denied here", withOptions, ApprovalOutcome::denied, true, ApprovalOutcome::denied, false, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ApprovalState state;
        // The state is built by hand here, without approvalState(), so the id has to be marked
        // safe.
        state.safeId = true;
        // Without info the request keeps its default value, which stands for loading in these
        // cases.
        if (c.info)
            state.request = AsyncValue<StepUpInfo>::data(infoOf(c.info));
        const ApprovalView view = ApprovalView::of(state, {kApprovalNow, c.override, c.hasPasskey});
        EXPECT_EQ(view.outcome, c.outcome);
        EXPECT_EQ(view.offersDeny, c.offersDeny);
        EXPECT_EQ(view.canApprove, c.canApprove);
        EXPECT_EQ(view.rows.size(), c.rows);
        // The headline is empty exactly while nothing is loaded, even when a deny has already
        // settled the outcome.
        EXPECT_EQ(view.headline.isEmpty(), c.info == nullptr);
    }
}

TEST(ApprovalStateTest, AFailedLoadSaysWhy)
{
    // The sentence follows the code "challenge_expired", which is more precise than the general
    // sentence for a failed load.
    const StepUpException expired(std::make_shared<ApiException>(u"API error: 404"_s), 404,
                                  u"challenge_expired"_s, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(approvalLoadErrorText(std::make_exception_ptr(expired)), u"This verification expired. Start again."_s);
    EXPECT_EQ(approvalLoadErrorText(std::make_exception_ptr(RefusedStepUpIdException())),
              u"Couldn't load this request."_s);
    // Rethrowing a null exception pointer is undefined behaviour, so the function has to deal with
    // null before it looks inside.
    EXPECT_EQ(approvalLoadErrorText(nullptr), u"Couldn't load this request."_s);
}
