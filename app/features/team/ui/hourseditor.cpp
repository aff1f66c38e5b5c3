/*
 * Completes with an empty optional whatever it is given: it opens nothing, changes nothing and
 * reads none of its arguments.
 */
#include "features/team/ui/hourseditor.h"

namespace korvo {

QCoro::Task<std::optional<HoursSet>> showHoursEditor(QPointer<QQuickItem> context, QString personLabel,
                                                     QString scheduleName, QString timeZone, QList<ScheduleRule> rules)
{
    Q_UNUSED(context);
    Q_UNUSED(personLabel);
    Q_UNUSED(scheduleName);
    Q_UNUSED(timeZone);
    Q_UNUSED(rules);
    co_return std::nullopt;
}

} // namespace korvo
