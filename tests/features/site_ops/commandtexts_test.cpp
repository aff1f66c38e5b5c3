// The texts of the commands card, the run sheet and the history, and the
// step rows with their PLC checks.
#include "features/site_ops/state/commandsteprows.h"
#include "features/site_ops/state/commandtexts.h"

#include "design_system/formats/korvoformats.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Malformed text gives an empty object and not an error, so a slip in a literal looks like a set
// of missing fields.
QJsonObject obj(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// Builds the run through the same parser the app uses, so these tests cover the way from the
// server's JSON to the finished text.
CommandRun runOf(const QByteArray &text)
{
    return CommandRun::fromJson(obj(text));
}

// The text functions take the time as an argument, so a fixed noon keeps the ages stable whenever
// the tests run.
const QDateTime now(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);

// Gives the start as epoch seconds in plain digits, to be spliced into the JSON as a number: 3
// hours is 10800 seconds before noon. The ISO form used for started_at further down is accepted as
// well.
QByteArray startedHoursAgo(int hours)
{
    return QByteArray::number(now.addSecs(-3600 * hours).toSecsSinceEpoch());
}

} // namespace

TEST(CommandTexts, LastRunLine)
{
    const QByteArray started = startedHoursAgo(3);
    // An empty run text stands for no run at all and is turned into nullopt in the loop.
    struct Case { QByteArray run; const char16_t *line; };
    // Runs still under way show only their state: the running one leaves out both its age and Ann.
    // For finished runs each missing part drops out, so without a start "Last run" stands alone.
    // Names are trimmed, and a blank one gives way to the email.
    const Case cases[] = {
        {"", u"Never run"},
        {R"({"status": "verified", "started_at": )" + started + "}", u"Sending…"},
        {R"({"status": "running", "started_at": )" + started + R"(, "requested_by": {"name": "Ann"}})", u"Running now"},
        {R"({"status": "dispatch_unknown"})", u"Confirming with the site…"},
        {R"({"status": "partial", "started_at": )" + started + R"(, "requested_by": {"name": " Ann Lee ", "email": "a@x"}})",
         u"Last run 3h ago · Partly done · by Ann Lee"},
        {R"({"status": "succeeded", "requested_by": {"name": "  ", "email": " a@x "}})", u"Last run · Succeeded · by a@x"},
        {R"({"status": "whatever", "started_at": )" + started + "}", u"Last run 3h ago · Unknown"},
    };
    for (const Case &c : cases) {
        const std::optional<CommandRun> run = c.run.isEmpty() ? std::nullopt : std::optional(runOf(c.run));
        EXPECT_EQ(lastRunLine(run, now), QString::fromUtf16(c.line)) << c.run.constData();
    }
}

TEST(CommandTexts, GateLines)
{
    EXPECT_EQ(commandRoleGateLine(FlRole::operatorRole), u"Needs Operator or above to run"_s);
    EXPECT_EQ(commandRoleGateLine(FlRole::manager), u"Needs Manager or above to run"_s);
    EXPECT_EQ(commandRoleGateLine(FlRole::clientAdmin), u"Needs Client admin or above to run"_s);
    // A repeated reason appears once, the known ones are joined in order of first appearance, and
    // "other", which has no text, is left out because something better is there to say.
    EXPECT_EQ(commandNotReadyLine({u"gateway_api_not_ready"_s, u"tag_placeholder"_s, u"gateway_api_not_ready"_s, u"other"_s}),
              u"Site gateway not ready · Needs the PLC tag"_s);
    // With no reason that has a text, or no reasons at all, the general sentence is used, so a
    // command that isn't ready never has an empty line.
    EXPECT_EQ(commandNotReadyLine({u"other"_s}), u"Not ready to run yet"_s);
    EXPECT_EQ(commandNotReadyLine({}), u"Not ready to run yet"_s);
}

