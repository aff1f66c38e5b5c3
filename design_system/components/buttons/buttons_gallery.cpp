// Gallery pages of the buttons group: the button in its states, the top
// highlight on a card, an open menu and the time range control's variants.
#include "galleryareas.h"
#include "galleryregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::ds {

// The pages are QML held in raw strings, which the C++ compiler doesn't check: a renamed property
// or enum key shows up only when the page is loaded. A closing parenthesis directly followed by a
// double quote would end the string early, so the QML must not contain that pair.
void registerButtonGallery()
{
    // Eight buttons in three columns give rows of three, three and two. Only one item in a window
    // can hold active focus, so a second button forcing it on completion would compete with the
    // "Focused" one.
    registerGalleryElement(u"KorvoButton"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Grid {
        anchors.centerIn: parent
        columns: 3
        columnSpacing: 16
        rowSpacing: 16
        KorvoButton { label: "Save"; variant: KorvoButtonVariant.Primary }
        KorvoButton { label: "Cancel"; variant: KorvoButtonVariant.Secondary }
        KorvoButton { label: "Unavailable"; variant: KorvoButtonVariant.Primary; enabled: false }
        KorvoButton { label: "Add person"; icon: Icon.Plus; variant: KorvoButtonVariant.Primary }
        KorvoButton { label: "Saving changes"; variant: KorvoButtonVariant.Primary; busy: true }
        KorvoButton { label: "Tall"; variant: KorvoButtonVariant.Secondary; tall: true }
        KorvoButton {
            label: "Focused"
            variant: KorvoButtonVariant.Primary
            Component.onCompleted: forceActiveFocus()
        }
        KorvoButton { label: "Off"; variant: KorvoButtonVariant.Secondary; enabled: false }
    }
}
)"_s);

    // The highlight fills the card and takes its radius from it, so its rim follows the corners if
    // the card's radius changes.
    registerGalleryElement(u"KorvoTopHighlight"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Rectangle {
        anchors.centerIn: parent
        width: 240
        height: 120
        radius: Fernlo.elevation.cardRadius
        color: Fernlo.colors.surface
        border.color: Fernlo.colors.borderSubtle
        Text {
            anchors.centerIn: parent
            text: "Card with a lit top rim"
            color: Fernlo.colors.textSecondary
            font: Fernlo.type.label.font
        }
        KorvoTopHighlight { anchors.fill: parent; cornerRadius: parent.radius }
    }
}
)"_s);

    // The handler also runs with null when the item leaves its window, hence the check on `shown`.
    // Reduced motion is set before openFrom() so that the menu opens without its fade; this page
    // does not set it back.
    registerGalleryElement(u"KorvoMenu"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    KorvoButton {
        id: opener
        x: 24
        y: 24
        label: "Sort by"
        variant: KorvoButtonVariant.Secondary
    }
    KorvoMenu {
        id: menu
        KorvoMenuItem { label: "Newest first"; selected: true }
        KorvoMenuItem { label: "Oldest first" }
        KorvoMenuItem { label: "Severity, not available"; enabled: false }
    }
    // Opened, without its fade, as soon as the page is in its window.
    onWindowChanged: shown => {
        KorvoMotionSettings.reduceMotion = true
        if (shown)
            menu.openFrom(opener)
    }
}
)"_s);

    // Durations are in milliseconds, so 7 days is 7 * 86400000 = 604800000. The 30-day value,
    // 2592000000, is above the 32-bit signed limit of 2147483647 and must not be narrowed to an
    // int. The key "custom" matches no preset, which shows the control with no preset current.
    registerGalleryElement(u"TimeRangeControl"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    id: page
    readonly property var presets: [
        { key: "1h", label: "Last 1 hour", shortLabel: "1h", durationMs: 3600000 },
        { key: "6h", label: "Last 6 hours", shortLabel: "6h", durationMs: 21600000 },
        { key: "24h", label: "Last 24 hours", shortLabel: "24h", durationMs: 86400000 },
        { key: "7d", label: "Last 7 days", shortLabel: "7d", durationMs: 604800000 },
        { key: "30d", label: "Last 30 days", shortLabel: "30d", durationMs: 2592000000 }
    ]
    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        TimeRangeControl { variant: TimeRangeControlVariant.Compact; presets: page.presets; currentKey: "7d"; refreshable: true }
        TimeRangeControl { variant: TimeRangeControlVariant.Compact; presets: page.presets; currentKey: "custom" }
        TimeRangeControl { variant: TimeRangeControlVariant.Medium; presets: page.presets; currentKey: "24h"; refreshable: true }
        TimeRangeControl { variant: TimeRangeControlVariant.Medium; presets: page.presets; currentKey: "custom" }
        TimeRangeControl { variant: TimeRangeControlVariant.Expanded; presets: page.presets; currentKey: "6h"; refreshable: true }
        TimeRangeControl { variant: TimeRangeControlVariant.Segments; presets: page.presets; currentKey: "1h" }
    }
}
)"_s);
}

} // namespace korvo::ds
