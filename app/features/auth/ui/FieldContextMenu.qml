import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The text fields' context menu. A masked field's controller leaves out
// cut, copy and select all.
KorvoMenu {
    id: menu

    required property TextInput input
    property MaskingTextController masking: null

    readonly property bool copying: masking === null || masking.allowsCopying

    onChosen: value => {
        if (value === MaskingTextController.Cut)
            input.cut()
        else if (value === MaskingTextController.Copy)
            input.copy()
        else if (value === MaskingTextController.Paste)
            input.paste()
        else if (value === MaskingTextController.SelectAll)
            input.selectAll()
    }

    KorvoMenuItem {
        visible: menu.copying
        enabled: menu.input.selectedText.length > 0 && !menu.input.readOnly
        objectName: "korvo-field-menu-cut"
        label: AuthTexts.cut
        onTapped: menu.closeWith(MaskingTextController.Cut)
    }
    KorvoMenuItem {
        visible: menu.copying
        enabled: menu.input.selectedText.length > 0
        objectName: "korvo-field-menu-copy"
        label: AuthTexts.copy
        onTapped: menu.closeWith(MaskingTextController.Copy)
    }
    KorvoMenuItem {
        enabled: menu.input.canPaste && !menu.input.readOnly
        objectName: "korvo-field-menu-paste"
        label: AuthTexts.paste
        onTapped: menu.closeWith(MaskingTextController.Paste)
    }
    KorvoMenuItem {
        visible: menu.copying
        enabled: menu.input.text.length > 0
        objectName: "korvo-field-menu-select-all"
        label: AuthTexts.selectAll
        onTapped: menu.closeWith(MaskingTextController.SelectAll)
    }
}
