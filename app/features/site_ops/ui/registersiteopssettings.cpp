#include "features/site_ops/ui/registersiteopssettings.h"

#include "core/device/deviceplatform.h"
#include "features/site_ops/state/devicerows.h"
#include "features/site_ops/state/devicessection.h"
#include "routing/featureregistries.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QUrl siteOpsQml(const QString &file)
{
    return QUrl(u"qrc:/qt/qml/Korvo/SiteOps/"_s + file);
}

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

} // namespace

void registerSiteOpsSettings(FeatureRegistries &registries)
{
    registries.settings.add(4, devicesSection());
}

} // namespace korvo
