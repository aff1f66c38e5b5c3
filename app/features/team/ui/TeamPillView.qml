import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// One team pill: a role pill, an attention pill or the unreachable pill.
Loader {
    id: root

    required property teamPillItem pill

    sourceComponent: pill.kind === TeamPillKind.TeamPillKind.attention ? attention
                   : pill.kind === TeamPillKind.TeamPillKind.unreachable ? unreachable : role

    Component {
        id: role
        RolePill {
            label: root.pill.label
            emphasis: root.pill.emphasis
            muted: root.pill.muted
        }
    }
    Component {
        id: attention
        AttentionPill {
            label: root.pill.label
        }
    }
    Component {
        id: unreachable
        UnreachablePill {}
    }
}
