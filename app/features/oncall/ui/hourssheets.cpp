/*
 * Holds the editing state behind two nested sheets: a list of weekly windows, and the draft of a
 * single window. Rules become windows in setRules; editWindow opens the window sheet for one of
 * them, whose draft comes back as an HoursIntent through result(), and apply puts it in the list.
 * Both sheets return a null variant while their state is not valid. The coroutines hold their
 * model by QPointer and test it again after waiting, because a sheet can be destroyed while
 * another is open over it.
 */
#include "features/oncall/ui/hourssheets.h"

#include "core/kernel/async.h"
#include "features/oncall/state/oncalltime.h"
#include "features/oncall/ui/oncallmodals.h"
#include "ui/modal/modalhelpers.h"
#include "ui/modal/modaltexts.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

void HoursSheetInputs::setPersonLabel(const QString &label)
{
    if (label == m_who)
        return;
    m_who = label;
    Q_EMIT changed();
}

void HoursSheetInputs::setScheduleName(const QString &name)
{
    if (name == m_schedule)
        return;
    m_schedule = name;
    Q_EMIT changed();
}

void HoursSheetInputs::setTimeZone(const QString &zone)
{
    if (zone == m_zone)
        return;
    m_zone = zone;
    Q_EMIT changed();
}

QString HoursSheetInputs::zoneNote() const
{
    // The qualified name is needed: inside the class, plain zoneNote finds this member, which
    // takes no argument, and hides the free function.
    return korvo::zoneNote(m_zone);
}

QString HoursSheetInputs::cancelLabel()
{
    return QString::fromUtf16(modal::texts::kCancel);
}

void HoursSheetModel::setRules(const QVariant &rules)
{
    // The rules stay as they were set while the windows are edited, so the caption keeps counting
    // the original rules. A null variant gives an empty list.
    m_rules = rules.value<QList<ScheduleRule>>();
    m_windows = windowsFromRules(m_rules);
    Q_EMIT changed();
}

QStringList HoursSheetModel::rows() const
{
    QStringList out;
    out.reserve(m_windows.size());
    for (const HoursIntent &window : m_windows)
        out.append(describe(window));
    return out;
}

void HoursSheetModel::edit(QQuickItem *from, int index)
{
    fireAndForget(editWindow(QPointer<HoursSheetModel>(this), QPointer<QQuickItem>(from), index), u"hours window"_s);
}

QCoro::Task<> HoursSheetModel::editWindow(QPointer<HoursSheetModel> self, QPointer<QQuickItem> from, int index)
{
    if (!self)
        co_return;
    // Decided before the wait. An index outside the list, such as -1, sends a null window, which
    // the window sheet takes as a new one.
    const bool existing = index >= 0 && index < self->m_windows.size();
    const QVariantMap properties{
        {u"personLabel"_s, self->m_who},
        {u"scheduleName"_s, self->m_schedule},
        {u"timeZone"_s, self->m_zone},
        {u"window"_s, existing ? QVariant::fromValue(self->m_windows.at(index)) : QVariant()},
    };
    const std::optional<QVariant> closed = co_await showOnCallSheet(from, u"WindowSheet.qml"_s, properties);
    // The hours sheet may have closed meanwhile; then nothing is applied.
    if (!self || !closed || closed->metaType() != QMetaType::fromType<HoursIntent>())
        co_return;
    // The list may have changed during the wait, so apply checks the index again.
    self->apply(existing ? index : -1, closed->value<HoursIntent>());
}

// With two windows, index 1 replaces the second, while -1 appends a third and reports index 2.
void HoursSheetModel::apply(int index, const HoursIntent &window)
{
    if (index >= 0 && index < m_windows.size()) {
        m_windows[index] = window;
    } else {
        m_windows.append(window);
        index = int(m_windows.size()) - 1;
    }
    // changed() goes first, so that bindings can reread the rows before edited() names one of
    // them.
    Q_EMIT changed();
    Q_EMIT edited(index);
}

void HoursSheetModel::remove(int index)
{
    if (index < 0 || index >= m_windows.size())
        return;
    m_windows.removeAt(index);
    Q_EMIT changed();
}

QVariant HoursSheetModel::result() const
{
    if (!valid())
        return {};
    HoursSet set;
    set.windows = m_windows;
    return QVariant::fromValue(set);
}

QVariant WindowSheetModel::window() const
{
    return m_window ? QVariant::fromValue(*m_window) : QVariant();
}

void WindowSheetModel::setWindow(const QVariant &window)
{
    if (window.metaType() == QMetaType::fromType<HoursIntent>())
        m_window = window.value<HoursIntent>();
    else
        m_window.reset();
    // The draft is built from m_window, so it must follow the assignment above. Later edits touch
    // the draft alone, which keeps the title and the primary label on "add" or "save" as opened.
    m_draft = WindowDraft::from(m_window);
    Q_EMIT changed();
}

void WindowSheetModel::setAllDay(bool on)
{
    if (on == m_draft.allDay)
        return;
    m_draft.allDay = on;
    Q_EMIT changed();
}

QList<HoursDayItem> WindowSheetModel::dayRows()
{
    QList<HoursDayItem> out;
    for (const QString &key : hoursDayKeys())
        out.append({key, hoursDayName(key)});
    return out;
}

QString WindowSheetModel::primaryLabel() const
{
    return m_window ? hoursTexts::saveWindowAction : hoursTexts::addWindowAction;
}

void WindowSheetModel::setDay(const QString &key, bool on)
{
    // Ignores unknown keys, and calls that would leave the day as it is.
    if (!hoursDayKeys().contains(key) || m_draft.days.contains(key) == on)
        return;
    if (on)
        m_draft.days.insert(key);
    else
        m_draft.days.remove(key);
    Q_EMIT changed();
}

void WindowSheetModel::setStart(QTime time)
{
    if (!time.isValid())
        return;
    // Seconds are dropped: 09:30:45 is kept as 09:30.
    m_draft.start = QTime(time.hour(), time.minute());
    Q_EMIT changed();
}

void WindowSheetModel::setEnd(QTime time)
{
    if (!time.isValid())
        return;
    m_draft.end = QTime(time.hour(), time.minute());
    Q_EMIT changed();
}

void WindowSheetModel::pick(QQuickItem *from, bool end)
{
    fireAndForget(pickTime(QPointer<WindowSheetModel>(this), QPointer<QQuickItem>(from), end), u"hours time"_s);
}

QCoro::Task<> WindowSheetModel::pickTime(QPointer<WindowSheetModel> self, QPointer<QQuickItem> from, bool end)
{
    if (!self || !from)
        co_return;
    const QString help = end ? hoursTexts::onCallUntil : hoursTexts::onCallFrom;
    const QTime current = end ? self->m_draft.end : self->m_draft.start;
    // The picker starts at the draft's current time; an empty answer leaves the draft untouched.
    const std::optional<QTime> picked = co_await modal::showKorvoTimePicker(from.data(), help, current);
    if (!self || !picked)
        co_return;
    if (end)
        self->setEnd(*picked);
    else
        self->setStart(*picked);
}

QVariant WindowSheetModel::result() const
{
    if (!valid())
        return {};
    return QVariant::fromValue(m_draft.intent());
}

} // namespace korvo
