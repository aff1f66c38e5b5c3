/*
 * Turns the JSON of an on-call board into plain value structs and maps the enums to and from their
 * wire texts. OnCallBoard::fromJson is the entry for a whole board: it first decides whether the
 * body may be used at all, then hands the lists to row readers, which call their nested readers in
 * turn. A row reader answers nothing when a required member is missing, and the list helper then
 * leaves out that row alone. Exceptions are not caught here, so one ends the reading of the entire
 * board. The results hold their own values and share no state with the JSON.
 */
#include "features/oncall/data/oncallboard.h"

#include "core/json/lenientjson.h"
#include "data/alerts/alert.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The loose readers every record uses besides core's; none of them throws on
// a wrong type.
QList<QJsonObject> boardMaps(const QJsonValue &value)
{
    // A list such as [null, "a", {"id": "x"}] gives one object; null, a single object or a missing
    // member in place of the list gives none. The result cannot tell a wrong type from an empty
    // list, so a caller that must know has to check the type first.
    QList<QJsonObject> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue &entry : value.toArray()) {
        if (entry.isObject())
            out.append(entry.toObject());
    }
    return out;
}

// Takes a JSON true or false only; 1 and "true" both give the fallback. Callers pick the fallback
// per member, so it decides how a missing flag reads on the board.
bool boardBool(const QJsonValue &value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

// Keeps a missing flag apart from false, for members where "not stated" has to stay visible in the
// struct.
std::optional<bool> boardOptionalBool(const QJsonValue &value)
{
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// The value, or the fallback when it is empty.
QString boardOrElse(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

// T needs a static tryFromJson that returns an optional T. Objects reach it in list order; a
// rejected one is skipped and the rest stay. An exception from T passes straight through, which is
// how one rotation with a malformed handoff list stops the reading of a board.
template<typename T>
QList<T> boardRows(const QJsonValue &value)
{
    QList<T> out;
    for (const QJsonObject &entry : boardMaps(value)) {
        if (std::optional<T> row = T::tryFromJson(entry))
            out.append(std::move(*row));
    }
    return out;
}

// None means the backend gave no usable answer about deletion, which differs from a Deletable
// whose ok is false.
std::optional<Deletable> boardDeletable(const QJsonObject &json)
{
    return Deletable::tryFromJson(json.value("deletable"_L1));
}

} // namespace

// The switch has no default label, so a compiler that checks enum switches can point out a member
// without a text. The return after it covers a value that matches no enumerator, for instance one
// made by a cast.
QString pushStateWire(PushState state)
{
    switch (state) {
    case PushState::receiving:
        return u"receiving"_s;
    case PushState::muted:
        return u"muted"_s;
    case PushState::noDevice:
        return u"no_device"_s;
    case PushState::unknown:
        return u"unknown"_s;
    case PushState::demoAccount:
        return u"demo_account"_s;
    }
    return u"unknown"_s;
}

// Compares with the output of pushStateWire, so the two directions cannot drift apart. Nothing is
// trimmed and case counts: "muted" is found, "Muted" and " muted" are not. A new enumerator has to
// join this list as well, or its text would be written but not read back.
std::optional<PushState> pushStateTryParse(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    for (PushState state :
         {PushState::receiving, PushState::muted, PushState::noDevice, PushState::unknown, PushState::demoAccount}) {
        if (pushStateWire(state) == text)
            return state;
    }
    return std::nullopt;
}

// A value outside the enumerators reads as weekly, and the label and unit functions below fall
// back the same way, so the three texts agree.
QString rotationCadenceWire(RotationCadence cadence)
{
    switch (cadence) {
    case RotationCadence::hourly:
        return u"hourly"_s;
    case RotationCadence::daily:
        return u"daily"_s;
    case RotationCadence::weekly:
        return u"weekly"_s;
    case RotationCadence::monthly:
        return u"monthly"_s;
    }
    return u"weekly"_s;
}

// Not a wire text: rotationCadenceOf would reject "Weekly" because of its capital.
QString rotationCadenceLabel(RotationCadence cadence)
{
    switch (cadence) {
    case RotationCadence::hourly:
        return u"Hourly"_s;
    case RotationCadence::daily:
        return u"Daily"_s;
    case RotationCadence::weekly:
        return u"Weekly"_s;
    case RotationCadence::monthly:
        return u"Monthly"_s;
    }
    return u"Weekly"_s;
}

// The singular form; a caller that shows a count such as 2 has to build the plural itself.
QString rotationCadenceUnit(RotationCadence cadence)
{
    switch (cadence) {
    case RotationCadence::hourly:
        return u"hour"_s;
    case RotationCadence::daily:
        return u"day"_s;
    case RotationCadence::weekly:
        return u"week"_s;
    case RotationCadence::monthly:
        return u"month"_s;
    }
    return u"week"_s;
}

// Matches exactly, so the caller trims first, as BoardRotation does. A cadence such as "yearly"
// gives none, and BoardRotation then still holds the received text in cadenceText.
std::optional<RotationCadence> rotationCadenceOf(const QString &text)
{
    for (RotationCadence cadence :
         {RotationCadence::hourly, RotationCadence::daily, RotationCadence::weekly, RotationCadence::monthly}) {
        if (rotationCadenceWire(cadence) == text)
            return cadence;
    }
    return std::nullopt;
}

QString coverageCodeWire(CoverageCode code)
{
    switch (code) {
    case CoverageCode::chainEmpty:
        return u"chain_empty"_s;
    case CoverageCode::stepReachesNobody:
        return u"step_reaches_nobody"_s;
    case CoverageCode::scheduleEmpty:
        return u"schedule_empty"_s;
    case CoverageCode::noOneOnCall:
        return u"no_one_on_call"_s;
    case CoverageCode::personOnCallUnreachable:
        return u"person_on_call_unreachable"_s;
    case CoverageCode::methodPendingNeverVerified:
        return u"method_pending_never_verified"_s;
    // This member has no text of its own, so the received code cannot be rebuilt from the enum;
    // CoverageVerdict keeps it in codeText.
    case CoverageCode::unrecognised:
        return QString();
    }
    return QString();
}

// The list omits unrecognised, whose wire text is empty, so empty or unfamiliar text matches
// nothing and ends at the last return. A new code has to be added here too, or it would keep
// reading as unrecognised.
CoverageCode coverageCodeOf(const QString &text)
{
    for (CoverageCode code : {CoverageCode::chainEmpty, CoverageCode::stepReachesNobody, CoverageCode::scheduleEmpty,
                              CoverageCode::noOneOnCall, CoverageCode::personOnCallUnreachable,
                              CoverageCode::methodPendingNeverVerified}) {
        if (coverageCodeWire(code) == text)
            return code;
    }
    return CoverageCode::unrecognised;
}

// A person goes out as "user", the same word BoardSchedule::people looks for in a target's kind.
QString chainTargetKindWire(ChainTargetKind kind)
{
    switch (kind) {
    case ChainTargetKind::person:
        return u"user"_s;
    case ChainTargetKind::schedule:
        return u"schedule"_s;
    case ChainTargetKind::rotation:
        return u"rotation"_s;
    }
    return u"user"_s;
}

QString coverIntentWire(CoverIntent intent)
{
    switch (intent) {
    case CoverIntent::add:
        return u"add"_s;
    case CoverIntent::off:
        return u"off"_s;
    case CoverIntent::replace:
        return u"replace"_s;
    }
    return u"add"_s;
}

// On a device two hours ahead of UTC, 08:00 without a zone becomes 06:00 UTC, 08:00 marked Z stays
// 08:00, and a date alone becomes 22:00 UTC of the day before. Callers choose what none means: a
// shift is dropped, a handoff time is skipped, a window edge stays empty.
std::optional<QDateTime> parseIsoUtc(const QJsonValue &value)
{
    const QString text = jsonTrimmedText(value);
    if (text.isEmpty())
        return std::nullopt;
    // A date alone, or a date-time with an optional fraction and zone; one
    // without a zone is the device's local time.
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        // The start of the local day is not 00:00 where a clock change skips midnight. A day the
        // local zone left out altogether has no start, hence the second validity check below.
        parsed = date.startOfDay();
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

// The id and both flags are required: a person whose onCall is missing or is the text "true" is
// dropped rather than shown as off call. The notPaged member is not read here and stays false
// until OnCallBoard::fromJson fills it from the coverage block.
std::optional<BoardPerson> BoardPerson::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    BoardPerson person;
    person.goalertUserId = jsonTrimmedText(json.value("goalertUserId"_L1));
    const QJsonValue reachable = json.value("reachable"_L1);
    const QJsonValue onCall = json.value("onCall"_L1);
    if (person.goalertUserId.isEmpty() || !reachable.isBool() || !onCall.isBool())
        return std::nullopt;
    person.reachable = reachable.toBool();
    person.onCall = onCall.toBool();
    person.label = boardOrElse(jsonTrimmedText(json.value("label"_L1)), person.goalertUserId);
    person.email = jsonNonBlankText(json.value("email"_L1));
    person.channels = jsonNonBlankTexts(json.value("channels"_L1));
    // None stands for a missing or unfamiliar text, which is not the same as PushState::unknown, a
    // state the backend names itself.
    person.pushState = pushStateTryParse(json.value("pushState"_L1));
    person.demoAccount = json.value("demoAccount"_L1) == QJsonValue(true);
    return person;
}

std::optional<DeleteBlocker> DeleteBlocker::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    // Filled by position, so the order must follow the struct's declaration: kind, id, name,
    // detail. All four are texts, so a swap would still compile.
    DeleteBlocker blocker{jsonTrimmedText(json.value("kind"_L1)), jsonTrimmedText(json.value("id"_L1)), jsonTrimmedText(json.value("name"_L1)),
                          jsonTrimmedText(json.value("detail"_L1))};
    // The name is the one required part; a blocker without an id or kind is kept with those texts
    // empty.
    if (blocker.name.isEmpty())
        return std::nullopt;
    return blocker;
}

// Without a real boolean in ok there is no answer at all. A missing blockedBy still gives a
// Deletable, with an empty list, and unnamed blockers are left out of it; ok is taken as sent and
// not derived from the list.
std::optional<Deletable> Deletable::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const QJsonValue ok = json.value("ok"_L1);
    if (!ok.isBool())
        return std::nullopt;
    return Deletable{ok.toBool(), boardRows<DeleteBlocker>(json.value("blockedBy"_L1))};
}

