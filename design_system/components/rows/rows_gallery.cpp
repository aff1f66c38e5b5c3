// Gallery pages of the row family, the people components and the status
// surfaces, each in its main states.
#include "galleryareas.h"
#include "galleryregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

// Registers each page as a component name paired with a complete QML document, imports included,
// because the text is handed over as a string. The documents are raw literals, so quotes need no
// escaping, but a closing parenthesis directly followed by a double quote inside the QML would end
// the literal early. The C++ compiler sees only text here, so a misspelt property or a missing
// brace in a page does not fail the build.
void registerRowGallery()
{
    // Shows the same card outside and inside a scope. The scope sizes nothing itself, so its
    // height is bound to nestedCard; without that binding the Column would reserve no height for
    // it. The nested switch is off on purpose: outside plain emphasis, switchColors looks at
    // nesting only for the off state, where the track goes from surfaceNested to surfaceRaised.
    registerGalleryElement(u"KorvoSettingCard"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        KorvoSettingCard {
            width: parent.width
            header: "Notifications"
            caption: "How alerts reach this device"
            KorvoSettingRow { title: "Sound"; value: "Chime"; leadingIcon: Icon.Bell; tapAction: () => {} }
            KorvoRowDivider {}
            KorvoSwitchRow { title: "Vibrate"; value: true; leadingIcon: Icon.Vibrate }
            KorvoRowDivider {}
            KorvoSettingRow { title: "Help centre"; kind: KorvoRowKind.KorvoRowKind.external; tapAction: () => {} }
        }
        NestedSurfaceScope {
            width: parent.width
            height: nestedCard.height
            KorvoSettingCard {
                id: nestedCard
                width: parent.width
                header: "Nested card"
                KorvoSwitchRow { title: "Off switch, nested"; value: false }
            }
        }
    }
}
)"_s);

    // The long title is there to use up the line: valueFitsInline answers false once title, gap,
    // value and one spare unit exceed the width, so shortening it can lose the reflow case. The
    // select row brings its own check mark as a trailing element because rowKindTraits gives that
    // kind no glyph, only two units of side padding. The read-only row has no tapAction, matching
    // a kind without glyph or link.
    registerGalleryElement(u"KorvoSettingRow"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    KorvoSettingCard {
        anchors.fill: parent
        anchors.margins: 16
        KorvoSettingRow { title: "Theme"; value: "Dark"; tapAction: () => {} }
        KorvoSettingRow {
            title: "A long title that leaves no room for its value"
            value: "Reflowed value"; subtitle: "The subtitle comes after the value"; tapAction: () => {}
        }
        KorvoSettingRow {
            title: "Push delivery"; value: "Needs attention"; attention: true; leadingIcon: Icon.Bell
            tapAction: () => {}
        }
        KorvoSettingRow { title: "Selected navigate row"; selected: true; tapAction: () => {} }
        KorvoSettingRow {
            title: "Compact"; kind: KorvoRowKind.KorvoRowKind.select; selected: true; tapAction: () => {}
            trailing: Component { IconGlyph { icon: Icon.Check; size: 20; color: Fernlo.colors.accent } }
        }
        KorvoSettingRow { title: "Read only"; subtitle: "No action, no glyph"; kind: KorvoRowKind.KorvoRowKind.readOnly }
        KorvoSettingRow {
            title: "With adornment"; indented: true; tapAction: () => {}
            titleAdornment: Component { StatusPill { label: "new"; statusColor: Fernlo.colors.info } }
        }
    }
}
)"_s);

    // Covers both values, one with a subtitle and one with an icon. The page adds no scope around
    // the card, so it does not show the nested off track; the KorvoSettingCard page does that.
    registerGalleryElement(u"KorvoSwitchRow"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    KorvoSettingCard {
        anchors.fill: parent
        anchors.margins: 16
        KorvoSwitchRow { title: "On"; value: true; subtitle: "With a subtitle" }
        KorvoSwitchRow { title: "Off"; value: false; leadingIcon: Icon.BellOff }
    }
}
)"_s);

    // The body is a Component, so its Text does not exist until something instantiates it, and the
    // collapsed row needs none. The explicit height of 40 keeps the expanded size independent of
    // how the caption font measures.
    registerGalleryElement(u"KorvoDiscloseRow"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    KorvoSettingCard {
        anchors.fill: parent
        anchors.margins: 16
        KorvoDiscloseRow { title: "Collapsed" }
        KorvoDiscloseRow {
            title: "Expanded"; expanded: true
            body: Component {
                Text {
                    text: "The body of the row, shown while expanded."
                    color: Fernlo.colors.textSecondary
                    font: Fernlo.type.caption.font
                    height: 40
                }
            }
        }
    }
}
)"_s);

    // The same three segments at two widths, to show one row against wrapping. By the rule in
    // columnsFor, a width of 150 leaves (150 - 8) / 3 - 2 = 45.3 for the widest label in three
    // columns and 69 in two, so a label wider than 45.3 forces fewer columns. The current entry is
    // matched to a segment's value, such as "compact", and not to its label "Compact".
    registerGalleryElement(u"KorvoSegmented"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        KorvoSegmented {
            width: parent.width
            current: "compact"
            segments: [{ value: "auto", label: "Auto" }, { value: "compact", label: "Compact" },
                       { value: "comfortable", label: "Comfortable" }]
        }
        KorvoSegmented {
            width: 150
            current: "auto"
            segments: [{ value: "auto", label: "Auto" }, { value: "compact", label: "Compact" },
                       { value: "comfortable", label: "Comfortable" }]
        }
    }
}
)"_s);

    // Two fixed columns need 2 * 260 + 12 = 532 plus 32 of margins, since a Grid does not shrink
    // its children. The third card lands alone in the second row, so its long title can make it
    // taller without stretching a neighbour's row.
    registerGalleryElement(u"KorvoListCard"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Grid {
        anchors.fill: parent
        anchors.margins: 16
        columns: 2
        spacing: 12
        KorvoListCard { width: 260; title: "Plant overview"; subtitle: "Overview"; marked: true; leadingIcon: Icon.Factory }
        KorvoListCard { width: 260; title: "Boiler house"; leadingIcon: Icon.Gauge }
        KorvoListCard {
            width: 260; leadingIcon: Icon.LayoutGrid
            title: "A very long dashboard title that needs more than two lines to be shown in full"
        }
    }
}
)"_s);

    // The identities differ in form: an address, two words, one lower-case word, a name joined by
    // an underscore, and finally a string of only spaces and punctuation, which holds no letter or
    // digit to build on. The first and last leave presence unset, and the fourth replaces the
    // default diameter.
    registerGalleryElement(u"KorvoAvatar"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Row {
        anchors.centerIn: parent
        spacing: 16
        KorvoAvatar { identity: "ada.lovelace@example.com" }
        KorvoAvatar { identity: "Grace Hopper"; presence: AvatarPresence.AvatarPresence.active }
        KorvoAvatar { identity: "linus"; presence: AvatarPresence.AvatarPresence.inactive }
        KorvoAvatar { identity: "margaret_hamilton"; diameter: 64; presence: AvatarPresence.AvatarPresence.active }
        KorvoAvatar { identity: " -._ " }
    }
}
)"_s);

    // The inline component holds what the four rows share, so an edit there changes them together
    // and each instance states only its difference. Its parent.width is resolved where an instance
    // is created, which here means the Column. The columned density appears twice, so the dimmed
    // row with its state pill can be compared with a normal one. The pills and the avatar are
    // Components, which leaves their creation to the row.
    registerGalleryElement(u"KorvoMemberRow"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    component Member: KorvoMemberRow {
        width: parent.width
        avatar: Component { KorvoAvatar { identity: "ada.lovelace@example.com" } }
        name: "Ada Lovelace"
        secondary: "ada.lovelace@example.com"
        semanticLabel: "Ada Lovelace, Manager"
        rolePill: Component { RolePill { label: "Manager" } }
        alertPills: [Component { StatusPill { label: "On call"; statusColor: Fernlo.colors.info } }]
        tapAction: () => {}
    }
    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        Member { density: TeamRowDensity.Stacked }
        Member {
            density: TeamRowDensity.Inline
            originPill: Component { RolePill { label: "Partner"; emphasis: RoleEmphasis.RoleEmphasis.secondary } }
        }
        Member { density: TeamRowDensity.Columned }
        Member {
            density: TeamRowDensity.Columned; dimmed: true
            statePill: Component { RolePill { label: "Disabled"; muted: true } }
        }
    }
}
)"_s);

    // The first pill sets no emphasis and so shows the default beside the secondary and neutral
    // ones. Muted is a separate property from emphasis, hence a pill of its own.
    registerGalleryElement(u"RolePill"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Row {
        anchors.centerIn: parent
        spacing: 8
        RolePill { label: "Admin" }
        RolePill { label: "Partner"; emphasis: RoleEmphasis.RoleEmphasis.secondary }
        RolePill { label: "Viewer"; emphasis: RoleEmphasis.RoleEmphasis.neutral }
        RolePill { label: "Disabled"; muted: true }
    }
}
)"_s);

    // Critical appears twice in the same colour so that only the loud emphasis differs. Four pills
    // fill the first of the four-column rows, which puts the three dots together on the second;
    // adding or removing a pill shifts them.
    registerGalleryElement(u"StatusPill"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Grid {
        anchors.centerIn: parent
        columns: 4
        spacing: 8
        StatusPill { label: "Critical"; statusColor: Fernlo.colors.critical }
        StatusPill { label: "Critical"; statusColor: Fernlo.colors.critical; emphasis: StatusEmphasis.StatusEmphasis.loud }
        StatusPill { label: "Warning"; statusColor: Fernlo.colors.warning; emphasis: StatusEmphasis.StatusEmphasis.loud }
        StatusPill { label: "Healthy"; statusColor: Fernlo.colors.success }
        StatusDot { color: Fernlo.colors.critical }
        StatusDot { color: Fernlo.colors.warning; diameter: 12 }
        StatusDot { color: Fernlo.colors.success; diameter: 16 }
    }
}
)"_s);

    // The first dot leaves the diameter at its default, the others set 12 and 16. The same three
    // dots close the StatusPill page, so a change to one set should be made in both.
    registerGalleryElement(u"StatusDot"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Row {
        anchors.centerIn: parent
        spacing: 12
        StatusDot { color: Fernlo.colors.critical }
        StatusDot { color: Fernlo.colors.warning; diameter: 12 }
        StatusDot { color: Fernlo.colors.success; diameter: 16 }
    }
}
)"_s);

    // The first row gives its tiles a height of 96 together with fillsSpace, while the two tiles
    // below set no height and so show the size the tile chooses itself. The last one has hasValue
    // false and therefore passes neither a value nor a status colour.
    registerGalleryElement(u"StatusTile"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Grid {
        anchors.fill: parent
        anchors.margins: 16
        columns: 3
        spacing: 12
        StatusTile { width: 160; height: 96; fillsSpace: true; title: "Boiler"; value: "Alarm"; statusColor: Fernlo.colors.critical }
        StatusTile { width: 160; height: 96; fillsSpace: true; title: "Pumps"; value: "Warning"; statusColor: Fernlo.colors.warning }
        StatusTile { width: 160; height: 96; fillsSpace: true; title: "Chiller"; value: "Maintenance"; statusColor: Fernlo.colors.info }
        StatusTile { width: 160; title: "Stale"; value: "Running"; statusColor: Fernlo.colors.success; stale: true }
        StatusTile { width: 160; title: "No reading"; hasValue: false }
    }
}
)"_s);

    // The sparklines cover the branches of linePath: seven differing values give a scaled line,
    // three equal ones a flat line at mid-height, and two values are the fewest that draw
    // anything. The last card is only 30 high against 110 for the others, to show the content in a
    // cramped box. The degree signs need this source to be read as UTF-8.
    registerGalleryElement(u"StatCard"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Grid {
        anchors.fill: parent
        anchors.margins: 16
        columns: 3
        spacing: 12
        StatCard { width: 180; height: 110; valueText: "72.4 °C"; valueColor: Fernlo.colors.success; semanticLabel: "Supply"
                   sparkline: [3, 4, 3.5, 5, 4.8, 6, 5.5] }
        StatCard { width: 180; height: 110; valueText: "98 °C"; valueColor: Fernlo.colors.critical; alarm: true
                   semanticLabel: "Return" }
        StatCard { width: 180; height: 110; valueText: "1.2 bar"; valueColor: Fernlo.colors.critical
                   mode: StatColorMode.StatColorMode.background; sparkline: [2, 2, 2] }
        StatCard { width: 180; height: 110; valueText: "Open"; valueColor: Fernlo.colors.warning
                   mode: StatColorMode.StatColorMode.background; sparkline: [1, 3] }
        StatCard { width: 180; height: 30; valueText: "Short"; valueColor: Fernlo.colors.info }
    }
}
)"_s);
}

} // namespace korvo::ds
