// Rotations without a window: the order strip's current and next nodes,
// reach notes and arrangement; the card's caption, next hand-off and
// hand-over texts; the member list and its moves; the rotation sheet's
// fields, validity and result; the participants sheet's note and result.

#include "features/oncall/state/rotationcard.h"
#include "features/oncall/state/rotationsheetstate.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// A fixed "now" that is passed into each call that needs the time, so results do not depend on the
// clock of the machine.
const QDateTime kRotaNow(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);

RotationParticipant rotaParticipant(const QString &id, const QString &label, int position)
{
    return {id, label, position};
}

// An empty `email` leaves the field unset instead of storing an empty string, which is the case
// where the avatar falls back to the label.
BoardPerson rotaPerson(const QString &id, const QString &label, bool reachable, const QString &email = {})
{
    BoardPerson p;
    p.goalertUserId = id;
    p.label = label;
    p.reachable = reachable;
    if (!email.isEmpty())
        p.email = email;
    return p;
}

// Ana (0), Ben (1), Cy (2); Ana reachable, Ben not, Cy not on the board.
BoardRotation rotaThree(std::optional<int> activePosition, QList<QDateTime> next = {kRotaNow.addSecs(3600)})
{
    // By default the next hand-off is one hour after `kRotaNow`, so the record counts as current.
    // An empty list stands for an unknown hand-off.
    BoardRotation r;
    r.id = u"rot-w"_s;
    r.name = u"Weekly pager"_s;
    r.timeZone = u"Europe/Berlin"_s;
    r.cadence = RotationCadence::weekly;
    r.cadenceText = u"weekly"_s;
    r.shiftLength = 1;
    r.fingerprint = u"fp-rot"_s;
    r.participants = {rotaParticipant(u"u-ana"_s, u"Ana Ortiz"_s, 0), rotaParticipant(u"u-ben"_s, u"Ben Kruger"_s, 1),
                      rotaParticipant(u"u-cy"_s, u"Cy Moss"_s, 2)};
    // `activePosition` indexes the three participants and must be 0 to 2; without a value nobody
    // holds the pager.
    if (activePosition)
        r.activeParticipant = r.participants.at(*activePosition);
    r.nextHandoffTimes = next;
    return r;
}

OnCallBoard rotaBoardOf(QList<BoardPerson> people)
{
    OnCallBoard b;
    b.unknown = false;
    b.people = std::move(people);
    return b;
}

// Cy is left out on purpose: a participant without a board entry has an unknown reach, which is
// not the same as Ben's known lack of one.
OnCallBoard rotaThreeBoard()
{
    return rotaBoardOf({rotaPerson(u"u-ana"_s, u"Ana Ortiz"_s, true, u"ana@nb.example"_s),
                    rotaPerson(u"u-ben"_s, u"Ben Kruger"_s, false)});
}

// The marks of all nodes as two parallel lists, one entry per node, so that a whole strip can be
// compared in one line.
struct RotaMarks {
    QList<bool> current;
    QList<bool> next;
};

RotaMarks rotaMarksOf(const QList<RotationStripNode> &nodes)
{
    RotaMarks m;
    for (const RotationStripNode &n : nodes) {
        m.current.append(n.current);
        m.next.append(n.next);
    }
    return m;
}

} // namespace

TEST(RotationStrip, CurrentAndNextNodes)
{
    struct Case {
        const char *name;
        BoardRotation rotation;
        QList<bool> current;
        QList<bool> next;
    };
    BoardRotation single = rotaThree(0);
    // The active participant was copied in `rotaThree`, so cutting the list down to the first one
    // leaves the holder in place.
    single.participants = {single.participants.first()};
    // The stale case has its hand-off at exactly `now`: a hand-off that is due already means that
    // the recorded holder may be out of date, so nobody is marked. With position 2 of three, the
    // next one wraps round to position 0. Without a known hand-off the holder is still shown, but
    // no successor.
    const QList<Case> cases{
        {"one participant is current, nobody next", single, {true}, {false}},
        {"stale record: neither current nor next", rotaThree(0, {kRotaNow}), {false, false, false},
         {false, false, false}},
        {"the last holds it: the first is next", rotaThree(2), {false, false, true}, {true, false, false}},
        {"no known hand-off: current only", rotaThree(1, {}), {false, true, false}, {false, false, false}},
        {"nobody holds it", rotaThree(std::nullopt), {false, false, false}, {false, false, false}},
    };
    for (const Case &c : cases) {
        const RotaMarks m = rotaMarksOf(rotationStripNodes(c.rotation, rotaThreeBoard(), kRotaNow));
        EXPECT_EQ(m.current, c.current) << c.name;
        EXPECT_EQ(m.next, c.next) << c.name;
    }
    // The holder is still set here; with no participants the strip must be empty all the same.
    BoardRotation none = rotaThree(0);
    none.participants.clear();
    EXPECT_TRUE(rotationStripNodes(none, rotaThreeBoard(), kRotaNow).isEmpty());
}

