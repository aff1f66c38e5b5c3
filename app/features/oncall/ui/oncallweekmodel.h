#pragma once
// The week card's contents for its view: the seven days and one lane per
// schedule with each day's cell, derived anew whenever the board or now
// changes. See the .cpp for the keys of the rows.

#include "features/oncall/state/oncallweek.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// Days: [{name, gridTitle, gridDate, listTitle, today}]; lanes: [{name,
// listName, summary, cells: [{note, entries: [{label, spanLine, marker,
// spanWarning, cover}], readEndNote, spoken}]}].
[[nodiscard]] QVariantList weekDayRows(const OnCallWeek &week);
[[nodiscard]] QVariantList weekLaneRows(const OnCallWeek &week);

class OnCallWeekModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A korvo::OnCallBoard in a variant.
    Q_PROPERTY(QVariant board READ board WRITE setBoard NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QVariantList lanes READ lanes NOTIFY changed)
    // The card's fixed texts: header, caption, legendReachable,
    // legendUnreachable, legendCover, coverPill, corner, restOfWeek.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    explicit OnCallWeekModel(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QVariant board() const { return m_board; }
    void setBoard(const QVariant &board);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    [[nodiscard]] QVariantList days() const { return m_days; }
    [[nodiscard]] QVariantList lanes() const { return m_lanes; }
    [[nodiscard]] static QVariantMap texts();

    // Whether the grid fits `width` inside the card at spacing `unit`.
    Q_INVOKABLE [[nodiscard]] static bool fitsGrid(double width, double unit);

Q_SIGNALS:
    void changed();

private:
    void derive();

    QVariant m_board;
    QDateTime m_now;
    QVariantList m_days;
    QVariantList m_lanes;
};

} // namespace korvo