// A label is chosen in three steps: the given one if it isn't blank, then one built from the
// step's device and action, then plain "Step".
TEST(CommandTexts, StepLabelsAndPlcTexts)
{
    const CommandStep relay = CommandStep::fromJson(obj(R"({"device_name": "Main pump", "kind": "relay", "n": 2, "mode": "off"})"));
    // The value is written 5.0 but appears as 5 in the label, since whole numbers lose their
    // decimals.
    const CommandStep plc = CommandStep::fromJson(obj(R"({"device_name": "PLC", "kind": "plc_write", "plc": {"tag": "T1", "value": 5.0}})"));
    const CommandStep other = CommandStep::fromJson(obj(R"({"kind": "valve"})"));
    EXPECT_EQ(commandStepLabel(QString(), relay), u"Main pump relay 2 → OFF"_s);
    EXPECT_EQ(commandStepLabel(u"  Open  "_s, relay), u"Open"_s);
    EXPECT_EQ(commandStepLabel(QString(), plc), u"PLC — T1 = 5"_s);
    EXPECT_EQ(commandStepLabel(QString(), other), u"Step"_s);
    EXPECT_EQ(commandStepLabel(u" "_s, std::nullopt), u"Step"_s);

    // Null and undefined read the same, so a missing value and an explicit null are not told apart
    // on screen.
    EXPECT_EQ(plcValueText(QJsonValue(QJsonValue::Null)), u"nothing"_s);
    EXPECT_EQ(plcValueText(QJsonValue(QJsonValue::Undefined)), u"nothing"_s);
    EXPECT_EQ(plcValueText(true), u"true"_s);
    EXPECT_EQ(plcValueText(2.5), u"2.5"_s);
    EXPECT_EQ(plcValueText(-3.0), u"-3"_s);
    // Strings keep quotes, which separates the text "true" from the boolean true in a check line.
    EXPECT_EQ(plcValueText(u"AUTO"_s), u"\"AUTO\""_s);

    // Missing or blank reasons give no text. Known codes are trimmed and turned into a sentence,
    // and anything else is passed through, since it may already be readable.
    EXPECT_FALSE(plcReasonText(std::nullopt));
    EXPECT_FALSE(plcReasonText(u"  "_s));
    EXPECT_EQ(plcReasonText(u" verify_failed "_s), u"PLC did not confirm"_s);
    EXPECT_EQ(plcReasonText(u"device_not_eligible"_s), u"Gateway not eligible"_s);
    EXPECT_EQ(plcReasonText(u"Timed out at the PLC"_s), u"Timed out at the PLC"_s);

    // Neither row has an actual value; the state decides the words. A live tag was read and gave
    // nothing, while a stale one counts as not read.
    EXPECT_EQ(plcCheckLine(PlcCheckRow::fromJson(obj(R"({"tag": "A", "expected": 1, "state": "live"})"))),
              u"A — expected 1, read nothing"_s);
    EXPECT_EQ(plcCheckLine(PlcCheckRow::fromJson(obj(R"({"tag": "A", "expected": 1, "state": "stale"})"))),
              u"A — expected 1, not read"_s);
    // The expected value may also arrive under "equals". The false here is a real reading and must
    // not be taken for a missing one.
    EXPECT_EQ(plcCheckLine(PlcCheckRow::fromJson(obj(R"({"tag": "A", "equals": "on", "actual": false})"))),
              u"A — expected \"on\", read false"_s);
}

