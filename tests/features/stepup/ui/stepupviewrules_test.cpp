// The step-up views' decisions: the ways the sheet offers and its headline,
// the approval screen's outcome, rows, headline and expiry line.
#include "features/stepup/ui/stepupviewrules.h"
#include "features/stepup/ui/stepupviewtexts.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The fixed "now" of these tests. Expiries are written as offsets from it and it is passed in as
// the current time, so the results do not depend on the machine's clock or time zone.
const QDateTime kNow(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);

// Builds the rungs through the parser the challenge itself uses. JSON that does not parse gives an
// empty object, so a typo in a literal would look the same as "{}".
StepUpRungs rungsOf(const char *json)
{
    return StepUpRungs::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Keeps only the titles, in row order, so that a single comparison covers the number of rows,
// their order and their wording.
QStringList titles(const QList<StepUpRow> &rows)
{
    QStringList out;
    for (const StepUpRow &row : rows)
        out << row.title;
    return out;
}

} // namespace

// Minutes are rounded down: 90'000 ms gives 1 min, and 299'999 ms, one short of five minutes,
// gives 4. Below 60'000 ms the line stops counting, and at zero the request has already expired.
TEST(StepUpExpiryLine, CountsWholeMinutesAndEndsAtTheExpiry)
{
    const struct {
        // Empty for a request that names no expiry. That case expects no line at all, which is not
        // the same as an empty line.
        std::optional<qint64> aheadMs;
        std::optional<QString> line;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {-5'000, u"Expired"_s},
        {0, u"Expired"_s},
        {1, u"Expires in less than a minute"_s},
        {30'000, u"Expires in less than a minute"_s},
        {59'999, u"Expires in less than a minute"_s},
        {60'000, u"Expires in 1 min"_s},
        {90'000, u"Expires in 1 min"_s},
        {5 * 60'000 - 1, u"Expires in 4 min"_s},
    };
    for (const auto &c : cases) {
        // The case without an expiry is traced as -1, a value no other row uses, so a failure
        // message still points to one row.
        SCOPED_TRACE(c.aheadMs.value_or(-1));
        const std::optional<QDateTime> expiry = c.aheadMs ? std::optional(kNow.addMSecs(*c.aheadMs)) : std::nullopt;
        EXPECT_EQ(stepUpExpiryLine(expiry, kNow), c.line);
    }
}

// The outcome is decided in three steps: an override passed as the third argument wins, then a
// status that is already final, and only a pending request is measured against its expiry.
TEST(ApprovalOutcome, OverrideFirstThenStatusThenThePassedExpiry)
{
    const auto info = [](const QString &status, std::optional<qint64> aheadMs = std::nullopt) {
        StepUpInfo i;
        i.status = status;
        if (aheadMs)
            i.expiresAt = kNow.addMSecs(*aheadMs);
        return i;
    };
    EXPECT_EQ(approvalOutcomeOf(info(u"pending"_s), kNow), ApprovalOutcome::pending);
    EXPECT_EQ(approvalOutcomeOf(info(u"pending"_s, 60'000), kNow), ApprovalOutcome::pending);
    // An expiry equal to now already counts as passed, in step with the expiry line, which says
    // "Expired" at zero.
    EXPECT_EQ(approvalOutcomeOf(info(u"pending"_s, 0), kNow), ApprovalOutcome::expired);
    EXPECT_EQ(approvalOutcomeOf(info(u"pending"_s, -1), kNow), ApprovalOutcome::expired);
    EXPECT_EQ(approvalOutcomeOf(info(u"expired"_s), kNow), ApprovalOutcome::expired);
    // The expiry passed a millisecond ago, yet the outcome stays denied: the clock does not
    // rewrite an answer already given.
    EXPECT_EQ(approvalOutcomeOf(info(u"denied"_s, -1), kNow), ApprovalOutcome::denied);
    // Verified and consumed share one outcome, since in both cases the approval has been given and
    // cannot be given again here.
    EXPECT_EQ(approvalOutcomeOf(info(u"verified"_s), kNow), ApprovalOutcome::consumed);
    EXPECT_EQ(approvalOutcomeOf(info(u"consumed"_s), kNow), ApprovalOutcome::consumed);
    EXPECT_EQ(approvalOutcomeOf(info(u"denied"_s), kNow, ApprovalOutcome::approved), ApprovalOutcome::approved);
}

// The second argument is the device's passkey state, which can be yes, no or not yet known. The
// third says whether the request came with options a passkey could answer.
TEST(ApprovalHeadline, OneSentencePerOutcomeAndPasskeyState)
{
    using O = ApprovalOutcome;
    namespace t = stepupview;
    EXPECT_EQ(approvalHeadline(O::pending, true, true), t::canApproveHeadline);
    // While the passkey state is unknown the headline promises nothing, neither that the device
    // can approve nor that it cannot.
    EXPECT_EQ(approvalHeadline(O::pending, std::nullopt, true), u"Checking this device…"_s);
    EXPECT_EQ(approvalHeadline(O::pending, true, false), t::noOptionsHeadline);
    EXPECT_EQ(approvalHeadline(O::pending, false, true),
              u"This device has no passkey, so it cannot approve. Approve from a device that has one, or use a "
              u"texted or emailed code on the device that asked."_s);
    EXPECT_EQ(approvalHeadline(O::approved, false, false), t::approvedHeadline);
    EXPECT_EQ(approvalHeadline(O::handedOff, false, false),
              u"Approved. The device that asked shows what happened to the command."_s);
    EXPECT_EQ(approvalHeadline(O::denied, true, true), u"Denied. Nothing was sent to the equipment."_s);
    EXPECT_EQ(approvalHeadline(O::expired, true, true), t::expiredHeadline);
    EXPECT_EQ(approvalHeadline(O::consumed, true, true), u"This request was already approved."_s);
}

TEST(ApprovalRows, LeaveOutWhatTheRequestLacks)
{
    StepUpInfo bare;
    bare.status = u"pending"_s;
    bare.client = u""_s;
    bare.platform = u""_s;
    const QList<StepUpRow> rows = approvalRows(bare, ApprovalOutcome::pending, kNow);
    // Only the command row is left, under its fallback title because there is no label. Site,
    // steps, origin and expiry each need data of their own.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].title, u"Command"_s);
    EXPECT_EQ(requestedFromLine(bare), QString());

    StepUpInfo full = bare;
    full.label = u"Start pump 2"_s;
    full.description = u"Starts the feed pump"_s;
    full.client = u"North Basin"_s;
    full.steps = {u"Open valve — V3 → AUTO"_s, u"Start pump"_s};
    full.deviceLabel = u"Ada's laptop"_s;
    full.ipMasked = u"10.0.•.•"_s;
    // 150 seconds are two and a half minutes, so the last row reads "Expires in 2 min".
    full.expiresAt = kNow.addSecs(150);
    const QList<StepUpRow> all = approvalRows(full, ApprovalOutcome::pending, kNow);
    // The order is fixed: the command, its site, one row per step, where the request came from,
    // and the expiry last. Here that makes 1 + 1 + 2 + 1 + 1 = 6 rows.
    EXPECT_EQ(titles(all), (QStringList{u"Start pump 2"_s, u"Site"_s, u"Open valve — V3 → AUTO"_s, u"Start pump"_s,
                                        u"Requested from"_s, u"Expires in 2 min"_s}));
    EXPECT_EQ(all[0].subtitle, u"Starts the feed pump"_s);
    EXPECT_EQ(all[1].value, u"North Basin"_s);
    // Steps are indented to read as parts of the command, while the site row stays at the
    // command's own level.
    EXPECT_TRUE(all[2].indented && all[3].indented);
    EXPECT_FALSE(all[1].indented);
    EXPECT_EQ(all[4].subtitle, u"Ada's laptop · 10.0.•.•"_s);
    // The expiry row only while pending.
    EXPECT_EQ(approvalRows(full, ApprovalOutcome::denied, kNow).size(), 5);
}

TEST(StepUpRungRows, OfferWhatTheChallengeListsAndThisDeviceCanUse)
{
    // A challenge that lists no rungs offers nothing, even on a device with an authenticator.
    EXPECT_TRUE(stepUpRungRows(rungsOf("{}"), true).isEmpty());
    // A push without devices, an SMS rung that is not available.
    EXPECT_TRUE(stepUpRungRows(rungsOf(R"({"push": {"devices": []}, "sms": {"available": false}})"), true).isEmpty());

    // One usable rung of each kind, to fix the order of the rows. The email rung carries no
    // "available" flag and is offered all the same.
    const StepUpRungs all = rungsOf(R"({"passkey": {"options": {"challenge": "x"}},
        "push": {"devices": [{"label": "Ada's laptop"}]},
        "sms": {"available": true, "masked": "•••• 42"}, "email": {"masked": "a•••@plant.example"}})");
    const QList<StepUpRow> rows = stepUpRungRows(all, true);
    EXPECT_EQ(titles(rows), (QStringList{u"Use Windows Hello"_s, u"Approve on another device"_s, u"Text me a code"_s,
                                         u"Email me a code"_s}));
    EXPECT_EQ(rows[0].subtitle, u"The quickest way"_s);
    EXPECT_EQ(rows[1].subtitle, u"Ada's laptop"_s);
    EXPECT_EQ(rows[2].subtitle, u"•••• 42"_s);
    EXPECT_EQ(rows[3].subtitle, u"a•••@plant.example"_s);
    // A row carries its rung as a plain int, the same form in which the sheet model's choose()
    // takes it.
    EXPECT_EQ(rows[2].rung, int(StepUpRung::sms));
    // No authenticator here (or not yet known): no passkey row.
    EXPECT_EQ(stepUpRungRows(all, false).first().title, u"Approve on another device"_s);
    EXPECT_EQ(stepUpRungRows(all, std::nullopt).first().title, u"Approve on another device"_s);

    // A single device is named by its label, as above; several are reduced to a count.
    const StepUpRungs three = rungsOf(R"({"push": {"devices": [{"label": "A"}, {"label": "B"}, {"label": "C"}]}})");
    EXPECT_EQ(stepUpRungRows(three, false).first().subtitle, u"3 devices"_s);
}

// The headline's arguments rank from left to right: a prompt in progress hides the ended message,
// and an ended challenge hides the invitation to choose, even though there are ways left.
TEST(StepUpSheetTexts, HeadlinesAndWaitingSentences)
{
    EXPECT_EQ(stepUpSheetHeadline(true, true, true), u"Follow the prompt on this device."_s);
    EXPECT_EQ(stepUpSheetHeadline(false, true, true),
              u"This verification can't be used any more. Close this and start again."_s);
    EXPECT_EQ(stepUpSheetHeadline(false, false, true), u"Choose how to verify this is you."_s);
    EXPECT_EQ(stepUpSheetHeadline(false, false, false),
              u"There is no way to verify you on this device right now. Set up a passkey or a mobile number in "
              u"Settings › Sign-in & verification."_s);
    EXPECT_EQ(stepupview::pushWaiting(1),
              u"We asked your other device to approve this. Open the notification there and approve it."_s);
    EXPECT_EQ(stepupview::pushWaiting(3), u"We asked your other devices (3) to approve this. Open the notification "
                                          u"on one of them and approve it."_s);
    // Only a count of one gets the singular sentence. Zero takes the plural one, with its number.
    EXPECT_EQ(stepupview::pushWaiting(0), u"We asked your other devices (0) to approve this. Open the notification "
                                          u"on one of them and approve it."_s);
}
