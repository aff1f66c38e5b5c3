// The scenario board's reader, its clock arithmetic and grouping, the
// receipt and failure body, and the status texts of each scenario.
#include "core/network/httpfailure.h"
#include "design_system/formats/korvoformats.h"
#include "features/site_ops/data/scenariomodels.h"
#include "features/site_ops/state/scenariotexts.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The device's clock at the moment a board arrives. In epoch milliseconds it is 1718193600000, so
// a t0_ms below can be read as an offset from it: 1718193546000 is 54 s earlier.
const QDateTime kArrival(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC);

// Text that does not parse, or is not an object, comes out as an empty object. A typo in a test's
// JSON therefore reads as an empty board and does not report itself; the receipt test uses this
// with "".
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// The arrival is the device's time paired with the board's server_time; the difference between the
// two is what the clock tests work with.
ScenarioBoard board(const QByteArray &text, const QDateTime &arrival = kArrival)
{
    return ScenarioBoard::fromJson(json(text), arrival);
}

// The FormatError's message of reading `text`, or "read" when it reads.
std::string failureOf(const QByteArray &text)
{
    try {
        (void)board(text);
        // Reached only when nothing was thrown. Any exception other than a FormatError passes
        // through and fails the test.
        return "read";
    } catch (const FormatError &e) {
        return e.what();
    }
}

} // namespace

TEST(ScenarioBoardReader, ReadsTheBoardAndItsDefaults)
{
    // The first scenario is complete, with fractions and time offsets in its values; the second
    // has a wrong type in several fields, to show which of them fall back to a default instead of
    // failing the board.
    const ScenarioBoard b = board(R"({"server_time": "2024-06-12T11:59:00Z",
        "active": {"id": 7, "key": "pump", "state": "running", "t0_ms": 1.5, "started_at": "2024-06-12T11:58:00Z"},
        "scenarios": [
          {"key": "pump", "title": "Pump trip", "equipment": "P-101", "description": "Trips the pump.",
           "duration_s": 300.9, "recovery_s": 90, "cooldown_s": 1800,
           "last_request": {"id": 7, "state": "running", "cancel_requested": true, "t0_ms": 1718193480000.7,
                            "requested_at": "2024-06-12T11:57:00.123456+00:00", "requested_by": "ann",
                            "detail": {"waiting": "live_edge", "cancel_ms": 10}},
           "cooldown_until": "2024-06-12T14:00:00+02:00"},
          {"key": "bare", "title": 5, "duration_s": "60", "last_request": "none"}]})");
    ASSERT_EQ(b.scenarios.size(), 2);
    EXPECT_EQ(b.receivedAt, kArrival);
    // 11:59:00 on the server against 12:00:00 on the device: the server is 60 s behind.
    EXPECT_EQ(b.serverTime, kArrival.addSecs(-60));
    ASSERT_TRUE(b.active);
    EXPECT_EQ(b.active->key, u"pump"_s);
    const Scenario &pump = b.scenarios[0];
    EXPECT_EQ(pump.title, u"Pump trip"_s);
    EXPECT_EQ(pump.equipment, u"P-101"_s);
    // 300.9 is cut to 300, not rounded to 301.
    EXPECT_EQ(pump.runTime, 300s);
    EXPECT_EQ(pump.recoveryTime, 90s);
    EXPECT_EQ(pump.cooldownTime, 1800s);
    ASSERT_TRUE(pump.lastRequest);
    EXPECT_EQ(pump.lastRequest->state, ScenarioRequestState::running);
    EXPECT_TRUE(pump.lastRequest->cancelRequested);
    // The fraction .7 is cut off here too; rounding would give 1718193480001.
    EXPECT_EQ(pump.lastRequest->t0Ms, 1718193480000);
    EXPECT_EQ(pump.lastRequest->detail.waiting, u"live_edge"_s);
    EXPECT_FALSE(pump.lastRequest->detail.reason);
    EXPECT_EQ(pump.cooldownUntil, kArrival); // 14:00 at +02:00 is 12:00 UTC
    // Lenient where nothing depends on it: a title that is not text is the key.
    const Scenario &bare = b.scenarios[1];
    EXPECT_EQ(bare.title, u"bare"_s);
    EXPECT_EQ(bare.equipment, QString());
    // "60" is text, and is not parsed as a number; the run time falls back to zero.
    EXPECT_EQ(bare.runTime, 0s);
    // A last_request that is not an object reads as no request at all, whereas an object with a
    // bad field fails the board.
    EXPECT_FALSE(bare.lastRequest);
    EXPECT_FALSE(bare.cooldownUntil);

    // Without a server time, the board's clock is the device's.
    const ScenarioBoard empty = board("{}");
    EXPECT_TRUE(empty.scenarios.isEmpty());
    EXPECT_FALSE(empty.active);
    EXPECT_EQ(empty.serverTime, kArrival);
    // With no server_time the offset is zero, so the time passed in comes back unchanged.
    EXPECT_EQ(empty.serverNow(kArrival.addSecs(42)), kArrival.addSecs(42));
    // A null list reads as an empty one and an "active" that is not an object as none. A list
    // given as text is refused, as the malformed table shows.
    EXPECT_EQ(board(R"({"scenarios": null, "active": "x"})").active, std::nullopt);
}

