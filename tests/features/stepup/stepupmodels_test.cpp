// The step-up readers: challenge and rungs, challenge info, status and submit
// answers, timestamps, step lines and the id check.
#include "features/stepup/data/stepupmodels.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Parses a JSON literal for a test. The check on the parse error is not fatal: a malformed literal
// is reported, but the test goes on with an empty object, which may bring further failures after
// the first. Valid JSON that is not an object also comes back as an empty object, and without a
// report.
QJsonObject obj(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// Expected moments are built in UTC. QDateTime equality compares the moment and not the zone it is
// written in, so a match with this value does not prove that the reader returned UTC.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

} // namespace

// Each rung must survive the trip to its wire name and back, so a new rung needs both directions.
TEST(StepUpRungTest, WireNamesAndTextForm)
{
    const std::pair<StepUpRung, QString> names[] = {
        {StepUpRung::passkey, u"passkey"_s}, {StepUpRung::push, u"push"_s},
        {StepUpRung::sms, u"sms"_s},         {StepUpRung::email, u"email"_s}};
    for (const auto &[rung, name] : names) {
        EXPECT_EQ(stepUpRungWireName(rung), name);
        EXPECT_EQ(toString(rung), u"StepUpRung."_s + name);
        EXPECT_EQ(stepUpRungFromWire(name), rung);
    }
    // The match is exact: upper case, empty text, a number and null all give no rung.
    for (const QJsonValue &other : {QJsonValue(u"SMS"_s), QJsonValue(u""_s), QJsonValue(1), QJsonValue()})
        EXPECT_FALSE(stepUpRungFromWire(other).has_value());
}

// Reads a challenge in which every rung is present and well formed, apart from two stray entries
// in the device list.
TEST(StepUpChallengeTest, ReadsAFullChallenge)
{
    const auto challenge = StepUpChallenge::fromJson(obj(R"({
        "challenge_id": "ch-1", "run_id": "run-9", "expires_at": 1714550400, "confirmation_text": "x",
        "rungs": {
            "passkey": {"options": {"challenge": "abc", "allowCredentials": [{"id": "k1"}]}},
            "push": {"devices": [{"device_id": "d1", "label": "Laptop", "platform": "windows"},
                                 "phone", 3, {"device_id": "d2"}]},
            "sms": {"available": true, "masked": "+44 ••• 12"},
            "email": {"masked": "a•••@x.com"}
        }})"));
    EXPECT_EQ(challenge.challengeId, u"ch-1"_s);
    EXPECT_EQ(challenge.runId, u"run-9"_s);
    const StepUpRungs &r = challenge.rungs;
    ASSERT_TRUE(r.passkeyOptions.has_value());
    EXPECT_EQ(r.passkeyOptions->value(u"challenge"_s).toString(), u"abc"_s);
    EXPECT_TRUE(r.passkeyOffered());
    EXPECT_TRUE(r.pushOffered);
    // Entries that are not objects ("phone" and 3) are dropped, while an object without a label
    // stays with an empty one. Four entries therefore leave two devices.
    EXPECT_EQ(r.approvalDevices, (QList<StepUpApprovalDevice>{{u"Laptop"_s}, {QString()}}));
    EXPECT_TRUE(r.smsAvailable);
    EXPECT_EQ(r.smsMasked, u"+44 ••• 12"_s);
    // The e-mail rung has no "available" flag in this answer; the object's presence is enough,
    // unlike the SMS rung.
    EXPECT_TRUE(r.emailOffered);
    EXPECT_EQ(r.emailMasked, u"a•••@x.com"_s);
}

