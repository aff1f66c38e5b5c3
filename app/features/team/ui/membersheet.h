#pragma once
// The member sheet: who the person is, what their role allows, whether their
// account works, when they were last active, whether alarms reach them and
// what the viewer may do. It writes nothing: it closes with the chosen
// action, and the screen that opened it carries it out.

#include "features/team/state/membersheetcontent.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <optional>

namespace korvo {

struct RosterEntry;

// Shows the sheet over the window of `context`; the chosen action, or none
// when it is dismissed.
QCoro::Task<std::optional<MemberSheetAction>> showMemberSheet(QPointer<QQuickItem> context, RosterEntry entry,
                                                              std::optional<QDateTime> onCallAsOf, bool onCallKnown,
                                                              QString siteName, MemberSheetOptions options = {});

} // namespace korvo