TEST(ScenarioBoardReader, CancelRequestedIsOnlyTheJsonTrue)
{
    // The first entry names std::pair so that the type of the list can be deduced; the braces
    // after it take the same type. A value other than true reads as false and does not fail the
    // board.
    for (const auto &[value, expected] : {std::pair{"true", true}, {"\"true\"", false}, {"1", false}, {"null", false}}) {
        // The value is pasted in as raw JSON, which is why the second one carries its own quotes:
        // it is the text "true", not the boolean.
        const QByteArray text = R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "running", "cancel_requested": )"
                                + QByteArray(value) + "}}]}";
        EXPECT_EQ(board(text).scenarios[0].lastRequest->cancelRequested, expected) << value;
    }
}

TEST(ScenarioBoardReader, AMalformedElementFailsTheWholeBoard)
{
    // Each text holds one flaw, and the whole message is compared, so new wording must be changed
    // here too. A scenario is named by its index until its key has been read, and by its key from
    // then on. States match by exact case: "Running" is unknown. One bad element is enough, as
    // with the 4 that follows a valid scenario.
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "paused"}}]})",
         "Unknown scenario state \"paused\""},
        {R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "Running"}}]})",
         "Unknown scenario state \"Running\""},
        {R"({"active": {"id": 1, "key": "k", "state": "exploded"}})", "Unknown scenario state \"exploded\""},
        {R"({"scenarios": [{"title": "no key"}]})", "\"key\" of scenario 0 is missing or not text"},
        {R"({"scenarios": [{"key": 3}]})", "\"key\" of scenario 0 is missing or not text"},
        {R"({"scenarios": [{"key": "k"}, 4]})", "scenario 1 is not an object"},
        {R"({"scenarios": "all"})", "\"scenarios\" is not a list"},
        {R"({"scenarios": [{"key": "k", "last_request": {"state": "done"}}]})",
         "\"id\" of the last request of scenario \"k\" is missing or not a number"},
        {R"({"scenarios": [{"key": "k", "last_request": {"id": "1", "state": "done"}}]})",
         "\"id\" of the last request of scenario \"k\" is missing or not a number"},
        {R"({"scenarios": [{"key": "k", "cooldown_until": "soon"}]})",
         "Bad time \"soon\" in the cooldown of scenario \"k\""},
        {R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "done", "finished_at": "yesterday"}}]})",
         "Bad time \"yesterday\" in the last request of scenario \"k\""},
        {R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "done", "requested_by": 5}}]})",
         "\"requested_by\" of the last request of scenario \"k\" is not a text"},
        {R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "done", "t0_ms": "0"}}]})",
         "\"t0_ms\" of the last request of scenario \"k\" is not a number"},
        {R"({"scenarios": [{"key": "k", "last_request": {"id": 1, "state": "done", "detail": {"reason": 1}}}]})",
         "\"reason\" of the last request of scenario \"k\" is not a text"},
        {R"({"active": {"key": "k", "state": "running"}})", "\"id\" of the active scenario is missing or not a number"},
        {R"({"server_time": "noon"})", "Bad time \"noon\" in the board's server time"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureOf(c.text), c.message) << c.text;
}