// A malformed part must cost only itself: the reader falls back to that part's default and still
// returns the rest of the challenge.
TEST(StepUpChallengeTest, OddShapesOfferNothingOrTheirOwnDefaults)
{
    const StepUpRungs none;
    // No rungs, rungs that are not an object, a numeric run id, no challenge id.
    for (const char *json : {R"({"challenge_id": "c"})", R"({"challenge_id": "c", "rungs": [1]})",
                             R"({"challenge_id": "c", "rungs": null, "run_id": 5})"}) {
        const auto c = StepUpChallenge::fromJson(obj(json));
        EXPECT_EQ(c.challengeId, u"c"_s) << json;
        // A run id must be text. The numeric 5 is dropped, not converted, which differs from the
        // challenge id below, where 42 becomes "42".
        EXPECT_FALSE(c.runId.has_value()) << json;
        EXPECT_EQ(c.rungs, none) << json;
        EXPECT_FALSE(c.rungs.passkeyOffered()) << json;
    }
    // Qt treats a null and an empty string as equal, so these checks accept either for a missing
    // or null id.
    EXPECT_EQ(StepUpChallenge::fromJson(obj(R"({"run_id": "r"})")).challengeId, QString());
    EXPECT_EQ(StepUpChallenge::fromJson(obj(R"({"challenge_id": null})")).challengeId, QString());
    EXPECT_EQ(StepUpChallenge::fromJson(obj(R"({"challenge_id": 42})")).challengeId, u"42"_s);

    // "available" must be the boolean true; the masked number is kept anyway.
    const auto sms = StepUpRungs::fromJson(obj(R"({"sms": {"available": "true", "masked": "•• 12"}})"));
    EXPECT_FALSE(sms.smsAvailable);
    EXPECT_EQ(sms.smsMasked, u"•• 12"_s);
    // An empty e-mail object offers e-mailed codes without a masked address.
    const auto email = StepUpRungs::fromJson(obj(R"({"email": {}, "push": {"devices": "none"}})"));
    EXPECT_TRUE(email.emailOffered);
    EXPECT_FALSE(email.emailMasked.has_value());
    // Push counts as offered once its rung is an object, even if the device list is unusable. Code
    // that shows the devices must therefore cope with an offered push and an empty list.
    EXPECT_TRUE(email.pushOffered);
    EXPECT_TRUE(email.approvalDevices.isEmpty());
    // Options that are not an object, and a passkey rung that is not an object.
    EXPECT_FALSE(StepUpRungs::fromJson(obj(R"({"passkey": {"options": "x"}})")).passkeyOptions.has_value());
    EXPECT_FALSE(StepUpRungs::fromJson(obj(R"({"passkey": true})")).passkeyOptions.has_value());
}

// Only an allowCredentials that is an empty array withdraws the offer. If the key is missing or is
// not an array, the passkey stays offered; without any options there is nothing to offer.
TEST(StepUpChallengeTest, PasskeyOfferedFollowsAllowCredentials)
{
    const std::pair<const char *, bool> cases[] = {
        {R"({"passkey": {"options": {"allowCredentials": []}}})", false},
        {R"({"passkey": {"options": {}}})", true},
        {R"({"passkey": {"options": {"allowCredentials": "all"}}})", true},
        {R"({"passkey": {"options": {"allowCredentials": [{"id": "a"}]}}})", true},
        {R"({})", false},
    };
    for (const auto &[json, offered] : cases) {
        const auto rungs = StepUpRungs::fromJson(obj(json));
        EXPECT_EQ(rungs.passkeyOffered(), offered) << json;
    }
    // Options with an empty list are kept, just not offered.
    EXPECT_TRUE(StepUpRungs::fromJson(obj(cases[0].first)).passkeyOptions.has_value());
}

