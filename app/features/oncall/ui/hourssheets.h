#pragma once
// The models of the hours sheet and the window sheet. The hours sheet owns
// the working list of a person's windows until Save; each window is added
// or edited through a window sheet opened over it. Neither reads the board.

#include "features/oncall/data/tolvanoncallboardclient.h"
#include "features/oncall/state/hoursediting.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// A day the window sheet offers: its key ("mon") and name.
class HoursDayItem {
    Q_GADGET
    QML_VALUE_TYPE(hoursDayItem)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString key;
    QString name;
    friend bool operator==(const HoursDayItem &, const HoursDayItem &) = default;
};

// What both sheets are opened with: whose hours, on which schedule, in
// which zone.
class HoursSheetInputs : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString personLabel READ personLabel WRITE setPersonLabel NOTIFY changed)
    Q_PROPERTY(QString scheduleName READ scheduleName WRITE setScheduleName NOTIFY changed)
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY changed)
    Q_PROPERTY(QString zoneNote READ zoneNote NOTIFY changed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
public:
    explicit HoursSheetInputs(QObject *parent = nullptr) : QObject(parent) {}

    [[nodiscard]] QString personLabel() const { return m_who; }
    void setPersonLabel(const QString &label);
    [[nodiscard]] QString scheduleName() const { return m_schedule; }
    void setScheduleName(const QString &name);
    [[nodiscard]] QString timeZone() const { return m_zone; }
    void setTimeZone(const QString &zone);
    [[nodiscard]] QString zoneNote() const;
    [[nodiscard]] static QString cancelLabel();

Q_SIGNALS:
    void changed();

protected:
    QString m_who;
    QString m_schedule;
    QString m_zone;
};

