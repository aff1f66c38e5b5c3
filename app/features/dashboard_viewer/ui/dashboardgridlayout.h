#pragma once

#include "design_system/components/instruments/instrumentenums.h"
#include "features/dashboard_viewer/state/dashboardgridengine.h"
#include "features/dashboard_viewer/state/dashboardscrolltargets.h"
#include "features/dashboard_viewer/ui/dashboardgridcellmodel.h"
#include "features/dashboard_viewer/ui/dashboardgridtypes.h"

#include <QQuickItem>

#include <limits>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The dashboard grid's layout in C++: DashboardGrid.qml gives it the panels,
// the density, the fill preference, the focus panel, the latest jump request,
// the bar counts of bar-gauge banks, its own size and the scroll position,
// and places a delegate per row of `cells`. Every panel is laid out, but only
// the cells in and near the viewport have a row (DashboardTileWindow), and
// the one holding keyboard focus keeps its row wherever it is. Every input
// change lays the page out again; scrolls to the focus panel and to new jump
// requests are asked for through scrollRequested after the current frame,
// and the tiles around a scroll's target are made before those it passes.
// Reads the theme's spacing and type scale, and the motion settings, where it
// stands.
class DashboardGridLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::DashboardPanelList panels READ panels WRITE setPanels NOTIFY inputsChanged)
    Q_PROPERTY(korvo::DashboardPanelList authoredPanels READ authoredPanels WRITE setAuthoredPanels NOTIFY
                   inputsChanged)
    Q_PROPERTY(korvo::DashboardDensityNs::DashboardDensity density READ density WRITE setDensity NOTIFY inputsChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY inputsChanged)
    Q_PROPERTY(korvo::DashboardFocusPanel focusPanel READ focusPanel WRITE setFocusPanel NOTIFY inputsChanged)
    Q_PROPERTY(korvo::DashboardJumpRequest jump READ jump WRITE setJump NOTIFY inputsChanged)
    // The bar counts of bar gauges whose data has arrived.
    Q_PROPERTY(korvo::DashboardBankRows bankRows READ bankRowsValue WRITE setBankRowsValue NOTIFY inputsChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY inputsChanged)
    Q_PROPERTY(double availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY inputsChanged)
    // The scroll position (the page's contentY), and where a running scroll
    // animation goes (NaN for none).
    Q_PROPERTY(double viewportY READ viewportY WRITE setViewportY NOTIFY viewportChanged)
    Q_PROPERTY(double viewportTarget READ viewportTarget WRITE setViewportTarget NOTIFY viewportChanged)
    // Every cell that should have a tile has one, and no other has.
    Q_PROPERTY(bool tilesSettled READ tilesSettled NOTIFY tilesSettledChanged)

    Q_PROPERTY(korvo::DashboardGridCellModel *cells READ cells CONSTANT)
    Q_PROPERTY(bool compactFlow READ compactFlow NOTIFY layoutChanged)
    Q_PROPERTY(bool stacked READ stacked NOTIFY layoutChanged)
    Q_PROPERTY(korvo::ds::InstrumentDensityNs::InstrumentDensity instrumentDensity READ instrumentDensity NOTIFY
                   layoutChanged)
    Q_PROPERTY(double zoomFactor READ zoomFactor NOTIFY layoutChanged)
    Q_PROPERTY(double scrollExtent READ scrollExtent NOTIFY layoutChanged)
    Q_PROPERTY(double pageX READ pageX NOTIFY layoutChanged)
    Q_PROPERTY(double pageY READ pageY NOTIFY layoutChanged)
    Q_PROPERTY(double pageWidth READ pageWidth NOTIFY layoutChanged)
    Q_PROPERTY(double pageHeight READ pageHeight NOTIFY layoutChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight NOTIFY layoutChanged)

