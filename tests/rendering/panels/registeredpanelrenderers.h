#pragma once
// Registers every panel renderer for one test; the ones that were not
// registered before are dropped again when it ends, so other tests still see
// the registry as they left it.

#include "rendering/panels/panelrenderers.h"
#include "rendering/panels/panelrouter.h"

#include <QList>

namespace korvo::test {

class RegisteredPanelRenderers {
public:
    RegisteredPanelRenderers()
    {
        for (const PanelRenderer r : {PanelRenderer::stat, PanelRenderer::recorder, PanelRenderer::table,
                                      PanelRenderer::gauge, PanelRenderer::stateTimeline, PanelRenderer::bargauge,
                                      PanelRenderer::piechart, PanelRenderer::text, PanelRenderer::row}) {
            if (PanelRendererRegistry::componentFor(r) == PanelRendererRegistry::unsupportedComponent())
                m_added.append(r);
        }
        registerPanelRenderers();
    }
    ~RegisteredPanelRenderers()
    {
        for (const PanelRenderer r : m_added)
            PanelRendererRegistry::unregisterRenderer(r);
    }
    RegisteredPanelRenderers(const RegisteredPanelRenderers &) = delete;
    RegisteredPanelRenderers &operator=(const RegisteredPanelRenderers &) = delete;

private:
    QList<PanelRenderer> m_added;
};

} // namespace korvo::test
