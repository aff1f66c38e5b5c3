#pragma once
// The On call section for QML: the coverage card's rows, who is on call
// now, the schedule cards with their shift lists and the rotations, all
// computed from the board view's board; and the section's actions, started
// here by id and looked up on the board shown. Each group of rows changes
// only when its content does, so a clock tick keeps the delegates.

#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

// One coverage verdict's row; `index` is its place among the board's verdicts.
class VerdictRowItem {
    Q_GADGET
    QML_VALUE_TYPE(verdictRowItem)
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool repairable MEMBER repairable)

public:
    int index = 0;
    QString title;
    QString subtitle;
    QString value;
    bool repairable = false;
    friend bool operator==(const VerdictRowItem &, const VerdictRowItem &) = default;
};

// The coverage card: the all-clear row, or the verdicts shown and those
// folded under "more", with the caption and tally.
class CoverageItem {
    Q_GADGET
    QML_VALUE_TYPE(coverageItem)
    Q_PROPERTY(bool clear MEMBER clear)
    Q_PROPERTY(QString clearTitle MEMBER clearTitle)
    Q_PROPERTY(QString clearSubtitle MEMBER clearSubtitle)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString tally MEMBER tally)
    Q_PROPERTY(QList<korvo::teamui::VerdictRowItem> rows MEMBER rows)
    Q_PROPERTY(QList<korvo::teamui::VerdictRowItem> folded MEMBER folded)
    Q_PROPERTY(QString foldTitle MEMBER foldTitle)

public:
    bool clear = false;
    QString clearTitle;
    QString clearSubtitle;
    QString caption;
    QString tally;
    QList<VerdictRowItem> rows;
    QList<VerdictRowItem> folded;
    QString foldTitle;
    friend bool operator==(const CoverageItem &, const CoverageItem &) = default;
};

// A row of a schedule card: a person with their hours (tappable for a
// manager, `targetId` the person), or a rotation or block placed on it.
class ScheduleRowItem {
    Q_GADGET
    QML_VALUE_TYPE(scheduleRowItem)
    Q_PROPERTY(bool person MEMBER person)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(QString targetId MEMBER targetId)

public:
    bool person = false;
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    QString targetId;
    friend bool operator==(const ScheduleRowItem &, const ScheduleRowItem &) = default;
};

// A shift of the board's window; `userId` is whoever has it ("" for none).
class ShiftRowItem {
    Q_GADGET
    QML_VALUE_TYPE(shiftRowItem)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(bool attention MEMBER attention)
    Q_PROPERTY(QString userId MEMBER userId)

public:
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    QString userId;
    friend bool operator==(const ShiftRowItem &, const ShiftRowItem &) = default;
};

// One schedule card. The card lists its rows and shifts by index (rowAt,
// shiftAt: an empty row past the end), so that a change of their texts
// keeps the rows' delegates.
class ScheduleCardItem {
    Q_GADGET
    QML_VALUE_TYPE(scheduleCardItem)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(int rowCount READ rowCount)
    Q_PROPERTY(QString shiftTitle MEMBER shiftTitle)
    Q_PROPERTY(int shiftCount READ shiftCount)
    Q_PROPERTY(bool hasDeletable MEMBER hasDeletable)
    Q_PROPERTY(korvo::teamui::DeleteRowFields deletable MEMBER deletable)

public:
    QString id;
    QString header;
    QString caption;
    QList<ScheduleRowItem> rows;
    QString shiftTitle;
    QList<ShiftRowItem> shifts;
    bool hasDeletable = false;
    DeleteRowFields deletable;

    [[nodiscard]] int rowCount() const { return int(rows.size()); }
    [[nodiscard]] int shiftCount() const { return int(shifts.size()); }
    Q_INVOKABLE [[nodiscard]] korvo::teamui::ScheduleRowItem rowAt(int index) const;
    Q_INVOKABLE [[nodiscard]] korvo::teamui::ShiftRowItem shiftAt(int index) const;
    friend bool operator==(const ScheduleCardItem &, const ScheduleCardItem &) = default;
};

// The schedule cards, read by index like the rows of a card.
class ScheduleCardList {
    Q_GADGET
    QML_VALUE_TYPE(scheduleCardList)
    Q_PROPERTY(int count READ count)

public:
    QList<ScheduleCardItem> cards;

