/*
 * Describes the developer section, its visibility and its log viewer child page. The section's
 * block and the child's component are both QML files of the same resource folder, whose path
 * adminQml completes. Visibility follows the app configuration through a watched provider.
 */
#include "features/admin/state/developersection.h"

#include "core/config/appconfig.h"
#include "core/config/configproviders.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QUrl adminQml(const QString &file)
{
    return QUrl(u"qrc:/qt/qml/Korvo/Admin/"_s + file);
}

} // namespace

QString developerLogsPath()
{
    // Gives "/settings/developer/logs", whose last two parts equal the section's id and the
    // child's id below; keep them in step.
    return u"/settings/"_s + developerLogsTarget;
}

const Provider<bool> developerSectionVisibleProvider(u"developerSectionVisibleProvider"_s, [](Ref &ref) {
    const std::shared_ptr<const AppConfig> config = ref.watch(appConfigProvider);
    // A missing configuration hides the section, just as a production one does.
    return config && !config->isProdConfig();
});

SettingsSection developerSection()
{
    return SettingsSection{
        .id = u"developer"_s,
        .title = developertexts::sectionTitle,
        .icon = developerSectionIcon,
        .description = developertexts::sectionDescription,
        .group = SettingsGroup::adminTools,
        .position = 1,
        .blocks = {SettingsCustomBlock{adminQml(u"DeveloperToolsBlock.qml"_s), SettingsColumn::start, nullptr}},
        .visible = &developerSectionVisibleProvider,
        .summary = nullptr,
        .quick = false,
        .children =
            {
                SettingsChild{
                    .id = u"logs"_s,
                    .visible = nullptr,
                    .title = developertexts::logsTitle,
                    .description = developertexts::logsDescription,
                    .icon = developerLogsIcon,
                    .component = adminQml(u"DevLogsView.qml"_s),
                },
            },
    };
}

} // namespace korvo
