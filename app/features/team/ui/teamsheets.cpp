/*
 * Opens each sheet as a QML file through showTeamSheet, waits for it to close and turns its
 * closing value into a typed result. The inputs go in as a property map whose keys carry the names
 * of the sheet models' properties. An empty optional from showTeamSheet and a closing value
 * without the expected content both give std::nullopt, so callers handle them alike.
 */
#include "features/team/ui/teamsheets.h"

#include "features/team/ui/teammodals.h"

#include <QList>
#include <QVariant>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The sheets' `list<int>` of FlRole values.
QVariant roleValues(const QList<FlRole> &roles)
{
    QList<int> values;
    for (FlRole role : roles)
        values.append(static_cast<int>(role));
    return QVariant::fromValue(values);
}

// A missing map key yields an invalid QVariant, which cannot convert to int, so it ends as
// std::nullopt. The range check guards the cast to FlRole.
std::optional<FlRole> roleOf(const QVariant &value)
{
    if (!value.canConvert<int>())
        return std::nullopt;
    const int role = value.toInt();
    if (role < static_cast<int>(FlRole::operatorRole) || role > static_cast<int>(FlRole::clientAdmin))
        return std::nullopt;
    return static_cast<FlRole>(role);
}

} // namespace

QCoro::Task<std::optional<InviteResult>> showInviteMember(QPointer<QQuickItem> context, QList<FlRole> roles,
                                                          QString scopeName, std::optional<QString> accessScope)
{
    const QVariantMap properties{{u"roles"_s, roleValues(roles)},
                                 {u"accessScope"_s, accessScope.value_or(scopeName)}};
    const std::optional<QVariant> closed = co_await showTeamSheet(context, u"InviteMemberSheet.qml"_s, properties);
    if (!closed)
        co_return std::nullopt;
    const QVariantMap map = closed->toMap();
    const std::optional<FlRole> role = roleOf(map.value(u"role"_s));
    const QString email = map.value(u"email"_s).toString();
    // An invite needs both parts; with either one missing it counts as no result.
    if (!role || email.isEmpty())
        co_return std::nullopt;
    // Built as a local: GCC 12 destroys an aggregate built in a co_return twice.
    InviteResult result;
    result.email = email;
    result.role = *role;
    co_return result;
}

QCoro::Task<std::optional<PhoneResult>> showPhoneNumberSheet(QPointer<QQuickItem> context, TeamMember member)
{
    // Without a phone the keys are still filled, with an empty mask and verified false.
    const QVariantMap properties{{u"email"_s, member.email},
                                 {u"hasPhone"_s, member.phone.has_value()},
                                 {u"masked"_s, member.phone ? member.phone->masked : QString()},
                                 {u"verified"_s, member.phone && member.phone->verified}};
    const std::optional<QVariant> closed = co_await showTeamSheet(context, u"PhoneNumberSheet.qml"_s, properties);
    if (!closed)
        co_return std::nullopt;
    const QVariantMap map = closed->toMap();
    // The presence of the key decides, not its value: a null number is a valid answer here.
    if (!map.contains(u"number"_s))
        co_return std::nullopt;
    const QVariant number = map.value(u"number"_s);
    // Built as a local: GCC 12 destroys an aggregate built in a co_return twice.
    PhoneResult result;
    // Only a string is a number to save; a null value leaves result.number empty, which asks for
    // removal.
    if (number.metaType() == QMetaType::fromType<QString>())
        result.number = number.toString();
    co_return result;
}

QCoro::Task<std::optional<FlRole>> showRolePicker(QPointer<QQuickItem> context, QList<FlRole> roles, FlRole current)
{
    const QVariantMap properties{{u"current"_s, static_cast<int>(current)}, {u"roles"_s, roleValues(roles)}};
    const std::optional<QVariant> closed = co_await showTeamSheet(context, u"RolePickerSheet.qml"_s, properties);
    if (!closed)
        co_return std::nullopt;
    // This sheet closes with the bare role value, not with a map.
    const std::optional<FlRole> role = roleOf(*closed);
    // An empty optional never equals current, so an unusable value falls through and is returned
    // as empty. Picking the current role counts as no change.
    if (role == current)
        co_return std::nullopt;
    co_return role;
}

} // namespace korvo
