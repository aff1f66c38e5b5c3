import QtQuick
import Korvo.SiteOps

// The "Running" card of the demo scenarios section.
DemoScenariosCard {
    block: DemoScenariosBlock.Running
}
