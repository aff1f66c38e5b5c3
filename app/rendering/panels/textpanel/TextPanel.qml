import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// A dashboard "text" panel: the panel's Markdown (or code block) styled and
// painted in C++, or its HTML reduced to plain texts and one inert link, in
// a vertically scrolling body inset 12 px. Nothing of the content is read as
// rich text by QML and nothing is ever loaded for it.
PanelChrome {
    id: chrome
    required property PanelInput input

    title: input ? input.title : ""
    hasLinks: content.hasLinks

    Item {
        id: body
        objectName: "korvo-textpanel-body"

        TextPanelModel {
            id: content
            input: chrome.input
        }

        TextPanelMarkdown {
            id: markdown
            objectName: "korvo-textpanel-markdown"
            anchors.fill: parent
            visible: !content.isHtml
            markdown: content.markdown
            inset: 12
            contentY: scroller.contentY
            Accessible.role: Accessible.StaticText
            Accessible.name: plainText
        }

        Flickable {
            id: scroller
            objectName: "korvo-textpanel-scroller"
            anchors.fill: parent
            clip: true
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            contentWidth: width
            contentHeight: content.isHtml ? htmlColumn.implicitHeight + 24 : markdown.contentHeight

            Column {
                id: htmlColumn
                objectName: "korvo-textpanel-html"
                visible: content.isHtml
                x: 12
                y: 12
                width: scroller.width - 24

                Text {
                    objectName: "korvo-textpanel-before"
                    visible: text.length > 0
                    width: parent.width
                    text: content.htmlBefore
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.mono.font
                    color: Fernlo.colors.textPrimary
                }
                Text {
                    objectName: "korvo-textpanel-link"
                    visible: content.htmlHasLink
                    width: Math.min(implicitWidth, parent.width)
                    text: content.htmlLinkText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.mono.font
                    color: Fernlo.colors.accent
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    Accessible.description: content.htmlAddress
                }
                Text {
                    objectName: "korvo-textpanel-after"
                    visible: text.length > 0
                    width: parent.width
                    text: content.htmlAfter
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.mono.font
                    color: Fernlo.colors.textPrimary
                }
            }
        }
    }
}