TEST(ScenarioBoardClock, JudgesTimesOnTheBackendsClock)
{
    // The server clock is 60 s behind the device's at arrival: a cooldown
    // ending 30 s after the device's clock lasts another 90 s of device time.
    const ScenarioBoard b = board(R"({"server_time": "2024-06-12T11:59:00Z", "scenarios": [
        {"key": "cool", "cooldown_until": "2024-06-12T12:00:30Z"},
        {"key": "run", "duration_s": 300, "last_request": {"id": 1, "state": "running", "t0_ms": 1718193440000}},
        {"key": "no-t0", "duration_s": 300, "last_request": {"id": 2, "state": "running"}},
        {"key": "req", "duration_s": 300, "last_request": {"id": 3, "state": "requested", "t0_ms": 1718193440000}},
        {"key": "rec", "duration_s": 300, "last_request": {"id": 4, "state": "recovering", "t0_ms": 1718193440000}}]})");
    // The server's time moves on with the device's: 11:59:00 plus 10 s is 11:59:10, or 50 s before
    // arrival.
    EXPECT_EQ(b.serverNow(kArrival.addSecs(10)), kArrival.addSecs(-50));
    // 89 s after arrival the server's clock shows 12:00:29, one second short of the end. At 90 s
    // it shows 12:00:30 exactly, and the cooldown is over: its end is not part of it.
    EXPECT_TRUE(b.inCooldown(b.scenarios[0], kArrival.addSecs(89)));
    EXPECT_FALSE(b.inCooldown(b.scenarios[0], kArrival.addSecs(90)));
    EXPECT_FALSE(b.inCooldown(b.scenarios[1], kArrival));
    // t0 = server time − 100 s, run time 300 s.
    EXPECT_EQ(b.remaining(b.scenarios[1], kArrival), 200'000ms);
    EXPECT_EQ(b.remaining(b.scenarios[1], kArrival.addSecs(10)), 190'000ms);
    // 100 s had passed at arrival and 200 more have now, which uses up the 300 s. From here on the
    // result stays at zero and does not turn negative.
    EXPECT_EQ(b.remaining(b.scenarios[1], kArrival.addSecs(200)), 0ms);
    EXPECT_EQ(b.remaining(b.scenarios[1], kArrival.addSecs(5000)), 0ms);
    // An empty result means that no countdown can be given, which differs from a run with 0 ms
    // left: the status then reads "Running" without a time.
    EXPECT_EQ(b.remaining(b.scenarios[2], kArrival), std::nullopt);
    EXPECT_EQ(b.remaining(b.scenarios[3], kArrival), std::nullopt);
    // Having a t0 is not enough; a recovering scenario no longer counts down its run.
    EXPECT_EQ(b.remaining(b.scenarios[4], kArrival), std::nullopt);
}

TEST(ScenarioBoardClock, AServerClockMoreThanADayOffReadsAsOver)
{
    // t0 and the cooldown are real times; only the server's clock is broken.
    const QByteArray scenarios = R"("scenarios": [
        {"key": "run", "duration_s": 300, "last_request": {"id": 1, "state": "running", "t0_ms": 1718193600000}},
        {"key": "cool", "cooldown_until": "2024-06-12T12:10:00Z"}])";
    // The limit is one day in either direction, the day itself included; one second more and the
    // clock is no longer trusted.
    const struct {
        const char *serverTime;
        bool trusted;
    } cases[] = {
        {"2024-06-12T12:00:00Z", true},
        {"2024-06-13T12:00:00Z", true},  // a day ahead, just
        {"2024-06-11T12:00:00Z", true},  // a day behind, just
        {"2024-06-13T12:00:01Z", false},
        {"2024-06-11T11:59:59Z", false},
        {"2031-01-01T00:00:00Z", false},
        {"1970-01-01T00:00:00Z", false},
    };
    for (const auto &c : cases) {
        const ScenarioBoard b = board("{\"server_time\": \"" + QByteArray(c.serverTime) + "\", " + scenarios + "}");
        EXPECT_EQ(b.clockTrusted(), c.trusted) << c.serverTime;
        const std::optional<std::chrono::milliseconds> left = b.remaining(b.scenarios[0], kArrival);
        // Must stop the test here, since the value is dereferenced below.
        ASSERT_TRUE(left) << c.serverTime;
        EXPECT_GE(left->count(), 0) << c.serverTime;
        // Plain arithmetic with the 1970 clock would leave a run and a cooldown lasting some 54
        // years. Past the limit both read as over instead: the run shows 0:00 left but keeps its
        // running state, and the cooling scenario turns idle.
        if (!c.trusted) {
            EXPECT_EQ(*left, 0ms) << c.serverTime;
            EXPECT_FALSE(b.inCooldown(b.scenarios[1], kArrival)) << c.serverTime;
            EXPECT_EQ(scenarioStatusOf(b.scenarios[0], b, kArrival).text, u"Running · 0:00 left"_s) << c.serverTime;
            EXPECT_EQ(scenarioStatusOf(b.scenarios[1], b, kArrival).text, u"Idle"_s) << c.serverTime;
            const ScenarioGroups groups = ScenarioGroups::of(b, kArrival);
            // The scenario whose cooldown is ignored moves to the available group, so it is not
            // lost from the board.
            EXPECT_EQ(groups[ScenarioCardKind::available].size(), 1) << c.serverTime;
            EXPECT_TRUE(groups[ScenarioCardKind::cooling].isEmpty()) << c.serverTime;
        }
    }
    // In step with the device: 5 min left, and 10 min of cooldown.
    const ScenarioBoard inStep = board("{\"server_time\": \"2024-06-12T12:00:00Z\", " + scenarios + "}");
    EXPECT_EQ(scenarioStatusOf(inStep.scenarios[0], inStep, kArrival).text, u"Running · 5:00 left"_s);
    EXPECT_TRUE(inStep.inCooldown(inStep.scenarios[1], kArrival));
}

