// Gallery pages of the health hero: both layouts over a sample trace, and
// the command-center layout with a stand-in statistics element.
#include "galleryareas.h"
#include "galleryregistry.h"

#include "design_system/painters/healthsample.h"

#include <QDateTime>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// The keys must match the names of the required properties declared in kHeroPage; QML refuses to
// create an object whose required properties are left unset.
QVariantMap traceInputs()
{
    using korvo::ds::HealthSampleLevel;
    // A fixed end in UTC keeps the page independent of the clock and the machine's time zone, so
    // repeated renderings show the same window.
    const QDateTime to = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    const QDateTime from = to.addSecs(-6 * 3600);
    // Turns a share of the six-hour window into a time, cut to whole seconds: 0.5 gives 0.5 x 6 x
    // 3600 = 10800 s, three hours after `from`.
    const auto at = [&](double share) { return from.addSecs(qint64(share * 6 * 3600)); };
    // The entries are in time order and the first one lies exactly on `from`, so the window has a
    // level from its very start.
    const korvo::ds::HealthSampleSeries samples({{at(0.00), HealthSampleLevel::healthy},
                                                 {at(0.22), HealthSampleLevel::warning},
                                                 {at(0.35), HealthSampleLevel::healthy},
                                                 {at(0.58), HealthSampleLevel::alarm},
                                                 {at(0.70), HealthSampleLevel::healthy}});
    // The series travels as a QVariant, so its type has to be one the meta-type system knows; the
    // two times convert to QVariant by themselves.
    return {{u"samples"_s, QVariant::fromValue(samples)}, {u"from"_s, from}, {u"to"_s, to}};
}

const char16_t *const kHeroPage = uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    id: page
    required property healthSampleSeries samples
    required property date from
    required property date to

    component Stats: Rectangle {
        property int arrangement
        implicitHeight: arrangement === HeroStatsArrangement.HeroStatsArrangement.strip ? 64 : 200
        color: "transparent"
        Text {
            anchors.centerIn: parent
            text: "statistics"
            color: Fernlo.colors.textMuted
            font: Fernlo.type.caption.font
        }
    }

    Column {
        y: 12
        width: page.width
        spacing: 24
        LumoHero {
            width: parent.width
            layout: LumoHeroLayout.LumoHeroLayout.commandCenter
            heroState: LumoHeroStates.warning(11, 1)
            samples: page.samples
            from: page.from
            to: page.to
            hasDetails: true
            statsDelegate: Component { Stats {} }
        }
        LumoHero {
            width: parent.width
            layout: LumoHeroLayout.LumoHeroLayout.commandCenter
            heroState: LumoHeroStates.alarm(9, 1, 2, "Boiler 2 pressure high")
            samples: page.samples
            from: page.from
            to: page.to
        }
        LumoHero {
            width: parent.width
            heroState: LumoHeroStates.healthy(12)
            samples: page.samples
            from: page.from
            to: page.to
        }
        LumoHero {
            width: parent.width
            layout: LumoHeroLayout.LumoHeroLayout.commandCenter
            heroState: LumoHeroStates.stale("", 3, 0, 1)
            samples: page.samples
            from: page.from
            to: page.to
        }
    }
}
)";

} // namespace

namespace korvo::ds {

void registerHeroGallery()
{
    // fromUtf16() without a length reads up to the terminating zero, which the literal supplies.
    registerGalleryElement(u"LumoHero"_s, QString::fromUtf16(kHeroPage), traceInputs());

    // This page declares no required properties, so it is registered without initial values. The
    // three widths, the page less 16 on either side, 420 and 250, show how the picker copes with
    // shrinking room.
    registerGalleryElement(u"KorvoThemePicker"_s, uR"(
import QtQuick
import Korvo.DesignSystem

Item {
    Column {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24
        KorvoThemePicker { width: parent.width; mode: AppearanceMode.AppearanceMode.system }
        KorvoThemePicker { width: 420; mode: AppearanceMode.AppearanceMode.dark }
        KorvoThemePicker { width: 250; mode: AppearanceMode.AppearanceMode.highContrast }
    }
}
)"_s);
}

} // namespace korvo::ds
