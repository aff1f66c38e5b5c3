// The member flows and sheets on a roster entry: each takes what it needs of
// the entry and runs the flow of memberactions.cpp or the sheet.
#include "features/team/state/teamroster.h"
#include "features/team/ui/memberactions.h"
#include "features/team/ui/membersheet.h"
#include "features/team/ui/teamsheets.h"

namespace korvo {

// Copies the parts of a roster entry that the member flows use. identifier() and address() are
// evaluated here, so the result is a snapshot and does not follow later roster changes.
MemberFlowEntry memberFlowEntryOf(const RosterEntry &entry)
{
    MemberFlowEntry out;
    out.subject.member = entry.member;
    out.subject.canManage = entry.canManage;
    out.subject.isSelf = entry.isSelf;
    out.subject.hasDuplicateRoles = entry.hasDuplicateRoles;
    out.subject.semanticLabel = entry.semanticLabel;
    out.subject.onCall = entry.onCall;
    out.subject.identifier = entry.identifier();
    out.subject.address = entry.address();
    out.isLastClientAdmin = entry.isLastClientAdmin;
    return out;
}

// Takes the entry by value, so the coroutine owns it whatever happens to the roster meanwhile. The
// inner call picks the overload by the type of flow, a MemberFlowEntry; passing entry instead
// would call this function again without end.
QCoro::Task<> openMember(MemberFlowScope scope, RosterEntry entry)
{
    const MemberFlowEntry flow = memberFlowEntryOf(entry);
    co_await openMember(std::move(scope), flow);
}

QCoro::Task<> setPhone(MemberFlowScope scope, RosterEntry entry)
{
    // A named local lives in the coroutine frame until the awaited flow has ended.
    const MemberFlowEntry flow = memberFlowEntryOf(entry);
    co_await setPhone(std::move(scope), flow);
}

QCoro::Task<> confirmCredentialAction(MemberFlowScope scope, RosterEntry entry, bool resend)
{
    const MemberFlowEntry flow = memberFlowEntryOf(entry);
    co_await confirmCredentialAction(std::move(scope), flow, resend);
}

QCoro::Task<> confirmRemove(MemberFlowScope scope, RosterEntry entry)
{
    const MemberFlowEntry flow = memberFlowEntryOf(entry);
    co_await confirmRemove(std::move(scope), flow);
}

QCoro::Task<> showChangeRole(MemberFlowScope scope, RosterEntry entry)
{
    const MemberFlowEntry flow = memberFlowEntryOf(entry);
    co_await showChangeRole(std::move(scope), flow);
}

QCoro::Task<> viewAsMember(MemberFlowScope scope, RosterEntry entry)
{
    const MemberFlowEntry flow = memberFlowEntryOf(entry);
    co_await viewAsMember(std::move(scope), flow);
}

// Not a coroutine: the entry is only read during the call, so a reference is enough here.
modal::KorvoConfirmSpec roleConfirmSpec(const RosterEntry &entry, FlRole newRole, const QString &scope)
{
    return roleConfirmSpec(memberFlowEntryOf(entry), newRole, scope);
}

QCoro::Task<std::optional<MemberSheetAction>> showMemberSheet(QPointer<QQuickItem> context, RosterEntry entry,
                                                              std::optional<QDateTime> onCallAsOf, bool onCallKnown,
                                                              QString siteName, MemberSheetOptions options)
{
    MemberSheetInput input;
    // The sheet gets the subject alone; isLastClientAdmin is left out, as it belongs to the flow
    // entry and not to the subject.
    input.subject = memberFlowEntryOf(entry).subject;
    input.onCallAsOf = onCallAsOf;
    input.onCallKnown = onCallKnown;
    input.siteName = siteName;
    input.options = options;
    co_return co_await showMemberSheet(std::move(context), input);
}

QCoro::Task<std::optional<FlRole>> showRolePicker(QPointer<QQuickItem> context, QList<FlRole> roles,
                                                  RosterEntry entry)
{
    // The picker needs only the member's present role, so the rest of the entry is not passed on.
    const FlRole current = entry.member.role;
    co_return co_await showRolePicker(std::move(context), std::move(roles), current);
}

} // namespace korvo