TEST(RotationStrip, NotesSpokenLabelsAndAvatarKeys)
{
    // Ana at position 0 holds the pager, so Ben is next and Cy is neither.
    const QList<RotationStripNode> nodes = rotationStripNodes(rotaThree(0), rotaThreeBoard(), kRotaNow);
    ASSERT_EQ(nodes.size(), 3);
    EXPECT_EQ(nodes[0].reach, StripReach::reachable);
    EXPECT_EQ(nodes[0].reachNote, QString());
    EXPECT_EQ(nodes[0].avatarKey, u"ana@nb.example"_s);
    // Positions start at 0 in the data and at 1 in speech.
    EXPECT_EQ(nodes[0].spoken, u"Position 1, Ana Ortiz, on call now"_s);
    EXPECT_EQ(nodes[1].reach, StripReach::unreachable);
    EXPECT_EQ(nodes[1].avatarKey, u"Ben Kruger"_s) << "without an e-mail the label keys the avatar";
    // Just the start of the note is compared, which leaves the clock time after "Today" open.
    EXPECT_TRUE(nodes[1].nextNote.startsWith(u"Next · takes over Today "_s)) << nodes[1].nextNote.toStdString();
    // The spoken label is built in a fixed order: position, name, role in the rotation, then the
    // reach note if there is one.
    EXPECT_EQ(nodes[1].spoken, u"Position 2, Ben Kruger, next, No working way to be reached"_s);
    EXPECT_EQ(nodes[2].reach, StripReach::unknown);
    EXPECT_EQ(nodes[2].reachNote, u"Whether they can be reached is unknown"_s);
    EXPECT_EQ(nodes[2].nextNote, QString());
}

TEST(RotationStrip, RowFromTheWidthOfAllNodesAndArrows)
{
    // The limits match 200 per node and 40 per gap: four nodes need 4 x 200 + 3 x 40 = 920, three
    // need 680 and one needs 200. The exact width still fits.
    EXPECT_TRUE(rotationStripInRow(4, 920, 4));
    EXPECT_FALSE(rotationStripInRow(4, 919.5, 4));
    EXPECT_TRUE(rotationStripInRow(3, 680, 4));
    EXPECT_FALSE(rotationStripInRow(3, 679, 4));
    EXPECT_TRUE(rotationStripInRow(1, 200, 4));
    // Without nodes there is no row, however wide the space is.
    EXPECT_FALSE(rotationStripInRow(0, 2000, 4));
}

TEST(RotationCard, CaptionNextHandoffAndHandOverTexts)
{
    // 14 hours and 5 minutes ahead, which the row below shows as "in 14h 5m".
    BoardRotation r = rotaThree(0, {kRotaNow.addSecs(14 * 3600 + 5 * 60)});
    EXPECT_EQ(rotationCardCaption(r), u"Weekly · times in Europe/Berlin"_s);
    // Without a zone the caption must not name one, so it speaks of the rotation's own zone. A
    // length of 2 changes "Weekly" to "Every 2 weeks" in the same caption.
    r.timeZone.clear();
    r.shiftLength = 2;
    EXPECT_EQ(rotationCardCaption(r), u"Every 2 weeks · times in the rotation’s own zone"_s);

    const std::optional<NextHandoffRow> row = nextHandoffRow(r, kRotaNow);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value, u"in 14h 5m"_s);
    r.nextHandoffTimes.clear();
    EXPECT_FALSE(nextHandoffRow(r, kRotaNow)) << "no row without a known hand-off";

    EXPECT_EQ(handOverTitle(r.name, u"Ben Kruger"_s), u"Hand Weekly pager to Ben Kruger?"_s);
    EXPECT_EQ(handOverMessage(r, u"Ben Kruger"_s),
              u"Ben Kruger takes the pager immediately, and Ana Ortiz stops being paged by this rotation. The order "
              "does not change; the next hand-off still happens on schedule."_s);
    // Without a known holder the message can't give a name, but it still has to say that somebody
    // stops being paged.
    r.activeParticipant.reset();
    EXPECT_TRUE(handOverMessage(r, u"Ben Kruger"_s).contains(u"and whoever holds it now stops"_s));
    EXPECT_EQ(handOverHolderNote(r.name), u"They are on call in Weekly pager right now. Change the order from the "
                                          "rotation itself to move anyone else."_s);
    EXPECT_EQ(handedOverText(u"Ben Kruger"_s, r.name), u"Ben Kruger is on call in Weekly pager"_s);
    EXPECT_EQ(rotationDeleteQuestion(r.name), u"Delete the Weekly pager rotation?"_s);
}

