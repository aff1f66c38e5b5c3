import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// A dashboard "timeseries" panel: the recorder trend, with its legend row,
// in the panel frame; the title bar is dense in a compact grid.
PanelChrome {
    id: chrome
    required property PanelInput input
    readonly property RecorderTrendModel trendModel: trend.model

    // A tap on the trend asks for the full-screen recorder.
    signal fullscreenRequested(RecorderTrendModel trend)

    title: trend.model.title
    hasLinks: trend.model.hasLinks
    isStale: trend.model.isStale
    staleTimestamp: trend.model.staleTimestamp === undefined ? null : trend.model.staleTimestamp
    dense: trend.model.dense

    RecorderTrend {
        id: trend
        input: chrome.input
        tileLegend: true
        onFullscreenRequested: chrome.fullscreenRequested(trend.model)
    }
}
