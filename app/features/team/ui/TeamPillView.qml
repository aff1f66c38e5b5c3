import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// One team pill: a role pill, an attention pill or the unreachable pill.
Loader {
    id: view
    required property teamPillItem pill

    sourceComponent: pill.kind === TeamPillKind.Attention ? attention
                     : pill.kind === TeamPillKind.Unreachable ? unreachable : role

    Component {
        id: role
        RolePill {
            label: view.pill.label
            emphasis: view.pill.emphasis
            muted: view.pill.muted
        }
    }
    Component {
        id: attention
        AttentionPill { label: view.pill.label }
    }
    Component {
        id: unreachable
        UnreachablePill {}
    }
}
