/*
 * Builds the settings section for notifications as one value and adds it to the settings registry.
 * The entry point takes the whole description from notificationsSection, which gets its mute card
 * from quietTimeCard and its QML addresses from notifyQml. No state is kept here: blocks and
 * actions carry pointers to visibility providers, and the tap handlers work later from the row and
 * container handed to them.
 */
#include "features/notify/ui/registernotifysettings.h"

#include "data/sites/alertingsites.h"
#include "features/notify/state/devicemuteflows.h"
#include "features/notify/state/notifyreach.h"
#include "features/notify/state/pushalerts.h"
#include "features/notify/state/sitenotifytexts.h"
#include "routing/featureregistries.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Shared by the section and its contact-methods page, so changing it changes both icons.
constexpr char32_t bellRing = 0xE224;
constexpr char32_t bellGlyph = 0xE059;    // Lucide, bell
constexpr char32_t bellOffGlyph = 0xE05A; // Lucide, bell-off

// Plain concatenation, so the caller passes the extension too: PushAlertsBlock.qml becomes
// qrc:/qt/qml/Korvo/Notify/PushAlertsBlock.qml.
QUrl notifyQml(const QString &file)
{
    return QUrl(u"qrc:/qt/qml/Korvo/Notify/"_s + file);
}

// "Quiet time": mute this device for a while, or turn its alerts back on.
SettingsCardBlock quietTimeCard()
{
    // The handler captures nothing, so the card can be built at registration, before there is a
    // row or a container to act on.
    SettingsAction mute{
        .label = u"Mute for a while"_s,
        .onTap = [](QObject *row, ProviderContainer &container) {
            return showMuteSheet(quickDeviceMuteHost(row), container);
        },
        .subtitle = u"Silence alerts on this device for a set time"_s,
        .icon = bellOffGlyph,
        .destructive = false,
        .visible = &muteActionVisibleProvider,
    };
    SettingsAction unmute{
        .label = u"Un-mute notifications"_s,
        .onTap = [](QObject *row, ProviderContainer &container) {
            return unmuteNotifications(quickDeviceMuteHost(row), container);
        },
        .subtitle = u"Turn alerts back on now"_s,
        .icon = bellGlyph,
        .destructive = false,
        .visible = &unmuteActionVisibleProvider,
    };
    // The card has a visibility provider of its own, apart from those of its two actions.
    return SettingsCardBlock{u"Quiet time"_s, {mute, unmute}, SettingsColumn::start, &quietTimeVisibleProvider};
}

// The two reach blocks share the end column, each behind its own provider. The "Severity" and
// "Muted alarms" cards are given empty action lists, so this section supplies just their title,
// column and provider.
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
                SettingsCustomBlock{notifyQml(u"PushAlertsBlock.qml"_s), SettingsColumn::start, nullptr},
                SettingsCustomBlock{notifyQml(u"SingleSiteReachBlock.qml"_s), SettingsColumn::end,
                                    &singleSiteReachVisibleProvider},
                SettingsCustomBlock{notifyQml(u"MultiSiteReachBlock.qml"_s), SettingsColumn::end,
                                    &multiSiteReachVisibleProvider},
                quietTimeCard(),
                SettingsCardBlock{u"Severity"_s, {}, SettingsColumn::end, &severityChannelsProvider},
                SettingsCardBlock{u"Muted alarms"_s, {}, SettingsColumn::start, &alertMutesProvider},
            },
        .visible = &alwaysVisible,
        .summary = &notificationsSummaryProvider,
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