TEST(ScenarioGroupsOf, SortsIntoRunningCoolingAndAvailableInBoardOrder)
{
    // There is no server_time, so the board judges by the device's clock. "rec" has a cooldown
    // until 13:00 and still counts as running, because an unfinished request goes before a
    // cooldown; "req" shows that a request not yet started belongs there too. The cooldown of
    // "old" ended at 11:00, which leaves it available despite its rejection.
    const ScenarioBoard b = board(R"({"scenarios": [
        {"key": "a"},
        {"key": "rec", "last_request": {"id": 1, "state": "recovering"}, "cooldown_until": "2024-06-12T13:00:00Z"},
        {"key": "cool", "last_request": {"id": 2, "state": "done"}, "cooldown_until": "2024-06-12T13:00:00Z"},
        {"key": "req", "last_request": {"id": 3, "state": "requested"}},
        {"key": "old", "last_request": {"id": 4, "state": "rejected"}, "cooldown_until": "2024-06-12T11:00:00Z"},
        {"key": "cool2", "cooldown_until": "2024-06-12T12:30:00Z"}]})");
    const ScenarioGroups groups = ScenarioGroups::of(b, kArrival);
    // Joins the keys in the order the group holds them, so the comparison covers order as well as
    // membership.
    const auto keys = [&](ScenarioCardKind kind) {
        QStringList out;
        for (const Scenario &s : groups[kind])
            out << s.key;
        return out.join(u',');
    };
    EXPECT_EQ(keys(ScenarioCardKind::running), u"rec,req"_s);
    EXPECT_EQ(keys(ScenarioCardKind::cooling), u"cool,cool2"_s);
    EXPECT_EQ(keys(ScenarioCardKind::available), u"a,old"_s);
    EXPECT_EQ(groups.now, kArrival);
    // Half an hour on, the second cooldown is over.
    EXPECT_EQ(ScenarioGroups::of(b, kArrival.addSecs(1800))[ScenarioCardKind::cooling].size(), 1);
}

