import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// A status slot: the panel's reading as a status word filling its cell, "—"
// without one.
StatusTile {
    required property SlotTileModel model

    objectName: "slot-status-tile"
    fillsSpace: true
    title: model.title
    value: model.statusValue
    statusColor: model.statusColor
    stale: model.stale
    hasValue: model.hasData
}