// Fills every field at once and gives two sets of passkey options, so that the check on them also
// shows which one wins.
TEST(StepUpInfoTest, ReadsTheApprovalView)
{
    const auto info = StepUpInfo::fromJson(obj(R"({
        "status": "pending", "client": "plant-7",
        "command": {"label": "Start pump", "description": "Starts P2",
                    "steps": [{"label": "Open valve", "device_name": "Pump 2", "kind": "valve", "n": 3, "mode": "auto"},
                              "Stop line", null]},
        "requested_from": {"device_label": "Desk PC", "platform": "windows", "ip_masked": "10.0.•.•"},
        "expires_at": "2024-05-01T10:00:00+02:00",
        "passkey_options": {"challenge": "top"},
        "passkey": {"options": {"challenge": "nested"}}
    })"));
    EXPECT_EQ(info.status, u"pending"_s);
    EXPECT_EQ(info.client, u"plant-7"_s);
    EXPECT_EQ(info.label, u"Start pump"_s);
    EXPECT_EQ(info.description, u"Starts P2"_s);
    // The steps keep their number and order: a plain string is used as it is, and the null becomes
    // an empty line instead of being left out. Three entries in give three lines out.
    EXPECT_EQ(info.steps, (QStringList{u"Open valve — Pump 2 valve 3 → AUTO"_s, u"Stop line"_s, QString()}));
    EXPECT_EQ(info.deviceLabel, u"Desk PC"_s);
    EXPECT_EQ(info.platform, u"windows"_s);
    EXPECT_EQ(info.ipMasked, u"10.0.•.•"_s);
    // The offset is applied, so 10:00 at +02:00 is 08:00 UTC.
    EXPECT_EQ(info.expiresAt, utc(2024, 5, 1, 8, 0, 0));
    EXPECT_EQ(info.passkeyOptions.value_or(QJsonObject()).value(u"challenge"_s).toString(), u"top"_s);
    EXPECT_FALSE(info.isVerified() || info.isDenied() || info.isExpired());
}

// The places are tried in order: passkey_options, then passkey, then rungs.passkey. A
// passkey_options of the wrong type is passed over, and so is a null passkey, but any other
// passkey value ends the search, whether or not it holds usable options.
TEST(StepUpInfoTest, PasskeyOptionsFallBackThroughPasskeyThenRungs)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {R"({"passkey_options": "x", "passkey": {"options": {"challenge": "p"}}})", u"p"_s},
        {R"({"passkey": {"options": {"challenge": "p"}}, "rungs": {"passkey": {"options": {"challenge": "r"}}}})",
         u"p"_s},
        {R"({"rungs": {"passkey": {"options": {"challenge": "r"}}}})", u"r"_s},
        {R"({"passkey": null, "rungs": {"passkey": {"options": {"challenge": "r"}}}})", u"r"_s},
        // A top-level passkey that is present but not an object does not fall through.
        {R"({"passkey": "no", "rungs": {"passkey": {"options": {"challenge": "r"}}}})", std::nullopt},
        {R"({"passkey": {"options": []}})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto &[json, challenge] : cases) {
        const auto info = StepUpInfo::fromJson(obj(json));
        // value_or turns missing options into an empty object, so a wrong result shows up as a
        // failed comparison instead of a read from an empty optional. The unbraced branches work
        // because the gtest macros guard against a dangling else.
        if (challenge)
            EXPECT_EQ(info.passkeyOptions.value_or(QJsonObject()).value(u"challenge"_s).toString(), *challenge) << json;
        else
            EXPECT_FALSE(info.passkeyOptions.has_value()) << json;
    }
}

// The status is the lenient field: the number 3 becomes the text "3". The other mistyped fields
// are dropped.
TEST(StepUpInfoTest, MistypedKeysTakeDefaults)
{
    const auto info = StepUpInfo::fromJson(obj(R"({
        "status": 3, "client": 7, "command": {"label": 1, "steps": "one"},
        "requested_from": "desk", "expires_at": true})"));
    EXPECT_EQ(info.status, u"3"_s);
    // One check covers five optional fields, so a failure here does not tell which of them was
    // set.
    EXPECT_FALSE(info.client || info.label || info.description || info.deviceLabel || info.expiresAt);
    EXPECT_TRUE(info.steps.isEmpty());
    EXPECT_EQ(StepUpInfo::fromJson({}), StepUpInfo());
    EXPECT_TRUE(StepUpInfo::fromJson(obj(R"({"command": "x"})")).steps.isEmpty());
}

