#pragma once
// The invite, phone and role sheets. Each only collects and validates: it
// closes with its result, or nothing when cancelled or dismissed.

#include "domain/entities/flrole.h"
#include "features/team/data/teammember.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <optional>

namespace korvo {

struct RosterEntry;

struct InviteResult {
    QString email; // trimmed, letter case as typed
    FlRole role = FlRole::operatorRole;
    bool operator==(const InviteResult &) const = default;
};

// A number to save ("+" and digits), or none to remove the one on record.
struct PhoneResult {
    std::optional<QString> number;
    bool operator==(const PhoneResult &) const = default;
};

// `roles` is not empty. The sheet names `accessScope` when given, else `scopeName`.
QCoro::Task<std::optional<InviteResult>> showInviteMember(QPointer<QQuickItem> context, QList<FlRole> roles,
                                                          QString scopeName,
                                                          std::optional<QString> accessScope = std::nullopt);
QCoro::Task<std::optional<PhoneResult>> showPhoneNumberSheet(QPointer<QQuickItem> context, TeamMember member);
QCoro::Task<std::optional<FlRole>> showRolePicker(QPointer<QQuickItem> context, QList<FlRole> roles,
                                                  RosterEntry entry);
// The same for a member whose role is `current`.
QCoro::Task<std::optional<FlRole>> showRolePicker(QPointer<QQuickItem> context, QList<FlRole> roles, FlRole current);

} // namespace korvo
