#pragma once
// What one dashboard panel tile shows: its form (row header, static text,
// loading placeholder, error card or rendered data) with the inputs of that
// form, rebuilt only when one of the inputs the form depends on changes.

#include "core/kernel/providers.h"
#include "data/sitedata/model/dashboard.h"
#include "data/timewindow/timerange.h"
#include "dashboard_state/paneltiledata.h"
#include "dashboard_state/tilerecorderfeeds.h"
#include "rendering/panels/sectioncounts.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace korvo {

enum class PanelTileForm { row, text, loading, error, rendered };

// The tile's panel as stored in its dashboard of one site.
struct PanelTileKey {
    QString slug;
    QString dashboardUid;
    Panel panel;

    // "plant-7/pumps#4"
    [[nodiscard]] QString toString() const;
    friend bool operator==(const PanelTileKey &, const PanelTileKey &) = default;
};

inline size_t qHash(const PanelTileKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.slug, key.dashboardUid, key.panel.id, key.panel.type, key.panel.title);
}

struct PanelTileContent {
    PanelTileForm form = PanelTileForm::loading;
    // After template interpolation.
    Panel panel;
    // A row's section tallies; zero for other panels.
    SectionCounts rowCounts;
    std::optional<KorvoGrafanaTheme> theme;
    // Watched for a state timeline only; read at build for the others.
    TimeRange timeRange;
    // Empty for rows and text panels, which load no data.
    PanelTileDataState data;
    // The last failure was a server time-out and its pin is still pending.
    bool pinned = false;
    // What the history loader and pan feed of a rendered "timeseries"
    // panel on a consolidated query are made of; none for other panels.
    std::optional<TileRecorderFeedSpec> recorderFeeds;

    // The panel could not be read: its card says why, and has no retry.
    bool refused = false;

    // The error card's message: what could not be read of a refused panel,
    // the time-out's own, else none (the chrome's default).
    [[nodiscard]] std::optional<QString> errorMessage() const;

    friend bool operator==(const PanelTileContent &, const PanelTileContent &) = default;
};

// What the error card of a refused panel says: "This panel's query isn't one
// this site can run" for a query it cannot run, else that its settings can't
// be read.
[[nodiscard]] QString refusedPanelMessage(const RefusedElement &refused);

// The form and its inputs for a panel; the pins are read, not watched.
[[nodiscard]] PanelTileContent buildPanelTileContent(Ref &ref, const PanelTileKey &key);

// Auto-disposed.
extern const Family<Provider<PanelTileContent>, PanelTileKey> panelTileContentProvider;

} // namespace korvo
