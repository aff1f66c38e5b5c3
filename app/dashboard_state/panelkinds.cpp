/*
 * Holds one constant table of how each panel renderer behaves in the tiles, the grid and the
 * overview, and answers lookups in it. A panel's type text is turned into a renderer by
 * panelRendererFor, and the renderer's numeric value is then used directly as the row index. That
 * works only while the rows keep the enum's order, which a static_assert enforces at build time.
 * The component column is also gathered into a set of QML URLs and served through a provider.
 */
#include "dashboard_state/panelkinds.h"

#include <QUrl>

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using enum CompactHeight;

// renderer, loads data, follows the window, single value, bank,
// comfortable max rows, compact rows (side by side, stacked), compact height
// (rule, px), overview slot, component.
constexpr std::array kPanelKinds{
    PanelKind{PanelRenderer::stat, true, false, true, false, 4, 2, 3, singleValue, 0,
              OverviewSlot::reading, "qrc:/qt/qml/Korvo/Rendering/panels/stat/StatPanel.qml"},
    PanelKind{PanelRenderer::recorder, true, false, false, false, 0, 8, 8, fixed, 220,
              OverviewSlot::chart, "qrc:/qt/qml/Korvo/Rendering/panels/recorder/RecorderPanel.qml"},
    PanelKind{PanelRenderer::table, true, false, false, false, 0, 0, 0, clampedPerRow, 30,
              OverviewSlot::passthrough, "qrc:/qt/qml/Korvo/Rendering/panels/table/TablePanel.qml"},
    PanelKind{PanelRenderer::gauge, true, false, true, false, 4, 2, 3, singleValue, 0,
              OverviewSlot::gauge, "qrc:/qt/qml/Korvo/Rendering/panels/gauge/GaugePanel.qml"},
    PanelKind{PanelRenderer::stateTimeline, true, true, false, false, 0, 0, 0, clampedPerRow, 30,
              OverviewSlot::passthrough, "qrc:/qt/qml/Korvo/Rendering/panels/statetimeline/StateTimelinePanel.qml"},
    PanelKind{PanelRenderer::bargauge, true, false, true, true, 4, 4, 4, singleValue, 0,
              OverviewSlot::gauge, "qrc:/qt/qml/Korvo/Rendering/panels/bargauge/BargaugePanel.qml"},
    PanelKind{PanelRenderer::piechart, true, false, false, false, 0, 0, 0, clampedPerRow, 30,
              OverviewSlot::passthrough, "qrc:/qt/qml/Korvo/Rendering/panels/piechart/PiechartPanel.qml"},
    PanelKind{PanelRenderer::text, false, false, false, false, 0, 0, 0, perRow, 30,
              OverviewSlot::passthrough, "qrc:/qt/qml/Korvo/Rendering/panels/textpanel/TextPanel.qml"},
    PanelKind{PanelRenderer::row, false, false, false, false, 0, 1, 1, perRow, 40,
              OverviewSlot::passthrough, "qrc:/qt/qml/Korvo/Rendering/panels/row/RowPanel.qml"},
    PanelKind{PanelRenderer::unsupported, true, false, false, false, 0, 0, 0, clampedPerRow, 30,
              OverviewSlot::passthrough, nullptr},
};

// Rows are in the enum's order, so a renderer indexes its own row.
constexpr bool kindsInEnumOrder()
{
    for (std::size_t i = 0; i < kPanelKinds.size(); ++i) {
        if (static_cast<std::size_t>(kPanelKinds[i].renderer) != i)
            return false;
    }
    // panelKind falls back to the last row, so that row has to be the unsupported one.
    return kPanelKinds.back().renderer == PanelRenderer::unsupported;
}
static_assert(kindsInEnumOrder());

} // namespace

std::span<const PanelKind> panelKinds() { return kPanelKinds; }

const PanelKind &panelKind(PanelRenderer renderer)
{
    const auto i = static_cast<std::size_t>(renderer);
    // The table has ten rows, so index 9 is the last one reached directly; a value of 10 or more
    // gets the unsupported row instead of reading past the array. The reference points into static
    // storage and stays valid after the call.
    return i < kPanelKinds.size() ? kPanelKinds[i] : kPanelKinds.back();
}

const PanelKind &panelKindOf(const QString &type) { return panelKind(panelRendererFor(type)); }

PanelRendererComponents panelKindComponents()
{
    PanelRendererComponents components;
    // Only the unsupported row has a null component, so no URL is set for that renderer.
    for (const PanelKind &kind : kPanelKinds) {
        if (kind.component)
            components.set(kind.renderer, QUrl(QString::fromLatin1(kind.component)));
    }
    return components;
}

// The builder ignores its Ref and watches nothing: the table is constant, so no other provider can
// make this one rebuild.
const Provider<PanelRendererComponents> panelRendererComponentsProvider(u"panelRendererComponentsProvider"_s,
                                                                        [](Ref &) { return panelKindComponents(); }, KeepAlive);

} // namespace korvo
