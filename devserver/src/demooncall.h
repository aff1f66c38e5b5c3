#pragma once
// The demo sites' on-call set-up as the backend computes it: people,
// schedules with hours and cover, rotations with their order and hand-overs,
// and escalation policies with timed steps. The board (14 days of shifts,
// who is on call, coverage verdicts) and the site summary are computed from
// it at the clock's now. Every change of an existing item names its
// fingerprint; a stale one is refused with "plan_stale", and changes with a
// consequence are refused until confirmed ("confirm" / "confirmHandoff").

#include "core/kernel/clock.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::dev {

// What a change answers: a status and its JSON body (empty for 204).
struct OnCallAnswer {
    int status = 200;
    QJsonObject body;
};

class DemoOnCall {
public:
    explicit DemoOnCall(Clock &clock = defaultClock());

    [[nodiscard]] bool hasSite(const QString &slug) const { return m_sites.contains(slug); }
    // GET /clients/<slug>/oncall/board (14 days) and GET /clients/<slug>/oncall.
    [[nodiscard]] QJsonObject board(const QString &slug) const;
    [[nodiscard]] QJsonObject summary(const QString &slug) const;

    // The writes, each with its request's body or query values.
    OnCallAnswer createSchedule(const QString &slug, const QJsonObject &body);
    OnCallAnswer deleteSchedule(const QString &slug, const QString &id);
    OnCallAnswer setSchedulePerson(const QString &slug, const QString &id, const QString &user, const QJsonObject &body);
    OnCallAnswer removeSchedulePerson(const QString &slug, const QString &id, const QString &user, bool confirm,
                                      const QString &fingerprint);
    OnCallAnswer createCover(const QString &slug, const QJsonObject &body);
    OnCallAnswer deleteCover(const QString &slug, const QString &id, const QString &scheduleId);
    OnCallAnswer createRotation(const QString &slug, const QJsonObject &body);
    OnCallAnswer updateRotation(const QString &slug, const QString &id, const QJsonObject &body);
    OnCallAnswer setRotationParticipants(const QString &slug, const QString &id, const QJsonObject &body);
    OnCallAnswer setRotationActive(const QString &slug, const QString &id, const QJsonObject &body);
    OnCallAnswer deleteRotation(const QString &slug, const QString &id);
    OnCallAnswer addStep(const QString &slug, const QString &policy, const QJsonObject &body);
    OnCallAnswer setRepeat(const QString &slug, const QString &policy, const QJsonObject &body);
    OnCallAnswer setStepDelay(const QString &slug, const QString &policy, const QString &step, const QJsonObject &body);
    OnCallAnswer removeStep(const QString &slug, const QString &policy, const QString &step, bool confirm,
                            const QString &fingerprint);
    OnCallAnswer moveStep(const QString &slug, const QString &policy, const QString &step, const QJsonObject &body);
    OnCallAnswer addStepTarget(const QString &slug, const QString &policy, const QString &step,
                               const QJsonObject &body);
    OnCallAnswer removeStepTarget(const QString &slug, const QString &policy, const QString &step, const QString &kind,
                                  const QString &target, bool confirm, const QString &fingerprint);
    OnCallAnswer deletePolicy(const QString &slug, const QString &policy);

    // The fingerprint an item has now (for tests); empty when unknown.
    [[nodiscard]] QString fingerprintOf(const QString &slug, const QString &id) const;

    struct Person {
        QString id, label, email;
        QStringList channels;
        QString pushState;
        bool reachable = true;
        bool demo = false;
    };
    struct Rule {
        QStringList weekdays;
        QString start, end;
        bool allDay = false;
    };
    struct ScheduleTarget {
        QString kind, id;
        QList<Rule> rules;
    };
    struct Cover {
        QString id, intent;
        QDateTime start, end;
        QString add, remove;
    };
    struct Schedule {
        QString id, name, timeZone;
        int version = 1;
        QList<ScheduleTarget> targets;
        QList<Cover> covers;
    };
    struct Rotation {
        QString id, name, timeZone, cadence;
        int shiftLength = 1;
        int version = 1;
        QStringList participants;
        QDateTime firstHandoff;
        int activeOffset = 0;
    };
    struct StepTarget {
        QString kind, id;
    };
    struct Step {
        QString id;
        int delayMinutes = 0;
        QList<StepTarget> targets;
    };
    struct Policy {
        QString id, name;
        int repeat = 0;
        bool live = false;
        int version = 1;
        QList<Step> steps;
    };
    struct Site {
        QString slug;
        QList<Person> people;
        QList<Schedule> schedules;
        QList<Rotation> rotations;
        QList<Policy> policies;
        int nextId = 1;
    };

private:
    [[nodiscard]] QDateTime now() const { return m_clock.nowUtc(); }

    Clock &m_clock;
    QHash<QString, Site> m_sites;
};

} // namespace korvo::dev
