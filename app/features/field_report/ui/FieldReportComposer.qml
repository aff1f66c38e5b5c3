import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.ViewModel
import Korvo.FieldReport

// The report composer: the title, the notice that reports go to the software
// team and not to the plant, the body (the screen being read, or the picture
// to mark up, what is attached, the category and the note, or after sending
// the receipt) and one full-width button. Only the body scrolls.
Item {
    id: content
    objectName: "field-report-composer"

    required property FieldReportComposerModel composer
    readonly property fieldReportComposerView view: composer.view
    readonly property screenStatus status: composer.status
    readonly property real padding: Fernlo.spacing.cardPadding
    readonly property real u: Fernlo.spacing.unit
    readonly property real fixedHeight: header.implicitHeight + safety.implicitHeight + footer.implicitHeight
                                        + 5 * padding
    // Drives the entrance of the attached-evidence card: 0 to 1 over 360 ms.
    property real reveal: 0

    implicitWidth: 520
    implicitHeight: fixedHeight + body.implicitHeight

    ScreenFace {
        id: face
        status: content.status
    }

    function showError() {
        if (errorLine.text.length === 0)
            return
        const bottom = errorLine.mapToItem(bodyColumn, 0, errorLine.height).y
        if (bottom > body.contentY + body.height)
            body.contentY = Math.max(0, Math.min(bottom - body.height, body.contentHeight - body.height))
    }

    onViewChanged: if (content.view.captured && content.reveal === 0 && !revealing.running) {
        if (KorvoMotionSettings.disableAnimations)
            content.reveal = 1
        else
            revealing.start()
    }
    NumberAnimation {
        id: revealing
        target: content
        property: "reveal"
        from: 0
        to: 1
        duration: 360
    }

    RowLayout {
        id: header
        objectName: "field-report-header"
        x: content.padding
        y: content.padding
        width: content.width - 2 * content.padding
        spacing: content.u * 2

        ColumnLayout {
            Layout.fillWidth: true
            spacing: content.u / 2
            Text {
                objectName: "field-report-title"
                Layout.fillWidth: true
                text: content.view.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "field-report-subtitle"
                Layout.fillWidth: true
                text: content.view.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }
        }
        KorvoIconButton {
            objectName: "field-report-close"
            glyph: Icon.X
            tooltip: content.view.closeTooltip
            onClicked: content.KorvoModalRoute.dismiss()
        }
    }

    // Always shown: reports do not reach the plant.
    Rectangle {
        id: safety
        objectName: "field-report-safety"
        x: content.padding
        y: header.y + header.height + content.padding
        width: content.width - 2 * content.padding
        implicitHeight: safetyRow.implicitHeight + 3 * content.u
        height: implicitHeight
        radius: Fernlo.elevation.buttonRadius
        color: Qt.rgba(Fernlo.colors.info.r, Fernlo.colors.info.g, Fernlo.colors.info.b, 0.10)
        border.width: 1
        border.color: Qt.rgba(Fernlo.colors.info.r, Fernlo.colors.info.g, Fernlo.colors.info.b, 0.45)

        RowLayout {
            id: safetyRow
            x: 1.5 * content.u
            y: 1.5 * content.u
            width: parent.width - 3 * content.u
            spacing: 2 * content.u
            IconGlyph {
                icon: Icon.Info
                size: 18
                color: Fernlo.colors.info
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: content.u / 2
                Text {
                    Layout.fillWidth: true
                    text: content.view.safetyHeading
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.labelStrong.font
                    color: Fernlo.colors.textPrimary
                }
                Text {
                    objectName: "field-report-safety-body"
                    Layout.fillWidth: true
                    text: content.view.safetyBody
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.caption.font
                    color: Fernlo.colors.textSecondary
                }
            }
        }
    }

    Flickable {
        id: body
        objectName: "field-report-body"
        x: 0
        y: safety.y + safety.height + content.padding
        width: content.width
        height: Math.max(0, content.height - content.fixedHeight)
        implicitHeight: bodyColumn.implicitHeight
        contentWidth: width
        contentHeight: bodyColumn.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        onContentHeightChanged: content.showError()

        ColumnLayout {
            id: bodyColumn
            x: content.padding
            width: body.width - 2 * content.padding
            spacing: 2 * content.u

            // Sent: what happened to the report.
            ColumnLayout {
                objectName: "field-report-receipt"
                visible: content.view.sent
                Layout.fillWidth: true
                spacing: content.u
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 2 * content.u
                    IconGlyph {
                        icon: Icon.Check
                        size: 22
                        color: Fernlo.colors.brand
                    }
                    Text {
                        objectName: "field-report-receipt-heading"
                        Layout.fillWidth: true
                        text: content.view.receiptHeading
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fernlo.type.title.font
                        color: Fernlo.colors.textPrimary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                Text {
                    objectName: "field-report-receipt-line"
                    Layout.fillWidth: true
                    text: content.view.receiptLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.body.font
                    color: Fernlo.colors.textSecondary
                }
                Text {
                    objectName: "field-report-receipt-duplicate"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: content.view.duplicateLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.body.font
                    color: Fernlo.colors.textSecondary
                }
            }

            Text {
                objectName: "field-report-capture-failed"
                visible: face.failedShown
                Layout.fillWidth: true
                text: content.status.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }

            // While the screen is read.
            ColumnLayout {
                objectName: "field-report-gathering"
                visible: face.loadingShown
                Layout.fillWidth: true
                spacing: content.u
                LumoLine {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36
                    amplitude: 0.42
                    cycles: 1.6
                    phase: 0.25
                    glow: 0
                    color: Fernlo.colors.accent
                }
                Text {
                    objectName: "field-report-gathering-text"
                    Layout.fillWidth: true
                    text: content.view.gatheringText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.body.font
                    color: Fernlo.colors.textSecondary
                }
            }

            ColumnLayout {
                id: form
                objectName: "field-report-form"
                visible: face.readyShown && !content.view.sent
                Layout.fillWidth: true
                spacing: 2 * content.u

                // The picture, one button that opens the annotator.
                KorvoFocusRing {
                    id: frozen
                    objectName: "field-report-markup-card"
                    visible: content.view.hasScreenshot
                    Layout.fillWidth: true
                    implicitHeight: frozenRow.implicitHeight + 3 * content.u
                    activatable: true
                    cornerRadius: Fernlo.elevation.buttonRadius
                    onActivated: content.composer.openAnnotator(content)
                    Accessible.role: Accessible.Button
                    Accessible.name: content.view.markItUp + ". " + content.view.markLine
                    Accessible.onPressAction: content.composer.openAnnotator(content)

                    Rectangle {
                        anchors.fill: parent
                        radius: Fernlo.elevation.buttonRadius
                        color: frozenHover.hovered ? Fernlo.colors.surfaceRaised : Fernlo.colors.surfaceNested
                        border.width: 1
                        border.color: Fernlo.colors.borderSubtle
                    }
                    RowLayout {
                        id: frozenRow
                        x: 1.5 * content.u
                        y: 1.5 * content.u
                        width: parent.width - 3 * content.u
                        spacing: 3 * content.u
                        ReportThumbnail {
                            objectName: "field-report-thumbnail"
                            Layout.preferredWidth: 96
                            Layout.preferredHeight: 68
                            composer: content.composer
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: content.u / 2
                            Text {
                                Layout.fillWidth: true
                                text: content.view.markItUp
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Fernlo.type.labelStrong.font
                                color: Fernlo.colors.accent
                                Accessible.ignored: true
                            }
                            Text {
                                objectName: "field-report-markup-line"
                                Layout.fillWidth: true
                                text: content.view.markLine
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Fernlo.type.caption.font
                                color: Fernlo.colors.textSecondary
                                Accessible.ignored: true
                            }
                        }
                        IconGlyph {
                            icon: Icon.Circle
                            size: 20
                            color: Fernlo.colors.accent
                        }
                    }
                    HoverHandler {
                        id: frozenHover
                    }
                    TapHandler {
                        onTapped: content.composer.openAnnotator(content)
                    }
                }

                // What goes with the report without the user's help.
                Rectangle {
                    id: attached
                    objectName: "field-report-attached"
                    readonly property real eased: 1 - Math.pow(1 - Math.min(1, content.reveal / 0.4), 3)
                    Layout.fillWidth: true
                    implicitHeight: attachedColumn.implicitHeight + 3 * content.u
                    opacity: attached.eased
                    transform: Translate { y: (1 - attached.eased) * 0.12 * attached.height }
                    radius: Fernlo.elevation.buttonRadius
                    color: Fernlo.colors.surfaceNested
                    border.width: 1
                    border.color: Fernlo.colors.borderSubtle

                    ColumnLayout {
                        id: attachedColumn
                        x: 1.5 * content.u
                        y: 1.5 * content.u
                        width: parent.width - 3 * content.u
                        spacing: content.u / 2
                        RowLayout {
                            spacing: content.u
                            IconGlyph {
                                icon: Icon.Check
                                size: 16
                                color: Fernlo.colors.success
                            }
                            Text {
                                text: content.view.attachedHeading
                                textFormat: Text.PlainText
                                font: Fernlo.type.labelStrong.font
                                color: Fernlo.colors.textPrimary
                            }
                        }
                        Text {
                            objectName: "field-report-evidence"
                            Layout.fillWidth: true
                            text: content.view.evidenceLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Fernlo.type.caption.font
                            color: Fernlo.colors.textSecondary
                        }
                        Text {
                            objectName: "field-report-always"
                            Layout.fillWidth: true
                            text: content.view.alwaysLine
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: Fernlo.type.caption.font
                            color: Fernlo.colors.textMuted
                        }
                    }
                }

                Text {
                    Layout.fillWidth: true
                    text: content.view.categoryQuestion
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.labelStrong.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Repeater {
                    model: content.view.categories
                    delegate: ComposerCategoryRow {
                        Layout.fillWidth: true
                        onChoose: (category) => content.composer.chooseCategory(category)
                    }
                }

                Text {
                    Layout.fillWidth: true
                    text: content.view.noteLabel
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.labelStrong.font
                    color: Fernlo.colors.textPrimary
                }
                // Two to four lines high, then it scrolls.
                Rectangle {
                    id: noteBox
                    readonly property real lineHeight: note.font.pixelSize * 1.35
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(2 * lineHeight, Math.min(4 * lineHeight, note.contentHeight))
                                            + 3 * content.u
                    radius: Fernlo.elevation.buttonRadius
                    color: Fernlo.colors.surfaceNested
                    border.width: note.activeFocus ? Fernlo.effects.focusBorder.width : Fernlo.elevation.borderWidth
                    border.color: note.activeFocus ? Fernlo.effects.focusBorder.color : Fernlo.colors.border

                    Flickable {
                        id: noteScroll
                        anchors.fill: parent
                        anchors.margins: 1.5 * content.u
                        contentWidth: width
                        contentHeight: note.contentHeight
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        interactive: contentHeight > height

                        TextEdit {
                            id: note
                            objectName: "field-report-note"
                            width: noteScroll.width
                            height: Math.max(noteScroll.height, contentHeight)
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            selectByMouse: true
                            activeFocusOnTab: true
                            font: Fernlo.type.body.font
                            color: Fernlo.colors.textPrimary
                            selectionColor: Fernlo.colors.accent
                            selectedTextColor: Fernlo.colors.onColor
                            text: content.composer.note
                            Accessible.role: Accessible.EditableText
                            Accessible.name: content.view.noteLabel
                            // Tab leaves the note; it never types a tab.
                            Keys.onTabPressed: note.nextItemInFocusChain(true).forceActiveFocus()
                            Keys.onBacktabPressed: note.nextItemInFocusChain(false).forceActiveFocus()
                            onTextChanged: {
                                if (text.length > content.view.noteLimit) {
                                    const at = Math.min(cursorPosition, content.view.noteLimit)
                                    text = text.slice(0, content.view.noteLimit)
                                    cursorPosition = at
                                }
                                content.composer.note = text
                            }
                            onCursorRectangleChanged: {
                                if (cursorRectangle.y < noteScroll.contentY)
                                    noteScroll.contentY = cursorRectangle.y
                                else if (cursorRectangle.y + cursorRectangle.height > noteScroll.contentY + noteScroll.height)
                                    noteScroll.contentY = cursorRectangle.y + cursorRectangle.height - noteScroll.height
                            }

                            Text {
                                anchors.left: parent.left
                                anchors.right: parent.right
                                visible: note.text.length === 0
                                text: content.view.noteHint
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: note.font
                                color: Fernlo.colors.textMuted
                                Accessible.ignored: true
                            }
                        }
                    }
                }
                Text {
                    id: errorLine
                    objectName: "field-report-error"
                    visible: text.length > 0
                    // A failure shows where the eye is: the body scrolls to
                    // it once laid out.
                    onTextChanged: content.showError()
                    onYChanged: content.showError()
                    Layout.fillWidth: true
                    text: content.view.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.body.font
                    color: Fernlo.colors.criticalText
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }
        }

        T.ScrollBar.vertical: T.ScrollBar {
            policy: body.interactive ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
            padding: 2
            contentItem: Rectangle {
                implicitWidth: 3
                radius: 3
                color: Fernlo.colors.textMuted
                opacity: 0.5
            }
        }
    }

    KorvoButton {
        id: footer
        objectName: "field-report-send"
        x: content.padding
        y: content.height - content.padding - height
        width: content.width - 2 * content.padding
        variant: KorvoButtonVariant.Primary
        tall: true
        label: content.view.footerLabel
        enabled: content.view.sent || content.view.canSend
        onClicked: {
            if (content.view.sent)
                content.KorvoModalRoute.dismiss()
            else
                content.composer.send(Fernlo.colors.accent)
        }
    }
}
