/*
 * Backs the invite, phone and role sheets with the state QML binds to. Role lists arrive as plain
 * ints and pass through rolesOf wherever they are used, so the rows shown and the taps accepted
 * come from the same valid set. A setter that takes in a value emits changed, after which rows,
 * caption and explanation are computed afresh when read. The two submit methods return a map for
 * the sheet to close with, or a null QVariant after storing an error text.
 */
#include "features/team/ui/teamsheetmodels.h"

#include "domain/entities/flrole.h"
#include "features/team/state/memberpills.h"
#include "features/team/state/teamsheetrules.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Relies on operatorRole being the lowest and clientAdmin the highest FlRole value, without gaps.
// A role added outside these bounds would be dropped by rolesOf and refused by setCurrent; roleOf
// in teamsheets.cpp repeats the same bounds.
bool isRole(int value)
{
    return value >= static_cast<int>(FlRole::operatorRole) && value <= static_cast<int>(FlRole::clientAdmin);
}

QList<FlRole> rolesOf(const QList<int> &values)
{
    QList<FlRole> roles;
    for (int value : values) {
        if (isRole(value))
            roles.append(static_cast<FlRole>(value));
    }
    return roles;
}

teamui::RoleOptionItem roleRow(FlRole role, bool selected)
{
    teamui::RoleOptionItem row;
    row.role = static_cast<int>(role);
    row.title = label(role);
    row.subtitle = roleDescription(role);
    row.selected = selected;
    return row;
}

} // namespace

// --- invite ---

void InviteSheetModel::setRoles(const QList<int> &roles)
{
    // Stored unfiltered, so roles() gives back exactly what was written.
    m_roles = roles;
    const QList<FlRole> offered = rolesOf(roles);
    // A new list resets the choice to its first valid role, dropping any earlier pick. If no entry
    // is valid, operatorRole is chosen while rows() is empty.
    m_chosen = offered.isEmpty() ? static_cast<int>(FlRole::operatorRole) : static_cast<int>(offered.first());
    Q_EMIT changed();
}

void InviteSheetModel::setAccessScope(const QString &scope)
{
    if (m_accessScope == scope)
        return;
    m_accessScope = scope;
    Q_EMIT changed();
}

QList<teamui::RoleOptionItem> InviteSheetModel::rows() const
{
    QList<teamui::RoleOptionItem> rows;
    for (FlRole role : rolesOf(m_roles))
        rows.append(roleRow(role, static_cast<int>(role) == m_chosen));
    return rows;
}

QString InviteSheetModel::caption() const { return inviteCaption(m_accessScope, static_cast<FlRole>(m_chosen)); }
QString InviteSheetModel::title() { return u"Invite member"_s; }
QString InviteSheetModel::emailLabel() { return u"Email"_s; }
QString InviteSheetModel::cancelLabel() { return u"Cancel"_s; }
QString InviteSheetModel::sendLabel() { return u"Send invite"_s; }

void InviteSheetModel::choose(int role)
{
    // Checking against the offered roles keeps the choice among the rows shown; choosing the same
    // role again emits nothing.
    if (!rolesOf(m_roles).contains(static_cast<FlRole>(role)) || role == m_chosen)
        return;
    m_chosen = role;
    Q_EMIT changed();
}

QVariant InviteSheetModel::submit(const QString &text)
{
    if (!isInviteEmailValid(text)) {
        m_emailError = inviteEmailError();
        Q_EMIT changed();
        return {};
    }
    // The message of an earlier failed attempt is cleared only here, so it stays visible until a
    // submit passes.
    if (!m_emailError.isEmpty()) {
        m_emailError.clear();
        Q_EMIT changed();
    }
    // Validation sees the text as typed, but the result carries it without surrounding whitespace.
    return QVariantMap{{u"email"_s, text.trimmed()}, {u"role"_s, m_chosen}};
}

// --- phone ---

void PhoneSheetModel::setEmail(const QString &email)
{
    m_email = email;
    Q_EMIT changed();
}

