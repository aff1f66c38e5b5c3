#pragma once
// One error-tracking event in the service's store format: the exception with
// its stack frames and the breadcrumbs gathered before it.

#include "core/log/errortracking.h"

#include <QJsonObject>
#include <QList>

namespace korvo {

struct ErrorTrackingEvent {
    QString eventId;    // 32 lower-case hex digits
    QDateTime timestamp; // UTC
    QString environment;
    QString release;    // left out when empty
    QString exceptionType;
    QString exceptionValue;
    std::optional<StackTrace> stack;
    QList<Breadcrumb> breadcrumbs;
    QString sdkVersion;

    [[nodiscard]] static QString newEventId();
    [[nodiscard]] QJsonObject toJson() const;
};

} // namespace korvo
