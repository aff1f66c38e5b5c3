// Gallery pages of the navigation components: rail in both densities, the
// bottom bar, badges, identity headers, the brand pictures and the header.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/components/status/korvoclock.h"

using namespace Qt::StringLiterals;

namespace {

// A fixed "now" so the pictures do not change from run to run.
QDateTime navigationGalleryNow() { return QDateTime(QDate(2025, 3, 4), QTime(9, 4, 30)); }

// Builds the start values for pages that declare clockSource and updatedAt. The keys must match
// those names exactly, because the pages mark both as required properties and QML does not create
// an object whose required properties are unset.
QVariantMap navigationClockInputs()
{
    // The source is created on the first call, shared by later ones and never deleted, so the
    // pointer stored in the returned maps stays valid for the whole run.
    static auto *source = new korvo::ds::FunctionNowSource([] { return navigationGalleryNow(); });
    // The update time lies 75 seconds before the fixed now: 09:04:30 becomes 09:03:15. Both values
    // come from the same function, so the distance between them stays the same however long the
    // gallery is open.
    return {{u"clockSource"_s, QVariant::fromValue<QObject *>(source)}, {u"updatedAt"_s, navigationGalleryNow().addSecs(-75)}};
}

} // namespace

namespace korvo::ds {

// Registers each page under a name with its QML source as a raw string. The C++ compiler checks
// nothing inside these strings, so a renamed property or type shows up when the page is loaded,
// not in the build. A closing parenthesis followed directly by a double quote must not occur in a
// page, as it would end the string.
void registerNavigationGallery()
{
    // Both rails share the one list held by the shell object, so they show the same destinations.
    // Indices count from 0, so the first rail selects Alerts, which is also the destination that
    // carries the badge, and the second selects Overview. The badges cover both fills and both
    // text forms: 3 with a critical alert reads "3" on the critical colour, 150 without one reads
    // "99+" on the warning colour. The first rail is given the fixed clock, so its time does not
    // change between runs.
    registerGalleryElement(u"KorvoNavRail"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    id: page
    required property NowSource clockSource
    required property date updatedAt
    component Items: QtObject {
        property list<KorvoNavItem> all: [
            KorvoNavItem { label: "Overview"; icon: Icon.LayoutGrid },
            KorvoNavItem { label: "Dashboards"; icon: Icon.FileText },
            KorvoNavItem { label: "Alerts"; icon: Icon.Bell; showsBadge: true },
            KorvoNavItem { label: "Team"; icon: Icon.Users },
            KorvoNavItem { label: "Settings"; icon: Icon.Settings }
        ]
    }
    Items { id: shell }
    Row {
        height: parent.height
        spacing: 24
        KorvoNavRail {
            height: parent.height
            items: shell.all
            selectedIndex: 2
            badge: KorvoNavigation.badge(3, true)
            clock: page.clockSource
        }
        KorvoNavRail {
            height: parent.height
            items: shell.all
            selectedIndex: 0
            density: RailDensity.RailDensity.medium
            badge: KorvoNavigation.badge(150, false)
        }
    }
}
)"_s, navigationClockInputs());

