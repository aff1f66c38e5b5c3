#pragma once
// The user's sites, in order, and the copy of the last list the backend gave.

#include "core/kernel/providers.h"
#include "data/sites/site.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

class PreferenceStore;

// The signed-in user's sites: empty unless signed in (also while the session
// is restored); the viewed user's sites during view-as; else GET /clients,
// falling back to the cached copy of the last answer (only the same user's)
// and then to the session's entitled sites named by their slugs. Never fails.
extern const FutureProvider<QList<Site>> clientsProvider;

// The cached copy under "cached_clients" when `owner` cached it and it reads
// as a JSON array; none otherwise. Objects become sites (missing texts empty),
// entries with an empty slug are skipped, names are kept as they are.
[[nodiscard]] std::optional<QList<Site>> readCachedClients(const PreferenceStore &preferences, const QString &owner);
// Stores `sites` as the cached copy of `owner`: [{"slug", "name"}, …].
void writeCachedClients(PreferenceStore &preferences, const QList<Site> &sites, const QString &owner);

} // namespace korvo
