import QtQuick
import Korvo.SiteOps

// The "Available" card of the demo scenarios section.
DemoScenariosCard {
    block: DemoScenariosBlock.Available
}
