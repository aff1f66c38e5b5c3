/*
 * Describes the security section of the settings and adds it to the settings registry. The section
 * is plain data: texts, a group and position, a provider for its visibility, and a list of QML
 * blocks, each assigned to the start or end column.
 */
#include "features/security/ui/registersecurity.h"

#include "features/security/state/securityoverview.h"
#include "features/security/ui/securityuitexts.h"
#include "routing/featureregistries.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Expects a bare file name, since the module's resource path is put in front: "EmailCodesCard.qml"
// becomes "qrc:/qt/qml/Korvo/Security/EmailCodesCard.qml". A misspelt name still compiles.
SettingsCustomBlock block(const QString &file, SettingsColumn column)
{
    return SettingsCustomBlock{QUrl(u"qrc:/qt/qml/Korvo/Security/"_s + file), column, nullptr};
}

SettingsSection securitySection()
{
    namespace texts = securityui;
    return SettingsSection{
        .id = u"security"_s,
        .title = texts::sectionTitle,
        .icon = texts::sectionIcon,
        .description = texts::sectionDescription,
        .group = SettingsGroup::identity,
        .position = 1,
        .blocks =
            {
                block(u"SecurityEntryBlock.qml"_s, SettingsColumn::start),  // securityEntryBlock
                block(u"PasskeyLoginCard.qml"_s, SettingsColumn::end),
                block(u"ApprovalDevicesCard.qml"_s, SettingsColumn::end),
                block(u"MobileNumberCard.qml"_s, SettingsColumn::start),
                block(u"EmailCodesCard.qml"_s, SettingsColumn::end),
            },
        .visible = &securitySectionVisibleProvider,
        .quick = false,
    };
}

} // namespace

// Its identity block (the Passkeys card on its page) and four cards, each
// drawn by this module's QML.
void registerSecurity(FeatureRegistries &registries)
{
    registries.settings.add(11, securitySection());
}

} // namespace korvo