    [[nodiscard]] int count() const { return int(cards.size()); }
    Q_INVOKABLE [[nodiscard]] korvo::teamui::ScheduleCardItem at(int index) const;
    friend bool operator==(const ScheduleCardList &, const ScheduleCardList &) = default;
};

class OnCallSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnCallBoardViewModel *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(korvo::teamui::OnCallSectionTexts texts READ texts CONSTANT)
    // The empty cards.
    Q_PROPERTY(korvo::teamui::OnCallEmptyCardTexts noSchedules READ noSchedules CONSTANT)
    Q_PROPERTY(korvo::teamui::OnCallEmptyCardTexts noRotations READ noRotations CONSTANT)

    Q_PROPERTY(QString onCallNowCaption READ onCallNowCaption NOTIFY onCallNowChanged)
    // One attention row when nobody is on call.
    Q_PROPERTY(QList<korvo::teamui::OnCallNowRowItem> onCallNowRows READ onCallNowRows NOTIFY onCallNowChanged)
    Q_PROPERTY(bool onCallNowEmpty READ onCallNowEmpty NOTIFY onCallNowChanged)

    // The schedule cards, in the board's order.
    Q_PROPERTY(korvo::teamui::ScheduleCardList schedules READ scheduleList NOTIFY schedulesChanged)
    Q_PROPERTY(QStringList openShiftLists READ openShiftLists NOTIFY openShiftListsChanged)
    Q_PROPERTY(QStringList rotationIds READ rotationIds NOTIFY rotationsChanged)

    Q_PROPERTY(korvo::teamui::CoverageItem coverage READ coverage NOTIFY coverageChanged)

public:
    explicit OnCallSectionModel(QObject *parent = nullptr);

    [[nodiscard]] OnCallBoardViewModel *view() const { return m_view; }
    void setView(OnCallBoardViewModel *view);
    [[nodiscard]] static OnCallSectionTexts texts();
    [[nodiscard]] static OnCallEmptyCardTexts noSchedules();
    [[nodiscard]] static OnCallEmptyCardTexts noRotations();
    [[nodiscard]] QString onCallNowCaption() const { return m_onCallNowCaption; }
    [[nodiscard]] QList<OnCallNowRowItem> onCallNowRows() const { return m_onCallNowRows; }
    [[nodiscard]] bool onCallNowEmpty() const { return m_onCallNowEmpty; }
    [[nodiscard]] const QList<ScheduleCardItem> &schedules() const { return m_schedules; }
    [[nodiscard]] ScheduleCardList scheduleList() const { return {m_schedules}; }
    [[nodiscard]] QStringList openShiftLists() const { return m_openShiftLists; }
    [[nodiscard]] QStringList rotationIds() const { return m_rotationIds; }
    [[nodiscard]] CoverageItem coverage() const { return m_coverage; }

    Q_INVOKABLE void newSchedule();
    Q_INVOKABLE void newRotation();
    Q_INVOKABLE void openPerson(const QString &scheduleId, const QString &targetId);
    Q_INVOKABLE void addPerson(const QString &scheduleId);
    // The cover flow of the schedule, with the shift's person coming off
    // when `userId` is given.
    Q_INVOKABLE void coverShift(const QString &scheduleId, const QString &userId = {});
    Q_INVOKABLE void deleteSchedule(const QString &scheduleId);
    Q_INVOKABLE void repair(int verdictIndex);

Q_SIGNALS:
    void viewChanged();
    void onCallNowChanged();
    void schedulesChanged();
    void openShiftListsChanged();
    void rotationsChanged();
    void coverageChanged();

private:
    void update();
    void updateOpenLists();
    // The board shown, and one of its schedules; none while the view is
    // busy, gone or shows no board.
    [[nodiscard]] const OnCallBoard *actionBoard() const;
    [[nodiscard]] std::optional<BoardSchedule> actionSchedule(const QString &scheduleId) const;

    QPointer<OnCallBoardViewModel> m_view;
    QString m_onCallNowCaption;
    QList<OnCallNowRowItem> m_onCallNowRows;
    bool m_onCallNowEmpty = false;
    QList<ScheduleCardItem> m_schedules;
    QStringList m_openShiftLists;
    QStringList m_rotationIds;
    CoverageItem m_coverage;
};

} // namespace korvo::teamui
