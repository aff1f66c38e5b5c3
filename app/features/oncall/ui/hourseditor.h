#pragma once
// The hours editor of a schedule member: a person's weekly on-call windows
// on one schedule, collected in a sheet. It only collects.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/data/tolvanoncallboardclient.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <optional>

namespace korvo {

// The chosen hours, or nothing when the sheet is cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<HoursSet>> showHoursEditor(QPointer<QQuickItem> context, QString personLabel,
                                                                   QString scheduleName, QString timeZone,
                                                                   QList<ScheduleRule> rules = {});

} // namespace korvo
