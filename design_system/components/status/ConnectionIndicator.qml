import QtQuick
import Korvo.DesignSystem

// The connection mark with the theme's colours and its spoken label. The
// label changes with the status, which assistive technology announces.
ConnectionIndicatorItem {
    colors: Fernlo.colors
    side: 2 * Fernlo.spacing.unit
    Accessible.role: accessibleRole
    Accessible.name: label
}