TEST(CommandTexts, StepRows)
{
    // Listed as positions 3, 1, 2 on purpose: the rows come out by position, so the pump is row 0
    // and "Second" is row 1.
    const QList<CommandStep> three{
        CommandStep::fromJson(obj(R"({"position": 3, "label": "Third"})")),
        CommandStep::fromJson(obj(R"({"position": 1, "device_name": "Pump", "kind": "relay", "n": 1, "mode": "on"})")),
        CommandStep::fromJson(obj(R"({"position": 2, "label": "Second"})")),
    };
    // Before the first answer: every step waits.
    const QList<CommandStepRowView> waiting = commandStepRowViews({}, three, true);
    ASSERT_EQ(waiting.size(), 3);
    EXPECT_EQ(waiting[0].title, u"Pump relay 1 → ON"_s);
    for (const CommandStepRowView &row : waiting) {
        EXPECT_EQ(row.statusWord, u"Waiting"_s);
        EXPECT_EQ(row.dotTone, CommandTone::Neutral);
        EXPECT_FALSE(row.attention);
    }
    // The last argument picks the word for a step without a result: "Waiting" when true, "Not run"
    // when false.
    EXPECT_EQ(commandStepRowViews({}, three, false)[1].statusWord, u"Not run"_s);

    struct Case { const char *status; const char16_t *word; CommandTone::Tone tone; bool attention; };
    // A status that isn't known is shown as it came, and an empty one as "Waiting", but both are
    // critical and ask for attention, so an unexpected answer is never mistaken for success.
    const Case cases[] = {
        {"ok", u"Done", CommandTone::Success, false},       {"failed", u"Failed", CommandTone::Critical, true},
        {"skipped", u"Skipped", CommandTone::Muted, false}, {"", u"Waiting", CommandTone::Critical, true},
        {"blocked", u"blocked", CommandTone::Critical, true},
    };
    for (const Case &c : cases) {
        // Results are matched to steps by position: this one belongs to the pump, which is second
        // in the list but first among the rows.
        const auto result = CommandStepResult::fromJson(obj(QByteArray(R"({"position": 1, "status": ")") + c.status + "\"}"));
        const CommandStepRowView row = commandStepRowViews({result}, three, true)[0];
        EXPECT_EQ(row.statusWord, QString::fromUtf16(c.word)) << c.status;
        EXPECT_EQ(row.dotTone, c.tone) << c.status;
        EXPECT_EQ(row.attention, c.attention) << c.status;
    }

    // Without step definitions: one row per reported position, a later report replacing an earlier one.
    const QList<CommandStepResult> results{
        CommandStepResult::fromJson(obj(R"({"position": 2, "label": "First two", "status": "failed", "error": " jammed "})")),
        CommandStepResult::fromJson(obj(R"({"position": 1, "status": "ok"})")),
        CommandStepResult::fromJson(obj(R"({"position": 2, "label": "Two", "status": "ok", "readback": {"simulated": true}})")),
    };
    // Position 1 was reported second but comes first, and having no label it is titled "Step". For
    // position 2 the later report wins, so "Two" replaces "First two" and its failure.
    const QList<CommandStepRowView> reported = commandStepRowViews(results, {}, false);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_EQ(reported[0].title, u"Step"_s);
    EXPECT_EQ(reported[1].title, u"Two"_s);
    EXPECT_EQ(reported[1].simulatedLine, u"Simulated — nothing was written at the site"_s);
    // Taken alone, the first report shows its error as the subtitle, without the blanks around it.
    EXPECT_EQ(commandStepRowViews({results[0]}, {}, false)[0].subtitle, u"jammed"_s);
    // Results for positions no step has are not shown.
    EXPECT_EQ(commandStepRowViews(results, {three[1]}, false).size(), 1);
}

