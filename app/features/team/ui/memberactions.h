#pragma once
// The member flows of a team screen: opening a member, inviting, and each
// change from the member sheet (role, removal, credentials, phone, view as).
// A flow refuses on the shared demo account, asks through its sheet or
// confirmation, marks the member busy once the choice is final, writes
// through the team list (gate, call, reload) and ends in one snack bar. What
// a flow captures before its first sheet (the window's snack bar and the
// container) carries its outcome also after the screen has gone.

#include "domain/entities/flclaims.h"
#include "domain/entities/flrole.h"
#include "features/team/state/membersheetcontent.h"
#include "ui/modal/korvoconfirmspec.h"
#include "ui/modal/snackbar.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace korvo {

class BusyMembers;
class ProviderContainer;
struct RosterEntry;

// What a member flow needs of a roster entry.
struct MemberFlowEntry {
    MemberSheetSubject subject;
    bool isLastClientAdmin = false;
};
[[nodiscard]] MemberFlowEntry memberFlowEntryOf(const RosterEntry &entry);

// Where a member flow runs: the screen's item (gone when the screen is), its
// container, its busy rows, and the site.
struct MemberFlowScope {
    QPointer<QQuickItem> context;
    ProviderContainer *container = nullptr;
    QPointer<BusyMembers> busy;
    QString slug;
    QString siteName;
};

// Awaits `run`, then shows the success text (successText's when it gives
// one, else successFallback), with the roster note appended when
// `refreshFailed` says the list holds an error. An AppException of `run`
// shows its team sentence instead; any other failure propagates.
QCoro::Task<> runTeamMutation(modal::SnackBarMessenger messenger, std::function<QCoro::Task<>()> run,
                              std::function<bool()> refreshFailed, QString successFallback,
                              std::function<std::optional<QString>()> successText = {});

// The tap on a member row: the member sheet, then the chosen action.
QCoro::Task<> openMember(MemberFlowScope scope, RosterEntry entry);
// "Invite member": the invite sheet, then the invitation.
QCoro::Task<> showAddMember(QPointer<QQuickItem> context, ProviderContainer *container,
                            std::optional<FlClaims> claims, QString slug, QString siteName);

QCoro::Task<> setPhone(MemberFlowScope scope, RosterEntry entry);
// Resend the invitation (resend) or send a password reset.
QCoro::Task<> confirmCredentialAction(MemberFlowScope scope, RosterEntry entry, bool resend);
QCoro::Task<> confirmRemove(MemberFlowScope scope, RosterEntry entry);
QCoro::Task<> showChangeRole(MemberFlowScope scope, RosterEntry entry);
// Starts viewing as the member, who is busy while the start runs.
QCoro::Task<> viewAsMember(MemberFlowScope scope, RosterEntry entry);

// The flows on what they need of the entry.
QCoro::Task<> openMember(MemberFlowScope scope, MemberFlowEntry entry);
QCoro::Task<> setPhone(MemberFlowScope scope, MemberFlowEntry entry);
QCoro::Task<> confirmCredentialAction(MemberFlowScope scope, MemberFlowEntry entry, bool resend);
QCoro::Task<> confirmRemove(MemberFlowScope scope, MemberFlowEntry entry);
QCoro::Task<> showChangeRole(MemberFlowScope scope, MemberFlowEntry entry);
QCoro::Task<> viewAsMember(MemberFlowScope scope, MemberFlowEntry entry);

// The confirmation of a role change to `newRole`; `scope` names the site or
// partner in the last-client-admin line.
[[nodiscard]] modal::KorvoConfirmSpec roleConfirmSpec(const RosterEntry &entry, FlRole newRole, const QString &scope);
[[nodiscard]] modal::KorvoConfirmSpec roleConfirmSpec(const MemberFlowEntry &entry, FlRole newRole,
                                                     const QString &scope);

// QML face of the flows: each starts its flow and returns at once. `entry` is
// a korvo::RosterEntry held in a variant.
class TeamMemberActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TeamMemberActions(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE static void openMember(QQuickItem *context, korvo::BusyMembers *busy, const QString &slug,
                                       const QString &siteName, const QVariant &entry);
    Q_INVOKABLE static void showAddMember(QQuickItem *context, const QString &slug, const QString &siteName);
};

} // namespace korvo
Q_DECLARE_METATYPE(korvo::MemberFlowEntry)
