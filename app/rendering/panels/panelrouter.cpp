/*
 * Chooses a renderer from a panel's type text and packs the inputs for it into a plain value.
 * buildPanel does the routing first and then fills just the fields that the chosen renderer uses,
 * leaving the others at their defaults. The view side later turns the renderer into a component
 * address through PanelRendererComponents. A type without a route ends as unsupported, which leads
 * to the fallback component.
 */
#include "rendering/panels/panelrouter.h"

#include "grafana_compat/overrides/fieldoverrides.h"

using namespace Qt::StringLiterals;

namespace korvo {

PanelRenderer panelRendererFor(const QString &type)
{
    // Built once, on the first call. A new panel type needs its entry here, a name in
    // panelRendererName and a case in buildPanel, or its build will lack frames and theme.
    static const QList<std::pair<QString, PanelRenderer>> kRoutes = {
        {u"stat"_s, PanelRenderer::stat},
        {u"timeseries"_s, PanelRenderer::recorder},
        {u"table"_s, PanelRenderer::table},
        {u"gauge"_s, PanelRenderer::gauge},
        {u"state-timeline"_s, PanelRenderer::stateTimeline},
        {u"bargauge"_s, PanelRenderer::bargauge},
        {u"piechart"_s, PanelRenderer::piechart},
        {u"text"_s, PanelRenderer::text},
        {u"row"_s, PanelRenderer::row},
    };
    for (const auto &[name, renderer] : kRoutes) {
        if (type == name)
            return renderer;
    }
    return PanelRenderer::unsupported;
}

QString panelRendererName(PanelRenderer renderer)
{
    switch (renderer) {
    case PanelRenderer::stat: return u"StatPanel"_s;
    case PanelRenderer::recorder: return u"RecorderPanel"_s;
    case PanelRenderer::table: return u"TablePanel"_s;
    case PanelRenderer::gauge: return u"GaugePanel"_s;
    case PanelRenderer::stateTimeline: return u"StateTimelinePanel"_s;
    case PanelRenderer::bargauge: return u"BargaugePanel"_s;
    case PanelRenderer::piechart: return u"PiechartPanel"_s;
    case PanelRenderer::text: return u"TextPanel"_s;
    case PanelRenderer::row: return u"RowPanel"_s;
    case PanelRenderer::unsupported: return u"UnsupportedPanel"_s;
    }
    // Reached only by a value outside the enumerators; leaving out a default case lets compilers
    // warn when a new one is not handled.
    return u"UnsupportedPanel"_s;
}

PanelBuild buildPanel(const QList<DataFrame> &frames, const Panel &panel, const KorvoGrafanaTheme &theme,
                      const TimeRange &timeRange, const PanelBuildOptions &options)
{
    PanelBuild build;
    build.renderer = panelRendererFor(panel.type);
    // Every renderer draws a panel whose overrides cannot be read without them.
    build.panel = withReadableOverrides(panel);
    switch (build.renderer) {
    case PanelRenderer::stateTimeline:
        // The state timeline adds its time range and then falls through to take the same data as
        // the group below.
        build.timeRange = timeRange;
        [[fallthrough]];
    case PanelRenderer::stat:
    case PanelRenderer::table:
    case PanelRenderer::gauge:
    case PanelRenderer::bargauge:
    case PanelRenderer::piechart:
        build.frames = frames;
        build.theme = theme;
        build.isStale = options.isStale;
        build.staleTimestamp = options.staleTimestamp;
        break;
    case PanelRenderer::recorder:
        build.frames = frames;
        build.theme = theme;
        build.isStale = options.isStale;
        build.staleTimestamp = options.staleTimestamp;
        build.historyLoader = options.historyLoader;
        build.panFeed = options.panFeed;
        break;
    case PanelRenderer::row:
        build.sectionCounts = SectionCounts{};
        break;
    case PanelRenderer::text:
    case PanelRenderer::unsupported:
        break;
    }
    return build;
}

QString unsupportedPanelText(const QString &type) { return u"Unsupported panel type: "_s + type; }

void PanelRendererComponents::set(PanelRenderer renderer, const QUrl &component)
{
    // Keeps the fallback fixed: no caller can put another component in its place.
    if (renderer != PanelRenderer::unsupported)
        m_components.insert(renderer, component);
}

QUrl PanelRendererComponents::componentFor(PanelRenderer renderer) const
{
    // A renderer that was never set gets the fallback; one that was set gets its address as
    // stored, even an empty one.
    return m_components.value(renderer, unsupportedComponent());
}

QUrl PanelRendererComponents::unsupportedComponent()
{
    return QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/UnsupportedPanel.qml"_s);
}

} // namespace korvo
