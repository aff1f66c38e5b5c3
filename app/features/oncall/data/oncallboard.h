#pragma once
// The site's on-call board as the backend computes it: who is on call, the
// coverage verdicts, schedules, rotations and the escalation chain. Readers
// are tolerant: a wrong type counts as missing, a row lacking what it needs
// is dropped alone, and a board for another site (or one not marked known)
// is the unknown board. Three shapes fail the whole reading with
// OnCallBoardShapeError. Lists keep the wire's order.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace korvo {

// A board body whose shape cannot be read at all.
class OnCallBoardShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class PushState { receiving, muted, noDevice, unknown, demoAccount };
// "receiving", "muted", "no_device", "unknown", "demo_account".
[[nodiscard]] QString pushStateWire(PushState state);
// The member whose wire text equals the value exactly; none for anything else.
[[nodiscard]] std::optional<PushState> pushStateTryParse(const QJsonValue &value);

enum class RotationCadence { hourly, daily, weekly, monthly };
[[nodiscard]] QString rotationCadenceWire(RotationCadence cadence);
// "Hourly", "Daily", "Weekly", "Monthly".
[[nodiscard]] QString rotationCadenceLabel(RotationCadence cadence);
// "hour", "day", "week", "month".
[[nodiscard]] QString rotationCadenceUnit(RotationCadence cadence);
[[nodiscard]] std::optional<RotationCadence> rotationCadenceOf(const QString &text);

enum class CoverageCode {
    chainEmpty,
    stepReachesNobody,
    scheduleEmpty,
    noOneOnCall,
    personOnCallUnreachable,
    methodPendingNeverVerified,
    unrecognised,
};
// The wire text; empty for unrecognised.
[[nodiscard]] QString coverageCodeWire(CoverageCode code);
[[nodiscard]] CoverageCode coverageCodeOf(const QString &text);

// The kind a client sends when it adds a chain target.
enum class ChainTargetKind { person, schedule, rotation };
// "user", "schedule", "rotation".
[[nodiscard]] QString chainTargetKindWire(ChainTargetKind kind);

// Cover: the covering person's pages on top, the person off, or instead.
enum class CoverIntent { add, off, replace };
[[nodiscard]] QString coverIntentWire(CoverIntent intent);

// An ISO-8601 date or date-time text as UTC; without a zone it is local
// time. None for anything else.
[[nodiscard]] std::optional<QDateTime> parseIsoUtc(const QJsonValue &value);

struct BoardPerson {
    QString goalertUserId;
    QString label;
    std::optional<QString> email;
    bool reachable = false;
    bool onCall = false;
    QStringList channels;
    std::optional<PushState> pushState;
    bool demoAccount = false;
    bool notPaged = false;

    [[nodiscard]] static std::optional<BoardPerson> tryFromJson(const QJsonValue &value);
    bool operator==(const BoardPerson &) const = default;
};

struct DeleteBlocker {
    QString kind;
    QString id;
    QString name;
    QString detail;

    [[nodiscard]] static std::optional<DeleteBlocker> tryFromJson(const QJsonValue &value);
    bool operator==(const DeleteBlocker &) const = default;
};

struct Deletable {
    bool ok = false;
    QList<DeleteBlocker> blockedBy;

    [[nodiscard]] static std::optional<Deletable> tryFromJson(const QJsonValue &value);
    bool operator==(const Deletable &) const = default;
};

struct ChainTarget {
    QString kind;
    QString id;
    QString label;
    bool opaque = true;
    std::optional<bool> notPaged;

    [[nodiscard]] static std::optional<ChainTarget> tryFromJson(const QJsonValue &value);
    bool operator==(const ChainTarget &) const = default;
};

struct ChainStep {
    QString id;
    std::optional<int> delayMinutes;
    QList<ChainTarget> targets;
    QStringList reaches;
    bool reachesNobody = false;
    std::optional<bool> pagesNobody;

    [[nodiscard]] static std::optional<ChainStep> tryFromJson(const QJsonValue &value);
    bool operator==(const ChainStep &) const = default;
};

struct ChainPolicy {
    QString id;
    QString name;
    bool fixture = false;
    std::optional<int> repeat;
    bool live = false;
    QString fingerprint;
    QList<ChainStep> steps;
    std::optional<Deletable> deletable;

    [[nodiscard]] static std::optional<ChainPolicy> tryFromJson(const QJsonValue &value);
    bool operator==(const ChainPolicy &) const = default;
};

