// Gallery pages of the panel chrome: the standard and dense bars, the stale
// caption, the loading and error faces in their roomy and tight forms, and
// an emphasised card.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/components/status/korvoclock.h"

using namespace Qt::StringLiterals;

namespace {

// A fixed instant, so clock readings and ages on the page come out the same on every run.
QDateTime panelGalleryNow() { return QDateTime(QDate(2025, 3, 4), QTime(14, 5, 0)); }

// The keys are spelled exactly as the page's required properties, clockSource and stamp; rename
// them in both places together.
QVariantMap panelGalleryClock()
{
    // Created on the first call and kept for the life of the process, because the map carries only
    // a raw pointer to it and later calls hand out the same source.
    static auto *source = new korvo::ds::FunctionNowSource([] { return panelGalleryNow(); });
    // The stamp lies 3 * 3600 + 60 = 10860 seconds before the fixed now: 14:05:00 becomes
    // 11:04:00, so the stale panel's data is three hours and one minute old.
    return {{u"clockSource"_s, QVariant::fromValue<QObject *>(source)},
            {u"stamp"_s, panelGalleryNow().addSecs(-3 * 3600 - 60)}};
}

// A body that shows a figure, so the slot's extent is visible.
constexpr auto kPanelGalleryBody = u"Text { text: \"42.7 bar\"; color: Fernlo.colors.textPrimary; "
                                   "font: Fernlo.type.figure.font; horizontalAlignment: Text.AlignHCenter; "
                                   "verticalAlignment: Text.AlignVCenter }";

} // namespace

namespace korvo::ds {

void registerPanelGallery()
{
    const QString body = QString::fromUtf16(kPanelGalleryBody);
    // One arg() call fills every %1 with the same body; the loading and error panels carry no %1,
    // so they get no body. A second placeholder number would need its own arg() call, and the QML
    // must not contain a closing parenthesis followed directly by a double quote, which would end
    // the raw string.
    registerGalleryElement(u"PanelChrome"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    id: page
    required property NowSource clockSource
    required property date stamp
    KorvoClock {
        anchors.fill: parent
        now: page.clockSource
        Grid {
            x: 16; y: 16
            columns: 3
            spacing: 16
            PanelChrome { width: 260; height: 140; title: "Boiler feed pump discharge pressure"; %1 }
            PanelChrome { width: 260; height: 140; title: "Condensate return"; hasLinks: true; dense: true; %1 }
            PanelChrome { width: 260; height: 140; title: "Feedwater tank level"; isStale: true
                          staleTimestamp: page.stamp; %1 }
            PanelChrome { width: 260; height: 140; title: "Chiller 2 supply"; isLoading: true
                          loadingLabel: "Fetching the last hour" }
            PanelChrome { width: 360; height: 190; title: "Cooling tower fan speed"; hasError: true
                          retryAction: () => {}; reportAction: () => {} }
            PanelChrome { width: 260; height: 70; title: "Stack temperature"; hasError: true
                          retryAction: () => {} }
            PanelChrome { width: 260; height: 140; title: "Flue gas oxygen"; emphasis: Fernlo.effects.criticalEmphasis
                          %1 }
            PanelChrome { width: 260; height: 40; title: "A panel squeezed to forty pixels"; %1 }
            PanelChrome { width: 260; height: 140; title: "Untitled chrome"; showTitle: false; %1 }
        }
    }
}
)"_s.arg(body),
                           panelGalleryClock());
}

} // namespace korvo::ds
