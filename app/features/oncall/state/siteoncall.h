#pragma once
// The site's on-call summary as shared state, its index by e-mail, and the
// clock of team and on-call screens.

#include "core/kernel/providers.h"
#include "features/oncall/data/tolvanoncallclient.h"
#include "features/oncall/state/oncallindex.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace korvo {

// Over the watched backend client: made anew with it.
extern const Provider<std::shared_ptr<TolvanOnCallClient>> tolvanOnCallClientProvider;

class SiteOnCall : public AsyncNotifier<OnCallSnapshot> {
public:
    explicit SiteOnCall(QString siteSlug)
        : m_siteSlug(std::move(siteSlug))
    {
    }
    QCoro::Task<OnCallSnapshot> build() override;
    [[nodiscard]] const QString &siteSlug() const { return m_siteSlug; }

private:
    QString m_siteSlug;
};

// Keyed by site slug; disposed when unwatched; a failure stays until it is
// invalidated (no automatic retry). Rebuilt for a new effective identity.
extern const Family<AsyncNotifierProvider<SiteOnCall>, QString> siteOnCallProvider;

// The index of siteOnCallProvider(site): empty while it loads the first time
// or holds an error.
extern const Family<Provider<OnCallIndex>, QString> siteOnCallIndexProvider;

// The "now" of team and on-call screens: the freshness clock's.
extern const Provider<std::function<QDateTime()>> onCallClockProvider;

// now − asOf, zero when asOf lies ahead; none without asOf.
[[nodiscard]] std::optional<std::chrono::milliseconds> onCallSnapshotAge(const std::optional<QDateTime> &asOf,
                                                                         const QDateTime &now);

} // namespace korvo
