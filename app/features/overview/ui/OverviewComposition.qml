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

    contentWidth: width
    contentHeight: freshness.y + freshness.height + model.bottomPadding
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: freshness
        objectName: "composition-freshness"
        x: page.model.horizontalPadding
        y: page.model.topPadding
        width: page.model.contentWidth
        opacity: page.model.stale && !KorvoMotionSettings.disableAnimations ? 0.85 : 1
        Behavior on opacity {
            enabled: !KorvoMotionSettings.disableAnimations
            NumberAnimation { duration: Fernlo.motion.fade; easing.type: Easing.Linear }
        }

        OverviewOfflineBanner {
            text: page.model.offlineText
            visible: page.model.offline
            width: parent.width
            height: visible ? implicitHeight : 0
        }

        LumoHero {
            id: hero
            objectName: "overview-hero"
            width: parent.width
            height: implicitHeight
            layout: LumoHeroLayout.LumoHeroLayout.commandCenter
            heroState: page.model.heroState
            samples: page.model.samples
            from: page.model.from
            to: page.model.to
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
            formFactor: page.model.formFactor
            dashboardUid: page.model.uid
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
                formFactor: page.model.formFactor
            }
        }

        CommandsCard {
            objectName: "overview-commands-card"
            width: parent.width
            slug: page.model.slug
            formFactor: page.model.formFactor
        }

        OverviewSectionHeader {
            objectName: "overview-groups-header"
            visible: page.model.groupCards.length > 0
            height: visible ? implicitHeight : 0
            width: parent.width
            title: page.model.systemGroupsTitle
            formFactor: page.model.formFactor
            count: page.model.groupCards.length
            tone: CountTone.CountTone.neutral
            note: page.model.groupsNote
        }

        FlipResort {
            id: groups
            objectName: "overview-groups"
            width: parent.width
            height: implicitHeight
            columns: page.model.groupColumns
            columnGap: 16
            entries: page.model.groupCards
            delegate: Item {
                id: cell
                required property var entry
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
                    collapsible: !page.model.compact
                    healthEdge: true
                    GroupGrid {
                        width: card.inner
                        height: implicitHeight
                        tiles: cell.entry.tiles
                        cellKinds: cell.entry.cellKinds
                        compact: page.model.compact
                        tileDelegate: ArrivalFade {
                            id: fade
                            // The grid's loader hands each tile its slot.
                            readonly property var tile: parent ? parent.tile : null
                            slug: page.model.slug
                            dashboardUid: page.model.uid
                            panelId: tile ? tile.panelId : 0
                            implicitHeight: slotTile.implicitHeight
                            SlotTile {
                                id: slotTile
                                width: fade.width
                                height: fade.height
                                slot: fade.tile ? fade.tile.slot : slotTile.slot
                                slug: page.model.slug
                                dashboardUid: page.model.uid
                                openAction: () => page.model.drill()
                            }
                        }
                    }
                }
            }
        }

        // The trends: the band beside wider windows, a link on compact ones.
        TrendsLink {
            visible: page.model.chartPanels.length > 0 && page.model.trendColumns === 0
            width: parent.width
            height: visible ? implicitHeight : 0
            note: page.model.trendNote
            tapAction: () => page.model.drill()
        }
        TrendBand {
            visible: page.model.chartPanels.length > 0 && page.model.trendColumns > 0
            width: parent.width
            height: visible ? implicitHeight : 0
            header: OverviewSectionHeader {
                objectName: "overview-trends-header"
                title: page.model.trendsTitle
                formFactor: page.model.formFactor
                tone: CountTone.CountTone.neutral
                note: page.model.trendNote
            }
            chartSlots: page.model.chartSlots
            slug: page.model.slug
            dashboardUid: page.model.uid
            columns: Math.max(1, page.model.trendColumns)
            tileHeight: 240
            showHeader: true
        }
    }
}
