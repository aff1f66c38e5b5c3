#pragma once
// The board's describers: channels, weekdays, rule hours and cadences in
// words. They sit beside the time words they use.

#include "features/oncall/data/oncallboard.h"

#include <QString>

#include <optional>

namespace korvo {

// "sms" → "text message", "voice" → "phone call", "push"/"webhook" → "this
// app", "slack"/"slack_dm" → "Slack", "email"; others unchanged.
[[nodiscard]] QString channelLabel(const QString &kind);
// The person's channels in words ("text message, phone call and this app");
// none without channels.
[[nodiscard]] std::optional<QString> describeChannels(const BoardPerson &person);
// "sun" → "Sun" …; other keys unchanged.
[[nodiscard]] QString weekdayShort(const QString &key);
// "9:00 AM–5:00 PM, Mon, Tue", "All day, every day", "Never — no days selected".
[[nodiscard]] QString describeRule(const ScheduleRule &rule);
// Each rule's words joined by " · ", or the never-on-call sentence.
[[nodiscard]] QString describeHours(const ScheduleTarget &target);
// "Every 2 weeks", "Weekly", the wire text, or "Unknown cadence".
[[nodiscard]] QString describeCadence(const BoardRotation &rotation);

} // namespace korvo
