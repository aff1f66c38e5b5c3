import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// The delete row of a card: the remove glyph and the caller's label, with
// "Can't delete yet" and what still points at the object when it is
// blocked; tappable either way, withheld while busy.
KorvoSettingRow {
    id: row
    objectName: "oncall-delete-row"
    // What the object's Deletable says; deletable when nothing is known.
    property deleteRowFields deletable
    property bool busy: false
    signal activated()
    kind: KorvoRowKind.KorvoRowKind.action
    leadingIcon: Icon.Trash2
    subtitle: deletable.subtitle
    value: deletable.value
    attention: !deletable.ok
    tapAction: busy ? null : function() { row.activated() }
}