// The label is required here, not the id, so a target can be present with an empty id or kind.
std::optional<ChainTarget> ChainTarget::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    ChainTarget target;
    target.label = jsonTrimmedText(json.value("label"_L1));
    if (target.label.isEmpty())
        return std::nullopt;
    target.kind = jsonTrimmedText(json.value("kind"_L1));
    target.id = jsonTrimmedText(json.value("id"_L1));
    // Missing means opaque, unlike the other plain flags of the chain records, which fall back to
    // false.
    target.opaque = boardBool(json.value("opaque"_L1), true);
    target.notPaged = boardOptionalBool(json.value("notPaged"_L1));
    return target;
}

std::optional<ChainStep> ChainStep::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    ChainStep step;
    step.id = jsonTrimmedText(json.value("id"_L1));
    if (step.id.isEmpty())
        return std::nullopt;
    step.delayMinutes = jsonInt(json.value("delayMinutes"_L1));
    step.targets = boardRows<ChainTarget>(json.value("targets"_L1));
    step.reaches = jsonNonBlankTexts(json.value("reaches"_L1));
    // A missing reachesNobody reads as false even when reaches is empty; the two are not compared.
    // For pagesNobody a missing value stays distinct from false.
    step.reachesNobody = boardBool(json.value("reachesNobody"_L1), false);
    step.pagesNobody = boardOptionalBool(json.value("pagesNobody"_L1));
    return step;
}