    // Selects Dashboards while the badge belongs to Alerts, so selection and badge appear on
    // different destinations. The page declares no required properties and therefore passes no
    // start values.
    registerGalleryElement(u"KorvoBottomNav"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    KorvoBottomNav {
        anchors.bottom: parent.bottom
        width: parent.width
        selectedIndex: 1
        badge: KorvoNavigation.badge(12, false)
        items: [
            KorvoNavItem { label: "Overview"; icon: Icon.LayoutGrid },
            KorvoNavItem { label: "Dashboards"; icon: Icon.FileText },
            KorvoNavItem { label: "Alerts"; icon: Icon.Bell; showsBadge: true },
            KorvoNavItem { label: "Settings"; icon: Icon.Settings }
        ]
    }
}
)"_s);

    // Each pair is a count and whether any alert is critical. The values sit on the edges of the
    // badge rules: 1 is the lowest count shown, 99 the last written as a number, 100 and 150 both
    // read "99+". The pair with 0 fails navBadgeShown although it is marked critical, so that icon
    // stands for the case without a badge.
    registerGalleryElement(u"KorvoNavBadge"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Row {
        anchors.centerIn: parent
        spacing: 32
        Repeater {
            model: [[1, false], [2, true], [99, false], [100, true], [150, false], [0, true]]
            NavIcon {
                required property var modelData
                icon: Icon.Bell
                color: Fernlo.colors.textSecondary
                badge: KorvoNavigation.badge(modelData[0], modelData[1])
            }
        }
    }
}
)"_s);

    // The column leaves 16 on each side and stops growing at 420: a page 300 wide gives 268, one
    // 600 wide gives 420. The three headers differ on purpose in their states: the first is plain,
    // the second combines a long title with an adornment so the two compete for width, and the
    // third is selected. Keep the long title longer than the column can show, or the page no
    // longer covers a title that is cut off.
    registerGalleryElement(u"KorvoIdentityHeader"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Column {
        x: 16
        y: 16
        width: Math.min(parent.width - 32, 420)
        spacing: 12
        KorvoIdentityHeader {
            width: parent.width
            leading: FernloMark { size: 40 }
            title: "Korvo for Windows"
            subtitle: "Version 2.4.1"
            semanticLabel: "About Korvo, version 2.4.1"
        }
        KorvoIdentityHeader {
            width: parent.width
            leading: Rectangle { width: 40; height: 40; radius: 20; color: Fernlo.colors.accentTint
                Text { anchors.centerIn: parent; text: "AB"; color: Fernlo.colors.accent; font: Fernlo.type.labelStrong.font } }
            title: "Astrid Berglund-Montgomery, night-shift operations supervisor"
            subtitle: "astrid@example.com"
            adornment: Rectangle { width: 60; height: 20; radius: 6; color: Fernlo.colors.surfaceNested
                Text { anchors.centerIn: parent; text: "Manager"; color: Fernlo.colors.textSecondary; font: Fernlo.type.micro.font } }
            tappable: true
            inset: true
            semanticLabel: "Astrid Berglund-Montgomery"
        }
        KorvoIdentityHeader {
            width: parent.width
            leading: Rectangle { width: 40; height: 40; radius: 8; color: Fernlo.colors.surfaceRaised }
            title: "Control room workstation"
            subtitle: "This device"
            tappable: true
            selected: true
            inset: true
            semanticLabel: "Control room workstation, this device"
        }
    }
}
)"_s);

    // Shows the mark at three sizes and the lockup at two set sizes, with one lockup between them
    // that leaves its size at the default, so a changed default is visible here.
    registerGalleryElement(u"FernloBrand"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Column {
        anchors.centerIn: parent
        spacing: 16
        Row {
            spacing: 16
            FernloMark { size: 26 }
            FernloMark { size: 48 }
            FernloMark { size: 96 }
        }
        FernloLockup { size: 24 }
        FernloLockup {}
        FernloLockup { size: 56 }
    }
}
)"_s);

    // The compact flag follows the page's own width, so resizing the page switches all three
    // headers together. The headers sit inside a KorvoClock with the fixed source, which keeps the
    // 75-second age of the update constant. They go from full to empty: a short site name with
    // live status, a long name with stale status, then an empty name with neither status nor
    // trailing items.
    registerGalleryElement(u"KorvoHeader"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    id: page
    required property NowSource clockSource
    required property date updatedAt
    readonly property bool compact: Fernlo.formFactorFor(width) === KorvoFormFactor.KorvoFormFactor.compact
    KorvoClock {
        now: page.clockSource
        anchors.fill: parent
        Column {
            width: parent.width
            spacing: 16
            KorvoHeader {
                width: parent.width
                compact: page.compact
                siteName: "North Plant Works"
                siteSwitchable: true
                status: FreshnessCluster { status: ConnectionStatus.Live; lastUpdated: page.updatedAt }
                trailing: [
                    Rectangle { width: 120; height: 32; radius: 8; color: Fernlo.colors.surfaceNested
                        border.color: Fernlo.colors.borderSubtle
                        Text { anchors.centerIn: parent; text: "Last 6 hours"; color: Fernlo.colors.textPrimary; font: Fernlo.type.label.font } }
                ]
            }
            KorvoHeader {
                width: parent.width
                compact: page.compact
                siteName: "Southern Reservoir Pumping and Filtration Station"
                status: FreshnessCluster { status: ConnectionStatus.Stale; lastUpdated: page.updatedAt }
                trailing: [
                    Rectangle { width: 120; height: 32; radius: 8; color: Fernlo.colors.surfaceNested
                        border.color: Fernlo.colors.borderSubtle }
                ]
            }
            KorvoHeader {
                width: parent.width
                compact: page.compact
                siteName: ""
            }
        }
    }
}
)"_s, navigationClockInputs());
}

} // namespace korvo::ds
