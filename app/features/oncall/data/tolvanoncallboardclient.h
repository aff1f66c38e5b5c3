#pragma once
// The backend's on-call board endpoints under /clients/<site>/oncall: the
// board read and every change to schedules, cover, rotations and the
// escalation chain. A change names the fingerprint of the item the user saw;
// a refusal the backend explains comes back as OnCallRefusal, any other
// failure as the AppException of mapHttpException. No state, no retry of its
// own; creates that carry no fingerprint are sent once.

#include "core/network/httpclient.h"
#include "features/oncall/data/oncallboard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <stdexcept>
#include <memory>
#include <optional>

namespace korvo {

// A change the backend refused with a reason: "plan_stale", "has_dependents",
// "cover_conflict" and others. Not an AppException.
class OnCallRefusal : public std::exception {
public:
    QString code;
    QString message;
    // "confirm" or "confirmHandoff": the flag that accepts the consequence.
    std::optional<QString> confirmWith;
    QStringList reachesNowStructural;
    QString blastRadius;
    QStringList darkPolicies;
    QStringList subjects;
    std::optional<QDateTime> conflictingStart;
    std::optional<QDateTime> conflictingEnd;
    QList<DeleteBlocker> dependents;

    [[nodiscard]] bool siteDark() const { return blastRadius == QLatin1String("site-dark"); }
    // "OnCallRefusal(<code>)".
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override;

    // The refusal a failed answer's body carries, read from its "detail"
    // object when it has one; none without a code and a message.
    [[nodiscard]] static std::optional<OnCallRefusal> tryFrom(const QJsonValue &body);

private:
    mutable QByteArray m_what;
};

// One window of a person's on-call hours.
struct HoursIntent {
    bool allDay = false;
    std::optional<QString> startTime;
    std::optional<QString> endTime;
    QStringList weekdays;

    // {"allDay", "startTime", "endTime", "weekdays"} in that order; the
    // times only for a timed window, null when missing.
    [[nodiscard]] QByteArray jsonText() const;
    bool operator==(const HoursIntent &) const = default;
};

struct HoursSet {
    QList<HoursIntent> windows;

    // The windows' texts in order, as a JSON list.
    [[nodiscard]] QByteArray windowsJsonText() const;
    bool operator==(const HoursSet &) const = default;
};

// A booked cover, as a later deleteCover (undo) needs it; an empty id when
// the answer named none.
struct BookedCover {
    QString id;
    QString scheduleId;
    bool operator==(const BookedCover &) const = default;
};

// UTC, whole seconds, "Z": 2025-03-01T06:00:00Z (fractions dropped).
[[nodiscard]] QString onCallWireTime(const QDateTime &instant);

class TolvanOnCallBoardClient {
public:
    explicit TolvanOnCallBoardClient(std::shared_ptr<HttpClient> http);

    // GET <base>/board?days=14. A transport failure is mapHttpException's;
    // a shape that cannot be read throws OnCallBoardShapeError.
    QCoro::Task<OnCallBoard> readBoard(QString siteId);

    QCoro::Task<QJsonObject> createSchedule(QString siteId, QString name, QString timeZone);
    QCoro::Task<QJsonObject> deleteSchedule(QString siteId, QString scheduleId);
    QCoro::Task<QJsonObject> setSchedulePerson(QString siteId, QString scheduleId, QString userId, HoursSet hours,
                                               QString fingerprint);
    QCoro::Task<QJsonObject> removeSchedulePerson(QString siteId, QString scheduleId, QString userId, bool confirm,
                                                  QString fingerprint);
    // The booked cover as an undo takes it (bookedCover).
    QCoro::Task<BookedCover> createCover(QString siteId, QString scheduleId, CoverIntent intent, QDateTime start,
                                         QDateTime end, std::optional<QString> addUserId,
                                         std::optional<QString> removeUserId);
    QCoro::Task<QJsonObject> deleteCover(QString siteId, QString coverId, QString scheduleId);
    QCoro::Task<QJsonObject> createRotation(QString siteId, QString name, QString timeZone, RotationCadence cadence,
                                            int shiftLength, QDateTime firstHandoffAt, QStringList participants);
    QCoro::Task<QJsonObject> updateRotationSettings(QString siteId, QString rotationId, QString name,
                                                    QString timeZone, RotationCadence cadence, int shiftLength,
                                                    std::optional<QDateTime> firstHandoffAt, QString fingerprint);
    QCoro::Task<QJsonObject> setRotationParticipants(QString siteId, QString rotationId, QStringList orderedUserIds,
                                                     std::optional<QString> keepOnCall, bool confirm,
                                                     bool confirmHandoff, QString fingerprint);
    QCoro::Task<QJsonObject> setRotationActive(QString siteId, QString rotationId, QString userId,
                                               QString fingerprint);
    QCoro::Task<QJsonObject> deleteRotation(QString siteId, QString rotationId);
    QCoro::Task<QJsonObject> addChainStep(QString siteId, QString policyId, int delayMinutes, ChainTargetKind kind,
                                          QString targetId, QString fingerprint);
    QCoro::Task<QJsonObject> setChainRepeat(QString siteId, QString policyId, int repeat, QString fingerprint);
    QCoro::Task<QJsonObject> setChainStepDelay(QString siteId, QString policyId, QString stepId, int delayMinutes,
                                               QString fingerprint);
    QCoro::Task<QJsonObject> removeChainStep(QString siteId, QString policyId, QString stepId, bool confirm,
                                             QString fingerprint);
    QCoro::Task<QJsonObject> moveChainStep(QString siteId, QString policyId, QString stepId, int toPosition,
                                           QString fingerprint);
    QCoro::Task<QJsonObject> addChainStepTarget(QString siteId, QString policyId, QString stepId,
                                                ChainTargetKind kind, QString targetId, QString fingerprint);
    // `kind` is the target's kind text as the board gave it.
    QCoro::Task<QJsonObject> removeChainStepTarget(QString siteId, QString policyId, QString stepId, QString kind,
                                                   QString targetId, bool confirm, QString fingerprint);
    QCoro::Task<QJsonObject> deletePolicy(QString siteId, QString policyId);

    // The (id, schedule id) of createCover's answer: the cover is booked
    // whatever else the answer says, so an id that is missing or no text
    // gives the empty id (booked, without an undo), and a schedule id that
    // is missing or no text the requested schedule.
    [[nodiscard]] static BookedCover bookedCover(const QJsonObject &answer, const QString &requestedScheduleId);

    // "/clients/<site>/oncall", the site encoded as one segment.
    [[nodiscard]] static QString basePath(const QString &siteId);

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

private:
    // One change: a refusal the answer explains is thrown as OnCallRefusal,
    // any other failure as mapHttpException's. The body is JSON text.
    QCoro::Task<QJsonObject> write(QByteArray method, QString path, std::optional<QByteArray> body,
                                   QList<QPair<QString, QString>> query = {}, HttpRetry retry = HttpRetry::allowed);

    std::shared_ptr<HttpClient> m_http;
};


} // namespace korvo
