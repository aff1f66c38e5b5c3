#include "features/notify/ui/registernotifysettings.h"

#include "data/sites/alertingsites.h"
#include "features/notify/state/notifyreach.h"
#include "features/notify/state/sitenotifytexts.h"
#include "routing/featureregistries.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t bellRing = 0xE224;

QUrl notifyQml(const QString &file)
{
    return QUrl(u"qrc:/qt/qml/Korvo/Notify/"_s + file);
}

SettingsSection notificationsSection()
{
    return SettingsSection{
        .id = u"notifications"_s,
        .title = notifytexts::sectionTitle(),
        .icon = bellRing,
        .description = notifytexts::sectionDescription(),
        .group = SettingsGroup::alerts,
        .position = 0,
        .blocks =
            {
                SettingsCustomBlock{notifyQml(u"SingleSiteReachBlock.qml"_s), SettingsColumn::end,
                                    &singleSiteReachVisibleProvider},
                SettingsCustomBlock{notifyQml(u"MultiSiteReachBlock.qml"_s), SettingsColumn::end,
                                    &multiSiteReachVisibleProvider},
            },
        .visible = &alwaysVisible,
        .summary = nullptr,
        .quick = false,
        .children =
            {
                SettingsChild{
                    .id = u"contact-methods"_s,
                    .visible = &canSetUpOwnAlertsProvider,
                    .title = notifytexts::viewTitle(),
                    .description = notifytexts::childDescription(),
                    .icon = bellRing,
                    .component = notifyQml(u"ContactMethodsView.qml"_s),
                },
            },
    };
}

} // namespace

void registerNotifySettings(FeatureRegistries &registries)
{
    registries.settings.add(3, notificationsSection());
}

} // namespace korvo
