/*
 * Passes the panel type on to unsupportedPanelText and returns its wording unchanged, keeping no
 * state.
 */
#include "rendering/panels/panelroutingqml.h"

#include "rendering/panels/panelrouter.h"

namespace korvo {

PanelRouting::PanelRouting(QObject *parent)
    : QObject(parent)
{
}

QString PanelRouting::unsupportedText(const QString &type) const { return unsupportedPanelText(type); }

} // namespace korvo

#include "moc_panelroutingqml.cpp"
