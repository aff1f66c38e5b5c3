import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// The section's "Devices that can approve" card.
KorvoSettingCard {
    header: SecuritySection.approvalDevicesTitle
    caption: SecuritySection.approvalDevicesCaption

    ApprovalDevicesBody {}
}
