#include "rendering/panels/panelroutingqml.h"

#include "rendering/panels/panelrouter.h"

namespace korvo {

PanelRouting::PanelRouting(QObject *parent)
    : QObject(parent)
{
}

QString PanelRouting::unsupportedText(const QString &type) const { return unsupportedPanelText(type); }

QUrl PanelRouting::componentFor(const QString &type) const
{
    return PanelRendererRegistry::componentFor(panelRendererFor(type));
}

} // namespace korvo

#include "moc_panelroutingqml.cpp"
