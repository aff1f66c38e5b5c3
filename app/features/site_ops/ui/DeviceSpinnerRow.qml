import QtQuick
import Korvo.DesignSystem

// A read-only row that says what is loading, with a small spinner at its end.
KorvoSettingRow {
    kind: KorvoRowKind.KorvoRowKind.readOnly
    trailing: Component {
        KorvoSpinner {}
    }
}