// The step's preconditions become the onlyIf rows and its verify entries the provenBy rows,
// followed here from before the run to a failed read-back.
TEST(CommandTexts, PlcChecks)
{
    const CommandStep plc = CommandStep::fromJson(obj(R"({"position": 1, "device_name": "F3", "kind": "plc_write",
        "plc": {"tag": "CMD", "value": true, "preconditions": [{"tag": "OUT", "equals": true}],
                "verify": [{"tag": "ACTIVE", "equals": 1}]}})"));
    // The work is split in two: commandStepRows pairs steps with results, then commandStepRowView
    // turns one pair into texts. commandStepRowViews, used above, gives the finished rows in one
    // call.
    const CommandStepRowView before = commandStepRowView(commandStepRows({}, {plc})[0], true);
    ASSERT_EQ(before.onlyIf.size(), 1);
    EXPECT_EQ(before.onlyIf[0].text, u"OUT = true"_s);
    // Without a result the row states only what is expected, and checked stays false so that it
    // isn't shown as passed or failed.
    EXPECT_FALSE(before.onlyIf[0].checked);
    EXPECT_EQ(before.provenBy[0].text, u"ACTIVE = 1"_s);
    EXPECT_FALSE(before.writeUnknown);

    // A result without read-back rows marks the expectations not checked.
    const auto bare = CommandStepResult::fromJson(obj(R"({"position": 1, "status": "ok", "kind": "plc_write"})"));
    EXPECT_EQ(commandStepRowView(commandStepRows({bare}, {plc})[0], false).onlyIf[0].text, u"OUT = true · not checked"_s);

    // The precondition held, but the verify tag read 0 where 1 was expected, so the step fails
    // after the point where the write was allowed.
    const auto failed = CommandStepResult::fromJson(obj(R"({"position": 1, "status": "failed", "kind": "plc_write",
        "error": "verify_failed", "readback": {"preconditions": [{"tag": "OUT", "equals": true, "actual": true, "ok": true}],
                                               "verify": [{"tag": "ACTIVE", "equals": 1, "actual": 0, "ok": false}]}})"));
    const CommandStepRowView row = commandStepRowView(commandStepRows({failed}, {plc})[0], false);
    EXPECT_EQ(row.statusWord, u"Failed"_s);
    // The code becomes a sentence because this is a PLC step; the relay step at the end shows the
    // same code untouched.
    EXPECT_EQ(row.subtitle, u"PLC did not confirm"_s);
    EXPECT_TRUE(row.attention);
    // Set here because the read-back did not confirm the write, which leaves open whether it took
    // effect. It was clear before the run.
    EXPECT_TRUE(row.writeUnknown);
    ASSERT_EQ(row.onlyIf.size(), 1);
    // The spoken form says in words whether the check was met, so the outcome doesn't depend on
    // seeing a mark or colour.
    EXPECT_EQ(row.onlyIf[0].spoken, u"OUT — expected true, read true, met"_s);
    EXPECT_EQ(row.provenBy[0].spoken, u"ACTIVE — expected 1, read 0, not met"_s);
    EXPECT_FALSE(row.provenBy[0].ok);

    // A relay step lists no checks, whatever it reports.
    const CommandStep relay = CommandStep::fromJson(obj(R"({"position": 1, "kind": "relay"})"));
    // The result still says plc_write and carries read-back rows, but the step is a relay. The
    // step's own kind decides, so checks and the unknown-write mark stay off.
    const CommandStepRowView relayRow = commandStepRowView(commandStepRows({failed}, {relay})[0], false);
    EXPECT_TRUE(relayRow.onlyIf.isEmpty());
    EXPECT_FALSE(relayRow.writeUnknown);
    EXPECT_EQ(relayRow.subtitle, u"verify_failed"_s);
}

TEST(CommandTexts, RunSheetBannerAndTitle)
{
    // No run means that the first answer hasn't arrived yet, which is worded differently from a
    // pending run.
    EXPECT_EQ(commandRunBanner(std::nullopt), (CommandRunBanner{u"Starting…"_s, CommandTone::Primary}));
    struct Case { const char *status; const char16_t *text; CommandTone::Tone tone; };
    // A status the app doesn't know reads as running, so the sheet doesn't announce an end it
    // can't be sure of. Partial and unsent runs only warn; failed and interrupted ones are
    // critical.
    const Case cases[] = {
        {"pending", u"Sending…", CommandTone::Primary},
        {"dispatch_unknown", u"Confirming with the site…", CommandTone::Primary},
        {"running", u"Running. Each step reports as it finishes.", CommandTone::Primary},
        {"new_state", u"Running. Each step reports as it finishes.", CommandTone::Primary},
        {"succeeded", u"Done. Every step succeeded.", CommandTone::Success},
        {"partial", u"Partly done. Some steps failed.", CommandTone::Warning},
        {"failed", u"Failed. No step succeeded.", CommandTone::Critical},
        {"interrupted", u"Interrupted. The run was cut short before it finished.", CommandTone::Critical},
        {"dispatch_failed", u"Not sent. The command could not be handed to the site.", CommandTone::Warning},
    };
    for (const Case &c : cases) {
        const CommandRunBanner banner = commandRunBanner(runOf(QByteArray(R"({"status": ")") + c.status + "\"}"));
        EXPECT_EQ(banner.text, QString::fromUtf16(c.text)) << c.status;
        EXPECT_EQ(banner.tone, c.tone) << c.status;
    }
    // This piece starts with a comma and closes the object, so it has to follow an object left
    // open after its status.
    const QByteArray simulated = R"(, "step_results": [{"status": "ok", "readback": {"simulated": true}}]})";
    // A simulated run that succeeded must not claim that every step was done at the site, so the
    // banner changes. While it is still running, the usual text stays, as checked next.
    EXPECT_EQ(commandRunBanner(runOf(R"({"status": "succeeded")" + simulated)),
              (CommandRunBanner{u"Simulated run"_s, CommandTone::Primary}));
    EXPECT_EQ(commandRunBanner(runOf(R"({"status": "running")" + simulated)).text,
              u"Running. Each step reports as it finishes."_s);

    // The given title comes first, then the label the run carries, then a general word, so the
    // sheet has a title even before either is known.
    EXPECT_EQ(commandRunTitle(u"Start P2"_s, runOf(R"({"label": "Other"})")), u"Start P2"_s);
    EXPECT_EQ(commandRunTitle(std::nullopt, runOf(R"({"label": "Other"})")), u"Other"_s);
    EXPECT_EQ(commandRunTitle(std::nullopt, std::nullopt), u"Command"_s);

    const CommandRun started = runOf(R"({"started_at": "2024-06-12T09:05:00Z", "requested_by": {"email": " ann@x "}})");
    // The time goes through the app's own formatter here too, so the check holds whatever clock
    // format or time zone that applies.
    EXPECT_EQ(commandRunStartedLine(started),
              u"Started "_s + ds::KorvoFormats::clockTime(*started.startedAt) + u" · by ann@x"_s);
    // With neither a start nor a requester there is no line at all, rather than a bare "Started".
    EXPECT_FALSE(commandRunStartedLine(runOf("{}")));
}

