import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The evidence strip of every alarm component: the recent samples as a trend
// line, the broken limit dashed, the breach's first sample ringed. It fills
// the width its parent gives it and draws in the height set on it; every
// colour comes from the caller. Not spoken: its owner speaks for it.
BreachSparklineItem {
    implicitHeight: height
    Accessible.ignored: true
}