// A policy without an id is dropped with its steps. A step or target that cannot be read is
// dropped further down, so the policy can arrive with fewer steps than were sent. The name falls
// back to the id, which keeps it from being empty.
std::optional<ChainPolicy> ChainPolicy::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    ChainPolicy policy;
    policy.id = jsonTrimmedText(json.value("id"_L1));
    if (policy.id.isEmpty())
        return std::nullopt;
    policy.name = boardOrElse(jsonTrimmedText(json.value("name"_L1)), policy.id);
    policy.fixture = boardBool(json.value("fixture"_L1), false);
    policy.repeat = jsonInt(json.value("repeat"_L1));
    policy.live = boardBool(json.value("live"_L1), false);
    policy.fingerprint = jsonTrimmedText(json.value("fingerprint"_L1));
    policy.steps = boardRows<ChainStep>(json.value("steps"_L1));
    policy.deletable = boardDeletable(json);
    return policy;
}

std::optional<RotationParticipant> RotationParticipant::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    RotationParticipant participant;
    participant.goalertUserId = jsonTrimmedText(json.value("goalertUserId"_L1));
    const std::optional<int> position = jsonInt(json.value("position"_L1));
    // Tests whether a position was given, not its value, so position 0 is kept.
    if (participant.goalertUserId.isEmpty() || !position)
        return std::nullopt;
    participant.position = *position;
    participant.label = boardOrElse(jsonTrimmedText(json.value("label"_L1)), participant.goalertUserId);
    return participant;
}

