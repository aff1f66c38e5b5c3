/*
 * Feeds the view-as picker: two providers fetch the users and the recent targets through the admin
 * client, and a third combines the users with the search text and the signed-in person. Each
 * watches what it depends on, so a new client fetches again, while a new query only filters the
 * list already loaded.
 */
#include "ui/viewas/viewasproviders.h"

#include "domain/session/sessiontoken.h"
#include "domain/session/tolvanadminclient.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The signed-in person's own e-mail address and subject; empty texts when
// nobody is signed in (or no session stands behind this container).
struct SignedInPerson {
    QString email;
    QString subject;
};

SignedInPerson signedInPerson(Ref &ref)
{
    SignedInPerson me;
    try {
        me.email = ref.watch(sessionEmailProvider).value_or(QString());
        me.subject = ref.watch(sessionSubjectProvider).value_or(QString());
    } catch (...) {
        // A session provider that throws counts as nobody signed in; an e-mail already read is
        // dropped too, so the filter then leaves nobody out.
        return {};
    }
    return me;
}

} // namespace

const FutureProvider<QList<ViewAsUser>> viewAsUsersProvider(
    u"viewAsUsersProvider"_s, [](Ref ref) -> QCoro::Task<QList<ViewAsUser>> {
        // The local shared pointer keeps the client alive while the request is awaited, even if
        // the provider moves on to another one.
        const std::shared_ptr<TolvanAdminClient> client = ref.watch(tolvanAdminClientProvider);
        co_return co_await client->listUsers();
    });

const FutureProvider<QList<RecentTarget>> viewAsRecentProvider(
    u"viewAsRecentProvider"_s, [](Ref ref) -> QCoro::Task<QList<RecentTarget>> {
        (void)ref.watch(actingAsProvider);
        const std::shared_ptr<TolvanAdminClient> client = ref.watch(tolvanAdminClientProvider);
        co_return co_await client->recent();
    });

const NotifierProvider<ViewAsQuery> viewAsQueryProvider(u"viewAsQueryProvider"_s);

std::optional<ViewAsMatches> directoryMatches(Ref &ref, const QString &query)
{
    const AsyncValue<QList<ViewAsUser>> users = ref.watch(viewAsUsersProvider);
    // Watched before the early return, so the dependency on the session exists while the list is
    // still loading.
    const SignedInPerson me = signedInPerson(ref);
    const QList<ViewAsUser> *list = users.valueOrNull();
    if (!list)
        return std::nullopt;
    return filterViewAsUsers(*list, query, me.email, me.subject);
}

const Provider<std::optional<ViewAsMatches>> viewAsMatchesProvider(
    u"viewAsMatchesProvider"_s, [](Ref &ref) { return directoryMatches(ref, ref.watch(viewAsQueryProvider)); });

} // namespace korvo
