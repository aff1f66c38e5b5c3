import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Team

// Change role: the member's current role and the offered ones; "Change role"
// (only with a choice) closes with the selected role once it differs.
KorvoModalBody {
    id: root
    objectName: "role-picker"

    required property int current
    // FlRole values.
    required property list<int> roles

    RolePickerModel {
        id: picker
        current: root.current
        roles: root.roles
    }

    title: picker.title

    ColumnLayout {
        spacing: 0

        RoleOptionsCard {
            objectName: "role-picker-roles"
            Layout.fillWidth: true
            options: picker.rows
            onPicked: role => picker.select(role)

            KorvoRowDivider {
                visible: picker.onlyOption
                Layout.fillWidth: true
            }
            KorvoSettingRow {
                objectName: "role-picker-no-other"
                visible: picker.onlyOption
                Layout.fillWidth: true
                title: picker.noOtherRole
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }
        }
    }

    actions: [
        KorvoButton {
            objectName: "role-picker-cancel"
            label: picker.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "role-picker-confirm"
            visible: !picker.onlyOption
            enabled: picker.canConfirm
            label: picker.confirmLabel
            variant: KorvoButtonVariant.Primary
            tall: true
            onClicked: KorvoModalRoute.close(picker.selected)
        }
    ]
}