TEST(ScenarioReceiptReader, AcceptsOnlyAWholeRequest)
{
    // The smallest receipt that reads: id, key, a known state and the cancel flag.
    const ScenarioReceipt receipt = ScenarioReceipt::fromJson(
        json(R"({"request": {"id": 9, "key": "pump", "state": "requested", "cancel_requested": false}})"));
    EXPECT_EQ(receipt.key, u"pump"_s);
    EXPECT_EQ(receipt.state, ScenarioRequestState::requested);
    // Besides bodies without a request, the list leaves out the id, the key and the cancel flag in
    // turn and tries an unknown state. The board takes a request without a cancel flag; a receipt
    // does not.
    for (const char *text : {"", "{}", R"({"request": null})", R"({"request": {"key": "k", "state": "done", "cancel_requested": false}})",
                             R"({"request": {"id": 1, "state": "done", "cancel_requested": false}})",
                             R"({"request": {"id": 1, "key": "k", "state": "gone", "cancel_requested": false}})",
                             R"({"request": {"id": 1, "key": "k", "state": "done"}})"}) {
        EXPECT_THROW((void)ScenarioReceipt::fromJson(json(text)), FormatError) << text;
    }
    // A null value in place of the object is refused with the same error, so a caller has one type
    // to catch.
    EXPECT_THROW((void)ScenarioReceipt::fromJson(QJsonValue()), FormatError);
}

TEST(ScenarioFailureBodyReader, KeepsTheRefusalWhateverElseItHolds)
{
    // All three fields are well formed here, so each must arrive. The next body spoils each of
    // them.
    const ScenarioFailureBody full = ScenarioFailureBody::fromJson(json(R"({"detail": "Another scenario is active.",
        "active": {"id": 1, "key": "k", "state": "running"}, "cooldown_until": "2024-06-12T13:00:00Z"})"));
    EXPECT_EQ(full.detail, u"Another scenario is active."_s);
    EXPECT_EQ(full.active->key, u"k"_s);
    EXPECT_EQ(full.cooldownUntil, kArrival.addSecs(3600));
    // Every field is dropped by itself and nothing throws, though the same unknown state would
    // fail a board. A throw here would put a format error in the place of the server's refusal.
    // The detail must be text: the "inner" inside the object is not dug out.
    const ScenarioFailureBody odd = ScenarioFailureBody::fromJson(json(R"({"detail": {"code": "x", "detail": "inner"},
        "active": {"id": 1, "key": "k", "state": "melted"}, "cooldown_until": "later"})"));
    EXPECT_FALSE(odd.detail);
    EXPECT_FALSE(odd.active);
    EXPECT_FALSE(odd.cooldownUntil);
    // A body that is not an object, such as a proxy's plain text, gives no detail instead of an
    // error.
    EXPECT_FALSE(ScenarioFailureBody::fromJson(QJsonValue(u"Bad gateway"_s)).detail);
}