void PhoneSheetModel::setHasPhone(bool has)
{
    m_hasPhone = has;
    Q_EMIT changed();
}

void PhoneSheetModel::setMasked(const QString &masked)
{
    m_masked = masked;
    Q_EMIT changed();
}

void PhoneSheetModel::setVerified(bool verified)
{
    m_verified = verified;
    Q_EMIT changed();
}

QString PhoneSheetModel::explanation() const
{
    // phoneExplanation takes a whole member, so a temporary one is filled with just the email and
    // the phone. The phone stays unset without m_hasPhone, whatever m_masked and m_verified hold.
    TeamMember member;
    member.email = m_email;
    if (m_hasPhone)
        member.phone = MemberPhone{m_masked, m_verified};
    return phoneExplanation(member);
}

QString PhoneSheetModel::title() { return u"Mobile number for verification codes"_s; }
QString PhoneSheetModel::fieldLabel() { return u"Mobile number"_s; }
QString PhoneSheetModel::helperText() { return u"With the country code (+1 for the US)."_s; }
QString PhoneSheetModel::hint() { return u"+1 555 123 4567"_s; }
QString PhoneSheetModel::cancelLabel() { return u"Cancel"_s; }
QString PhoneSheetModel::removeLabel() { return u"Remove number"_s; }
QString PhoneSheetModel::saveLabel() { return u"Save"_s; }

QVariant PhoneSheetModel::submit(const QString &text)
{
    if (!isE164(text)) {
        m_error = phoneError();
        Q_EMIT changed();
        return {};
    }
    if (!m_error.isEmpty()) {
        m_error.clear();
        Q_EMIT changed();
    }
    return QVariantMap{{u"number"_s, normaliseE164(text)}};
}

// The key is present with a null value on purpose: showPhoneNumberSheet reads a map without the
// key as no result at all.
QVariant PhoneSheetModel::removal() { return QVariantMap{{u"number"_s, QVariant()}}; }

// --- role picker ---

void RolePickerModel::setCurrent(int role)
{
    if (!isRole(role))
        return;
    m_current = role;
    // Moving both together discards a pending pick, so canConfirm() is false until select()
    // accepts another role.
    m_selected = role;
    Q_EMIT changed();
}

void RolePickerModel::setRoles(const QList<int> &roles)
{
    // Unlike in the invite sheet, a new list leaves the selection where it is.
    m_roles = roles;
    Q_EMIT changed();
}

QList<teamui::RoleOptionItem> RolePickerModel::rows() const
{
    QList<teamui::RoleOptionItem> rows;
    for (FlRole role : rolePickerOptions(static_cast<FlRole>(m_current), rolesOf(m_roles))) {
        teamui::RoleOptionItem row = roleRow(role, static_cast<int>(role) == m_selected);
        row.tappable = static_cast<int>(role) != m_current;
        rows.append(row);
    }
    return rows;
}

bool RolePickerModel::onlyOption() const
{
    // The limit is 1 rather than 0 because the options may include the current role, which cannot
    // be tapped.
    return rolePickerOptions(static_cast<FlRole>(m_current), rolesOf(m_roles)).size() <= 1;
}

QString RolePickerModel::title() { return u"Change role"_s; }
QString RolePickerModel::noOtherRole() { return u"No other role is available to you here."_s; }
QString RolePickerModel::cancelLabel() { return u"Cancel"_s; }
QString RolePickerModel::confirmLabel() { return u"Change role"_s; }

void RolePickerModel::select(int role)
{
    // With m_current 1 and m_selected 2, select(1) changes nothing and canConfirm() stays true.
    if (role == m_current || role == m_selected)
        return;
    if (!rolePickerOptions(static_cast<FlRole>(m_current), rolesOf(m_roles)).contains(static_cast<FlRole>(role)))
        return;
    m_selected = role;
    Q_EMIT changed();
}

} // namespace korvo
