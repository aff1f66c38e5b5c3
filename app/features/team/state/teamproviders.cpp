/*
 * Reads team member lists for one site or one partner and carries out changes to them. The two
 * list classes share a base that holds the scope and the key, chooses the matching read and runs
 * the reload. A write takes its client through clientForWrite(), awaits the call and only then
 * awaits reload(), so the list on screen comes from the backend's answer. The partners list and
 * the partner team rights stand beside them as providers of their own.
 */
#include "features/team/state/teamproviders.h"

#include "core/json/modelreaderror.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actinggate.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Watching the HTTP client means a new one gives a new team client, and so a rebuild of the lists
// that watch this provider.
const Provider<std::shared_ptr<TolvanTeamClient>> tolvanTeamClientProvider(
    u"tolvanTeamClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanTeamClient>(ref.watch(tolvanHttpProvider)); });

TeamListNotifierBase::TeamListNotifierBase(Scope scope, QString key)
    : m_scope(scope)
    , m_key(std::move(key))
{
}

QCoro::Task<QList<TeamMember>> TeamListNotifierBase::load(std::shared_ptr<TolvanTeamClient> client)
{
    // The key is a site slug or a partner slug depending on the scope, so the two must agree; the
    // subclass constructors fix the pair.
    if (m_scope == Scope::site)
        co_return co_await client->listTeam(m_key);
    co_return co_await client->listPartnerTeam(m_key);
}

// The gate comes before the read: if it throws, no client is handed out and the write's call is
// not made.
std::shared_ptr<TolvanTeamClient> TeamListNotifierBase::clientForWrite() const
{
    const Ref r = ref();
    requireActionsAllowed(r);
    return r.read(tolvanTeamClientProvider);
}

QCoro::Task<> TeamListNotifierBase::reload()
{
    // Taken before any other step, so that call.stale() can tell after the await whether a later
    // reload has started. With two writes close together, the answer of the earlier reload is
    // dropped, whichever arrives last.
    const AliveGuard call = guardLatest();
    if (!mounted())
        co_return;
    std::shared_ptr<TolvanTeamClient> client;
    // Getting the client can throw as well. The error goes into the state, not to the caller, so a
    // write that went through is not reported as failed because the refresh after it could not
    // start.
    try {
        client = ref().read(tolvanTeamClientProvider);
    } catch (...) {
        setState(AsyncValue<QList<TeamMember>>::errorAfter(state(), std::current_exception()));
        co_return;
    }
    setState(state().asLoading(false));
    try {
        QList<TeamMember> members = co_await load(client);
        if (!call.stale())
            setState(AsyncValue<QList<TeamMember>>::data(std::move(members)));
    } catch (...) {
        // A stale failure is dropped like a stale list, or an old error could cover the result of
        // the newer reload.
        if (!call.stale())
            setState(AsyncValue<QList<TeamMember>>::errorAfter(state(), std::current_exception()));
    }
}

TeamList::TeamList(QString site)
    : TeamListNotifierBase(Scope::site, std::move(site))
{
}

QCoro::Task<QList<TeamMember>> TeamList::build()
{
    // The two identity values are not used; watching them makes a change of identity run the build
    // again. The watches stand before the co_await, so they are in place even if the load fails.
    const Ref r = ref();
    (void)r.watch(effectiveIdentityProvider);
    (void)r.watch(identityGenerationProvider);
    const std::shared_ptr<TolvanTeamClient> client = r.watch(tolvanTeamClientProvider);
    co_return co_await load(client);
}

// An unreadable answer is kept apart from other failures: the list is reloaded first, so that the
// new member can appear, and the error is thrown after that. Any other exception from the call
// leaves at once, without a reload. The catch only sets a flag because C++ allows no co_await
// inside a handler.
QCoro::Task<AddMemberOutcome> TeamList::addMember(QString email, FlRole role)
{
    // A named local stays in the coroutine frame until the end, so the guard spans both the call
    // and the reload.
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    AddMemberResult result;
    bool unreadable = false;
    try {
        result = co_await client->addMember(m_key, email, role);
    } catch (const ModelReadError &) {
        // The invitation went out; only its answer could not be read.
        unreadable = true;
    }
    co_await reload();
    if (unreadable)
        throw ApiException(u"The invitation's answer could not be read"_s);
    co_return result.outcome;
}

// The number comes first here but last in the client's call. An empty optional is handed on as it
// is.
QCoro::Task<> TeamList::setPhone(std::optional<QString> number, QString username)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    co_await client->setPhone(m_key, username, number);
    co_await reload();
}

