import QtQuick
import Korvo.DesignSystem

// One short fading critical border over its content when `trigger` turns on;
// never in the plain (high-contrast) look.
IgniteFlashItem {
    color: Fernlo.colors.critical
    plain: Fernlo.effects.plainEmphasis
    duration: Fernlo.motion.flash
}
