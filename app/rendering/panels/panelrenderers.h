#pragma once

namespace korvo {

// Registers the QML component of every panel renderer the app draws with
// PanelRendererRegistry; called once at start-up.
void registerPanelRenderers();

} // namespace korvo