// Reads a well-formed answer and an odd one, then checks which status words count as verified,
// denied or expired.
TEST(StepUpStatusTest, ReadsStatusRungAndRun)
{
    const auto status = StepUpStatus::fromJson(obj(R"({"status": "verified", "verified_rung": "sms", "run_id": "R"})"));
    EXPECT_EQ(status.status, u"verified"_s);
    EXPECT_EQ(status.verifiedRung, StepUpRung::sms);
    EXPECT_EQ(status.runId, u"R"_s);

    const auto odd = StepUpStatus::fromJson(obj(R"({"verified_rung": "fax", "run_id": 12})"));
    EXPECT_EQ(odd.status, QString());
    // An unknown rung name and a numeric run id are both left empty, and neither makes the read
    // fail.
    EXPECT_FALSE(odd.verifiedRung || odd.runId);

    // "consumed" counts as verified here as well as "verified". Code that must tell a spent
    // challenge from a fresh success has to compare the status text itself. "pending" sets none of
    // the three.
    struct Case { const char *status; bool verified, denied, expired; };
    for (const Case &c : {Case{"verified", true, false, false}, Case{"consumed", true, false, false},
                          Case{"denied", false, true, false}, Case{"expired", false, false, true},
                          Case{"pending", false, false, false}}) {
        const StepUpStatus s{QString::fromLatin1(c.status), std::nullopt, std::nullopt};
        EXPECT_EQ(s.isVerified(), c.verified) << c.status;
        EXPECT_EQ(s.isDenied(), c.denied) << c.status;
        EXPECT_EQ(s.isExpired(), c.expired) << c.status;
        // The challenge info must judge the status words in the same way as the status answer.
        StepUpInfo info;
        info.status = s.status;
        EXPECT_EQ(info.isVerified(), c.verified) << c.status;
    }
}

TEST(StepUpAnswersTest, VerifiedCodeSentAndPushSent)
{
    EXPECT_TRUE(StepUpVerified::fromJson(obj(R"({"status": "verified", "run_id": "R"})")).isVerified());
    // In the answer to a submit, "consumed" is not a success, although the status answer above
    // takes the same word as verified.
    EXPECT_FALSE(StepUpVerified::fromJson(obj(R"({"status": "consumed"})")).isVerified());
    EXPECT_EQ(StepUpVerified::fromJson({}), (StepUpVerified{QString(), std::nullopt}));
    EXPECT_FALSE(StepUpVerified::fromJson(obj(R"({"run_id": 1})")).runId.has_value());

    EXPECT_EQ(StepUpCodeSent::fromJson(obj(R"({"sent": true, "masked": "•• 12", "resend_after_s": 42.9})")),
              (StepUpCodeSent{true, u"•• 12"_s, 42s}));
    // The flag must be the boolean true and the wait must be a number. Given as text, they read as
    // false and 0s.
    EXPECT_EQ(StepUpCodeSent::fromJson(obj(R"({"sent": "true", "resend_after_s": "30"})")),
              (StepUpCodeSent{false, QString(), 0s}));
    EXPECT_EQ(StepUpCodeSent::fromJson({}), StepUpCodeSent());

    // The count is cut to a whole number, so 2.9 gives 2, and text gives 0. 1e300 is held at
    // INT_MAX; the limit has to be applied before the conversion, because converting a double
    // outside the range of int is undefined in C++.
    const std::pair<const char *, int> pushes[] = {
        {R"({"sent": 2.9})", 2}, {R"({"sent": "2"})", 0}, {R"({})", 0}, {R"({"sent": 3})", 3}, {R"({"sent": 1e300})", INT_MAX}};
    for (const auto &[json, count] : pushes)
        EXPECT_EQ(StepUpPushSent::fromJson(obj(json)).sentCount, count) << json;
}