class HoursSheetModel : public korvo::HoursSheetInputs {
    Q_OBJECT
    QML_ELEMENT
    // A QList<ScheduleRule>: the person's current rules. Setting it starts the
    // working list afresh.
    Q_PROPERTY(QVariant rules READ rules WRITE setRules NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // The windows' descriptions, in list order.
    Q_PROPERTY(QStringList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool removable READ removable NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool summaryWarns READ summaryWarns NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString onCallHeader READ onCallHeader CONSTANT)
    Q_PROPERTY(QString addLabel READ addLabel CONSTANT)
    Q_PROPERTY(QString editLabel READ editLabel CONSTANT)
    Q_PROPERTY(QString removeHeader READ removeHeader CONSTANT)
    Q_PROPERTY(QString removeCaption READ removeCaption CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    explicit HoursSheetModel(QObject *parent = nullptr) : HoursSheetInputs(parent) {}

    [[nodiscard]] QVariant rules() const { return QVariant::fromValue(m_rules); }
    void setRules(const QVariant &rules);

    [[nodiscard]] const QList<HoursIntent> &windows() const { return m_windows; }
    [[nodiscard]] QString title() const { return hoursSheetTitle(m_who); }
    [[nodiscard]] QString caption() const { return hoursSheetCaption(m_rules.size(), m_who, m_schedule); }
    [[nodiscard]] QStringList rows() const;
    [[nodiscard]] bool removable() const { return m_windows.size() >= 2; }
    [[nodiscard]] QString summary() const { return hoursSummary(m_windows, m_who, m_schedule); }
    [[nodiscard]] bool summaryWarns() const { return m_windows.isEmpty(); }
    [[nodiscard]] bool valid() const { return !m_windows.isEmpty(); }
    [[nodiscard]] static QString onCallHeader() { return hoursTexts::onCallHeader; }
    [[nodiscard]] static QString addLabel() { return hoursTexts::addWindow; }
    [[nodiscard]] static QString editLabel() { return hoursTexts::edit; }
    [[nodiscard]] static QString removeHeader() { return hoursTexts::removeHeader; }
    [[nodiscard]] static QString removeCaption() { return hoursTexts::removeCaption; }
    [[nodiscard]] static QString saveLabel() { return hoursTexts::saveHours; }

    // Opens the window sheet over `from` for the window at `index`, or for a
    // new one when index is -1; its window replaces that one or is appended.
    Q_INVOKABLE void edit(QQuickItem *from, int index);
    // The window sheet's answer; an index out of range appends.
    void apply(int index, const HoursIntent &window);
    // Takes the window out at once; the others keep their order.
    Q_INVOKABLE void remove(int index);
    // An HoursSet holding a copy of the list, or null while it is empty.
    Q_INVOKABLE [[nodiscard]] QVariant result() const;

Q_SIGNALS:
    // A window was replaced or appended at `index`.
    void edited(int index);

private:
    static QCoro::Task<> editWindow(QPointer<HoursSheetModel> self, QPointer<QQuickItem> from, int index);

    QList<ScheduleRule> m_rules;
    QList<HoursIntent> m_windows;
};

class WindowSheetModel : public korvo::HoursSheetInputs {
    Q_OBJECT
    QML_ELEMENT
    // The HoursIntent edited, or null for a new window. Setting it starts the
    // sheet's state afresh.
    Q_PROPERTY(QVariant window READ window WRITE setWindow NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool allDay READ allDay WRITE setAllDay NOTIFY changed)
    Q_PROPERTY(QString startShown READ startShown NOTIFY changed)
    Q_PROPERTY(QString endShown READ endShown NOTIFY changed)
    // Sunday to Saturday; fixed, so the rows outlive a change.
    Q_PROPERTY(QList<korvo::HoursDayItem> dayRows READ dayRows CONSTANT)
    // The chosen day keys in canonical order.
    Q_PROPERTY(QStringList chosenDays READ chosenDays NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(bool sameStartAndEnd READ sameStartAndEnd NOTIFY changed)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY changed)
    Q_PROPERTY(QString allDayLabel READ allDayLabel CONSTANT)
    Q_PROPERTY(QString allDaySubtitle READ allDaySubtitle CONSTANT)
    Q_PROPERTY(QString fromLabel READ fromLabel CONSTANT)
    Q_PROPERTY(QString untilLabel READ untilLabel CONSTANT)
    Q_PROPERTY(QString daysHeader READ daysHeader CONSTANT)
    Q_PROPERTY(QString daysCaption READ daysCaption CONSTANT)
    Q_PROPERTY(QString sameTimeWarning READ sameTimeWarning CONSTANT)
public:
    explicit WindowSheetModel(QObject *parent = nullptr) : HoursSheetInputs(parent) {}

    [[nodiscard]] QVariant window() const;
    void setWindow(const QVariant &window);

    [[nodiscard]] const WindowDraft &draft() const { return m_draft; }
    [[nodiscard]] QString title() const { return windowSheetTitle(m_who, !m_window.has_value()); }
    [[nodiscard]] bool allDay() const { return m_draft.allDay; }
    void setAllDay(bool on);
    [[nodiscard]] QString startShown() const { return shownWindowTime(m_draft.start); }
    [[nodiscard]] QString endShown() const { return shownWindowTime(m_draft.end); }
    [[nodiscard]] static QList<HoursDayItem> dayRows();
    [[nodiscard]] QStringList chosenDays() const { return m_draft.orderedDays(); }
    [[nodiscard]] QString preview() const { return m_draft.preview(m_who, m_schedule); }
    [[nodiscard]] bool valid() const { return m_draft.valid(); }
    [[nodiscard]] bool sameStartAndEnd() const { return m_draft.sameStartAndEnd(); }
    [[nodiscard]] QString primaryLabel() const;
    [[nodiscard]] static QString allDayLabel() { return hoursTexts::allDay; }
    [[nodiscard]] static QString allDaySubtitle() { return hoursTexts::allDaySubtitle; }
    [[nodiscard]] static QString fromLabel() { return hoursTexts::onCallFrom; }
    [[nodiscard]] static QString untilLabel() { return hoursTexts::onCallUntil; }
    [[nodiscard]] static QString daysHeader() { return hoursTexts::daysHeader; }
    [[nodiscard]] static QString daysCaption() { return hoursTexts::daysCaption; }
    [[nodiscard]] static QString sameTimeWarning() { return hoursTexts::sameStartAndEnd; }

    Q_INVOKABLE void setDay(const QString &key, bool on);
    void setStart(QTime time);
    void setEnd(QTime time);
    // Opens the time picker over `from` for the end (or the start); a picked
    // time replaces it, cancelling keeps it.
    Q_INVOKABLE void pick(QQuickItem *from, bool end);
    // The HoursIntent the sheet closes with, or null while it is not valid.
    Q_INVOKABLE [[nodiscard]] QVariant result() const;

private:
    static QCoro::Task<> pickTime(QPointer<WindowSheetModel> self, QPointer<QQuickItem> from, bool end);

    std::optional<HoursIntent> m_window;
    WindowDraft m_draft = WindowDraft::from(std::nullopt);
};

} // namespace korvo
