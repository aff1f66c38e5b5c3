import QtQuick
import Korvo.SiteOps

// The "Cooling down" card of the demo scenarios section.
DemoScenariosCard {
    block: DemoScenariosBlock.Cooling
}