TEST(RotaMembers, OfTheBoardsPersonOrUnknown)
{
    // The board's label wins over the one in the participant record: "ben (wire)" becomes "Ben
    // Kruger".
    const QList<BoardPerson> people = rotaThreeBoard().people;
    EXPECT_EQ(RotaMember::of(rotaParticipant(u"u-ben"_s, u"ben (wire)"_s, 1), people),
              (RotaMember{u"u-ben"_s, u"Ben Kruger"_s, false}));
    // Someone who is not on the board keeps the participant's label, and the reach stays without a
    // value instead of becoming false.
    EXPECT_EQ(RotaMember::of(rotaParticipant(u"u-cy"_s, u"Cy Moss"_s, 2), people),
              (RotaMember{u"u-cy"_s, u"Cy Moss"_s, std::nullopt}));
    // Index 2 is shown as "3.", and the holder's mark comes from comparing ids. The last flag is
    // false for an unknown reach and true below for a known lack of one.
    EXPECT_EQ(rotaMemberRow(RotaMember{u"u-cy"_s, u"Cy Moss"_s, std::nullopt}, 2, u"u-cy"_s),
              (RotaMemberRow{u"3. Cy Moss"_s, u"On call now"_s, u"Whether they can be reached is unknown"_s, false}));
    EXPECT_EQ(rotaMemberRow(RotaMember{u"u-ben"_s, u"Ben Kruger"_s, false}, 0, std::nullopt),
              (RotaMemberRow{u"1. Ben Kruger"_s, QString(), u"No working way to be reached"_s, true}));
}