// The id is checked before the handoff list, so a rotation without an id is dropped quietly even
// if that list is malformed. With an id, a missing nextHandoffTimes gives an empty list, while
// null, a text or an object throws.
std::optional<BoardRotation> BoardRotation::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    BoardRotation rotation;
    rotation.id = jsonTrimmedText(json.value("id"_L1));
    if (rotation.id.isEmpty())
        return std::nullopt;
    const QJsonValue handoffs = json.value("nextHandoffTimes"_L1);
    if (!handoffs.isUndefined() && !handoffs.isArray())
        throw OnCallBoardShapeError("a rotation's nextHandoffTimes is not a list");
    rotation.name = boardOrElse(jsonTrimmedText(json.value("name"_L1)), rotation.id);
    rotation.timeZone = jsonTrimmedText(json.value("timeZone"_L1));
    rotation.cadenceText = jsonTrimmedText(json.value("cadence"_L1));
    // Read from the trimmed text just stored. For an unfamiliar cadence this is none while
    // cadenceText still holds what was sent.
    rotation.cadence = rotationCadenceOf(rotation.cadenceText);
    rotation.shiftLength = jsonInt(json.value("shiftLength"_L1));
    rotation.fingerprint = jsonTrimmedText(json.value("fingerprint"_L1));
    rotation.participants = boardRows<RotationParticipant>(json.value("participants"_L1));
    // Null, a missing member or a participant without a position all leave this empty; it is not
    // looked up in the participants list.
    rotation.activeParticipant = RotationParticipant::tryFromJson(json.value("activeParticipant"_L1));
    // An undefined value turns into an empty array here. A single time that cannot be read is
    // skipped without affecting the others.
    for (const QJsonValue &entry : handoffs.toArray()) {
        if (std::optional<QDateTime> at = parseIsoUtc(entry))
            rotation.nextHandoffTimes.append(*at);
    }
    rotation.deletable = boardDeletable(json);
    return rotation;
}

// Has no failing case: an empty object gives a rule with empty times and no weekdays that never
// fires.
ScheduleRule ScheduleRule::fromJson(const QJsonObject &json)
{
    ScheduleRule rule;
    rule.weekdays = jsonNonBlankTexts(json.value("weekdays"_L1));
    rule.start = jsonTrimmedText(json.value("start"_L1));
    rule.end = jsonTrimmedText(json.value("end"_L1));
    rule.allDay = boardBool(json.value("allDay"_L1), false);
    // Must come after weekdays, because the fallback depends on them: with ["mon"] and no
    // neverFires the rule fires, with no weekdays it does not. A boolean from the backend wins
    // over both.
    rule.neverFires = boardBool(json.value("neverFires"_L1), rule.weekdays.isEmpty());
    return rule;
}

// False for a target without rules, since any_of over an empty range is false.
bool ScheduleTarget::everFires() const
{
    return std::any_of(rules.cbegin(), rules.cend(), [](const ScheduleRule &rule) { return !rule.neverFires; });
}