TEST(ScenarioStatusTexts, StatusOfEachKindOfScenario)
{
    // The server's clock equals the device's here, so the times can be read directly. "running"
    // began 54 s ago, and 300 - 54 = 246 s shows as 4:06. "overrun" began an hour ago with a run
    // of 60 s and stays at 0:00. "cancelling" has a full countdown available, but the cancel
    // request takes its place.
    const ScenarioBoard b = board(R"({"server_time": "2024-06-12T12:00:00Z", "scenarios": [
        {"key": "cancelling", "duration_s": 300, "last_request": {"id": 1, "state": "running", "cancel_requested": true, "t0_ms": 1718193600000}},
        {"key": "recovering", "last_request": {"id": 2, "state": "recovering"}},
        {"key": "running", "duration_s": 300, "last_request": {"id": 3, "state": "running", "t0_ms": 1718193546000}},
        {"key": "running-no-t0", "last_request": {"id": 4, "state": "running"}},
        {"key": "overrun", "duration_s": 60, "last_request": {"id": 5, "state": "running", "t0_ms": 1718190000000}},
        {"key": "requested", "last_request": {"id": 6, "state": "requested"}},
        {"key": "waiting-other", "last_request": {"id": 7, "state": "requested", "detail": {"waiting": "another_active"}}},
        {"key": "waiting-edge", "last_request": {"id": 8, "state": "requested", "detail": {"waiting": "live_edge"}}},
        {"key": "waiting-odd", "last_request": {"id": 9, "state": "requested", "detail": {"waiting": "tide_in"}}},
        {"key": "idle"},
        {"key": "done", "last_request": {"id": 10, "state": "done"}},
        {"key": "cancelled", "last_request": {"id": 11, "state": "cancelled"}},
        {"key": "rejected", "last_request": {"id": 12, "state": "rejected"}},
        {"key": "rejected-why", "last_request": {"id": 13, "state": "rejected", "detail": {"reason": "plant offline"}}},
        {"key": "rejected-cooling", "last_request": {"id": 14, "state": "rejected", "detail": {"reason": "x"}},
         "cooldown_until": "2024-06-12T12:05:00Z"}]})");
    // The time is shown in the local zone, so the expected text is made with the same formatter
    // and not written out.
    const QString cooldown = u"Cooldown until "_s + ds::KorvoFormats::clockTime(kArrival.addSecs(300).toLocalTime());
    // Listed in the board's order, since the loop below pairs the two by index. A waiting code
    // that is not known is shown as it came, like "tide_in", and a finished or cancelled request
    // reads as idle. In the last case the running cooldown hides the rejection.
    const struct {
        const char *key;
        QString text;
        ScenarioTone tone;
    } cases[] = {
        {"cancelling", u"Cancelling"_s, ScenarioTone::pending},
        {"recovering", u"Recovering"_s, ScenarioTone::recovering},
        {"running", u"Running · 4:06 left"_s, ScenarioTone::running},
        {"running-no-t0", u"Running"_s, ScenarioTone::running},
        {"overrun", u"Running · 0:00 left"_s, ScenarioTone::running},
        {"requested", u"Requested"_s, ScenarioTone::pending},
        {"waiting-other", u"Waiting: another scenario is active"_s, ScenarioTone::pending},
        {"waiting-edge", u"Waiting: the live edge"_s, ScenarioTone::pending},
        {"waiting-odd", u"Waiting: tide_in"_s, ScenarioTone::pending},
        {"idle", u"Idle"_s, ScenarioTone::idle},
        {"done", u"Idle"_s, ScenarioTone::idle},
        {"cancelled", u"Idle"_s, ScenarioTone::idle},
        {"rejected", u"Rejected"_s, ScenarioTone::rejected},
        {"rejected-why", u"Rejected: plant offline"_s, ScenarioTone::rejected},
        {"rejected-cooling", cooldown, ScenarioTone::cooldown},
    };
    // Stops the test before the loop could index past the end of the shorter list.
    ASSERT_EQ(std::size(cases), size_t(b.scenarios.size()));
    for (qsizetype i = 0; i < b.scenarios.size(); ++i) {
        const ScenarioStatus status = scenarioStatusOf(b.scenarios[i], b, kArrival);
        // Catches a scenario added or moved in only one of the two lists, which the count alone
        // would miss.
        EXPECT_EQ(b.scenarios[i].key, QLatin1String(cases[i].key));
        EXPECT_EQ(status.text, cases[i].text) << cases[i].key;
        EXPECT_EQ(status.tone, cases[i].tone) << cases[i].key;
    }
    // Once the cooldown is over, the rejection shows again.
    EXPECT_EQ(scenarioStatusOf(b.scenarios[14], b, kArrival.addSecs(300)).text, u"Rejected: x"_s);
}

