// The on-call board model: the realistic board read row by row (bad rows
// dropped alone), the unknown board, the three fatal shapes, and the
// describers.
#include "oncallfixtures.h"

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncallboardtexts.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// Expected instants are parsed with Qt directly, not with parseIsoUtc, so the board's own parser
// is not checked against itself. The ISO form takes text with or without milliseconds.
QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

} // namespace

TEST(OnCallBoardModel, ReadsTheBoardAndDropsBadRowsAlone)
{
    // The second argument is the site being asked for. The fixture has to belong to "nb", or the
    // reading would come back as the unknown board.
    const OnCallBoard board = OnCallBoard::fromJson(jsonOf(kOnCallBoardJson), u"nb"_s);
    // A fatal assertion, because the unknown board has empty lists and the indexing below would
    // run past their ends. The size assertions further down guard their own rows in the same way.
    ASSERT_FALSE(board.unknown);
    // asOf arrives as whole seconds since the epoch: 1717315200 is 2024-06-02T08:00:00Z, the same
    // instant as the window start, which arrives as ISO text.
    EXPECT_EQ(board.asOf, QDateTime::fromSecsSinceEpoch(1717315200, Qt::UTC));
    EXPECT_EQ(board.days, 14);
    EXPECT_EQ(board.windowStart, utc("2024-06-02T08:00:00Z"));
    EXPECT_EQ(board.siteReachable, true);
    EXPECT_EQ(board.notPaged, (QSet<QString>{u"u-demo"_s}));

    // People: a non-boolean reachable, an empty id and a non-object dropped.
    ASSERT_EQ(board.people.size(), 3);
    EXPECT_EQ(board.people[0].channels, (QStringList{u"sms"_s, u"voice"_s, u"push"_s}));
    EXPECT_EQ(board.people[0].pushState, PushState::receiving);
    // The label here is the user id itself, so a row can be shown even when its label says no more
    // than the id.
    EXPECT_EQ(board.people[1].label, u"u-ben"_s);
    EXPECT_EQ(board.people[1].email, std::nullopt);
    EXPECT_EQ(board.people[1].pushState, std::nullopt);
    EXPECT_TRUE(board.people[2].demoAccount);
    // This flag comes from the coverage block, not from the person's own row: UnknownBoardCases
    // replaces coverage with a list and the same person reads false.
    EXPECT_TRUE(board.people[2].notPaged);
    EXPECT_FALSE(board.people[0].notPaged);

    // Verdicts: the one without a code dropped; an unknown code kept as text.
    ASSERT_EQ(board.verdicts.size(), 3);
    EXPECT_EQ(board.verdicts[0].code, CoverageCode::stepReachesNobody);
    EXPECT_TRUE(board.verdicts[0].blocking);
    EXPECT_EQ(board.verdicts[0].fixIntent, u"escalation.addTarget"_s);
    EXPECT_EQ(board.verdicts[0].fixTarget, u"s2"_s);
    // subject() looks up by kind and gives an optional, so a kind the verdict does not mention is
    // nullopt, as the next line shows.
    EXPECT_EQ(board.verdicts[0].subject(u"step"_s)->label, u"Step 2"_s);
    EXPECT_EQ(board.verdicts[0].subject(u"schedule"_s), std::nullopt);
    EXPECT_FALSE(board.verdicts[1].blocking);
    // A subject with no label is kept with an empty one. QString() compares equal to any empty
    // string, so this does not tell null from empty.
    EXPECT_EQ(board.verdicts[1].subjects, (QList<CoverageSubject>{{u"person"_s, QString()}}));
    // An unknown code still keeps its raw text and its blocking flag, so a verdict this client
    // cannot name can still count as blocking.
    EXPECT_EQ(board.verdicts[2].code, CoverageCode::unrecognised);
    EXPECT_EQ(board.verdicts[2].codeText, u"fortnight_gap"_s);
    EXPECT_TRUE(board.verdicts[2].blocking);

    // Schedules: targets without id and the schedule without id dropped; the
    // shift whose end does not parse dropped.
    ASSERT_EQ(board.schedules.size(), 1);
    const BoardSchedule &day = board.schedules[0];
    EXPECT_EQ(day.fingerprint, u"fp+sch/1="_s);
    EXPECT_EQ(day.temporaryBlockCount, 1);
    ASSERT_EQ(day.targets.size(), 3);
    // people() and rotations() split the same target list by kind: the three targets are two
    // people and one rotation.
    EXPECT_EQ(day.people().size(), 2);
    EXPECT_EQ(day.rotations().size(), 1);
    EXPECT_EQ(day.targets[2].label, u"u-ben"_s);
    ASSERT_EQ(day.shifts.size(), 2);
    EXPECT_TRUE(day.shifts[0].startsBeforeWindow);
    // The half second must survive parsing; a reader that cut to whole seconds would fail here.
    EXPECT_EQ(day.shifts[1].start, utc("2024-06-15T05:00:00.500Z"));
    EXPECT_TRUE(day.shifts[1].truncated);
    // deletable has three states: absent when the board does not say, present with ok true, or
    // present with ok false and the blockers listed. The presence check has to come before the
    // dereference.
    ASSERT_TRUE(day.deletable);
    EXPECT_FALSE(day.deletable->ok);
    ASSERT_EQ(day.deletable->blockedBy.size(), 1);
    EXPECT_EQ(day.deletable->blockedBy[0].detail, u"step 1"_s);

    // Rotations: a participant with a text position dropped, an invalid
    // active participant absent, hand-overs kept only when they parse.
    ASSERT_EQ(board.rotations.size(), 2);
    const BoardRotation &weekly = board.rotations[0];
    EXPECT_EQ(weekly.cadence, RotationCadence::weekly);
    EXPECT_EQ(weekly.shiftLength, 2);
    ASSERT_EQ(weekly.participants.size(), 2);
    EXPECT_EQ(weekly.participants[1].label, u"u-ben"_s);
    EXPECT_EQ(weekly.activeParticipant->goalertUserId, u"u-ana"_s);
    // Entries that do not parse are left out one by one, so the list can be shorter than the one
    // sent. A value that is not a list at all is fatal instead, see
    // FatalShapesFailTheWholeReading.
    EXPECT_EQ(weekly.nextHandoffTimes, (QList<QDateTime>{utc("2025-03-01T08:00:00Z")}));
    EXPECT_EQ(weekly.deletable, std::nullopt);
    EXPECT_EQ(board.rotations[1].name, u"rot-f"_s);
    // A missing cadence is an empty optional, unlike a coverage code, which has an unrecognised
    // enumerator for the same purpose.
    EXPECT_EQ(board.rotations[1].cadence, std::nullopt);
    EXPECT_EQ(board.rotations[1].activeParticipant, std::nullopt);

    // Policies: a target with an empty label and a step with an empty id dropped.
    ASSERT_EQ(board.policies.size(), 2);
    const ChainPolicy &plant = board.policies[0];
    EXPECT_TRUE(plant.live);
    EXPECT_EQ(plant.repeat, 2);
    ASSERT_EQ(plant.steps.size(), 2);
    ASSERT_EQ(plant.steps[0].targets.size(), 1);
    EXPECT_FALSE(plant.steps[0].targets[0].opaque);
    EXPECT_EQ(plant.steps[0].reaches, (QStringList{u"Ana Ortiz"_s}));
    EXPECT_EQ(plant.steps[1].delayMinutes, 15);
    EXPECT_TRUE(plant.steps[1].reachesNobody);
    // Compared with true rather than tested for truth, since an optional holding false is itself
    // truthy. The first step leaves the field absent, which must not turn into false.
    EXPECT_EQ(plant.steps[1].pagesNobody, true);
    EXPECT_EQ(plant.steps[0].pagesNobody, std::nullopt);
    EXPECT_TRUE(plant.deletable->ok);
    EXPECT_EQ(board.policies[1].name, u"p2"_s);
    EXPECT_TRUE(board.policies[1].fixture);
    EXPECT_TRUE(board.policies[1].steps.isEmpty());
    EXPECT_FALSE(board.policies[1].live);

    // Lookups.
    EXPECT_EQ(board.onCallNow().size(), 1);
    EXPECT_EQ(board.person(u"u-ben"_s)->goalertUserId, u"u-ben"_s);
    EXPECT_EQ(board.person(u"nobody"_s), std::nullopt);
    EXPECT_EQ(board.schedule(u"nope"_s), std::nullopt);
    // The argument lists the ids to leave out: three people less u-ana leaves two, and naming all
    // three leaves none.
    EXPECT_EQ(board.pickerPeople({u"u-ana"_s}).size(), 2);
    EXPECT_TRUE(board.pickerPeople({u"u-ana"_s, u"u-ben"_s, u"u-demo"_s}).isEmpty());
}