std::optional<ScheduleTarget> ScheduleTarget::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    ScheduleTarget target;
    target.id = jsonTrimmedText(json.value("id"_L1));
    if (target.id.isEmpty())
        return std::nullopt;
    target.kind = jsonTrimmedText(json.value("kind"_L1));
    target.label = boardOrElse(jsonTrimmedText(json.value("label"_L1)), target.id);
    for (const QJsonObject &rule : boardMaps(json.value("rules"_L1)))
        target.rules.append(ScheduleRule::fromJson(rule));
    return target;
}

std::optional<BoardShift> BoardShift::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    const std::optional<QDateTime> start = parseIsoUtc(json.value("start"_L1));
    const std::optional<QDateTime> end = parseIsoUtc(json.value("end"_L1));
    BoardShift shift;
    shift.goalertUserId = jsonTrimmedText(json.value("goalertUserId"_L1));
    // A shift needs both ends and a person; if either time is unreadable the whole shift is
    // dropped instead of being shown open-ended.
    if (!start || !end || shift.goalertUserId.isEmpty())
        return std::nullopt;
    shift.start = *start;
    shift.end = *end;
    shift.label = boardOrElse(jsonTrimmedText(json.value("label"_L1)), shift.goalertUserId);
    shift.truncated = boardBool(json.value("truncated"_L1), false);
    shift.startsBeforeWindow = boardBool(json.value("startsBeforeWindow"_L1), false);
    return shift;
}

// Together with rotations() this splits the targets in two: each target lands in exactly one of
// the lists, in its original order. A target with an empty or unfamiliar kind counts as a
// rotation. Both build new lists of copies on each call.
QList<ScheduleTarget> BoardSchedule::people() const
{
    QList<ScheduleTarget> out;
    for (const ScheduleTarget &target : targets) {
        if (target.kind == "user"_L1)
            out.append(target);
    }
    return out;
}

QList<ScheduleTarget> BoardSchedule::rotations() const
{
    QList<ScheduleTarget> out;
    for (const ScheduleTarget &target : targets) {
        if (target.kind != "user"_L1)
            out.append(target);
    }
    return out;
}

std::optional<BoardSchedule> BoardSchedule::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    BoardSchedule schedule;
    schedule.id = jsonTrimmedText(json.value("id"_L1));
    if (schedule.id.isEmpty())
        return std::nullopt;
    schedule.name = boardOrElse(jsonTrimmedText(json.value("name"_L1)), schedule.id);
    schedule.timeZone = jsonTrimmedText(json.value("timeZone"_L1));
    schedule.fingerprint = jsonTrimmedText(json.value("fingerprint"_L1));
    schedule.targets = boardRows<ScheduleTarget>(json.value("targets"_L1));
    // A missing count reads as 0, so it cannot be told from a schedule without temporary blocks.
    schedule.temporaryBlockCount = jsonInt(json.value("temporaryBlockCount"_L1)).value_or(0);
    schedule.shifts = boardRows<BoardShift>(json.value("shifts"_L1));
    schedule.deletable = boardDeletable(json);
    return schedule;
}

// The first subject of that kind wins; later ones of the same kind are reachable only through the
// subjects list.
std::optional<CoverageSubject> CoverageVerdict::subject(const QString &kind) const
{
    for (const CoverageSubject &s : subjects) {
        if (s.kind == kind)
            return s;
    }
    return std::nullopt;
}

std::optional<CoverageVerdict> CoverageVerdict::tryFromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    CoverageVerdict verdict;
    verdict.codeText = jsonTrimmedText(json.value("code"_L1));
    if (verdict.codeText.isEmpty())
        return std::nullopt;
    verdict.code = coverageCodeOf(verdict.codeText);
    // Only the exact text "warning" makes a verdict non-blocking. A missing or unfamiliar severity
    // blocks, so a severity added later is shown as the graver case until it is handled here.
    verdict.blocking = jsonTrimmedText(json.value("severity"_L1)) != "warning"_L1;
    // Subjects are not filtered: one without a kind or label is kept with empty text.
    for (const QJsonObject &subject : boardMaps(json.value("subjects"_L1)))
        verdict.subjects.append(CoverageSubject{jsonTrimmedText(subject.value("kind"_L1)), jsonTrimmedText(subject.value("label"_L1))});
    const QJsonValue fix = json.value("fix"_L1);
    if (fix.isObject()) {
        verdict.fixIntent = jsonTrimmedText(fix.toObject().value("intent"_L1));
        verdict.fixTarget = jsonTrimmedText(fix.toObject().value("target"_L1));
    }
    return verdict;
}

