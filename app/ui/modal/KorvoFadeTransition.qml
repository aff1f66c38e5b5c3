import QtQuick
import Korvo.Modal

// A general dialog's page fading in and out along an ease-out cubic curve.
KorvoRouteTransition {
    opacity: 1 - Math.pow(1 - progress, 3)
}