TEST(OnCallBoardModel, UnknownBoardCases)
{
    QJsonObject body = jsonOf(kOnCallBoardJson);
    // One variation of the good body. An Undefined value stands for a key that is absent, which
    // differs from a key holding null.
    struct Case {
        const char *name;
        QJsonValue clientId;
        QJsonValue unknown;
        bool known;
    };
    // Two separate rules. A clientId rejects the board when it names another site, while a
    // missing, blank or non-text one is let through. The unknown key must be the boolean false:
    // missing, null and the text "false" each make the board unknown.
    const QList<Case> cases{
        {"other site", u"sb"_s, false, false},
        {"clientId missing", QJsonValue::Undefined, false, true},
        {"clientId blank", u"  "_s, false, true},
        {"clientId not text", 5, false, true},
        {"unknown missing", u"nb"_s, QJsonValue::Undefined, false},
        {"unknown true", u"nb"_s, true, false},
        {"unknown as text", u"nb"_s, u"false"_s, false},
        {"unknown null", u"nb"_s, QJsonValue::Null, false},
    };
    for (const Case &c : cases) {
        // A fresh copy per case, so a key removed or replaced in one case does not carry over into
        // the next.
        QJsonObject b = body;
        if (c.clientId.isUndefined())
            b.remove(u"clientId"_s);
        else
            b.insert(u"clientId"_s, c.clientId);
        if (c.unknown.isUndefined())
            b.remove(u"unknown"_s);
        else
            b.insert(u"unknown"_s, c.unknown);
        const OnCallBoard board = OnCallBoard::fromJson(b, u"nb"_s);
        EXPECT_EQ(!board.unknown, c.known) << c.name;
        if (!c.known) {
            // Compares the whole value, so nothing read from a rejected body may remain beside the
            // unknown flag.
            EXPECT_EQ(board, OnCallBoard::unknownBoard()) << c.name;
        }
    }
    // An empty object lacks the unknown key, so it falls under the same rule as the "unknown
    // missing" case.
    const OnCallBoard empty = OnCallBoard::fromJson(QJsonObject(), u"nb"_s);
    EXPECT_TRUE(empty.unknown);
    EXPECT_EQ(empty.days, 0);
    EXPECT_TRUE(empty.people.isEmpty());
    EXPECT_EQ(empty.asOf, std::nullopt);

    // Coverage as a list, or missing: no verdicts, nothing unpaged.
    QJsonObject listCoverage = body;
    // A coverage value of the wrong type is tolerated and read as no coverage. The fatal case
    // below is narrower: coverage is an object but its verdicts are not a list.
    listCoverage.insert(u"coverage"_s, QJsonArray{1, 2});
    const OnCallBoard b = OnCallBoard::fromJson(listCoverage, u"nb"_s);
    EXPECT_TRUE(b.verdicts.isEmpty());
    EXPECT_TRUE(b.notPaged.isEmpty());
    EXPECT_FALSE(b.people[2].notPaged);
}

