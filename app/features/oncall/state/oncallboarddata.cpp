#include "features/oncall/state/oncallboarddata.h"

#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actinggate.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/effectiveidentity.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

Q_LOGGING_CATEGORY(lcOnCallBoard, "korvo.team.oncall")

// A board that cannot be read is the unknown board: the views word it as a
// set-up that could not be read, never as an empty one.
QCoro::Task<OnCallBoard> readBoardOrUnknown(std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId)
{
    try {
        OnCallBoard board = co_await client->readBoard(siteId);
        co_return board;
    } catch (const std::exception &error) {
        qCDebug(lcOnCallBoard).noquote() << u"board of %1 unreadable: %2"_s.arg(siteId, QString::fromUtf8(error.what()));
    } catch (...) {
    }
    co_return OnCallBoard::unknownBoard();
}

// Watched so that a new effective identity (view-as started or ended) reads
// the board again for whoever it is.
void watchBoardIdentity(const Ref &ref)
{
    try {
        (void)ref.watch(effectiveIdentityProvider);
        (void)ref.watch(identityGenerationProvider);
    } catch (...) {
        // no session behind this container
    }
}

std::shared_ptr<TolvanOnCallBoardClient> boardClientOf(const Ref &ref)
{
    try {
        return ref.read(tolvanOnCallBoardClientProvider);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

const Provider<std::shared_ptr<TolvanOnCallBoardClient>> tolvanOnCallBoardClientProvider(
    u"tolvanOnCallBoardClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanOnCallBoardClient>(ref.watch(tolvanHttpProvider)); });

QCoro::Task<OnCallBoard> OnCallBoardData::build()
{
    const Ref r = ref();
    watchBoardIdentity(r);
    const std::shared_ptr<TolvanOnCallBoardClient> client = boardClientOf(r);
    if (!client)
        co_return OnCallBoard::unknownBoard();
    co_return co_await readBoardOrUnknown(client, m_siteId);
}

QCoro::Task<> OnCallBoardData::reload()
{
    // A newer reload (or rebuild) overtakes this one: its answer is dropped,
    // so an older read that ends late never replaces a newer board.
    const AliveGuard call = guardLatest();
    if (!mounted())
        co_return;
    const std::shared_ptr<TolvanOnCallBoardClient> client = boardClientOf(ref());
    setState(state().asLoading(false));
    OnCallBoard board = OnCallBoard::unknownBoard();
    if (client)
        board = co_await readBoardOrUnknown(client, m_siteId);
    if (!call.stale())
        setState(AsyncValue<OnCallBoard>::data(std::move(board)));
}

QCoro::Task<> OnCallBoardData::apply(OnCallChange change)
{
    const AliveGuard keep = guard();
    const Ref r = ref();
    requireActionsAllowed(r);
    const std::shared_ptr<TolvanOnCallBoardClient> client = r.read(tolvanOnCallBoardClientProvider);
    QCoro::Task<> write = change(client, m_siteId);
    co_await std::move(write);
    if (!keep.alive())
        co_return;
    co_await reload();
}

const Family<AsyncNotifierProvider<OnCallBoardData>, QString> onCallBoardDataProvider =
    notifierFamily<OnCallBoardData, QString>(u"onCallBoardDataProvider"_s);

OnCallRights onCallRightsFor(const std::optional<FlClaims> &claims, const QString &siteId)
{
    if (!claims)
        return {};
    if (claims->superAdmin)
        return {true, true, true};
    const std::optional<FlRole> role = claims->roleFor(siteId);
    if (!role || *role < FlRole::manager)
        return {};
    const bool chain = *role >= FlRole::clientAdmin;
    return {chain, true, true};
}

const Family<Provider<OnCallRights>, QString> onCallRightsProvider = family<QString>(
    u"onCallRightsProvider"_s,
    [](Ref &ref, const QString &siteId) { return onCallRightsFor(ref.watch(flClaimsProvider), siteId); });

const Provider<bool> onCallListsOpenByDefaultProvider(u"onCallListsOpenByDefaultProvider"_s,
                                                      [](Ref &) { return false; });

} // namespace korvo