TEST(CommandTexts, History)
{
    // Pending runs are left out of the history, while verified ones stay, so a list with only a
    // pending run ends up empty.
    const QList<CommandRun> runs{runOf(R"({"id": "p", "status": "pending"})"), runOf(R"({"id": "v", "status": "verified"})")};
    EXPECT_EQ(historyRuns(runs).size(), 1);
    EXPECT_TRUE(historyRuns({runs[0]}).isEmpty());

    const CommandRun vektal = runOf(R"({"status": "succeeded", "source": "vektal", "started_at": )" + startedHoursAgo(2) + "}");
    EXPECT_EQ(historyRunTitle(vektal, now), u"Succeeded · 2h ago"_s);
    // A run with this source names where it came from, with "from", where a person's run says
    // "by".
    EXPECT_EQ(historyRunSubtitle(vektal), u"from Vektal"_s);
    const CommandRun ann = runOf(R"({"status": "failed", "requested_by": {"name": "Ann", "email": "ann@x"}, "step_results": [{"position": 1}]})");
    // Without a start the title is the status alone, with no separator left hanging.
    EXPECT_EQ(historyRunTitle(ann, now), u"Failed"_s);
    EXPECT_EQ(historyRunSubtitle(ann), u"by Ann"_s);
    // A blank name with no email to fall back on gives no subtitle, rather than "by" followed by
    // nothing.
    EXPECT_FALSE(historyRunSubtitle(runOf(R"({"requested_by": {"name": " "}})")));
    // The spoken label joins title and subtitle with commas and adds what a tap will do, which
    // changes with the last argument. The run from vektal below has no steps, so it gets no such
    // ending.
    EXPECT_EQ(historyRunSpokenLabel(ann, now, false), u"Failed, by Ann, show steps"_s);
    EXPECT_EQ(historyRunSpokenLabel(ann, now, true), u"Failed, by Ann, hide steps"_s);
    EXPECT_EQ(historyRunSpokenLabel(vektal, now, false), u"Succeeded · 2h ago, from Vektal"_s);

    EXPECT_EQ(historyRunTone(CommandRunStatus::succeeded), CommandTone::Success);
    EXPECT_EQ(historyRunTone(CommandRunStatus::notSent), CommandTone::Warning);
    EXPECT_EQ(historyRunTone(CommandRunStatus::interrupted), CommandTone::Critical);
    // In the history an unconfirmed run is neutral, while the run sheet's banner shows the same
    // status as primary.
    EXPECT_EQ(historyRunTone(CommandRunStatus::dispatchUnknown), CommandTone::Neutral);
    // An unknown status counts as still live, in line with the banner, which reads such a run as
    // running.
    EXPECT_TRUE(historyRunLive(CommandRunStatus::unknown));
    EXPECT_FALSE(historyRunLive(CommandRunStatus::partial));
}
