import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// The hero's plant-status statistics: CRITICAL CONDITIONS, UNWATCHED and
// ASSETS ONLINE, as columns beside the trace or a strip under it, each a
// tap target. One container labelled "Plant status".
Item {
    id: strip
    objectName: "hero-stat-strip"

    property int arrangement: HeroStatsArrangement.HeroStatsArrangement.strip
    property string label
    signal critical()
    signal unwatched()
    signal assets()

    readonly property bool isStrip: arrangement === HeroStatsArrangement.HeroStatsArrangement.strip
    readonly property bool wide: arrangement === HeroStatsArrangement.HeroStatsArrangement.wideColumns
    readonly property list<heroStatItem> stats: statsModel.stats
    readonly property real columnWidth: (wide ? 42 : 32) * Fernlo.spacing.unit
    readonly property heroStatColumns columns: strip.columnsOf(statsModel.stats.length, arrangement)
    readonly property bool stripColumns: strip.stripFitsOf(statsModel.stats.length, width)
    // The figure box: as tall as the tallest one-line figure.
    readonly property real figureBox: {
        let tallest = 0
        for (let i = 0; i < columnCells.count; ++i) {
            const item = columnCells.itemAt(i)
            if (item)
                tallest = Math.max(tallest, item.figureHeight)
        }
        return tallest
    }
    // The columns share one height: the tallest cell's.
    readonly property real columnHeight: {
        let tallest = 0
        for (let i = 0; i < columnCells.count; ++i) {
            const item = columnCells.itemAt(i)
            if (item)
                tallest = Math.max(tallest, item.implicitHeight)
        }
        return tallest
    }

    // The arguments are what the model's layout reads, so that the binding
    // follows them: the QML compiler drops a read whose value goes unused.
    function columnsOf(count, arrangement) { return statsModel.columns(arrangement) }
    function stripFitsOf(count, width) { return statsModel.stripFits(width) }

    implicitWidth: isStrip ? 0 : 3 * columnWidth
    implicitHeight: isStrip && !stripColumns ? cellsColumn.implicitHeight : columnHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: label

    HeroStatStripModel {
        id: statsModel
        colors: Fernlo.colors
        figureStyle: Fernlo.type.heroFigure
        labelStyle: Fernlo.type.label
    }

    function figureSize(stat) {
        return statsModel.figureSize(arrangement, stat.emphasized)
    }
    function tap(index) {
        if (index === 0) strip.critical()
        else if (index === 1) strip.unwatched()
        else strip.assets()
    }

    Row {
        id: cellsRow
        visible: !strip.isStrip || strip.stripColumns
        Repeater {
            id: columnCells
            model: strip.stats
            HeroStatCell {
                required property heroStatItem modelData
                required property int index
                objectName: "hero-stat-" + index
                stat: modelData
                width: strip.isStrip ? strip.width / 3 : (strip.columns.widths[index] || strip.columnWidth)
                height: strip.columnHeight
                padding: strip.isStrip ? 2 * Fernlo.spacing.unit : strip.columns.padding
                iconAbove: !strip.isStrip && strip.columns.iconsStack === true
                figureBoxHeight: strip.figureBox
                figureSize: strip.figureSize(modelData)
                suffixSize: strip.isStrip ? 16 : 24
                showCaption: strip.wide
                centred: strip.isStrip
                ruled: index > 0
                onTapped: strip.tap(index)
            }
        }
    }
    Column {
        id: cellsColumn
        visible: strip.isStrip && !strip.stripColumns
        width: strip.width
        Repeater {
            model: strip.stats
            HeroStatCell {
                required property heroStatItem modelData
                required property int index
                objectName: "hero-stat-row-" + index
                stat: modelData
                width: strip.width
                asRow: true
                ruled: index > 0
                padding: 16
                figureSize: 24
                suffixSize: 16
                onTapped: strip.tap(index)
            }
        }
    }
}
