/*
 * Turns a tap on a member row or an invitation into a sheet, a further question where the action
 * has one, and a single write. openMember gathers what the sheet needs and hands the chosen action
 * to one of the later flows. Those that write through the team list copy their values into locals,
 * wrap the call in a closure and leave the outcome message to runTeamMutation; viewAsMember goes
 * through startViewingAs instead. Where a flow takes a BusyMark, it does so after its last
 * question and holds it until the flow ends.
 */
#include "features/team/ui/memberactions.h"

#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "core/network/appexception.h"
#include "domain/session/claimsproviders.h"
#include "features/team/state/memberactiontexts.h"
#include "features/oncall/state/siteoncall.h"
#include "ui/people/teamerrors.h"
#include "features/team/state/teamproviders.h"
#include "features/team/ui/busymembers.h"
#include "features/team/ui/membersheet.h"
#include "features/team/ui/teamsheets.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/modal/modalhelpers.h"
#include "ui/viewas/startviewingas.h"
#include "ui/viewmodel/containerscope.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {


modal::KorvoConfirmSpec specOf(const ConfirmTexts &texts)
{
    return modal::KorvoConfirmSpec{texts.title, texts.message, texts.confirmLabel};
}

// Whether the site's list holds an error (its reload after a write failed).
std::function<bool()> listFailed(ProviderContainer *container, QString slug)
{
    // Reads the list when called, not when built, so runTeamMutation sees its state after the
    // write. The slug is a copy, but the container is a raw pointer and has to outlive the flow.
    return [container, slug] { return container->read(teamListProvider(slug)).hasError(); };
}

std::optional<FlClaims> claimsOf(ProviderContainer &container)
{
    // An exception of whatever type counts as having no claims, which leaves assignableRoles with
    // nothing to offer.
    try {
        return container.read(flClaimsProvider);
    } catch (...) {
        return std::nullopt;
    }
}

QList<FlRole> assignableRoles(const std::optional<FlClaims> &claims, const QString &slug)
{
    QList<FlRole> roles;
    if (!claims)
        return roles;
    // A super admin gets all three roles, even without a role at this site. Anyone else gets only
    // roles strictly below their own, so a manager is never offered manager; with no role at the
    // site the list stays empty.
    const std::optional<FlRole> own = claims->roleFor(slug);
    for (FlRole role : {FlRole::operatorRole, FlRole::manager, FlRole::clientAdmin}) {
        if (claims->superAdmin || (own && role < *own))
            roles.append(role);
    }
    return roles;
}

// The first partner that manages the site, if any.
std::optional<QString> managingPartner(ProviderContainer &container, const QString &slug)
{
    const AsyncValue<QList<PartnerSummary>> partners = container.read(partnersProvider);
    // A partner list without a value gives the same answer as a site without a partner, so
    // openMember then offers no partner management.
    const QList<PartnerSummary> *list = partners.valueOrNull();
    if (!list)
        return std::nullopt;
    for (const PartnerSummary &partner : *list) {
        for (const PartnerSite &site : partner.sites) {
            if (site.slug == slug)
                return partner.slug;
        }
    }
    return std::nullopt;
}

// True means the flow must stop. The container is dereferenced here, so the caller has to have
// checked it first, as openMember does.
bool refused(const MemberFlowScope &scope)
{
    return refuseTeamWriteOnDemo(scope.context.data(), *scope.container);
}

} // namespace

QCoro::Task<> runTeamMutation(modal::SnackBarMessenger messenger, std::function<QCoro::Task<>()> run,
                              std::function<bool()> refreshFailed, QString successFallback,
                              std::function<std::optional<QString>()> successText)
{
    std::exception_ptr failure;
    // Only an AppException becomes a message. Another exception leaves through the co_await
    // without a snack bar, and the caller's BusyMark is released as its frame unwinds.
    try {
        // The coroutine behind `run` reads its captures from the closure, not from its own frame.
        // Taking `run` by value keeps that closure alive here until the await is over.
        co_await run();
    } catch (const AppException &) {
        failure = std::current_exception();
    }
    // Returning here also skips successText and refreshFailed, so successText may rely on `run`
    // having completed.
    if (failure) {
        messenger.show(teamErrorText(failure));
        co_return;
    }
    std::optional<QString> better;
    if (successText)
        better = successText();
    QString text = better.value_or(successFallback);
    // The write itself went through, so the success text stays and only gains the note. An empty
    // refreshFailed skips the check.
    if (refreshFailed && refreshFailed())
        text = withRosterNotRefreshed(text);
    messenger.show(text);
}

