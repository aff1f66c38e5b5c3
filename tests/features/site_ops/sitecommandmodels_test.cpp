// The site-command readers: lenient defaults, the status table, PLC write
// outcomes, check rows, newest runs and the confirmation digest.
#include "features/site_ops/data/sitecommandmodels.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a test's JSON behaves
// like "{}" and can pass where defaults are expected.
QJsonObject obj(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

CommandRun runOf(const char *text)
{
    return CommandRun::fromJson(obj(text));
}

} // namespace

// The id comes from "id", and from "run_id" when that is missing or null. Numbers are turned into
// text, so 7 becomes "7", and with neither key the id is empty.
TEST(SiteCommandModels, RunIdentityStatusAndSource)
{
    EXPECT_EQ(runOf(R"({"run_id": "r2"})").id, u"r2"_s);
    EXPECT_EQ(runOf(R"({"id": null, "run_id": 7})").id, u"7"_s);
    EXPECT_EQ(runOf(R"({"id": "r1", "run_id": "r2"})").id, u"r1"_s);
    EXPECT_EQ(runOf("{}").id, QString());

    // The wire field is raw JSON, quotes included, so one row can send the number 3 in place of a
    // string. The pending column is separate because "pending" and "verified" share the status
    // sending, and only the first sets the flag.
    struct Case { const char *wire; CommandRunStatus status; bool pending; bool finished; const char16_t *word; };
    // Matching is case-sensitive: "Succeeded" is unknown. Neither unknown nor dispatchUnknown
    // counts as finished, whereas notSent does, since nothing more will follow it.
    const Case cases[] = {
        {R"("pending")", CommandRunStatus::sending, true, false, u"Sending…"},
        {R"("verified")", CommandRunStatus::sending, false, false, u"Sending…"},
        {R"("running")", CommandRunStatus::running, false, false, u"Running"},
        {R"("succeeded")", CommandRunStatus::succeeded, false, true, u"Succeeded"},
        {R"("partial")", CommandRunStatus::partial, false, true, u"Partly done"},
        {R"("failed")", CommandRunStatus::failed, false, true, u"Failed"},
        {R"("interrupted")", CommandRunStatus::interrupted, false, true, u"Interrupted"},
        {R"("dispatch_unknown")", CommandRunStatus::dispatchUnknown, false, false, u"Confirming with the site…"},
        {R"("dispatch_failed")", CommandRunStatus::notSent, false, true, u"Not sent"},
        {R"("Succeeded")", CommandRunStatus::unknown, false, false, u"Unknown"},
        {"3", CommandRunStatus::unknown, false, false, u"Unknown"},
    };
    for (const Case &c : cases) {
        // The joined bytes convert to the char pointer runOf takes. The temporary lives until the
        // end of the statement, and the run is parsed by then.
        const CommandRun run = runOf(QByteArray(R"({"status": )") + c.wire + "}");
        EXPECT_EQ(run.status, c.status) << c.wire;
        EXPECT_EQ(run.pending, c.pending) << c.wire;
        EXPECT_EQ(isFinished(run.status), c.finished) << c.wire;
        EXPECT_EQ(shortWord(run.status), QString::fromUtf16(c.word)) << c.wire;
    }
    EXPECT_EQ(runOf("{}").status, CommandRunStatus::unknown);

    // Only the exact lower-case word selects vektal; other spellings and a missing source fall
    // back to korvo.
    EXPECT_EQ(runOf(R"({"source": "vektal"})").source, CommandRunSource::vektal);
    EXPECT_EQ(runOf(R"({"source": "Vektal"})").source, CommandRunSource::korvo);
    EXPECT_EQ(runOf("{}").source, CommandRunSource::korvo);

    // The start is a number of seconds since the epoch, 1718193600 being 12:00 UTC on 12 June
    // 2024. A name that is not text is treated as absent and leaves the email beside it intact.
    const CommandRun full = runOf(R"({"id": "r", "command_id": "c", "label": "Start", "started_at": 1718193600,
        "requested_by": {"email": "ann@plant.example", "name": 5}, "step_results": [{"position": 1}, "x", 3]})");
    EXPECT_EQ(full.label, u"Start"_s);
    EXPECT_EQ(full.startedAt, QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC));
    EXPECT_EQ(full.requestedByEmail, u"ann@plant.example"_s);
    EXPECT_FALSE(full.requestedByName);
    // The entries that are not objects are skipped alone.
    EXPECT_EQ(full.stepResults.size(), 1);
}

