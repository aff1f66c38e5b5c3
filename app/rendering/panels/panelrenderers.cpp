/*
 * Ties renderer kinds to the QML files that draw them, by handing each pair to the registry. The
 * kinds recorder and unsupported get no entry here.
 */
#include "rendering/panels/panelrenderers.h"

#include "rendering/panels/panelrouter.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

void registerPanelRenderers()
{
    // These addresses are plain text pointing into the application's embedded resources, so the
    // compiler does not check them: moving or renaming a QML file means changing its path here
    // too, or the component will fail to load.
    PanelRendererRegistry::registerRenderer(PanelRenderer::table, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/table/TablePanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::stateTimeline, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/statetimeline/StateTimelinePanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::piechart, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/piechart/PiechartPanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::text, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/textpanel/TextPanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::stat, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/stat/StatPanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::gauge, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/gauge/GaugePanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::bargauge, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/bargauge/BargaugePanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::row, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/row/RowPanel.qml"_s));
}

} // namespace korvo
