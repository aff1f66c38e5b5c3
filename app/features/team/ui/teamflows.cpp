/*
 * Starts the member and invitation flows of the team hub and of a partner's team. The start
 * functions check that the screen is attached, copy what the flow needs into a scope and let the
 * coroutine run on its own, so a flow does not depend on the screen staying open. The partner
 * flows share one pattern: ask in a sheet or dialog, stop on an empty answer, mark the member busy
 * where there is one, and run the write through runTeamMutation() with the partner's list
 * notifier.
 */
#include "features/team/ui/teamflows.h"

#include "features/team/ui/busymembers.h"

#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "domain/session/claimsproviders.h"
#include "features/team/state/memberactiontexts.h"
#include "ui/people/teamerrors.h"
#include "features/team/state/teamproviders.h"
#include "features/team/state/teamroster.h"
#include "features/team/ui/memberactions.h"
#include "features/team/ui/membersheet.h"
#include "features/team/ui/partnerteammodel.h"
#include "features/team/ui/teamhubmodel.h"
#include "features/team/ui/teamsheets.h"
#include "ui/modal/modalhelpers.h"
#include "ui/viewas/startviewingas.h"

using namespace Qt::StringLiterals;

namespace korvo::teamui {

namespace {

// What a partner flow carries across its awaits. The QPointers turn null when the screen's objects
// go, but container is a plain pointer and must outlive the flow.
struct PartnerScope {
    QPointer<QQuickItem> context;
    ProviderContainer *container = nullptr;
    QPointer<BusyMembers> busy;
    QString slug;
    QString label;
    QList<FlRole> roles;
};

PartnerScope partnerScopeOf(PartnerTeamModel &screen)
{
    // A reference into the model, read only here; the label and roles are copied into the scope.
    const PartnerTeamState &state = screen.partnerState();
    return PartnerScope{screen.context(), &screen.container(), screen.busy(), screen.partner(), state.label,
                        state.assignable};
}

std::function<bool()> partnerListFailed(ProviderContainer *container, QString slug)
{
    // Reads the list when called and not when created, so the answer reflects the list at that
    // moment.
    return [container, slug] { return container->read(partnerTeamListProvider(slug)).hasError(); };
}

QCoro::Task<> partnerChangeRole(PartnerScope scope, MemberFlowEntry entry)
{
    const TeamMember member = entry.subject.member;
    const std::optional<FlRole> role = co_await showRolePicker(scope.context, scope.roles, member.role);
    // The context is checked again after the await, since the screen can close while the picker is
    // open.
    if (!role || !scope.context)
        co_return;
    // Taken while the context is known to be alive; the messages after the write go through it and
    // need no further context check.
    const modal::SnackBarMessenger messenger(scope.context.data());
    const ConfirmTexts texts = roleConfirmTexts(member, entry.isLastClientAdmin, *role, scope.label);
    // A local: GCC 12 destroys a braced temporary inside a co_await twice.
    const modal::KorvoConfirmSpec confirmation{texts.title, texts.message, texts.confirmLabel};
    const bool confirmed = co_await modal::showKorvoConfirm(scope.context.data(), confirmation);
    if (!confirmed)
        co_return;
    // Created only after the confirmation, so cancelling leaves the row unmarked. As a named local
    // it lasts until the coroutine ends and so covers the whole write.
    const BusyMark busy(scope.busy, scope.slug, member.username);
    ProviderContainer *container = scope.container;
    const QString slug = scope.slug;
    const FlRole newRole = *role;
    co_await runTeamMutation(
        messenger,
        [container, slug, member, newRole]() -> QCoro::Task<> {
            // The notifier takes the old role as well as the new one; member was copied at the
            // start, so this is the role the confirmation was built from.
            co_await container->read(partnerTeamListProvider(slug).notifier())
                .setRole(member.role, newRole, member.username);
        },
        partnerListFailed(container, slug), roleChangedText(member.email, newRole));
}

QCoro::Task<> partnerRemove(PartnerScope scope, MemberFlowEntry entry)
{
    const TeamMember member = entry.subject.member;
    // Needs a live context: openPartnerMember() checks it before calling, and nothing suspends in
    // between.
    const modal::SnackBarMessenger messenger(scope.context.data());
    // With the label North the text reads "... will lose access to every site North manages.",
    // followed by whatever teamLastAdminLine() adds.
    const QString message = member.email + u" will lose access to every site "_s + scope.label + u" manages."_s
                            + teamLastAdminLine(entry.isLastClientAdmin, scope.label);
    const modal::KorvoConfirmSpec confirmation{u"Remove member?"_s, message, u"Remove"_s};
    const bool confirmed = co_await modal::showKorvoConfirm(scope.context.data(), confirmation);
    if (!confirmed)
        co_return;
    const BusyMark busy(scope.busy, scope.slug, member.username);
    ProviderContainer *container = scope.container;
    const QString slug = scope.slug;
    co_await runTeamMutation(
        messenger,
        [container, slug, member]() -> QCoro::Task<> {
            co_await container->read(partnerTeamListProvider(slug).notifier())
                .removeMember(member.role, member.username);
        },
        partnerListFailed(container, slug), removedText(member.email));
}

QCoro::Task<> openPartnerMember(PartnerScope scope, MemberFlowEntry entry)
{
    // The context may already be null here, and the sheet needs it.
    if (!scope.context || !scope.container)
        co_return;
    MemberSheetInput input;
    input.subject = entry.subject;
    input.onCallKnown = false;
    input.siteName = scope.label;
    input.options.describeOrigin = false;
    const std::optional<MemberSheetAction> action = co_await showMemberSheet(scope.context, input);
    if (!action || !scope.context)
        co_return;
    switch (*action) {
    case MemberSheetAction::changeRole:
    case MemberSheetAction::remove: {
        // Asked once for both writes and before any picker or confirmation, so a refused user is
        // not led through a dialog first.
        if (refuseTeamWriteOnDemo(scope.context.data(), *scope.container))
            co_return;
        if (*action == MemberSheetAction::changeRole)
            co_await partnerChangeRole(scope, entry);
        else
            co_await partnerRemove(scope, entry);
        break;
    }
    case MemberSheetAction::viewAs: {
        const QPointer<BusyMembers> busy = scope.busy;
        const QString slug = scope.slug;
        const QString username = entry.subject.member.username;
        // A value marks the member busy and an empty optional clears the mark. The captured
        // username is used, not who, and the captured slug makes both calls hit the same partner
        // even if the screen has moved to another.
        auto setter = [busy, slug, username](std::optional<QString> who) {
            if (!busy)
                return;
            if (who)
                busy->mark(slug, username);
            else
                busy->clear(slug, username);
        };
        co_await startViewingAs(scope.context, scope.container, entry.subject.identifier, setter, username);
        break;
    }
    case MemberSheetAction::openPartnerTeam:
    case MemberSheetAction::resendInvite:
    case MemberSheetAction::resetPassword:
    case MemberSheetAction::setPhone:
        // A partner team has no credential or phone writes here.
        break;
    }
}

QCoro::Task<> addPartnerMember(PartnerScope scope)
{
    // Without assignable roles there is nothing to offer in the invitation, so no sheet opens.
    if (scope.roles.isEmpty() || !scope.context || !scope.container)
        co_return;
    const modal::SnackBarMessenger messenger(scope.context.data());
    // With the label North the sheet gets "every site North manages", and the outcome text below
    // gets "on the North team".
    const std::optional<InviteResult> invite = co_await showInviteMember(
        scope.context, scope.roles, scope.label, u"every site "_s + scope.label + u" manages"_s);
    if (!invite)
        co_return;
    ProviderContainer *container = scope.container;
    const QString slug = scope.slug;
    const QString email = invite->email;
    const FlRole role = invite->role;
    const QString where = u"on the "_s + scope.label + u" team"_s;
    // Shared by the two lambdas below: the write stores the outcome and the text function reads
    // it. It stays empty until addMember() has returned, so a failed call leaves no outcome.
    auto outcome = std::make_shared<std::optional<AddMemberOutcome>>();
    co_await runTeamMutation(
        messenger,
        [container, slug, email, role, outcome]() -> QCoro::Task<> {
            *outcome = co_await container->read(partnerTeamListProvider(slug).notifier()).addMember(email, role);
        },
        partnerListFailed(container, slug), email + u" added"_s,
        [outcome, email, where]() -> std::optional<QString> { return addMemberOutcomeText(*outcome, email, where); });
}

} // namespace

void startOpenMember(TeamHubModel *hub, const RosterEntry &entry)
{
    // slug() is optional and dereferenced below, so a hub without one must stop here.
    if (!hub || !hub->isAttached() || !hub->slug())
        return;
    MemberFlowScope scope{hub->context(), &hub->container(), hub->busy(), *hub->slug(), hub->siteName()};
    // The entry is converted before the flow starts, so the caller's reference need not outlive
    // this call.
    fireAndForget(openMember(std::move(scope), memberFlowEntryOf(entry)), u"team member"_s);
}

void startAddMember(TeamHubModel *hub)
{
    if (!hub || !hub->isAttached() || !hub->slug())
        return;
    ProviderContainer &container = hub->container();
    // The claims are read once at the start; the sheet works with that value.
    fireAndForget(showAddMember(hub->context(), &container, container.read(flClaimsProvider), *hub->slug(),
                                hub->siteName()),
                  u"team invite"_s);
}

void startOpenPartnerMember(PartnerTeamModel *screen, const RosterEntry &entry)
{
    if (!screen || !screen->isAttached())
        return;
    // The scope fixes partner, label and roles now; a later change of the screen's partner does
    // not redirect a running flow.
    PartnerScope scope = partnerScopeOf(*screen);
    fireAndForget(openPartnerMember(std::move(scope), memberFlowEntryOf(entry)), u"partner team member"_s);
}

void startAddPartnerMember(PartnerTeamModel *screen)
{
    if (!screen || !screen->isAttached())
        return;
    PartnerScope scope = partnerScopeOf(*screen);
    fireAndForget(addPartnerMember(std::move(scope)), u"partner team invitation"_s);
}

} // namespace korvo::teamui
