/*
 * Turns the user directory, the search text and pending changes into what the beta access list
 * shows. The query feeds the matches, and both meet in betaAccessListProvider as one value;
 * betaAccessPeople then picks one face for the list and calls betaAccessRow for each match. The
 * overrides and in-flight names are passed in as arguments, so the builders keep no state.
 */
#include "features/admin/state/betaaccess.h"

#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "ui/people/teamerrors.h"
#include "ui/viewas/viewasproviders.h"

using namespace Qt::StringLiterals;

namespace korvo {

const Provider<bool> betaAccessVisibleProvider(u"betaAccessVisibleProvider"_s, [](Ref &ref) {
    const bool superAdmin = ref.watch(realSuperAdminProvider);
    // The acting flag is watched only for a super admin; when the first flag turns true the lambda
    // runs again and starts to follow it.
    return superAdmin && !ref.watch(isActingProvider);
});

const NotifierProvider<BetaAccessQuery> betaAccessQueryProvider(u"betaAccessQueryProvider"_s);

const Provider<std::optional<ViewAsMatches>> betaAccessMatchesProvider(
    u"betaAccessMatchesProvider"_s,
    [](Ref &ref) { return directoryMatches(ref, ref.watch(betaAccessQueryProvider)); });

const Provider<BetaAccessList> betaAccessListProvider(u"betaAccessListProvider"_s, [](Ref &ref) {
    BetaAccessList list;
    list.query = ref.watch(betaAccessQueryProvider);
    list.matches = ref.watch(betaAccessMatchesProvider);
    if (!list.matches) {
        const AsyncValue<QList<ViewAsUser>> users = ref.watch(viewAsUsersProvider);
        // A reload after a failure still carries the error, so the loading test makes a retry show
        // as loading.
        if (users.hasError() && !users.isLoading())
            list.failure = users.error();
    }
    return list;
});

BetaAccessRow betaAccessRow(const ViewAsUser &user, const QHash<QString, bool> &overrides,
                            const QSet<QString> &inFlight)
{
    BetaAccessRow row;
    row.username = user.username;
    row.title = user.displayName();
    if (user.name && !user.name->trimmed().isEmpty())
        row.subtitle = user.email;
    // Checked first, so an override or in-flight mark under this username has no effect on a super
    // admin's row.
    if (user.superAdmin) {
        row.kind = BetaAccessRowKind::superAdmin;
        row.value = true;
        row.valueText = betaaccesstexts::always;
        row.semanticLabel = row.title + u", super admin, always has beta access"_s;
        return row;
    }
    // Tests that the access is known, not that it is granted: a known false still gives a switch,
    // turned off.
    if (user.betaAccess && user.sub) {
        row.kind = BetaAccessRowKind::toggle;
        const auto it = overrides.constFind(user.username);
        // With false in the directory and an override of true, the switch shows on.
        row.value = it != overrides.constEnd() ? *it : *user.betaAccess;
        row.busy = inFlight.contains(user.username);
        row.semanticLabel = u"Beta access for "_s + row.title;
        return row;
    }
    row.kind = BetaAccessRowKind::unknown;
    row.valueText = betaaccesstexts::unknown;
    row.semanticLabel = row.title + u", beta access unknown"_s;
    return row;
}

BetaAccessPeople betaAccessPeople(const BetaAccessList &list, const QHash<QString, bool> &overrides,
                                  const QSet<QString> &inFlight)
{
    BetaAccessPeople people;
    // The failure counts only while there are no matches; once there is a list, it is shown.
    if (!list.matches) {
        if (list.failure) {
            people.face = BetaAccessListFace::retry;
            people.errorText = teamErrorText(list.failure);
        } else {
            people.face = BetaAccessListFace::loading;
        }
        return people;
    }
    const ViewAsMatches &matches = *list.matches;
    if (matches.total <= 0) {
        people.face = BetaAccessListFace::empty;
        const QString query = list.query.trimmed();
        people.emptyText = query.isEmpty() ? viewAsNoOneText() : viewAsNoMatch(query);
        return people;
    }
    people.face = BetaAccessListFace::rows;
    people.rows.reserve(matches.rows.size());
    for (const ViewAsUser &user : matches.rows)
        people.rows.append(betaAccessRow(user, overrides, inFlight));
    // With 20 rows out of 35 matches the cap text is set; with all 35 present it stays unset.
    if (matches.rows.size() < matches.total)
        people.capText = viewAsCapText(matches);
    return people;
}

QString betaAccessFailed(const QString &name, bool wanted, std::exception_ptr failure)
{
    QString sentence = wanted ? u"Couldn't give "_s + name + u" beta access."_s
                              : u"Couldn't remove "_s + name + u"'s beta access."_s;
    if (failure)
        sentence += u' ' + teamErrorText(failure);
    return sentence;
}

} // namespace korvo