TEST(SiteCommandModels, CommandFloorArmedAndSteps)
{
    // Missing, null, empty and blank all mean the lowest floor used here, the operator role. The
    // checks after it show that "supervisor" maps to clientAdmin and that spaces around a role are
    // trimmed.
    for (const char *minRole : {"", R"(, "min_role": null)", R"(, "min_role": "")", R"(, "min_role": "   ")"})
        EXPECT_EQ(SiteCommand::fromJson(obj((QByteArray(R"({"id": "c")") + minRole + "}").constData())).floor,
                  FlRole::operatorRole) << minRole;
    EXPECT_EQ(SiteCommand::fromJson(obj(R"({"min_role": "supervisor"})")).floor, FlRole::clientAdmin);
    EXPECT_EQ(SiteCommand::fromJson(obj(R"({"min_role": " manager "})")).floor, FlRole::manager);

    const char *relayCo = R"([{"kind": "relay"}, {"kind": "co"}])";
    const char *withPlc = R"([{"kind": "relay"}, {"kind": "plc_write"}])";
    // A null armed pointer leaves the key out of the JSON, which differs from sending "null". Left
    // out, readiness is derived from the steps: true when each is a relay or a co, which also
    // holds for an empty list. Once the key is present only a real true arms the command, so null
    // and 1 give false even where the steps alone would have passed.
    struct Case { const char *armed; const char *steps; bool ready; };
    const Case cases[] = {
        {nullptr, relayCo, true}, {nullptr, withPlc, false}, {nullptr, "[]", true}, {nullptr, R"([{"kind": "valve"}])", false},
        {"false", relayCo, false}, {"true", withPlc, true}, {"null", withPlc, false}, {"1", relayCo, false},
    };
    for (const Case &c : cases) {
        QByteArray text = QByteArray(R"({"steps": )") + c.steps;
        if (c.armed)
            text += QByteArray(R"(, "armed_ready": )") + c.armed;
        text += "}";
        EXPECT_EQ(SiteCommand::fromJson(obj(text.constData())).armedReady, c.ready) << text.constData();
    }

    // One command with a wrong type in many places, to show that each field falls back alone and
    // the rest of the command is still read.
    const SiteCommand command = SiteCommand::fromJson(obj(R"({"id": 12, "label": "Start",
        "confirmation_text": "  Start it  ", "armed_reasons": ["tag_placeholder", 3, null, "other"],
        "steps": [{"position": 2.9, "n": "2", "device_name": "Pump", "kind": "relay", "mode": "on"},
                  {"position": "2", "plc": {"tag": "T", "value": 5, "preconditions": [{"tag": "A"}, 1],
                                           "verify": {"tag": "B"}}}]})"));
    EXPECT_EQ(command.id, u"12"_s);
    // Kept with its outer spaces, because the confirmation digest is taken over the exact text and
    // trimming would change it.
    EXPECT_EQ(command.confirmationText, u"  Start it  "_s);
    EXPECT_EQ(command.armedReasons, (QStringList{u"tag_placeholder"_s, u"other"_s}));
    ASSERT_EQ(command.steps.size(), 2);
    // A fractional position is cut, 2.9 to 2, while a number sent as text is not converted and
    // gives 0.
    EXPECT_EQ(command.steps[0].position, 2);
    EXPECT_EQ(command.steps[0].n, 0);
    EXPECT_EQ(command.steps[1].position, 0);
    ASSERT_TRUE(command.steps[1].plc);
    EXPECT_EQ(command.steps[1].plc->value, QJsonValue(5));
    EXPECT_EQ(command.steps[1].plc->preconditions.size(), 1);
    // A precondition without "equals" keeps a JSON null as its value. The bare 1 beside it is
    // skipped, leaving one entry.
    EXPECT_EQ(command.steps[1].plc->preconditions[0].equals, QJsonValue(QJsonValue::Null));
    // The reply held a single object where a list belongs; it is not wrapped into a list of one.
    EXPECT_TRUE(command.steps[1].plc->verify.isEmpty());
    EXPECT_FALSE(command.steps[0].plc);

    const SiteCommandList list = SiteCommandList::fromJson(obj(R"({"commands": [{"id": "a"}, 7, {"id": "b"}],
        "factors": {"ready": true, "passkeys": 2}})"));
    EXPECT_EQ(list.commands.size(), 2);
    EXPECT_TRUE(list.factors.ready);
    // Readiness needs a real boolean: the text "yes" does not count, nor does a "factors" value
    // that is not an object.
    EXPECT_FALSE(SiteCommandList::fromJson(obj(R"({"factors": {"ready": "yes"}})")).factors.ready);
    EXPECT_FALSE(SiteCommandList::fromJson(obj(R"({"factors": true})")).factors.ready);
}