// Accepts seconds since the epoch as a number, or an ISO text with an offset or Z.
TEST(ParseStepUpUtcTest, NumbersAndIsoTexts)
{
    EXPECT_EQ(parseStepUpUtc(1714550400), utc(2024, 5, 1, 8, 0, 0));
    // The fraction is kept to the millisecond: .1234 s gives 123 ms. In the next check 0 is a real
    // moment, the epoch, and not a missing value.
    EXPECT_EQ(parseStepUpUtc(1714550400.1234), utc(2024, 5, 1, 8, 0, 0, 123));
    EXPECT_EQ(parseStepUpUtc(0), utc(1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(parseStepUpUtc(u"2024-05-01T10:00:00+02:00"_s), utc(2024, 5, 1, 8, 0, 0));
    // Spaces around the text are ignored, and the fraction of a second is kept.
    EXPECT_EQ(parseStepUpUtc(u"  2024-05-01T08:00:00.250Z "_s), utc(2024, 5, 1, 8, 0, 0, 250));
    const auto parsed = parseStepUpUtc(u"2024-05-01T10:00:00+02:00"_s);
    ASSERT_TRUE(parsed);
    // The zone needs its own check, since the comparisons above would also pass for the same
    // moment at +02:00.
    EXPECT_EQ(parsed->timeSpec(), Qt::UTC);

    // A number can be finite and still unusable: 1e300 seconds is far beyond a 64-bit count of
    // milliseconds, so the range must be checked and not only infinity and NaN.
    const QJsonValue none[] = {QJsonValue(u""_s), QJsonValue(u"   "_s), QJsonValue(u"soon"_s), QJsonValue(true),
                               QJsonValue(std::numeric_limits<double>::infinity()),
                               QJsonValue(std::numeric_limits<double>::quiet_NaN()), QJsonValue(1e300), QJsonValue(),
                               QJsonValue(QJsonObject())};
    for (const QJsonValue &value : none)
        EXPECT_FALSE(parseStepUpUtc(value).has_value()) << value.toVariant().toString().toStdString();
}

// A full line is the label, a dash, then device, kind and number joined by spaces, then an arrow
// and the mode in capitals. A blank part goes together with its separator, so a step with only the
// mode "off" is just "OFF". The number must be numeric: 2.7 is cut to 2, while "3" as text is left
// out. Steps that are not objects are shown as text, and null as an empty line.
TEST(StepUpStepLineTest, Lines)
{
    const std::pair<QJsonValue, QString> cases[] = {
        {obj(R"({"label": " Open valve ", "device_name": "Pump 2", "kind": "valve", "n": 3, "mode": "auto"})"),
         u"Open valve — Pump 2 valve 3 → AUTO"_s},
        {obj(R"({"mode": "off"})"), u"OFF"_s},
        {QJsonValue(u"Stop line"_s), u"Stop line"_s},
        {QJsonValue(), QString()},
        {QJsonValue(4), u"4"_s},
        {obj(R"({"label": "Close"})"), u"Close"_s},
        {obj(R"({"device_name": "Pump 2", "n": 2.7})"), u"Pump 2 2"_s},
        {obj(R"({"label": "Set", "n": "3", "mode": " "})"), u"Set"_s},
        {obj(R"({"kind": "valve", "mode": "open"})"), u"valve → OPEN"_s},
        {obj(R"({"label": "", "device_name": " "})"), QString()},
    };
    for (const auto &[step, line] : cases)
        EXPECT_EQ(stepUpStepLine(step), line) << line.toStdString();
}

TEST(IsSafeStepUpIdTest, OnlyPlainIdsPass)
{
    // Dots are allowed, alone or in front, as long as the whole id is not "." or "..". 128
    // characters is the longest length accepted.
    for (const QString &id : {u"abc"_s, u"A-z_0.9~"_s, u"..."_s, u".a"_s, QString(128, u'x')})
        EXPECT_TRUE(isSafeStepUpId(id)) << id.toStdString();
    // Ids become a segment of the request path, as in /stepup/c1/status. There "." and ".." would
    // be resolved as path steps, "/", "?" and "#" would end the segment, and "%2F" could decode to
    // a slash. Empty ids, letters outside ASCII and 129 characters are refused too.
    for (const QString &id : {QString(), u"."_s, u".."_s, u"a/b"_s, u"../x"_s, u"a b"_s, u"a%2F"_s, u"a?b"_s,
                              u"a#b"_s, u"é"_s, u"a\nb"_s, QString(129, u'x')})
        EXPECT_FALSE(isSafeStepUpId(id)) << id.toStdString();
}