TEST(OnCallBoardModel, FatalShapesFailTheWholeReading)
{
    const QJsonObject body = jsonOf(kOnCallBoardJson);
    QJsonObject verdicts = body;
    verdicts.insert(u"coverage"_s, QJsonObject{{u"verdicts"_s, QJsonObject{}}});
    EXPECT_THROW((void)OnCallBoard::fromJson(verdicts, u"nb"_s), OnCallBoardShapeError);

    QJsonObject handoffs = body;
    // The row has a valid id, so it is not dropped on its own; the text where a list of hand-over
    // times belongs fails the whole board.
    handoffs.insert(u"rotations"_s, QJsonArray{QJsonObject{{u"id"_s, u"r"_s}, {u"nextHandoffTimes"_s, u"soon"_s}}});
    EXPECT_THROW((void)OnCallBoard::fromJson(handoffs, u"nb"_s), OnCallBoardShapeError);

    QJsonObject asOf = body;
    // 9e12 seconds is roughly 285,000 years after 1970. It is a number, so the shape is right and
    // the error is a range error, not OnCallBoardShapeError.
    asOf.insert(u"asOf"_s, 9e12);
    EXPECT_THROW((void)OnCallBoard::fromJson(asOf, u"nb"_s), std::range_error);

    // The same shapes on a board for another site are never read.
    verdicts.insert(u"clientId"_s, u"sb"_s);
    // The site is checked before the shape, so the verdicts body that threw above now gives the
    // unknown board without an exception.
    EXPECT_TRUE(OnCallBoard::fromJson(verdicts, u"nb"_s).unknown);
}

