/*
 * Describes the beta access section as plain data: one QML block among the admin tools, at
 * position 3. Visibility is passed as a pointer to a provider at namespace scope, which has static
 * storage and so outlives the returned description.
 */
#include "features/admin/state/betaaccesssection.h"

#include "features/admin/state/betaaccess.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t users = 0xE1A4;

} // namespace

SettingsSection betaAccessSection()
{
    return SettingsSection{
        .id = u"beta-access"_s,
        .title = betaaccesstexts::sectionTitle,
        .icon = users,
        .description = betaaccesstexts::sectionDescription,
        .group = SettingsGroup::adminTools,
        .position = 3,
        .blocks = {SettingsCustomBlock{QUrl(u"qrc:/qt/qml/Korvo/Admin/BetaAccessPeopleBlock.qml"_s),
                                       SettingsColumn::start, nullptr}},
        .visible = &betaAccessVisibleProvider,
        .summary = nullptr,
        .quick = false,
        .children = {},
    };
}

} // namespace korvo
