#pragma once

// The dashboard grid's layout pass: from the panels, the density and the
// space available to placed cells, the zoom and the scroll extent. Two
// layouts: the proportional 24-column grid from 600 px, the compact flow
// (one column, single-value panels paired) below. Keeps the memos of the
// resolved cells and the authored height between passes.

#include "data/sitedata/model/dashboard.h"
#include "design_system/tokens/fernlospacing.h"
#include "features/dashboard_viewer/state/dashboarddensity.h"
#include "features/dashboard_viewer/state/dashboardgridrules.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace korvo {

using PanelList = std::shared_ptr<const QList<Panel>>;

struct DashboardGridInput {
    PanelList panels;         // the panels to show (section overrides applied)
    PanelList authoredPanels; // every section in its authored state
    DashboardDensity density = DashboardDensity::comfortable;
    bool fill = true;
    QHash<int, int> bankRows; // bar-gauge panel id to its bar count
    double width = std::numeric_limits<double>::quiet_NaN();
    double height = std::numeric_limits<double>::quiet_NaN();
    double scale = 1; // the typography scale
    ds::FernloSpacing spacing;
};

// One placed panel. `rect` is in page coordinates: inside the page origin,
// before the zoom.
struct DashboardGridCell {
    int panelId = 0;
    qsizetype panelIndex = -1; // position in the input's panels
    QRectF rect;

    friend bool operator==(const DashboardGridCell &, const DashboardGridCell &) = default;
};

struct DashboardGridPlan {
    bool compactFlow = false;
    bool stacked = false;
    double gap = 8;
    double zoom = 1;
    // Where the page sits in the scroll content, its unscaled size and the
    // viewport's inner height the zoom fills.
    QPointF pageOrigin;
    double pageWidth = 0;
    double pageHeight = 0;
    double viewportHeight = 0;
    double viewHeight = 0; // H
    double extent = 0;     // scroll content height
    QList<DashboardGridCell> cells;
    QHash<int, double> offsets; // panel id to its scroll offset, before clamping

    // The scroll offset of a panel's cell; none when it has no cell.
    [[nodiscard]] std::optional<double> offsetOf(int panelId) const;
    // `offset` within 0..max(0, extent - H).
    [[nodiscard]] double clamped(double offset) const;
};

class DashboardGridEngine {
public:
    // A bar-gauge bank's natural height: (panel, bar count, pixel width).
    using BankHeightOf = std::function<double(const Panel &, int, double)>;

    explicit DashboardGridEngine(BankHeightOf bankHeight);

    [[nodiscard]] DashboardGridPlan layout(const DashboardGridInput &input);

    // 8 in comfortable density, the compact gap token in compact density.
    [[nodiscard]] static double gap(DashboardDensity density, const ds::FernloSpacing &spacing);

private:
    struct Resolved {
        std::shared_ptr<const QList<GridItem>> cells;
        QHash<QString, qsizetype> index; // panel id text to its position in panels
    };

    [[nodiscard]] DashboardGridPlan _proportional(const DashboardGridInput &input);
    [[nodiscard]] DashboardGridPlan _compact(const DashboardGridInput &input);
    [[nodiscard]] const Resolved &_resolved(const DashboardGridInput &input, bool fullWidth, bool stacked,
                                            const MinRows &minRows = {});
    [[nodiscard]] MinRows _bankMinRows(const DashboardGridInput &input, double columnWidth, double gap,
                                       double unit) const;
    [[nodiscard]] std::optional<double> _bankHeight(const DashboardGridInput &input, const Panel &panel,
                                                    double width) const;
    [[nodiscard]] double _authoredExtent(const DashboardGridInput &input, bool stacked, const MinRows &minRows,
                                         double gap, double unit);

    BankHeightOf m_bankHeight;

    struct ResolvedKey {
        PanelList panels;
        bool fullWidth = false;
        DashboardDensity density = DashboardDensity::comfortable;
        bool stacked = false;
        MinRows minRows;
        bool operator==(const ResolvedKey &) const = default;
    };
    std::optional<ResolvedKey> m_resolvedKey;
    Resolved m_resolved;

    struct ExtentKey {
        PanelList authored;
        DashboardDensity density = DashboardDensity::comfortable;
        bool stacked = false;
        MinRows minRows;
        double gap = 0;
        double unit = 0;
        bool operator==(const ExtentKey &) const = default;
    };
    std::optional<ExtentKey> m_extentKey;
    double m_extent = 0;
};

} // namespace korvo
