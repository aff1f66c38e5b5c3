#pragma once
// The user directory behind the view-as picker and the beta-access list: the
// people the backend lists, the picker's search text and what it matches.

#include "core/kernel/providers.h"
#include "ui/viewas/viewasdirectory.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// Everyone the administrator may manage (GET /admin/users) on the client of
// tolvanAdminClientProvider. A failure stays until someone invalidates it
// (the retry rows) or the client is rebuilt: no automatic retry.
extern const FutureProvider<QList<ViewAsUser>> viewAsUsersProvider;

// The people viewed recently (GET /admin/impersonate/recent), newest first.
// It watches the session, so every start, switch, change of allowed actions
// and end reads the list again.
extern const FutureProvider<QList<RecentTarget>> viewAsRecentProvider;

// The picker's search text, as typed; forgotten once nobody watches it.
class ViewAsQuery : public Notifier<QString> {
public:
    QString build() override { return {}; }
    void set(QString query) { setState(std::move(query)); }
};
extern const NotifierProvider<ViewAsQuery> viewAsQueryProvider;

// filterViewAsUsers over the loaded directory, leaving out the signed-in
// person (their own e-mail address and subject, also while viewing as
// someone else); none while the directory has no list.
[[nodiscard]] std::optional<ViewAsMatches> directoryMatches(Ref &ref, const QString &query);

// The picker's matches: directoryMatches of viewAsQueryProvider.
extern const Provider<std::optional<ViewAsMatches>> viewAsMatchesProvider;

} // namespace korvo
