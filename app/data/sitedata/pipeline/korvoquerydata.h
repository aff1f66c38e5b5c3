#pragma once
// Consolidated queries: a dashboard with a KorvoSpec runs its queries as two
// requests, one for those that follow the time window and one for the
// others, against the site's consolidated data source. Each bound panel cuts
// its frames out of its query's result.

#include "core/kernel/providers.h"
#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/model/korvospec.h"

#include <QDateTime>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QString>

namespace korvo {

// One of the two consolidated queries of one dashboard of one site.
struct KorvoQueryKey {
    QString slug;
    QString dashboardUid;
    bool windowed = false;

    // "(plant-7, pumps, windowed: true)"
    [[nodiscard]] QString toString() const;
    friend bool operator==(const KorvoQueryKey &, const KorvoQueryKey &) = default;
};

inline size_t qHash(const KorvoQueryKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.slug, key.dashboardUid, key.windowed);
}

// The answer of one consolidated request: frames by query id (frames
// without a refId under ""), in returned order.
struct KorvoQueryResult {
    QHash<QString, QList<DataFrame>> byQuery;
    QDateTime fetchedAt;

    friend bool operator==(const KorvoQueryResult &, const KorvoQueryResult &) = default;
};

// The consolidated data source of a site: uid "<slug>-tsdb", type
// "grafana-postgresql-datasource".
[[nodiscard]] DataSourceRef korvoDatasource(const QString &slug);

// The query's SQL uses a time macro ($__time..., $__unixEpoch..., $__interval...,
// $__timeGroup..., in any letter case).
[[nodiscard]] bool isWindowedKorvoQuery(const KorvoQuery &query);

using KorvoQueryDataProvider = FutureProvider<KorvoQueryResult>;
using KorvoQueryDataFamily = Family<KorvoQueryDataProvider, KorvoQueryKey>;

// Auto-disposed; retried by panelQueryRetry. The windowed member re-runs with
// every change of the window, the other on each live-edge tick; both with the
// dashboard, the variable values, and on invalidation.
extern const KorvoQueryDataFamily korvoQueryDataProvider;

// The panel's part of the frames of its consolidated query: a series slice
// (one frame per listed series, null rows dropped) when the binding lists
// series, else a column slice of the first frame when it names columns, else
// every frame.
[[nodiscard]] QList<DataFrame> sliceForPanel(const QList<DataFrame> &frames, const KorvoBinding &binding);

} // namespace korvo