public:
    explicit DashboardGridLayout(QQuickItem *parent = nullptr);

    [[nodiscard]] DashboardPanelList panels() const { return m_panels; }
    void setPanels(const DashboardPanelList &panels);
    void setPanelList(PanelList panels) { setPanels(DashboardPanelList(std::move(panels))); }
    [[nodiscard]] DashboardPanelList authoredPanels() const { return m_authored; }
    void setAuthoredPanels(const DashboardPanelList &panels);
    void setAuthoredPanelList(PanelList panels) { setAuthoredPanels(DashboardPanelList(std::move(panels))); }
    [[nodiscard]] DashboardDensity density() const { return m_density; }
    void setDensity(DashboardDensity density);
    [[nodiscard]] bool fill() const { return m_fill; }
    void setFill(bool fill);
    [[nodiscard]] DashboardFocusPanel focusPanel() const { return DashboardFocusPanel::of(m_focusPanel); }
    void setFocusPanel(const DashboardFocusPanel &panel) { setFocusPanelId(panel.id()); }
    void setFocusPanelId(std::optional<int> panel);
    [[nodiscard]] DashboardJumpRequest jump() const { return m_jump; }
    void setJump(const DashboardJumpRequest &jump);
    [[nodiscard]] DashboardBankRows bankRowsValue() const { return {m_bankRows}; }
    void setBankRowsValue(const DashboardBankRows &rows) { setBankRows(rows.rows); }
    [[nodiscard]] const QHash<int, int> &bankRows() const { return m_bankRows; }
    void setBankRows(const QHash<int, int> &rows);
    [[nodiscard]] double availableWidth() const { return m_width; }
    void setAvailableWidth(double width);
    [[nodiscard]] double availableHeight() const { return m_height; }
    void setAvailableHeight(double height);

    [[nodiscard]] double viewportY() const { return m_viewportY; }
    void setViewportY(double y);
    [[nodiscard]] double viewportTarget() const { return m_viewportTarget; }
    void setViewportTarget(double y);
    [[nodiscard]] bool tilesSettled() const { return m_cells.settled(); }

    [[nodiscard]] DashboardGridCellModel *cells() { return &m_cells; }
    [[nodiscard]] const DashboardGridPlan &plan() const { return m_plan; }
    [[nodiscard]] bool compactFlow() const { return m_plan.compactFlow; }
    [[nodiscard]] bool stacked() const { return m_plan.stacked; }
    [[nodiscard]] ds::InstrumentDensity instrumentDensity() const;
    [[nodiscard]] double zoomFactor() const { return m_plan.zoom; }
    [[nodiscard]] double scrollExtent() const { return m_plan.extent; }
    [[nodiscard]] double pageX() const { return m_plan.pageOrigin.x(); }
    [[nodiscard]] double pageY() const { return m_plan.pageOrigin.y(); }
    [[nodiscard]] double pageWidth() const { return m_plan.pageWidth; }
    [[nodiscard]] double pageHeight() const { return m_plan.pageHeight; }
    [[nodiscard]] double viewportHeight() const { return m_plan.viewportHeight; }

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();
    // Scroll the page to `offset` (already clamped), animated or at once.
    void scrollRequested(double offset, bool animate);
    void viewportChanged();
    void tilesSettledChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void relayout();
    void inputChanged();
    [[nodiscard]] QList<qsizetype> wantedCells() const;
    void focusMoved();

    DashboardPanelList m_panels;
    DashboardPanelList m_authored;
    DashboardDensity m_density = DashboardDensity::comfortable;
    bool m_fill = true;
    std::optional<int> m_focusPanel;
    DashboardJumpRequest m_jump;
    QHash<int, int> m_bankRows;
    double m_width = 0;
    double m_height = 0;

    DashboardGridEngine m_engine;
    DashboardScrollTargets m_targets;
    DashboardGridPlan m_plan;
    DashboardGridCellModel m_cells;
    bool m_themeWatched = false;
    double m_viewportY = 0;
    double m_viewportTarget = std::numeric_limits<double>::quiet_NaN();
    // A scroll asked for and not yet given to the view.
    std::optional<double> m_pendingOffset;
    // The panel whose tile holds keyboard focus.
    std::optional<int> m_focusHolder;
    QMetaObject::Connection m_focusWatch;
};

} // namespace korvo