// The body passes two gates before anything else is read. A clientId that differs from siteId
// rejects it, while a missing or blank one is accepted. After that, unknown has to be the JSON
// value false: a missing member, null or the text "false" all give the unknown board.
OnCallBoard OnCallBoard::fromJson(const QJsonObject &body, const QString &siteId)
{
    const QString clientId = jsonTrimmedText(body.value("clientId"_L1));
    if (!clientId.isEmpty() && clientId != siteId)
        return unknownBoard();
    if (body.value("unknown"_L1) != QJsonValue(false))
        return unknownBoard();

    OnCallBoard board;
    board.unknown = false;
    const QJsonValue coverage = body.value("coverage"_L1);
    if (coverage.isObject()) {
        // Read before the people, because the loop at the end marks each person from this set.
        const QStringList notPaged = jsonNonBlankTexts(coverage.toObject().value("notPaged"_L1));
        board.notPaged = QSet<QString>(notPaged.cbegin(), notPaged.cend());
    }
    board.asOf = parseEpochSecondsUtc(body.value("asOf"_L1));
    board.days = jsonInt(body.value("days"_L1)).value_or(0);
    board.windowStart = parseIsoUtc(body.value("windowStart"_L1));
    board.windowEnd = parseIsoUtc(body.value("windowEnd"_L1));
    board.siteReachable = boardOptionalBool(body.value("siteReachable"_L1));
    if (coverage.isObject()) {
        const QJsonValue verdicts = coverage.toObject().value("verdicts"_L1);
        // boardRows would turn a wrong type into an empty list, and that would look like a board
        // without verdicts. A missing member is allowed and gives none; null is refused.
        if (!verdicts.isUndefined() && !verdicts.isArray())
            throw OnCallBoardShapeError("coverage.verdicts is not a list");
        for (const QJsonValue &entry : verdicts.toArray()) {
            if (std::optional<CoverageVerdict> verdict = CoverageVerdict::tryFromJson(entry))
                board.verdicts.append(std::move(*verdict));
        }
    }
    board.schedules = boardRows<BoardSchedule>(body.value("schedules"_L1));
    board.rotations = boardRows<BoardRotation>(body.value("rotations"_L1));
    const QJsonValue chain = body.value("chain"_L1);
    if (chain.isObject())
        board.policies = boardRows<ChainPolicy>(chain.toObject().value("policies"_L1));
    board.people = boardRows<BoardPerson>(body.value("people"_L1));
    // The loop takes a reference so that it changes the stored rows. The match is by exact id, and
    // ids in the set that belong to no listed person stay in board.notPaged.
    for (BoardPerson &person : board.people)
        person.notPaged = board.notPaged.contains(person.goalertUserId);
    return board;
}

// Goes by the onCall flag alone, so people who are on call but unreachable are included.
QList<BoardPerson> OnCallBoard::onCallNow() const
{
    QList<BoardPerson> out;
    for (const BoardPerson &p : people) {
        if (p.onCall)
            out.append(p);
    }
    return out;
}

// Returns a copy of the first match, so changing it leaves the board as it was; the same holds for
// schedule().
std::optional<BoardPerson> OnCallBoard::person(const QString &id) const
{
    for (const BoardPerson &p : people) {
        if (p.goalertUserId == id)
            return p;
    }
    return std::nullopt;
}

std::optional<BoardSchedule> OnCallBoard::schedule(const QString &id) const
{
    for (const BoardSchedule &s : schedules) {
        if (s.id == id)
            return s;
    }
    return std::nullopt;
}

// An empty set returns everybody, on call or not and reachable or not.
QList<BoardPerson> OnCallBoard::pickerPeople(const QSet<QString> &excluded) const
{
    QList<BoardPerson> out;
    for (const BoardPerson &p : people) {
        if (!excluded.contains(p.goalertUserId))
            out.append(p);
    }
    return out;
}

} // namespace korvo
