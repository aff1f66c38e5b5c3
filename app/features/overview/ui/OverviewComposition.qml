import QtQuick
import Korvo.DesignSystem
import Korvo.Motion
import Korvo.SectionHeader
import Korvo.SiteOps
import Korvo.Overview

// The overview page: offline banner, hero with its statistics, the bands,
// the site commands, the system group cards (re-sorting with motion) and
// the trends, in one vertical scrolling list, dimmed while the data shown
// came from the offline cache.
Flickable {
    id: page
    objectName: "overview-composition"

    required property CommandCenterModel model
    readonly property commandCenterView view: model.state

    // FlipResort takes its entries as a list of values; a typed list passes as one.
    function entriesOf(list) { return list }

    contentWidth: width
    contentHeight: freshness.y + freshness.height + page.view.bottomPadding
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: freshness
        objectName: "composition-freshness"
        x: page.view.horizontalPadding
        y: page.view.topPadding
        width: page.view.contentWidth
        opacity: page.view.stale && !KorvoMotionSettings.disableAnimations ? 0.85 : 1
        Behavior on opacity {
            enabled: !KorvoMotionSettings.disableAnimations
            NumberAnimation { duration: Fernlo.motion.fade; easing.type: Easing.Linear }
        }

        OverviewOfflineBanner {
            text: page.model.offlineText
            visible: page.view.offline
            width: parent.width
            height: visible ? implicitHeight : 0
        }

        LumoHero {
            id: hero
            objectName: "overview-hero"
            width: parent.width
            height: implicitHeight
            layout: LumoHeroLayout.LumoHeroLayout.commandCenter
            heroState: page.view.heroState
            samples: page.view.samples
            from: page.view.from
            to: page.view.to
            wallMount: false
            hasDetails: true
            onVerdictTapped: page.model.navigate("/alerts")
            onDetailsRequested: HealthDetails.show(hero)
            statsDelegate: HeroStatStrip {
                arrangement: parent ? parent.arrangement : HeroStatsArrangement.HeroStatsArrangement.strip
                onCritical: page.model.navigate("/alerts?show=critical")
                onUnwatched: page.model.navigate("/alerts?show=breaches")
                onAssets: HealthDetails.show(hero)
                label: page.model.plantStatusText
            }
        }
        Item { width: 1; height: 4 }

        // The alarm band and the threshold breach band stand here.
        AlarmBand {
            objectName: "overview-alarm-band-place"
            width: parent.width
            height: implicitHeight
            layout: AlarmBandLayout.AlarmBandLayout.ledger
            formFactor: page.view.formFactor
            dashboardUid: page.view.uid
            panelDrill: true
            onDrill: page.model.drill()
            onDrillPanel: (uid, panelId) => page.model.drillPanel(uid, panelId < 0 ? undefined : panelId)
            onNavigate: location => page.model.navigate(location)
        }
        Item {
            objectName: "overview-breach-band-place"
            width: parent.width
            height: breachBand.implicitHeight
            ThresholdBreachBand {
                id: breachBand
                width: parent.width
                height: implicitHeight
                formFactor: page.view.formFactor
            }
        }

        CommandsCard {
            objectName: "overview-commands-card"
            width: parent.width
            slug: page.view.slug
            formFactor: page.view.formFactor
        }

        OverviewSectionHeader {
            objectName: "overview-groups-header"
            visible: page.view.groupCards.length > 0
            height: visible ? implicitHeight : 0
            width: parent.width
            title: page.model.systemGroupsTitle
            formFactor: page.view.formFactor
            count: page.view.groupCards.length
            tone: CountTone.CountTone.neutral
            note: page.view.groupsNote
        }

        HoverRoom {
            width: parent.width
            height: groups.height
            FlipResort {
                id: groups
                objectName: "overview-groups"
                width: parent.width
                height: implicitHeight
                columns: page.view.groupColumns
                columnGap: 16
                entries: page.entriesOf(page.view.groupCards)
                delegate: Item {
                    id: cell
                    required property overviewGroupCard entry
                    required property string key
                    objectName: key
                    implicitHeight: card.implicitHeight + 16
                    SystemGroup {
                        id: card
                        width: cell.width
                        height: implicitHeight
                        title: cell.entry.title
                        level: cell.entry.level
                        faults: cell.entry.faults
                        chipText: cell.entry.chipText
                        statusPill: cell.entry.statusPill
                        pillLabel: cell.entry.pillLabel
                        pillColor: cell.entry.pillColor
                        statusLabel: cell.entry.statusLabel
                        note: cell.entry.note
                        collapsible: !page.view.compact
                        healthEdge: true
                        GroupGrid {
                            width: card.inner
                            height: implicitHeight
                            tiles: cell.entry.tiles
                            cellKinds: cell.entry.cellKinds
                            compact: page.view.compact
                            tileDelegate: ArrivalFade {
                                id: fade
                                // The grid's loader hands each tile its slot.
                                readonly property overviewTile tile: parent ? parent.tile : noTile
                                // Before the loader holds the tile and after it lets it go.
                                property overviewTile noTile
                                slug: page.view.slug
                                dashboardUid: page.view.uid
                                panelId: fade.parent ? tile.panelId : 0
                                implicitHeight: slotTile.implicitHeight
                                SlotTile {
                                    id: slotTile
                                    width: fade.width
                                    height: fade.height
                                    slot: fade.parent ? fade.tile.slot : slotTile.slot
                                    slug: page.view.slug
                                    dashboardUid: page.view.uid
                                    openAction: () => page.model.drill()
                                }
                            }
                        }
                    }
                }
            }
        }

        // The trends: the band beside wider windows, a link on compact ones.
        TrendsLink {
            visible: page.view.chartPanels.length > 0 && page.view.trendColumns === 0
            width: parent.width
            height: visible ? implicitHeight : 0
            note: page.view.trendNote
            tapAction: () => page.model.drill()
        }
        HoverRoom {
            visible: page.view.chartPanels.length > 0 && page.view.trendColumns > 0
            width: parent.width
            height: visible ? trends.implicitHeight : 0
            TrendBand {
                id: trends
                width: parent.width
                height: implicitHeight
                header: OverviewSectionHeader {
                    objectName: "overview-trends-header"
                    title: page.model.trendsTitle
                    formFactor: page.view.formFactor
                    tone: CountTone.CountTone.neutral
                    note: page.view.trendNote
                }
                chartSlots: page.view.chartSlots
                slug: page.view.slug
                dashboardUid: page.view.uid
                columns: Math.max(1, page.view.trendColumns)
                tileHeight: 240
                showHeader: true
            }
        }
    }
}
