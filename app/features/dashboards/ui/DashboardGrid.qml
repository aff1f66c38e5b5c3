import QtQuick
import Korvo.DesignSystem
import Korvo.Dashboards

// The site's dashboards as cards in the list's frame; the grid scrolls. A
// card opens its dashboard through `open`.
Flickable {
    id: grid
    objectName: "dashboards-grid"

    required property DashboardCardsModel cards
    signal open(string location)

    clip: true
    contentWidth: width
    contentHeight: frame.topInset + flow.height + frame.gutter
    boundsBehavior: Flickable.StopAtBounds

    DashboardsFrameMetrics { id: frame; width: grid.width }

    Flow {
        id: flow
        x: (grid.width - frame.contentWidth) / 2
        y: frame.topInset
        width: frame.contentWidth
        spacing: frame.cardGap
        Repeater {
            model: grid.cards
            KorvoListCard {
                required property string uid
                required property string overviewSubtitle
                required property bool overview
                required property int equipment
                required property string location
                objectName: "dashboard-card-" + uid
                width: frame.cardWidth
                subtitle: overviewSubtitle
                marked: overview
                tapAction: () => grid.open(location)
                leading: Component {
                    EquipmentArt {
                        width: 22
                        height: 22
                        type: equipment
                        color: Fernlo.colors.textSecondary
                    }
                }
            }
        }
    }
}