TEST(SiteCommandModels, StepResultsWrittenAndChecks)
{
    struct Case { const char *json; PlcWritten written; };
    // For a PLC write, "written" in the readback outranks the status: failed with true is yes, and
    // ok with null is unknown. Without it, ok means yes and skipped means no, while a failure
    // depends on its error: verify_failed leaves the outcome unknown, the two refusals listed mean
    // no. An empty kind is judged like a PLC write. Relay and co steps report nothing, even with a
    // readback.
    const Case cases[] = {
        {R"({"kind": "plc_write", "status": "ok", "readback": {"written": "maybe"}})", PlcWritten::unknown},
        {R"({"kind": "plc_write", "status": "ok", "readback": {"written": null}})", PlcWritten::unknown},
        {R"({"kind": "plc_write", "status": "ok", "readback": {"written": false}})", PlcWritten::no},
        {R"({"kind": "plc_write", "status": "failed", "readback": {"written": true}})", PlcWritten::yes},
        {R"({"kind": "plc_write", "status": "ok"})", PlcWritten::yes},
        {R"({"kind": "plc_write", "status": "skipped"})", PlcWritten::no},
        {R"({"kind": "plc_write", "status": "failed", "error": "verify_failed"})", PlcWritten::unknown},
        {R"({"kind": "plc_write", "status": "failed", "error": "stale_or_offline"})", PlcWritten::no},
        {R"({"kind": "", "status": "failed", "error": "device_not_eligible"})", PlcWritten::no},
        {R"({"kind": "relay", "status": "ok", "readback": {"written": true}})", PlcWritten::notReported},
        {R"({"kind": "co", "status": "failed"})", PlcWritten::notReported},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandStepResult::fromJson(obj(c.json)).written, c.written) << c.json;

    const CommandStepResult result = CommandStepResult::fromJson(obj(R"({"position": 2, "status": "ok",
        "readback": {"simulated": true, "preconditions": [{"tag": "A", "equals": null, "expected": 5, "actual": 1,
            "ok": true, "state": "live"}, "x"], "verify": [{"tag": "B", "expected": 5, "actual": null}]}})"));
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.simulated);
    ASSERT_EQ(result.preconditionRows.size(), 1);
    // "equals" wins over "expected" whenever the key is present, even as null, so the 5 beside it
    // is ignored. The verify row has no "equals" and does use its 5.
    EXPECT_EQ(result.preconditionRows[0].expected, QJsonValue(QJsonValue::Null));
    EXPECT_EQ(result.preconditionRows[0].actual, QJsonValue(1));
    EXPECT_TRUE(result.preconditionRows[0].ok);
    EXPECT_EQ(result.preconditionRows[0].state, u"live"_s);
    ASSERT_EQ(result.verifyRows.size(), 1);
    EXPECT_EQ(result.verifyRows[0].expected, QJsonValue(5));
    // A null actual value counts as no value at all, unlike the expected side, where null is kept.
    EXPECT_FALSE(result.verifyRows[0].actual);
    EXPECT_FALSE(CommandStepResult::fromJson(obj(R"({"readback": {"simulated": "true"}})")).simulated);
}

