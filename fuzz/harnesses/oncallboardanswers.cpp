// The backend's on-call board and summary answers and its refusal bodies:
// the board's tolerant readers (a bad row dropped alone, three shapes fatal),
// the summary with its index by e-mail, and the refusal of a change.
#include "harness.h"

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/state/oncallboardtexts.h"
#include "features/oncall/state/oncallindex.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace korvo::fuzz {

namespace {

// Holds a board that was read to the promises its users lean on. A body the reader refuses with
// one of the two caught exceptions ends the check quietly; an exception of another type leaves
// this function uncaught.
void checkBoard(const QJsonObject &body)
{
    OnCallBoard board;
    try {
        board = OnCallBoard::fromJson(body, QStringLiteral("north-basin"));
    } catch (const OnCallBoardShapeError &) {
        return;
    } catch (const std::range_error &) {
        return;
    }
    // An unknown board must equal the canonical one field for field, so no half-read row can ride
    // along with the flag. The checks of rows below are then skipped.
    if (board.unknown) {
        require(board == OnCallBoard::unknownBoard(), "the unknown board holds something");
        return;
    }
    for (const BoardPerson &p : board.people) {
        require(!p.goalertUserId.isEmpty() && !p.label.isEmpty(), "a person without id or label");
        // The flag and the board's list state the same fact twice, so they are compared in both
        // directions: a flagged person missing from the list fails, and so does a listed person
        // without the flag.
        require(p.notPaged == board.notPaged.contains(p.goalertUserId), "a person's not-paged flag is wrong");
        require(!p.email || !p.email->isEmpty(), "an empty e-mail is kept");
        (void)describeChannels(p);
    }
    for (const BoardSchedule &s : board.schedules) {
        require(!s.id.isEmpty() && !s.name.isEmpty(), "a schedule without id or name");
        // Three targets may come back as two people and one rotation; two people and no rotation
        // would mean that a target fell out while they were sorted.
        require(s.people().size() + s.rotations().size() == s.targets.size(), "schedule targets lost");
        for (const ScheduleTarget &t : s.targets)
            (void)describeHours(t);
        for (const BoardShift &shift : s.shifts)
            require(shift.start.isValid() && shift.end.isValid(), "a shift without its times");
    }
    for (const BoardRotation &r : board.rotations) {
        require(!r.id.isEmpty(), "a rotation without id");
        require(!describeCadence(r).isEmpty(), "a cadence without words");
        for (const QDateTime &t : r.nextHandoffTimes)
            require(t.isValid(), "an invalid hand-over time");
    }
    for (const ChainPolicy &p : board.policies) {
        require(!p.id.isEmpty(), "a policy without id");
        for (const ChainStep &step : p.steps) {
            require(!step.id.isEmpty(), "a step without id");
            for (const ChainTarget &t : step.targets)
                require(!t.label.isEmpty(), "a target without label");
        }
    }
    for (const CoverageVerdict &v : board.verdicts)
        require(!v.codeText.isEmpty(), "a verdict without its code");
    (void)board.onCallNow();
}

// Reads the same body as a summary and builds the index from it. Only a range error counts as a
// refusal here.
void checkSummary(const QJsonObject &body)
{
    OnCallSnapshot snapshot;
    try {
        snapshot = OnCallSnapshot::fromJson(body, QStringLiteral("north-basin"));
    } catch (const std::range_error &) {
        return;
    }
    const OnCallIndex index = OnCallIndex::of(snapshot);
    // A repeated address in the ordered list, or one missing from the map, makes the two sizes
    // differ.
    require(index.emails().size() == index.byEmail().size(), "the index's order and map differ");
    for (const QString &email : index.emails()) {
        // Keys must already be trimmed and in lower case, as a key in another form would be missed
        // by a lookup with the normalised address.
        require(!email.isEmpty() && email == email.trimmed().toLower(), "an index key is not normalised");
        require(index.forEmail(email).state != MemberOnCallState::unknown, "a listed person reads as unknown");
    }
    if (snapshot.unknown)
        require(index == OnCallIndex::empty(), "an unknown summary gives an index");
}

} // namespace

// Bytes that are no JSON object give an empty object, so all three readers also meet a body with
// no fields.
int onCallBoardAnswers(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    const QJsonObject body = document.object();
    checkBoard(body);
    checkSummary(body);
    if (const std::optional<OnCallRefusal> refusal = OnCallRefusal::tryFrom(QJsonValue(body))) {
        require(!refusal->code.isEmpty() && !refusal->message.isEmpty(), "a refusal without code or message");
        // The flag may be absent, but one that is present must hold text.
        require(!refusal->confirmWith || !refusal->confirmWith->isEmpty(), "an empty confirmation flag");
    }
    return 0;
}

} // namespace korvo::fuzz
