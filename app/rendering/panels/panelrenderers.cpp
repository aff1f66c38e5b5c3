#include "rendering/panels/panelrenderers.h"

#include "rendering/panels/panelrouter.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

void registerPanelRenderers()
{
    // One line per renderer, e.g.
    //   PanelRendererRegistry::registerRenderer(PanelRenderer::text, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/text/TextPanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::table, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/table/TablePanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::stateTimeline, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/statetimeline/StateTimelinePanel.qml"_s));
    PanelRendererRegistry::registerRenderer(PanelRenderer::bargauge, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/bargauge/BargaugePanel.qml"_s));
}

} // namespace korvo