TEST(SiteCommandModels, NewestRunPerCommand)
{
    // Gives epoch seconds as text, pasted into the JSON without quotes so that the reader sees a
    // number.
    const auto at = [](int minute) { return QString::number(QDateTime(QDate(2024, 6, 12), QTime(10, minute), Qt::UTC).toSecsSinceEpoch()); };
    const auto run = [](const QString &id, const QString &command, const QString &start, const char *status = "succeeded") {
        QString text = u"{\"id\": \"%1\", \"command_id\": \"%2\", \"status\": \"%3\""_s.arg(id, command, QLatin1String(status));
        // An empty start leaves the key out, which gives a run without a start time.
        if (!start.isEmpty())
            text += u", \"started_at\": "_s + start;
        return CommandRun::fromJson(QJsonDocument::fromJson((text + u'}').toUtf8()).object());
    };
    // A later run in the list replaces the one held only when both have a start and its own is
    // later. So 10:05 beats 10:00 in either order, but once one of the two has no start, whichever
    // comes first stays.
    EXPECT_EQ(newestRunPerCommand({run(u"a"_s, u"c"_s, at(0)), run(u"b"_s, u"c"_s, at(5))}).value(u"c"_s).id, u"b"_s);
    EXPECT_EQ(newestRunPerCommand({run(u"b"_s, u"c"_s, at(5)), run(u"a"_s, u"c"_s, at(0))}).value(u"c"_s).id, u"b"_s);
    EXPECT_EQ(newestRunPerCommand({run(u"a"_s, u"c"_s, {}), run(u"b"_s, u"c"_s, at(5))}).value(u"c"_s).id, u"a"_s);
    EXPECT_EQ(newestRunPerCommand({run(u"a"_s, u"c"_s, at(0)), run(u"b"_s, u"c"_s, {})}).value(u"c"_s).id, u"a"_s);
    // The pending run is the newest for c at 10:09, yet it is passed over and the 10:00 run
    // stands. The run without a command is dropped, which leaves the entries c and d.
    const auto newest = newestRunPerCommand({run(u"p"_s, u"c"_s, at(9), "pending"), run(u"a"_s, u"c"_s, at(0)),
                                             run(u"x"_s, QString(), at(9)), run(u"d"_s, u"d"_s, at(1))});
    EXPECT_EQ(newest.value(u"c"_s).id, u"a"_s);
    EXPECT_EQ(newest.size(), 2);
}

TEST(SiteCommandModels, ConfirmationDigestAndTime)
{
    EXPECT_EQ(confirmationTextSha256(QString()), u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"_s);
    // UTF-8 bytes of the text as it arrived: an em dash and an accented letter.
    EXPECT_EQ(confirmationTextSha256(u"Café — start"_s),
              QString::fromLatin1(QCryptographicHash::hash(QByteArray("Caf\xc3\xa9 \xe2\x80\x94 start"),
                                                           QCryptographicHash::Sha256).toHex()));
    EXPECT_NE(confirmationTextSha256(u" Start"_s), confirmationTextSha256(u"Start"_s));
    // The zone is 7200 s ahead of UTC, so 14:05:09 becomes 12:05:09, and the 30 ms are padded to
    // three digits.
    const QDateTime local = QDateTime(QDate(2024, 6, 12), QTime(14, 5, 9, 30), QTimeZone(7200));
    EXPECT_EQ(confirmedAtText(local), u"2024-06-12T12:05:09.030Z"_s);
}