TEST(ScenarioStatusTexts, PillParts)
{
    // Used only for the cooldown case. "Cooldown until ..." has no colon and space to split at, so
    // the second part is made from the scenario's own time.
    Scenario cooling;
    cooling.cooldownUntil = kArrival;
    const QString until = u"Until "_s + ds::KorvoFormats::clockTime(kArrival.toLocalTime());
    const struct {
        ScenarioStatus status;
        bool hasCooldown;
        ScenarioPillParts parts;
    } cases[] = {
        {{u"Cooldown until 12:00 PM"_s, ScenarioTone::cooldown}, true, {u"Cooldown"_s, until}},
        {{u"Waiting: the live edge"_s, ScenarioTone::pending}, false, {u"Waiting"_s, u"the live edge"_s}},
        {{u"Rejected: a: b"_s, ScenarioTone::rejected}, false, {u"Rejected"_s, u"a: b"_s}},
        {{u": odd"_s, ScenarioTone::rejected}, false, {u": odd"_s, std::nullopt}},
        {{u"Running · 1:00 left"_s, ScenarioTone::running}, false, {u"Running · 1:00 left"_s, std::nullopt}},
        {{u"Idle"_s, ScenarioTone::idle}, false, {u"Idle"_s, std::nullopt}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scenarioPillParts(c.status, c.hasCooldown ? cooling : Scenario{}), c.parts) << c.status.text.toStdString();
}

TEST(ScenarioStatusTexts, DurationAndClockLabels)
{
    // Below 60 the label is in seconds. Whole minutes have no decimal and the rest have one: 63 /
    // 60 = 1.05 gives "1.1", and 119 / 60 = 1.98 gives "2.0", which differs from the exact "2" of
    // 120. Hours are not used, so 3600 is "60 min".
    const std::pair<qint64, const char *> minutes[] = {
        {0, "0 s"}, {45, "45 s"}, {59, "59 s"}, {60, "1 min"}, {63, "1.1 min"}, {90, "1.5 min"},
        {100, "1.7 min"}, {119, "2.0 min"}, {120, "2 min"}, {3600, "60 min"},
    };
    for (const auto &[s, text] : minutes)
        EXPECT_EQ(scenarioMinutesLabel(std::chrono::seconds(s)), QLatin1String(text)) << s;
    // Parts of a second are cut off, so 999 ms is still "0:00", and a negative time counts as
    // zero. 754 s is 12 * 60 + 34, hence "12:34". Minutes run on past the hour: 4500 s is "75:00".
    const std::pair<qint64, const char *> clock[] = {
        {-5000, "0:00"}, {0, "0:00"}, {999, "0:00"}, {5000, "0:05"}, {754'000, "12:34"}, {4'500'000, "75:00"},
    };
    for (const auto &[ms, text] : clock)
        EXPECT_EQ(scenarioClockLabel(std::chrono::milliseconds(ms)), QLatin1String(text)) << ms;
    Scenario s;
    s.runTime = 300s;
    s.recoveryTime = 90s;
    s.cooldownTime = 1800s;
    // The parts follow the order in which a scenario goes through them, each in the minutes format
    // above: 300 s, 90 s and 1800 s become 5, 1.5 and 30 min.
    EXPECT_EQ(scenarioDurationsLabel(s), u"5 min run · 1.5 min recovery · 30 min cooldown"_s);
}