QCoro::Task<> openMember(MemberFlowScope scope, MemberFlowEntry entry)
{
    // The context turns null when the screen's item is destroyed; the container is null when the
    // flow was started without an item.
    if (!scope.context || !scope.container)
        co_return;
    ProviderContainer &container = *scope.container;
    // Index, partner and claims are read once, before the sheet opens, so the sheet shows the
    // state at the tap. The same partner is used again for the navigation below.
    const OnCallIndex index = container.read(siteOnCallIndexProvider(scope.slug));
    const std::optional<QString> partner = managingPartner(container, scope.slug);
    const std::optional<FlClaims> claims = claimsOf(container);
    // Refers into the coroutine's own copy of the entry, which lives as long as the flow.
    const TeamMember &member = entry.subject.member;

    MemberSheetInput input;
    input.subject = entry.subject;
    input.onCallKnown = index.snapshot().has_value();
    input.onCallAsOf = index.snapshot() ? std::optional<QDateTime>(index.snapshot()->asOf) : std::nullopt;
    input.siteName = scope.siteName;
    // Four things must hold: the member comes from a partner, a partner managing this site was
    // found, the claims could be read, and they allow managing that partner's team.
    input.options.canManagePartner =
        member.origin == MemberOrigin::partner && partner && claims && claims->canManagePartnerTeam(*partner);
    input.options.canManageCredentials = canManageCredentials(claims, scope.slug);

    const std::optional<MemberSheetAction> action = co_await showMemberSheet(scope.context, input);
    // The screen may have gone while the sheet was open; the choice is then dropped, because the
    // refusal and the navigation below need the item.
    if (!action || !scope.context)
        co_return;
    // Checked after the choice, so the demo account can still open the sheet and use the actions
    // that isWrite does not count as writes.
    if (isWrite(*action) && refused(scope))
        co_return;
    switch (*action) {
    case MemberSheetAction::changeRole:
        co_await showChangeRole(scope, entry);
        break;
    case MemberSheetAction::remove:
        co_await confirmRemove(scope, entry);
        break;
    case MemberSheetAction::openPartnerTeam:
        if (partner) {
            // Encoding keeps the slug inside one path segment: "a/b" becomes "a%2Fb". The encoded
            // bytes are plain ASCII, so fromLatin1 loses nothing.
            if (routing::AppRouter *router = routing::RouterView::routerFor(scope.context.data()))
                router->go(u"/team/partners/"_s + QString::fromLatin1(QUrl::toPercentEncoding(*partner)));
        }
        break;
    case MemberSheetAction::viewAs:
        co_await viewAsMember(scope, entry);
        break;
    case MemberSheetAction::resendInvite:
        co_await confirmCredentialAction(scope, entry, true);
        break;
    case MemberSheetAction::resetPassword:
        co_await confirmCredentialAction(scope, entry, false);
        break;
    case MemberSheetAction::setPhone:
        co_await setPhone(scope, entry);
        break;
    }
}

QCoro::Task<> showAddMember(QPointer<QQuickItem> context, ProviderContainer *container,
                            std::optional<FlClaims> claims, QString slug, QString siteName)
{
    if (!context || !container)
        co_return;
    const QList<FlRole> roles = assignableRoles(claims, slug);
    // With no role to hand out there is nothing to invite for, so the flow ends before showing a
    // sheet.
    if (roles.isEmpty())
        co_return;
    if (refuseTeamWriteOnDemo(context.data(), *container))
        co_return;
    const modal::SnackBarMessenger messenger(context.data());
    const std::optional<InviteResult> invite = co_await showInviteMember(context, roles, siteName);
    if (!invite)
        co_return;
    // The list of the site the invitation was made for, whatever the screen shows now.
    auto outcome = std::make_shared<std::optional<AddMemberOutcome>>();
    const QString email = invite->email;
    const FlRole role = invite->role;
    // Every argument a local: GCC 12 destroys a closure built inside a
    // co_await operand twice.
    const std::function<QCoro::Task<>()> run = [container, slug, email, role, outcome]() -> QCoro::Task<> {
        TeamList &list = container->read(teamListProvider(slug).notifier());
        // Stored through a shared pointer because `run` and successText are separate closures and
        // both need the same result.
        const AddMemberOutcome result = co_await list.addMember(email, role);
        *outcome = result;
    };
    // Called only once `run` has completed, so the outcome is filled by then; a throw from
    // addMember never gets this far.
    const std::function<std::optional<QString>()> successText = [outcome, email]() -> std::optional<QString> {
        return addMemberOutcomeText(*outcome, email, u"on this site"_s);
    };
    const std::function<bool()> failed = listFailed(container, slug);
    const QString fallback = email + u" added"_s;
    co_await runTeamMutation(messenger, run, failed, fallback, successText);
}

