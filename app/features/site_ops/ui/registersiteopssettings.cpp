/*
 * Describes the feature's two settings sections as data and adds them to the settings registry. A
 * section lists its blocks, each with a QML file, a column and a provider for its visibility or
 * nullptr for none. Sections and blocks hold the addresses of providers, so those must outlive the
 * registered entries.
 */
#include "features/site_ops/ui/registersiteopssettings.h"

#include "core/device/deviceplatform.h"
#include "data/sites/demoscenarioaccess.h"
#include "features/site_ops/state/devicerows.h"
#include "features/site_ops/state/devicessection.h"
#include "features/site_ops/state/scenariosection.h"
#include "routing/featureregistries.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t demoScenariosIcon = 0xE1F5;

// `file` is appended as it is, so it needs its extension. The URL is not checked here; a wrong
// name shows up only when the block is loaded.
QUrl siteOpsQml(const QString &file)
{
    return QUrl(u"qrc:/qt/qml/Korvo/SiteOps/"_s + file);
}

// Neither block has a visibility provider, since the cards draw their own loading and error rows.
SettingsSection devicesSection()
{
    return SettingsSection{
        .id = u"devices"_s,
        .title = QString(devicetexts::sectionTitle),
        .icon = platformIconCodePoint(DevicePlatform::unknown),
        .description = QString(devicetexts::sectionDescription),
        .group = SettingsGroup::alerts,
        .position = 1,
        .blocks =
            {
                SettingsCustomBlock{siteOpsQml(u"ThisDeviceBlock.qml"_s), SettingsColumn::start, nullptr},
                SettingsCustomBlock{siteOpsQml(u"YourDevicesBlock.qml"_s), SettingsColumn::start, nullptr},
            },
        .visible = &alwaysVisible,
        .summary = &devicesSummaryProvider,
        .quick = false,
        .children = {},
    };
}

// The blocks stand in the order of DemoScenariosBlock. Their providers must agree with `shown` in
// the block's view: the available card comes with a loaded board, even an empty one, while the
// running and cooling cards have providers of their own.
SettingsSection demoScenariosSection()
{
    return SettingsSection{
        .id = u"demo-scenarios"_s,
        .title = QString::fromUtf16(scenariotexts::sectionTitle),
        .icon = demoScenariosIcon,
        .description = QString::fromUtf16(scenariotexts::sectionDescription),
        .group = SettingsGroup::adminTools,
        .position = 0,
        .blocks =
            {
                SettingsCustomBlock{siteOpsQml(u"DemoScenariosLoadBlock.qml"_s), SettingsColumn::start,
                                    &scenarioBoardMissingProvider},
                SettingsCustomBlock{siteOpsQml(u"DemoScenariosRunningBlock.qml"_s), SettingsColumn::start,
                                    &scenarioRunningCardProvider},
                SettingsCustomBlock{siteOpsQml(u"DemoScenariosAvailableBlock.qml"_s), SettingsColumn::start,
                                    &scenarioBoardLoadedProvider},
                SettingsCustomBlock{siteOpsQml(u"DemoScenariosCoolingBlock.qml"_s), SettingsColumn::start,
                                    &scenarioCoolingCardProvider},
                SettingsCustomBlock{siteOpsQml(u"DemoScenariosStaleBlock.qml"_s), SettingsColumn::start,
                                    &scenarioBoardStaleProvider},
            },
        .visible = &canControlDemoScenariosProvider,
        .summary = nullptr,
        .quick = false,
        .children = {},
    };
}

} // namespace

// Both sections are added without a condition. Who gets to see the demo scenarios is left to
// canControlDemoScenariosProvider in that section's `visible`.
void registerSiteOpsSettings(FeatureRegistries &registries)
{
    registries.settings.add(4, devicesSection());
    registries.settings.add(8, demoScenariosSection());
}

} // namespace korvo