TEST(RotaMembers, MovesAndCandidates)
{
    QList<RotaMember> members{{u"a"_s, u"A"_s, true}, {u"b"_s, u"B"_s, true}, {u"c"_s, u"C"_s, true}};
    // The list order is part of the contract: up, down, take out. The first member can't move up,
    // the last can't move down, and a lone member can just be taken out.
    EXPECT_EQ(rotaMemberActions(0, 3), (QList{RotaMemberAction::moveDown, RotaMemberAction::takeOut}));
    EXPECT_EQ(rotaMemberActions(1, 3),
              (QList{RotaMemberAction::moveUp, RotaMemberAction::moveDown, RotaMemberAction::takeOut}));
    EXPECT_EQ(rotaMemberActions(2, 3), (QList{RotaMemberAction::moveUp, RotaMemberAction::takeOut}));
    EXPECT_EQ(rotaMemberActions(0, 1), (QList{RotaMemberAction::takeOut}));
    // Moving index 0 down swaps a and b, giving b, a, c; moving index 2 up then swaps a and c,
    // giving b, c, a.
    applyRotaMemberAction(members, 0, RotaMemberAction::moveDown);
    EXPECT_EQ(rotaMemberIds(members), (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    applyRotaMemberAction(members, 2, RotaMemberAction::moveUp);
    EXPECT_EQ(rotaMemberIds(members), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    // Both calls ask for something that can't be done: there is nothing above index 0, and index 5
    // lies past three members. The list has to stay as it is.
    applyRotaMemberAction(members, 0, RotaMemberAction::moveUp);
    applyRotaMemberAction(members, 5, RotaMemberAction::takeOut);
    EXPECT_EQ(rotaMemberIds(members), (QStringList{u"b"_s, u"c"_s, u"a"_s})) << "out of range changes nothing";
    applyRotaMemberAction(members, 1, RotaMemberAction::takeOut);
    EXPECT_EQ(rotaMemberIds(members), (QStringList{u"b"_s, u"a"_s}));

    const QList<BoardPerson> people{rotaPerson(u"a"_s, u"A"_s, true), rotaPerson(u"x"_s, u"X"_s, true),
                                    rotaPerson(u"b"_s, u"B"_s, true), rotaPerson(u"y"_s, u"Y"_s, false)};
    QStringList ids;
    // After the removal b and a are members, so x and y are left. y can't be reached and is
    // offered all the same.
    for (const BoardPerson &p : rotaCandidates(people, members))
        ids.append(p.goalertUserId);
    EXPECT_EQ(ids, (QStringList{u"x"_s, u"y"_s})) << "board order, members left out";
}

TEST(RotationSheet, TurnLengthTexts)
{
    // The singular is used for 1 alone, so 0 takes the plural, as in "0 days".
    const QList<std::tuple<int, RotationCadence, QString>> cases{
        {1, RotationCadence::weekly, u"1 week"_s},   {2, RotationCadence::weekly, u"2 weeks"_s},
        {2, RotationCadence::daily, u"2 days"_s},    {12, RotationCadence::hourly, u"12 hours"_s},
        {1, RotationCadence::monthly, u"1 month"_s}, {0, RotationCadence::daily, u"0 days"_s},
    };
    for (const auto &[n, cadence, text] : cases)
        EXPECT_EQ(turnLengthText(n, cadence), text);
    EXPECT_EQ(turnLengthChoices(), (QList<int>{1, 2, 3, 4, 6, 8, 12}));
    EXPECT_EQ(cadenceDetail(RotationCadence::hourly), u"A turn lasts one hour by default."_s);
}

TEST(RotationSheet, NewRotationNeedsANameAndAMember)
{
    // Without a rotation the sheet starts as new, with one week in UTC and a first hand-off 24
    // hours after now.
    RotationSheetState s = RotationSheetState::initial(kRotaNow, {}, std::nullopt);
    EXPECT_TRUE(s.isNew);
    EXPECT_EQ(s.timeZone, u"UTC"_s);
    EXPECT_EQ(s.cadence, RotationCadence::weekly);
    EXPECT_EQ(s.shiftLength, 1);
    EXPECT_EQ(s.firstHandoff, kRotaNow.addSecs(24 * 3600));
    EXPECT_TRUE(s.handoffKnown());
    const QList<RotationSheetRow> rows = rotationSheetRows(s, kRotaNow);
    // Rows are addressed by position: 0 is the name, 2 the cadence, 3 the turn length and 4 the
    // first hand-off. The last field marks a row that still needs an entry.
    EXPECT_EQ(rows[0], (RotationSheetRow{u"Name"_s, u"Choose"_s, true}));
    EXPECT_EQ(rows[4].title, u"First hand-off"_s);
    EXPECT_TRUE(rows[4].value.startsWith(u"Tomorrow "_s)) << rows[4].value.toStdString();
    EXPECT_FALSE(s.valid());
    // A member is present here, so the blank name is the one reason for the refusal. The name
    // counts after trimming, and the result carries the trimmed form.
    s.name = u"   "_s;
    s.members = {{u"u-ana"_s, u"Ana"_s, true}};
    EXPECT_FALSE(s.valid()) << "blanks only";
    s.name = u"  Night pager "_s;
    EXPECT_TRUE(s.valid());
    s.members.clear();
    EXPECT_FALSE(s.valid()) << "no member";
    s.members = {{u"u-ana"_s, u"Ana"_s, true}};
    const RotationEditorResult result = s.result();
    EXPECT_EQ(result.name, u"Night pager"_s);
    EXPECT_EQ(result.participants, QStringList{u"u-ana"_s});
    // The preset hand-off doesn't count as a change; the flag stays false until somebody picks a
    // time.
    EXPECT_FALSE(result.handoffChanged);
}

TEST(RotationSheet, ExistingRotationWithoutHandoffOrKnownCadence)
{
    BoardRotation r = rotaThree(0, {});
    // A cadence that the client doesn't know has no value and just its text, "fortnightly". The
    // sheet then falls back to weekly, and the result sends weekly too.
    r.cadence.reset();
    r.cadenceText = u"fortnightly"_s;
    r.shiftLength = 2;
    r.timeZone.clear();
    RotationSheetState s = RotationSheetState::initial(kRotaNow, rotaThreeBoard().people, r);
    EXPECT_FALSE(s.isNew);
    EXPECT_TRUE(s.valid()) << "an edit needs no member list";
    EXPECT_EQ(s.timeZone, u"UTC"_s);
    EXPECT_EQ(s.cadence, RotationCadence::weekly);
    // Cy is counted as well, so members come from the rotation even when the board has no such
    // person.
    EXPECT_EQ(s.members.size(), 3);
    QList<RotationSheetRow> rows = rotationSheetRows(s, kRotaNow);
    EXPECT_EQ(rows[2].value, u"Weekly"_s);
    EXPECT_EQ(rows[3].value, u"2 weeks"_s);
    // An edit doesn't invent a time the way a new rotation does: the row says "Not set" and asks
    // for attention.
    EXPECT_EQ(rows[4], (RotationSheetRow{u"First hand-off"_s, u"Not set"_s, true}));
    EXPECT_FALSE(s.result().handoffChanged);
    EXPECT_EQ(s.result().cadence, RotationCadence::weekly);

    s.cadence = RotationCadence::daily;
    rows = rotationSheetRows(s, kRotaNow);
    EXPECT_EQ(rows[3].value, u"2 days"_s) << "the length stays when the cadence changes";
    // Both fields are set together: the time clears the attention mark on the row, and the flag
    // tells the result that the hand-off was changed.
    s.firstHandoff = kRotaNow.addDays(2);
    s.handoffChanged = true;
    EXPECT_FALSE(rotationSheetRows(s, kRotaNow)[4].attention);
    EXPECT_TRUE(s.result().handoffChanged);
}

TEST(ParticipantsSheet, NoteFollowsTheMembers)
{
    const QList<BoardPerson> people = rotaThreeBoard().people;
    const BoardRotation r = rotaThree(0);
    QList<RotaMember> members;
    for (const RotationParticipant &p : r.participants)
        members.append(RotaMember::of(p, people));
    EXPECT_EQ(participantsNote(r, people, members),
              (ParticipantsNote{u"Ana Ortiz is on call now and stays on call after this change."_s, false}));
    // While the holder is still in the list, the result names them, so that saving the order keeps
    // the pager where it is.
    EXPECT_EQ(participantsResult(r, members).keepOnCall, u"u-ana"_s);

    // Taking Ana out leaves Ben first, and he is the one named to get the pager. The second field
    // turns the note into a warning, because saving now changes who is paged.
    const RotaMember ana = members.takeFirst();
    EXPECT_EQ(participantsNote(r, people, members),
              (ParticipantsNote{u"Ana Ortiz is on call now and is no longer in the order — saving hands the pager "
                                "to Ben Kruger. You will be asked to confirm that."_s,
                                true}));
    // The holder is gone from the list, so there is nobody to keep on call.
    EXPECT_EQ(participantsResult(r, members).keepOnCall, std::nullopt);
    // Ana returns at the end, not at her old place. Being in the list is what counts for the
    // warning, not the position.
    members.append(ana);
    EXPECT_FALSE(participantsNote(r, people, members).warning) << "added back";

    // An empty list is still turned into a result: no ids and nobody kept on call, with a note
    // that says the pager goes to nobody.
    members.clear();
    EXPECT_TRUE(participantsNote(r, people, members).text.contains(u"hands the pager to nobody."_s));
    const ParticipantsEditorResult empty = participantsResult(r, members);
    EXPECT_TRUE(empty.orderedUserIds.isEmpty());
    EXPECT_FALSE(empty.keepOnCall);

    // Without a holder no pager changes hands, so there is no warning even though the list is
    // empty.
    EXPECT_EQ(participantsNote(rotaThree(std::nullopt), people, members),
              (ParticipantsNote{u"Nobody is on call in this rotation yet."_s, false}));
    EXPECT_EQ(participantsSheetTitle(r.name), u"Who is in Weekly pager"_s);
}