QCoro::Task<> TeamList::resetPassword(QString username)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    co_await client->resetPassword(m_key, username);
    co_await reload();
}

QCoro::Task<> TeamList::resendInvite(QString username)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    co_await client->resendInvite(m_key, username);
    co_await reload();
}

// The current role is the one the caller passes in; it is not looked up in the loaded list.
QCoro::Task<> TeamList::removeMember(FlRole currentRole, QString username)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    co_await client->removeMember(m_key, username, currentRole);
    co_await reload();
}

// Both roles have the same type, so swapping them would still compile: the current one goes before
// the new one, here and in the client's call.
QCoro::Task<> TeamList::setRole(FlRole currentRole, FlRole newRole, QString username)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    co_await client->setRole(m_key, username, currentRole, newRole);
    co_await reload();
}

PartnerTeamList::PartnerTeamList(QString partner)
    : TeamListNotifierBase(Scope::partner, std::move(partner))
{
}

QCoro::Task<QList<TeamMember>> PartnerTeamList::build()
{
    const Ref r = ref();
    (void)r.watch(effectiveIdentityProvider);
    (void)r.watch(identityGenerationProvider);
    const std::shared_ptr<TolvanTeamClient> client = r.watch(tolvanTeamClientProvider);
    co_return co_await load(client);
}

// Keeps the order of the site version: call, reload, then the late error for an unreadable answer.
// Only the client method differs, and the key is a partner slug.
QCoro::Task<AddMemberOutcome> PartnerTeamList::addMember(QString email, FlRole role)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    AddMemberResult result;
    bool unreadable = false;
    try {
        result = co_await client->addPartnerMember(m_key, email, role);
    } catch (const ModelReadError &) {
        // The invitation went out; only its answer could not be read.
        unreadable = true;
    }
    co_await reload();
    if (unreadable)
        throw ApiException(u"The invitation's answer could not be read"_s);
    co_return result.outcome;
}

QCoro::Task<> PartnerTeamList::removeMember(FlRole currentRole, QString username)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    co_await client->removePartnerMember(m_key, username, currentRole);
    co_await reload();
}

QCoro::Task<> PartnerTeamList::setRole(FlRole currentRole, FlRole newRole, QString username)
{
    const AliveGuard keep = guard();
    const std::shared_ptr<TolvanTeamClient> client = clientForWrite();
    co_await client->setPartnerRole(m_key, username, currentRole, newRole);
    co_await reload();
}

const Family<AsyncNotifierProvider<TeamList>, QString> teamListProvider =
    notifierFamily<TeamList, QString>(u"teamListProvider"_s);

const Family<AsyncNotifierProvider<PartnerTeamList>, QString> partnerTeamListProvider =
    notifierFamily<PartnerTeamList, QString>(u"partnerTeamListProvider"_s);

// The Ref is taken by value because this lambda is a coroutine, where a reference parameter may
// dangle once the body is suspended. The client is watched inside the try, so a failure to create
// it also gives an empty list.
const FutureProvider<QList<PartnerSummary>> partnersProvider(
    u"partnersProvider"_s, [](Ref ref) -> QCoro::Task<QList<PartnerSummary>> {
        (void)ref.watch(effectiveIdentityProvider);
        (void)ref.watch(identityGenerationProvider);
        QList<PartnerSummary> partners;
        try {
            const std::shared_ptr<TolvanTeamClient> client = ref.watch(tolvanTeamClientProvider);
            partners = co_await client->listPartners();
        } catch (...) {
            partners.clear(); // no partners rather than an error
        }
        co_return partners;
    });

const Family<Provider<PartnerTeamRights>, QString> partnerTeamRightsProvider =
    family<QString>(u"partnerTeamRightsProvider"_s, [](Ref &ref, const QString &partner) {
        // One test fills both fields, so managing and reading are granted or refused together.
        const std::optional<FlClaims> claims = ref.watch(flClaimsProvider);
        const bool may = claims && claims->canManagePartnerTeam(partner);
        return PartnerTeamRights{may, may};
    });

} // namespace korvo