QCoro::Task<> setPhone(MemberFlowScope scope, MemberFlowEntry entry)
{
    if (!scope.container)
        co_return;
    const modal::SnackBarMessenger messenger(scope.context.data());
    const std::optional<PhoneResult> phone = co_await showPhoneNumberSheet(scope.context, entry.subject.member);
    // Two kinds of empty: no result ends the flow, while a result with an empty number goes on and
    // is written as such, with phoneSavedText told so by `!number`.
    if (!phone)
        co_return;
    const TeamMember member = entry.subject.member;
    // Has to be a named local: a temporary would release the mark at the end of this statement,
    // before the write starts.
    const BusyMark busy(scope.busy, scope.slug, member.username);
    ProviderContainer *container = scope.container;
    const QString slug = scope.slug;
    const std::optional<QString> number = phone->number;
    const std::function<QCoro::Task<>()> run = [container, slug, number, member]() -> QCoro::Task<> {
        co_await container->read(teamListProvider(slug).notifier()).setPhone(number, member.username);
    };
    const std::function<bool()> failed = listFailed(container, slug);
    const QString fallback = phoneSavedText(member.email, !number);
    co_await runTeamMutation(messenger, run, failed, fallback);
}

// `resend` picks the confirmation, the call and the closing text alike, so the same flag has to
// reach all three.
QCoro::Task<> confirmCredentialAction(MemberFlowScope scope, MemberFlowEntry entry, bool resend)
{
    if (!scope.container)
        co_return;
    const modal::SnackBarMessenger messenger(scope.context.data());
    const TeamMember member = entry.subject.member;
    const bool confirmed =
        co_await modal::showKorvoConfirm(scope.context.data(), specOf(credentialConfirmTexts(member, resend)));
    if (!confirmed)
        co_return;
    // Taken only after the confirmation, so a cancelled question never marks the row.
    const BusyMark busy(scope.busy, scope.slug, member.username);
    ProviderContainer *container = scope.container;
    const QString slug = scope.slug;
    const std::function<QCoro::Task<>()> run = [container, slug, member, resend]() -> QCoro::Task<> {
        TeamList &list = container->read(teamListProvider(slug).notifier());
        if (resend)
            co_await list.resendInvite(member.username);
        else
            co_await list.resetPassword(member.username);
    };
    const std::function<bool()> failed = listFailed(container, slug);
    const QString fallback = credentialSentText(member.email, resend);
    co_await runTeamMutation(messenger, run, failed, fallback);
}

QCoro::Task<> confirmRemove(MemberFlowScope scope, MemberFlowEntry entry)
{
    if (!scope.container)
        co_return;
    const modal::SnackBarMessenger messenger(scope.context.data());
    const TeamMember member = entry.subject.member;
    const bool confirmed = co_await modal::showKorvoConfirm(
        scope.context.data(), specOf(removeConfirmTexts(member, entry.isLastClientAdmin, scope.siteName)));
    if (!confirmed)
        co_return;
    const BusyMark busy(scope.busy, scope.slug, member.username);
    ProviderContainer *container = scope.container;
    const QString slug = scope.slug;
    // The role sent along is the one the member had when the entry was taken; it is not read again
    // after the confirmation.
    const std::function<QCoro::Task<>()> run = [container, slug, member]() -> QCoro::Task<> {
        co_await container->read(teamListProvider(slug).notifier()).removeMember(member.role, member.username);
    };
    const std::function<bool()> failed = listFailed(container, slug);
    const QString fallback = removedText(member.email);
    co_await runTeamMutation(messenger, run, failed, fallback);
}

