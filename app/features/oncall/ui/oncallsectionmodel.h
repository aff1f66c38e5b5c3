#pragma once
// The On call section for QML: the coverage card's rows, who is on call
// now, the schedule cards with their shift lists and the rotations, all
// computed from the board view's board; and the section's actions, started
// here by id and looked up on the board shown. Each group of rows changes
// only when its content does, so a clock tick keeps the delegates.

#include "features/oncall/ui/oncallboardviewmodel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace korvo::teamui {

class OnCallSectionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnCallBoardViewModel *view READ view WRITE setView NOTIFY viewChanged)
    // {newSchedule, newRotation, onCallNow, coverage, addSomeone, coverAShift, deleteSchedule}.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    // {header, title, subtitle} of the empty cards.
    Q_PROPERTY(QVariantMap noSchedules READ noSchedules CONSTANT)
    Q_PROPERTY(QVariantMap noRotations READ noRotations CONSTANT)

    Q_PROPERTY(QString onCallNowCaption READ onCallNowCaption NOTIFY onCallNowChanged)
    // [{title, identity, initials, subtitle, value, attention}]; one attention row when nobody is on call.
    Q_PROPERTY(QVariantList onCallNowRows READ onCallNowRows NOTIFY onCallNowChanged)
    Q_PROPERTY(bool onCallNowEmpty READ onCallNowEmpty NOTIFY onCallNowChanged)

    // [{id, header, caption, rows: [{person, title, subtitle, value, attention, targetId}],
    //   shiftTitle, shifts: [{title, subtitle, value, attention, userId}], hasDeletable,
    //   deletable: {ok, subtitle, value}}]
    Q_PROPERTY(QVariantList schedules READ schedules NOTIFY schedulesChanged)
    Q_PROPERTY(QStringList openShiftLists READ openShiftLists NOTIFY openShiftListsChanged)
    Q_PROPERTY(QStringList rotationIds READ rotationIds NOTIFY rotationsChanged)

    // {clear, clearTitle, clearSubtitle, caption, tally, rows, folded, foldTitle}; each row
    // {index, title, subtitle, value, repairable}.
    Q_PROPERTY(QVariantMap coverage READ coverage NOTIFY coverageChanged)

public:
    explicit OnCallSectionModel(QObject *parent = nullptr);

    [[nodiscard]] OnCallBoardViewModel *view() const { return m_view; }
    void setView(OnCallBoardViewModel *view);
    [[nodiscard]] static QVariantMap texts();
    [[nodiscard]] static QVariantMap noSchedules();
    [[nodiscard]] static QVariantMap noRotations();
    [[nodiscard]] QString onCallNowCaption() const { return m_onCallNowCaption; }
    [[nodiscard]] QVariantList onCallNowRows() const { return m_onCallNowRows; }
    [[nodiscard]] bool onCallNowEmpty() const { return m_onCallNowEmpty; }
    [[nodiscard]] QVariantList schedules() const { return m_schedules; }
    [[nodiscard]] QStringList openShiftLists() const { return m_openShiftLists; }
    [[nodiscard]] QStringList rotationIds() const { return m_rotationIds; }
    [[nodiscard]] QVariantMap coverage() const { return m_coverage; }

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
    QVariantList m_onCallNowRows;
    bool m_onCallNowEmpty = false;
    QVariantList m_schedules;
    QStringList m_openShiftLists;
    QStringList m_rotationIds;
    QVariantMap m_coverage;
};

} // namespace korvo::teamui
