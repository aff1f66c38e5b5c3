#pragma once
// The site the app shows: the one the user chose (the current client id, else
// the slug stored at the last choice), else the first of the user's sites.

#include "core/kernel/providers.h"
#include "data/sites/site.h"

#include <QString>

#include <optional>

namespace korvo {

class PreferenceStore;

// The site whose slug is the current client id, else the one stored under
// "active_site_slug", else the first site; null while the user has no site.
// A chosen slug that is not in the list is passed over, not cleared.
extern const Provider<std::optional<Site>> activeSiteProvider;

// The slug under "active_site_slug"; null when absent or empty.
[[nodiscard]] std::optional<QString> readPersistedSiteSlug(const PreferenceStore &preferences);
// Stores the chosen slug under "active_site_slug".
void writePersistedSiteSlug(PreferenceStore &preferences, const QString &slug);

} // namespace korvo
