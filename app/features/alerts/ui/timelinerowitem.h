#pragma once
// One row of the alert timeline for QML: the time column's text, the axis
// marker, and the content (an event's label, title, detail phrases and
// person; a day divider's or the end row's text), coloured from the theme.

#include "features/alerts/state/timelinerows.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

namespace TimelineRowKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlertTimelineRowKind)
// QML reads AlertTimelineRowKind.AlertTimelineRowKind.event.
enum class AlertTimelineRowKind {
    event = int(TimelineRowKind::event),
    day = int(TimelineRowKind::day),
    end = int(TimelineRowKind::end),
};
Q_ENUM_NS(AlertTimelineRowKind)
} // namespace TimelineRowKindNs

class TimelinePhraseItem {
    Q_GADGET
    QML_VALUE_TYPE(timelinePhraseItem)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QColor color MEMBER color)

public:
    QString text;
    QColor color;

    friend bool operator==(const TimelinePhraseItem &, const TimelinePhraseItem &) = default;
};

class TimelineRowItem {
    Q_GADGET
    QML_VALUE_TYPE(timelineRowItem)
    // An AlertTimelineRowKind, as an int: Qt 6.4's compiled QML cannot read
    // an enum-typed property of a value type.
    Q_PROPERTY(int kind READ kindValue)
    Q_PROPERTY(bool first MEMBER first)
    Q_PROPERTY(bool last MEMBER last)
    Q_PROPERTY(QString timeText MEMBER timeText)
    Q_PROPERTY(double minHeight MEMBER minHeight)
    Q_PROPERTY(double centre MEMBER centre)
    Q_PROPERTY(bool hasDot MEMBER hasDot)
    Q_PROPERTY(bool dotRing MEMBER dotRing)
    Q_PROPERTY(QColor dotColor MEMBER dotColor)
    Q_PROPERTY(QColor dotFill MEMBER dotFill)
    Q_PROPERTY(double dotDiameter MEMBER dotDiameter)
    Q_PROPERTY(QString kindLabel MEMBER kindLabel)
    // The label and the two spaces before the title.
    Q_PROPERTY(QString kindLead MEMBER kindLead)
    Q_PROPERTY(QColor labelColor MEMBER labelColor)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QColor titleColor MEMBER titleColor)
    Q_PROPERTY(QList<korvo::TimelinePhraseItem> phrases MEMBER phrases)
    Q_PROPERTY(QString person MEMBER person)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString accessibleLabel MEMBER accessibleLabel)

public:
    TimelineRowKind kind = TimelineRowKind::event;
    bool first = false;
    bool last = false;
    QString timeText;
    double minHeight = 0;
    double centre = 0;
    bool hasDot = false;
    bool dotRing = false;
    QColor dotColor;
    QColor dotFill;
    double dotDiameter = 0;
    QString kindLabel;
    QString kindLead;
    QColor labelColor;
    QString title;
    QColor titleColor;
    QList<TimelinePhraseItem> phrases;
    QString person;
    QString text;
    QString accessibleLabel;

    [[nodiscard]] int kindValue() const { return int(kind); }
    friend bool operator==(const TimelineRowItem &, const TimelineRowItem &) = default;
};

} // namespace korvo
