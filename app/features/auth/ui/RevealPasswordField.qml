import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// A password field whose controller masks the text, with the switch that
// shows or hides it (working only while the field is enabled).
LoginTextField {
    id: root

    required property MaskingTextController controller

    masking: controller
    text: controller.text
    onEdited: value => root.controller.text = value
    input.inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhSensitiveData

    trailing: KorvoIconButton {
        id: toggle
        objectName: "korvo-reveal-toggle"
        glyph: Icon.Eye
        tooltip: root.controller.toggleTooltip
        enabled: root.enabled
        onClicked: root.controller.toggle()

        // The hide-password glyph: the eye struck through.
        Rectangle {
            visible: !root.controller.obscure
            anchors.centerIn: parent
            width: 2
            height: 20
            radius: 1
            rotation: -45
            antialiasing: true
            color: Fernlo.colors.textSecondary
        }
    }
}