TEST(OnCallBoardModel, IsoInstants)
{
    EXPECT_EQ(parseIsoUtc(u"2025-03-01T06:00:00Z"_s), utc("2025-03-01T06:00:00Z"));
    // Surrounding blanks are trimmed and the offset is applied: 08:00 at +02:00 is 06:00 UTC.
    EXPECT_EQ(parseIsoUtc(u" 2025-03-01T08:00:00+02:00 "_s), utc("2025-03-01T06:00:00Z"));
    // Digits beyond the millisecond are cut off: .123456 leaves 123.
    EXPECT_EQ(parseIsoUtc(u"2025-03-01T06:00:00.123456Z"_s)->toMSecsSinceEpoch() % 1000, 123);
    // Text without a zone is read as local time. The expected value is built in local time too, so
    // the test holds in whatever zone the machine uses. A bare date means local midnight.
    const QDateTime local(QDate(2025, 3, 1), QTime(6, 0), Qt::LocalTime);
    EXPECT_EQ(parseIsoUtc(u"2025-03-01T06:00:00"_s), local.toUTC());
    EXPECT_EQ(parseIsoUtc(u"2025-03-01"_s), QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::LocalTime).toUTC());
    // Empty text, unparsable text, a number and null all give nullopt rather than an exception,
    // which lets callers drop a single row.
    for (const QJsonValue &bad : {QJsonValue(u""_s), QJsonValue(u"soon"_s), QJsonValue(5), QJsonValue()})
        EXPECT_EQ(parseIsoUtc(bad), std::nullopt);
}

TEST(OnCallBoardModel, Describers)
{
    const OnCallBoard board = OnCallBoard::fromJson(jsonOf(kOnCallBoardJson), u"nb"_s);
    const BoardSchedule &day = board.schedules[0];
    EXPECT_EQ(describeHours(day.targets[0]), u"9:00 AM\u20135:00 PM, Mon, Tue, Wed \u00b7 All day, Sat"_s);
    // Hours without a selected day and a target without hours both mean the target does not come
    // on call, but they get different wording. everFires() is false for the first.
    EXPECT_EQ(describeHours(day.targets[1]), u"Never \u2014 no days selected"_s);
    EXPECT_FALSE(day.targets[1].everFires());
    EXPECT_TRUE(day.targets[0].everFires());
    EXPECT_EQ(describeHours(day.targets[2]), u"On the schedule, but no hours set \u2014 never on call"_s);

    // "24:00" is no 12-hour clock time and is shown as written, while "9:5" is read as 9:05 and
    // padded.
    ScheduleRule week{u"24:00"_s, u"9:5"_s, false,
                      {u"sun"_s, u"sun"_s, u"x"_s, u"Mon"_s, u"tue"_s, u"wed"_s, u"thu"_s}, false};
    EXPECT_EQ(describeRule(week), u"24:00\u20139:05 AM, every day"_s);
    // Day names match whatever their case and are printed capitalised, so "fri" becomes "Fri".
    week.weekdays = {u"Mon"_s, u"fri"_s};
    EXPECT_EQ(describeRule(week), u"24:00\u20139:05 AM, Mon, Fri"_s);

    BoardPerson person;
    EXPECT_EQ(describeChannels(person), std::nullopt);
    // Channel names match in either case. One that has no wording, such as "pager" below, is shown
    // as it came, and no channels at all gives nullopt rather than empty text.
    person.channels = {u"SMS"_s, u"VOICE"_s};
    EXPECT_EQ(describeChannels(person), u"text message and phone call"_s);
    person.channels = {u"pager"_s};
    EXPECT_EQ(describeChannels(person), u"pager"_s);
    person.channels = {u"push"_s, u"webhook"_s, u"slack_dm"_s};
    EXPECT_EQ(describeChannels(person), u"this app, this app and Slack"_s);
    EXPECT_EQ(channelLabel(u"Email"_s), u"email"_s);

    // The same rotation is changed step by step, so each check builds on the fields set before it.
    BoardRotation rotation;
    EXPECT_EQ(describeCadence(rotation), u"Unknown cadence"_s);
    rotation.cadenceText = u"fortnightly"_s;
    EXPECT_EQ(describeCadence(rotation), u"fortnightly"_s);
    // Once the cadence is set it wins over cadenceText, which still holds "fortnightly" here.
    rotation.cadence = RotationCadence::weekly;
    EXPECT_EQ(describeCadence(rotation), u"Weekly"_s);
    rotation.shiftLength = 1;
    EXPECT_EQ(describeCadence(rotation), u"Weekly"_s);
    // Lengths of 0 and 1 both read as the plain cadence name; the "Every N" wording starts at 2.
    rotation.shiftLength = 0;
    EXPECT_EQ(describeCadence(rotation), u"Weekly"_s);
    rotation.shiftLength = 2;
    EXPECT_EQ(describeCadence(rotation), u"Every 2 weeks"_s);
    rotation.cadence = RotationCadence::hourly;
    rotation.shiftLength = 12;
    EXPECT_EQ(describeCadence(rotation), u"Every 12 hours"_s);
}
