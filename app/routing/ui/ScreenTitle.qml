import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Reporting

// The title row at the top of a screen inside the shell: an optional back
// button, the title on one line, an optional trailing element, then the
// report button, icon-only on compact windows. With
// `withGutter` the row is inset by the page gutter of its own width class,
// and the back arrow's glyph lines up with that gutter.
Item {
    id: title

    property string text
    // Starts the row with the back button, which closes the current page.
    property bool leading: false
    property Component titleTrailing: null
    property bool withGutter: false

    implicitHeight: metrics.topPadding + row.implicitHeight + metrics.bottomPadding

    ScreenTitleMetrics {
        id: metrics
        width: title.width
        withGutter: title.withGutter
        hasLeading: title.leading
    }
    RouterView { id: router }

    Row {
        id: row
        x: metrics.startPadding
        y: metrics.topPadding
        width: title.width - metrics.startPadding - metrics.endPadding
        spacing: 0

        // The square with its padded glyph, centred in a larger tap target.
        KorvoIconButton {
            id: back
            readonly property real targetInset: (metrics.leadingTarget - metrics.leadingSquare) / 2
            objectName: "korvo-screen-title-back"
            visible: title.leading
            width: metrics.leadingTarget
            height: width
            topInset: targetInset
            bottomInset: targetInset
            leftInset: targetInset
            rightInset: targetInset
            padding: targetInset + metrics.leadingPadding
            glyphSize: metrics.leadingGlyph
            glyph: Icon.ArrowLeft
            tooltip: "Back"
            anchors.verticalCenter: parent.verticalCenter
            onClicked: router.pop()
        }
        Text {
            id: label
            width: Math.max(0, row.width - (back.visible ? back.width : 0) - (trailing.item ? trailing.item.width : 0)
                            - report.width)
            anchors.verticalCenter: parent.verticalCenter
            text: title.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Fernlo.type.title.font
            color: Fernlo.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: title.text
        }
        Loader {
            id: trailing
            active: title.titleTrailing !== null
            sourceComponent: title.titleTrailing
            anchors.verticalCenter: parent.verticalCenter
        }
        ReportAction {
            id: report
            objectName: "korvo-screen-title-report"
            // The window's width class, not the row's: a narrow pane of a
            // wide window keeps the word.
            compact: Fernlo.formFactorFor(title.Window.window ? title.Window.width : title.width)
                     === KorvoFormFactor.KorvoFormFactor.compact
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
