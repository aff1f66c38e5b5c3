import QtQuick
import Korvo.DesignSystem
import Korvo.Shell
import Korvo.Modal

// The shell's header bar: the active site, the freshness readout and, on the
// Overview and Dashboards branches, the time-range control.
KorvoHeader {
    id: header

    required property AppShellModel model
    required property real windowWidth

    siteName: model.siteName
    compact: Fernlo.formFactorFor(windowWidth) === KorvoFormFactor.KorvoFormFactor.compact
    siteSwitchable: model.siteSwitchable
    status: FreshnessCluster {
        status: header.model.status
        lastUpdated: header.model.lastUpdated
        now: header.model.clock
    }
    trailing: header.model.showsTimeRange ? [timeRange] : []
    onSiteTapped: header.model.openSiteSwitcher(header, header.windowWidth)

    TimeRangeControl {
        id: timeRange
        visible: header.model.showsTimeRange
        variant: header.model.timeRangeVariant(header.windowWidth)
        currentKey: header.model.timeRangeKey
        presets: header.model.presets
        refreshable: true
        onSelected: preset => header.model.selectPreset(preset.key)
        onRefreshRequested: header.model.refresh()
    }
}