struct RotationParticipant {
    QString goalertUserId;
    QString label;
    int position = 0;

    [[nodiscard]] static std::optional<RotationParticipant> tryFromJson(const QJsonValue &value);
    bool operator==(const RotationParticipant &) const = default;
};

struct BoardRotation {
    QString id;
    QString name;
    QString timeZone;
    std::optional<RotationCadence> cadence;
    QString cadenceText;
    std::optional<int> shiftLength;
    QString fingerprint;
    QList<RotationParticipant> participants;
    std::optional<RotationParticipant> activeParticipant;
    QList<QDateTime> nextHandoffTimes;
    std::optional<Deletable> deletable;

    // Throws OnCallBoardShapeError when nextHandoffTimes is there but no list.
    [[nodiscard]] static std::optional<BoardRotation> tryFromJson(const QJsonValue &value);
    bool operator==(const BoardRotation &) const = default;
};

struct ScheduleRule {
    QString start;
    QString end;
    bool allDay = false;
    QStringList weekdays;
    bool neverFires = true;

    [[nodiscard]] static ScheduleRule fromJson(const QJsonObject &json);
    bool operator==(const ScheduleRule &) const = default;
};

struct ScheduleTarget {
    QString kind;
    QString id;
    QString label;
    QList<ScheduleRule> rules;

    [[nodiscard]] bool everFires() const;
    [[nodiscard]] static std::optional<ScheduleTarget> tryFromJson(const QJsonValue &value);
    bool operator==(const ScheduleTarget &) const = default;
};

struct BoardShift {
    QString goalertUserId;
    QString label;
    QDateTime start;
    QDateTime end;
    bool truncated = false;
    bool startsBeforeWindow = false;

    [[nodiscard]] static std::optional<BoardShift> tryFromJson(const QJsonValue &value);
    bool operator==(const BoardShift &) const = default;
};

struct BoardSchedule {
    QString id;
    QString name;
    QString timeZone;
    QString fingerprint;
    QList<ScheduleTarget> targets;
    int temporaryBlockCount = 0;
    QList<BoardShift> shifts;
    std::optional<Deletable> deletable;

    // The targets whose kind is exactly "user", and all the others.
    [[nodiscard]] QList<ScheduleTarget> people() const;
    [[nodiscard]] QList<ScheduleTarget> rotations() const;
    [[nodiscard]] static std::optional<BoardSchedule> tryFromJson(const QJsonValue &value);
    bool operator==(const BoardSchedule &) const = default;
};

struct CoverageSubject {
    QString kind;
    QString label;
    bool operator==(const CoverageSubject &) const = default;
};

struct CoverageVerdict {
    CoverageCode code = CoverageCode::unrecognised;
    QString codeText;
    bool blocking = true;
    QList<CoverageSubject> subjects;
    QString fixIntent;
    QString fixTarget;

    [[nodiscard]] std::optional<CoverageSubject> subject(const QString &kind) const;
    [[nodiscard]] static std::optional<CoverageVerdict> tryFromJson(const QJsonValue &value);
    bool operator==(const CoverageVerdict &) const = default;
};

struct OnCallBoard {
    bool unknown = true;
    std::optional<QDateTime> asOf;
    int days = 0;
    std::optional<QDateTime> windowStart;
    std::optional<QDateTime> windowEnd;
    std::optional<bool> siteReachable;
    QList<CoverageVerdict> verdicts;
    QList<BoardSchedule> schedules;
    QList<BoardRotation> rotations;
    QList<ChainPolicy> policies;
    QList<BoardPerson> people;
    QSet<QString> notPaged;

    // The unknown board: nothing could be read.
    [[nodiscard]] static OnCallBoard unknownBoard() { return {}; }
    // Throws OnCallBoardShapeError for a shape that cannot be read; a
    // std::range_error for an asOf beyond representable instants.
    [[nodiscard]] static OnCallBoard fromJson(const QJsonObject &body, const QString &siteId);

    [[nodiscard]] QList<BoardPerson> onCallNow() const;
    [[nodiscard]] std::optional<BoardPerson> person(const QString &id) const;
    [[nodiscard]] std::optional<BoardSchedule> schedule(const QString &id) const;
    [[nodiscard]] QList<BoardPerson> pickerPeople(const QSet<QString> &excluded) const;

    bool operator==(const OnCallBoard &) const = default;
};

} // namespace korvo