QCoro::Task<> showChangeRole(MemberFlowScope scope, MemberFlowEntry entry)
{
    if (!scope.context || !scope.container)
        co_return;
    const TeamMember member = entry.subject.member;
    // The claims are read afresh here instead of being passed on from openMember, so the picker
    // offers what they allow at this moment.
    const QList<FlRole> roles = assignableRoles(claimsOf(*scope.container), scope.slug);
    const std::optional<FlRole> role = co_await showRolePicker(scope.context, roles, member.role);
    // The messenger and the confirmation below are both made from the context, so it must have
    // survived the picker. Once the messenger exists, the write no longer depends on the screen.
    if (!role || !scope.context)
        co_return;
    const modal::SnackBarMessenger messenger(scope.context.data());
    const bool confirmed =
        co_await modal::showKorvoConfirm(scope.context.data(), roleConfirmSpec(entry, *role, scope.siteName));
    if (!confirmed)
        co_return;
    const BusyMark busy(scope.busy, scope.slug, member.username);
    ProviderContainer *container = scope.container;
    const QString slug = scope.slug;
    const FlRole newRole = *role;
    // Passes both the old role, as it stood in the entry, and the new one.
    const std::function<QCoro::Task<>()> run = [container, slug, member, newRole]() -> QCoro::Task<> {
        co_await container->read(teamListProvider(slug).notifier()).setRole(member.role, newRole, member.username);
    };
    const std::function<bool()> failed = listFailed(container, slug);
    const QString fallback = roleChangedText(member.email, newRole);
    co_await runTeamMutation(messenger, run, failed, fallback);
}

QCoro::Task<> viewAsMember(MemberFlowScope scope, MemberFlowEntry entry)
{
    // The setter gets a weak pointer and copies, so it can still be called after the screen and
    // its BusyMembers are gone; it then does nothing.
    const QPointer<BusyMembers> busy = scope.busy;
    const QString slug = scope.slug;
    const QString username = entry.subject.member.username;
    // The start marks the member once confirmed and unmarks it when over.
    const ViewAsBusySetter setter = [busy, slug, username](std::optional<QString> who) {
        if (!busy)
            return;
        // `who` serves only as a switch: a value marks, an empty one clears. Its text is ignored
        // in favour of the captured name, so both calls hit the same key and the count returns to
        // where it was.
        if (who)
            busy->mark(slug, username);
        else
            busy->clear(slug, username);
    };
    co_await startViewingAs(scope.context, scope.container, entry.subject.identifier, setter, username);
}

modal::KorvoConfirmSpec roleConfirmSpec(const MemberFlowEntry &entry, FlRole newRole, const QString &scope)
{
    return specOf(roleConfirmTexts(entry.subject.member, entry.isLastClientAdmin, newRole, scope));
}

void TeamMemberActions::openMember(QQuickItem *context, BusyMembers *busy, const QString &slug,
                                   const QString &siteName, const QVariant &entry)
{
    // A variant that neither holds nor converts to a MemberFlowEntry is dropped without a message.
    if (!entry.canConvert<MemberFlowEntry>())
        return;
    // Without an item the container stays null, and the flow ends at its first check.
    MemberFlowScope scope{QPointer<QQuickItem>(context), context ? containerOf(context) : nullptr,
                          QPointer<BusyMembers>(busy), slug, siteName};
    // The `korvo::` is needed: unqualified, the name would find this class's own static method
    // instead of the coroutine.
    fireAndForget(korvo::openMember(std::move(scope), entry.value<MemberFlowEntry>()), u"team member"_s);
}

void TeamMemberActions::showAddMember(QQuickItem *context, const QString &slug, const QString &siteName)
{
    ProviderContainer *container = context ? containerOf(context) : nullptr;
    // Checked before the flow starts because claimsOf takes the container by reference.
    if (!container)
        return;
    fireAndForget(korvo::showAddMember(QPointer<QQuickItem>(context), container, claimsOf(*container), slug,
                                       siteName),
                  u"team invite"_s);
}

} // namespace korvo
