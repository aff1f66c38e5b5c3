/*
 * Offers preset mute ends or a picked date and sends the chosen end through closeRequested,
 * without muting anything itself. The presets are made when the model is attached; the date path
 * awaits a picker.
 */
#include "features/notify/ui/mutesheetmodel.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "ui/modal/modalhelpers.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString MuteSheetModel::title() const { return u"Mute notifications"_s; }

QString MuteSheetModel::message() const
{
    return u"Silence all alert push on this device. It turns back on automatically when the time is up \u2014 no "
           u"need to remember."_s;
}

QString MuteSheetModel::pickDateLabel() const { return u"Pick a date\u2026"_s; }

QStringList MuteSheetModel::optionLabels() const
{
    QStringList labels;
    for (const MuteOption &option : m_options)
        labels.append(option.label);
    return labels;
}

void MuteSheetModel::attached()
{
    m_now = container().read(freshnessClockProvider)();
    // The ends are fixed here, so a later tap sends the time computed at attachment.
    m_options = muteOptions(m_now);
    Q_EMIT changed();
}

void MuteSheetModel::choose(int index)
{
    if (index < 0 || index >= m_options.size())
        return;
    Q_EMIT closeRequested(m_options.at(index).until);
}

void MuteSheetModel::pickDate(QQuickItem *view)
{
    if (!isAttached())
        return;
    fireAndForget(pickDateNow(QPointer<QQuickItem>(view)), u"notify"_s);
}

QCoro::Task<> MuteSheetModel::pickDateNow(QPointer<QQuickItem> view)
{
    // The model may be deleted while the picker is open, so a guard is taken before the wait.
    const QPointer<MuteSheetModel> self(this);
    const MuteDateRange range = muteDateRange(container().read(freshnessClockProvider)());
    const QString help = u"Mute until"_s;
    const std::optional<QDate> date =
        co_await modal::showKorvoDatePicker(view.data(), range.first, help, range.initial, range.last);
    // Without a date, or once the model or view is gone, nothing is sent.
    if (!date || !self || !view)
        co_return;
    Q_EMIT self->closeRequested(pickedDateMuteEnd(*date));
}

} // namespace korvo
