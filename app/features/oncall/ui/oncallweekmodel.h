#pragma once
// The week card's contents for its view: the seven days and one lane per
// schedule with each day's cell, derived anew whenever the board or now
// changes. See the .cpp for the keys of the rows.

#include "features/oncall/state/escalationsteppertexts.h"
#include "features/oncall/state/oncallweek.h"
#include "features/oncall/ui/oncallvalues.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// A day's column (or section) heading.
class WeekDayItem {
    Q_GADGET
    QML_VALUE_TYPE(weekDayItem)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString gridTitle MEMBER gridTitle)
    Q_PROPERTY(QString gridDate MEMBER gridDate)
    Q_PROPERTY(QString listTitle MEMBER listTitle)
    Q_PROPERTY(bool today MEMBER today)

public:
    QString name;
    QString gridTitle;
    QString gridDate;
    QString listTitle;
    bool today = false;
    friend bool operator==(const WeekDayItem &, const WeekDayItem &) = default;
};

// One entry of a cell.
class WeekEntryItem {
    Q_GADGET
    QML_VALUE_TYPE(weekEntryItem)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString spanLine MEMBER spanLine)
    // An EntryMarker, as an int: Qt 6.4's compiled QML cannot read an
    // enum-typed property of a value type.
    Q_PROPERTY(int marker READ markerValue)
    Q_PROPERTY(bool spanWarning MEMBER spanWarning)
    Q_PROPERTY(bool cover MEMBER cover)

public:
    QString label;
    QString spanLine;
    EscalationStepper::EntryMarker marker = EscalationStepper::EntryMarker::none;
    bool spanWarning = false;
    bool cover = false;
    [[nodiscard]] int markerValue() const { return int(marker); }
    friend bool operator==(const WeekEntryItem &, const WeekEntryItem &) = default;
};

// One schedule's day.
class WeekCellItem {
    Q_GADGET
    QML_VALUE_TYPE(weekCellItem)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QList<korvo::WeekEntryItem> entries MEMBER entries)
    Q_PROPERTY(QString readEndNote MEMBER readEndNote)
    Q_PROPERTY(QString spoken MEMBER spoken)

public:
    QString note;
    QList<WeekEntryItem> entries;
    QString readEndNote;
    QString spoken;
    friend bool operator==(const WeekCellItem &, const WeekCellItem &) = default;
};

// One schedule's row of days.
class WeekLaneItem {
    Q_GADGET
    QML_VALUE_TYPE(weekLaneItem)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString listName MEMBER listName)
    Q_PROPERTY(QString summary MEMBER summary)
    Q_PROPERTY(QList<korvo::WeekCellItem> cells MEMBER cells)

public:
    QString name;
    QString listName;
    QString summary;
    QList<WeekCellItem> cells;
    friend bool operator==(const WeekLaneItem &, const WeekLaneItem &) = default;
};

[[nodiscard]] QList<WeekDayItem> weekDayRows(const OnCallWeek &week);
[[nodiscard]] QList<WeekLaneItem> weekLaneRows(const OnCallWeek &week);

class OnCallWeekModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::teamui::OnCallBoardValue board READ board WRITE setBoard NOTIFY changed)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(QList<korvo::WeekDayItem> days READ days NOTIFY changed)
    Q_PROPERTY(QList<korvo::WeekLaneItem> lanes READ lanes NOTIFY changed)
    // The card's fixed texts.
    Q_PROPERTY(korvo::teamui::OnCallWeekTexts texts READ texts CONSTANT)
public:
    explicit OnCallWeekModel(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] teamui::OnCallBoardValue board() const { return m_board; }
    void setBoard(const teamui::OnCallBoardValue &board);
    [[nodiscard]] QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    [[nodiscard]] QList<WeekDayItem> days() const { return m_days; }
    [[nodiscard]] QList<WeekLaneItem> lanes() const { return m_lanes; }
    [[nodiscard]] static teamui::OnCallWeekTexts texts();

    // Whether the grid fits `width` inside the card at spacing `unit`.
    Q_INVOKABLE [[nodiscard]] static bool fitsGrid(double width, double unit);

Q_SIGNALS:
    void changed();

private:
    void derive();

    teamui::OnCallBoardValue m_board;
    QDateTime m_now;
    QList<WeekDayItem> m_days;
    QList<WeekLaneItem> m_lanes;
};

} // namespace korvo
