#pragma once
// One tile of the alarm-state hero's tally for QML, and a row of the tally's
// grid: the tile's texts, state and colours, and its width in the one-row
// form.

#include "features/alerts/state/alarmtally.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

namespace AlarmTallyKindNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(AlarmTallyKind)
// QML reads AlarmTallyKind.AlarmTallyKind.filter.
enum class AlarmTallyKind {
    filter = int(TallyTileKind::filter),
    unacknowledged = int(TallyTileKind::unacknowledged),
    unwatched = int(TallyTileKind::unwatched),
};
Q_ENUM_NS(AlarmTallyKind)
} // namespace AlarmTallyKindNs

class TallyTileItem {
    Q_GADGET
    QML_VALUE_TYPE(tallyTileItem)
    Q_PROPERTY(QString key MEMBER key)
    // An AlarmTallyKind, as an int: Qt 6.4's compiled QML cannot read an
    // enum-typed property of a value type.
    Q_PROPERTY(int kind READ kindValue)
    // An AlertSeverity value (filter tiles).
    Q_PROPERTY(int severity MEMBER severity)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(QString countText MEMBER countText)
    Q_PROPERTY(bool selected MEMBER selected)
    Q_PROPERTY(bool tappable MEMBER tappable)
    Q_PROPERTY(QColor valueColor MEMBER valueColor)
    Q_PROPERTY(QColor labelColor MEMBER labelColor)
    // The text's inset, in spacing units.
    Q_PROPERTY(double inset MEMBER inset)
    Q_PROPERTY(QString spoken MEMBER spoken)
    Q_PROPERTY(double inlineWidth MEMBER inlineWidth)

public:
    QString key;
    TallyTileKind kind = TallyTileKind::filter;
    int severity = 0;
    QString label;
    int count = 0;
    QString countText;
    bool selected = false;
    bool tappable = false;
    QColor valueColor;
    QColor labelColor;
    double inset = 0;
    QString spoken;
    double inlineWidth = 0;

    [[nodiscard]] int kindValue() const { return int(kind); }
    friend bool operator==(const TallyTileItem &, const TallyTileItem &) = default;
};

class TallyRowItem {
    Q_GADGET
    QML_VALUE_TYPE(tallyRowItem)
    Q_PROPERTY(QList<korvo::TallyTileItem> tiles MEMBER tiles)

public:
    QList<TallyTileItem> tiles;

    friend bool operator==(const TallyRowItem &, const TallyRowItem &) = default;
};

} // namespace korvo
