/*
 * Opens the hours sheet with a member's current rules, waits for it to close and hands back the
 * chosen windows.
 */
#include "features/oncall/ui/hourseditor.h"

#include "features/oncall/ui/oncallmodals.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

QCoro::Task<std::optional<HoursSet>> showHoursEditor(QPointer<QQuickItem> context, QString personLabel,
                                                     QString scheduleName, QString timeZone, QList<ScheduleRule> rules)
{
    const QVariantMap properties{
        {u"personLabel"_s, personLabel},
        {u"scheduleName"_s, scheduleName},
        {u"timeZone"_s, timeZone},
        {u"rules"_s, QVariant::fromValue(rules)},
    };
    const std::optional<QVariant> closed = co_await showOnCallSheet(context, u"HoursSheet.qml"_s, properties);
    // A sheet closed without an HoursSet, such as with the null variant of an empty list, counts
    // as cancelled; value() on another type could pass off a default set as an answer.
    if (!closed || closed->metaType() != QMetaType::fromType<HoursSet>())
        co_return std::nullopt;
    HoursSet hours = closed->value<HoursSet>();
    // The sheet saves only a list with at least one window.
    if (hours.windows.isEmpty())
        co_return std::nullopt;
    co_return hours;
}

} // namespace korvo
