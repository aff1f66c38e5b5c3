import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.DashboardViewer

// The summary strip's line as a flat text button: enabled only with a worst
// reading, whose panel a press hands to jump(). The line is fitted in C++
// (SummaryStripBodyItem) on every width change; here it is only drawn.
KorvoFocusRing {
    id: root

    property dashboardSummary summary
    property bool phone: false

    signal jump(int panelId)

    function press() {
        if (root.summary.hasWorst)
            root.jump(root.summary.worstPanelId)
    }

    enabled: summary.hasWorst
    activatable: summary.hasWorst
    outset: 2
    implicitWidth: Math.max(Fernlo.spacing.minTarget, fit.naturalWidth)
    implicitHeight: Math.max(Fernlo.spacing.minTarget, Math.ceil(lineHeight.height))
    onActivated: press()

    Accessible.role: Accessible.Button
    Accessible.name: fit.spokenLabel
    Accessible.focusable: enabled
    Accessible.onPressAction: press()

    // The line height of the strip's style.
    TextMetrics {
        id: lineHeight
        font: Fernlo.type.label.font
        text: "Ag"
    }

    SummaryStripBodyItem {
        id: fit
        objectName: "summary-strip-line"
        anchors.fill: parent
        clip: true
        summary: root.summary
        phone: root.phone
        colors: Fernlo.colors
        typography: Fernlo.type
        Accessible.ignored: true

        Repeater {
            model: fit.spanCount
            delegate: Item {
                id: span
                required property int index
                readonly property summaryStripSpan modelData: fit.spanAt(index, fit.revision)
                x: modelData.x
                width: modelData.width
                height: fit.height
                visible: modelData.visible

                SummaryRing {
                    objectName: "summary-ring"
                    visible: span.modelData.kind === 1
                    width: fit.ringSize
                    height: fit.ringSize
                    anchors.verticalCenter: parent.verticalCenter
                    color: span.modelData.color
                }
                SeverityGlyph {
                    objectName: span.modelData.kind === 2 ? "summary-alarm-glyph" : "summary-warning-glyph"
                    visible: span.modelData.kind === 2 || span.modelData.kind === 3
                    family: span.modelData.kind === 2 ? 2 : 1
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    visible: span.modelData.kind === 0
                    anchors.verticalCenter: parent.verticalCenter
                    // The span's placed width: a text that is not cut is
                    // neither elided nor wrapped, so it draws whole in it.
                    width: span.width
                    text: span.modelData.text
                    textFormat: Text.PlainText
                    font: span.modelData.font
                    color: span.modelData.color
                    wrapMode: Text.NoWrap
                    maximumLineCount: 1
                    elide: span.modelData.cut ? Text.ElideRight : Text.ElideNone
                    Accessible.ignored: true
                }
            }
        }
    }

    MouseArea {
        objectName: "summary-strip-tap"
        // The tap target shrinks to the drawn line, but never below the
        // minimum target.
        width: Math.min(root.width, Math.max(Fernlo.spacing.minTarget, fit.usedWidth))
        height: root.height
        enabled: root.enabled
        cursorShape: root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.press()
    }
}
