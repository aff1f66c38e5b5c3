import QtQuick
import Korvo.DesignSystem
import Korvo.Motion
import Korvo.Alerts

// The scrolling body of the alert list: the state hero, then the focus row,
// the groups of the "NOW" zone and the timeline. Its structure holds still
// while the user touches or scrolls it (AlertsBodyModel); new criticals that
// arrive while it is scrolled away wait behind the chip at its top.
Item {
    id: body
    objectName: "alerts-body"

    // What the screen hands over. `alerts`: the site's alerts (list order,
    // unfiltered); `breaches`: the unmatched breaches (critical first);
    // `severityFilter`: AlertSeverity values, empty for all (a JS array or
    // a C++ list of ints: Qt 6.4 has no list<int> property); `historyKey`:
    // the history's time range; `lastResolvedAt`: invalid for none;
    // `arrivalId`: empty for none.
    property alertList alerts
    property breachList breaches
    property bool breachExpanded: false
    property int breachRevealCount: 0
    property var severityFilter: []
    property string historyKey: "24h"
    property timelineEventList historyEvents
    property bool historyFailed: false
    property date lastResolvedAt
    property real sideInset: 16
    property int formFactor: KorvoFormFactor.KorvoFormFactor.compact
    property string arrivalId

    signal toggleSeverity(int severity)
    signal toggleBreaches()
    signal showBreaches()
    signal chooseHistoryWindow(string key)

    readonly property AlertsBodyModel model: bodyModel
    readonly property alias flickable: list
    readonly property bool large: formFactor === KorvoFormFactor.KorvoFormFactor.large
    readonly property bool compact: formFactor === KorvoFormFactor.KorvoFormFactor.compact
    // The breach group's header, while it is shown (the screen scrolls it into view).
    readonly property Item breachesHeader: content.cellFor("hdr-breaches")

    // Scrolls the list so that `item` (inside it) stands in view, its top at
    // `alignment` of the viewport; over 400 ms unless `immediate`.
    function bringIntoView(item, alignment, immediate) {
        if (!item)
            return
        const y = item.mapToItem(list.contentItem, 0, 0).y
        const target = Math.max(0, Math.min(y - alignment * list.height,
                                            list.contentHeight - list.height))
        if (immediate || KorvoMotionSettings.disableAnimations) {
            scrollAnimation.stop()
            list.contentY = target
        } else {
            scrollAnimation.to = target
            scrollAnimation.restart()
        }
    }

    AlertsBodyModel {
        id: bodyModel
        alerts: body.alerts
        breaches: body.breaches
        breachExpanded: body.breachExpanded
        breachRevealCount: body.breachRevealCount
        severityFilter: body.severityFilter
        historyKey: body.historyKey
        historyEvents: body.historyEvents
        lastResolvedAt: body.lastResolvedAt
        arrivalId: body.arrivalId
        reducedMotion: KorvoMotionSettings.disableAnimations
        scrollOffset: list.contentY
        onScrollToTop: {
            // Also with reduced motion: the list glides to its top.
            scrollAnimation.notify = true
            scrollAnimation.to = 0
            scrollAnimation.restart()
        }
    }

    // Counts pointers over the list without taking them.
    PointerCounter {
        id: pointers
        anchors.fill: parent
        onPointerDown: bodyModel.pointerDown()
        onPointerUp: bodyModel.pointerUp()


        Flickable {
            id: list
            objectName: "alerts-body-list"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.height + 8
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            onMovementStarted: bodyModel.scrollStart()
            onMovementEnded: bodyModel.scrollEnd()

            NumberAnimation {
                id: scrollAnimation
                // Whether the model hears this scroll's start and end.
                property bool notify: false
                target: list
                property: "contentY"
                duration: 400
                easing.type: Easing.OutCubic
                onStopped: {
                    if (notify) {
                        notify = false
                        bodyModel.scrollEnd()
                    }
                }
            }

            Item {
                id: column
                x: body.sideInset
                y: 4
                width: Math.max(0, list.width - 2 * body.sideInset)
                height: hero.height + 16 + zones.height

                // The hero, each row (AlertsBodyCell) and the timeline sit in
                // hover rooms: the hover Qt sends after each frame at the
                // resting pointer walks only the one under it.
                HoverRoom {
                    width: parent.width
                    height: hero.height
                    AlertsHeroSlot {
                        id: hero
                        objectName: "alerts-hero"
                        width: parent.width
                        body: body
                        model: bodyModel
                    }
                }

                Item {
                    id: zones
                    objectName: "alerts-zones"
                    y: hero.height + 16
                    width: parent.width
                    readonly property bool twoColumns: body.large && bodyModel.entries.length > 0
                    readonly property real leftWidth: twoColumns ? (width - 24) * 55 / 100 : width
                    readonly property real focusHeight: bodyModel.hasFocusRow
                        ? (content.cellFor(bodyModel.focusKey) ? content.cellFor(bodyModel.focusKey).height : 0)
                        : 0
                    readonly property real timelineY: twoColumns ? focusHeight
                        : (bodyModel.entries.length > 0 ? content.height + 16 : 0)
                    height: Math.max(bodyModel.entries.length > 0 ? content.height : 0,
                                     timelineY + timeline.height)

                    FlipResort {
                        id: content
                        objectName: "alerts-content"
                        width: parent.width
                        height: implicitHeight
                        // FlipResort takes a plain list of its entries.
                        entries: Array.from(bodyModel.entries)
                        delegate: AlertsBodyCell {
                            body: body
                            model: bodyModel
                            columnWidth: zones.leftWidth
                        }
                    }

                    HoverRoom {
                        x: zones.twoColumns ? zones.leftWidth + 24 : 0
                        y: zones.timelineY
                        width: zones.twoColumns ? zones.width - zones.leftWidth - 24 : zones.width
                        height: timeline.height
                        AlertsTimelineSlot {
                            id: timeline
                            objectName: "alerts-timeline"
                            width: parent.width
                            body: body
                            model: bodyModel
                        }
                    }
                }
            }
        }

    }

    NewCriticalChipSlot {
        objectName: "alerts-new-critical-chip"
        visible: bodyModel.heldCount > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 4
        count: bodyModel.heldCount
        onTapped: bodyModel.releaseHeld()
    }

    // Brings a new arrival's row into view once it is laid out.
    property string lastArrivalScrolled
    Connections {
        target: bodyModel
        function onChanged() { arrivalTimer.restartIfNew() }
    }
    Timer {
        id: arrivalTimer
        interval: 0
        function restartIfNew() {
            if (body.arrivalId !== "" && body.arrivalId !== body.lastArrivalScrolled) {
                body.lastArrivalScrolled = body.arrivalId
                restart()
            }
        }
        onTriggered: body.bringIntoView(content.cellFor("alert-" + body.arrivalId), 0.15, true)
    }
}
