#pragma once
// The "account" settings section: who the user is signed in as (the identity
// header, which adapts to the hub, the index and its own page), signing out
// on this device and deleting the account. The header's builder is pure; the
// providers feed it what is true now.

#include "core/kernel/providers.h"
#include "domain/entities/flrole.h"
#include "domain/entities/site.h"
#include "routing/settingsidentityplacement.h"
#include "routing/settingssection.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace korvo {

namespace accountsectiontexts {
inline const QString title = QStringLiteral("Account");
inline const QString description = QStringLiteral("Who you are signed in as, and how to leave.");
inline const QString cardTitle = QStringLiteral("Account");
inline const QString signOut = QStringLiteral("Sign out");
inline const QString signOutSubtitle = QStringLiteral("On this device only");
inline const QString deleteAccount = QStringLiteral("Delete account");
inline const QString deleteAccountSubtitle = QStringLiteral("We will ask you to confirm first");
inline const QString signedIn = QStringLiteral("Signed in");
inline const QString viewingAsPill = QStringLiteral("Viewing as");
inline const QString superAdminPill = QStringLiteral("Super admin");
} // namespace accountsectiontexts

[[nodiscard]] SettingsSection accountSection();

// The address with a zero-width space before its last "@", so that a narrow
// row can break there; unchanged without an "@" or when it comes first.
[[nodiscard]] QString wrappableEmail(const QString &email);

// The emphasis of a pill, in the order of the design system's RoleEmphasis.
enum class AccountPillEmphasis { primary, secondary, neutral };

struct AccountPill {
    QString label;
    AccountPillEmphasis emphasis = AccountPillEmphasis::primary;
    bool operator==(const AccountPill &other) const = default;
};

// What the header shows, from everything that is true now.
struct AccountHeaderState {
    QString email;             // the effective identity's; empty without one
    std::optional<Site> site;  // the chosen site
    std::optional<FlRole> role; // the role at that site
    bool acting = false;       // a view-as session is active
    bool realSuperAdmin = false; // read only where it may show (on the page, not viewing as)
    bool operator==(const AccountHeaderState &other) const = default;
};

struct AccountIdentityHeaderContent {
    QString avatarIdentity; // the address, or "user" without one: the monogram's source
    QString title;
    std::optional<QString> subtitle;
    QString semanticLabel;
    QList<AccountPill> pills;
    bool pillsWrap = false; // role and "Super admin" in a wrapping row
    bool compact = false;   // the index's form: the site over the address
    bool inset = false;
    bool tappable = false;  // opens the account page (hub and index)
    bool selected = false;
    bool superAdminShown = false;
    bool operator==(const AccountIdentityHeaderContent &other) const = default;
};

// The header drawn at `placement`; `hostSelected`: the host marks the
// account section as the open one.
[[nodiscard]] AccountIdentityHeaderContent accountIdentityHeader(const AccountHeaderState &state,
                                                                 SettingsIdentityPlacement placement,
                                                                 bool hostSelected);

// The header's inputs; `onPage`: drawn on the section page, where (and only
// where, while nobody is viewed as) the real super-admin flag is watched.
extern const Family<Provider<AccountHeaderState>, bool> accountHeaderStateProvider;

// Opens the account-deletion sheet over the window of `context` and
// completes when the flow is over. The account feature's views provide it at
// start-up; without them reading it fails.
using AccountDeletionOpener = std::function<QCoro::Task<>(QObject *context, ProviderContainer &container)>;
extern const Provider<AccountDeletionOpener> accountDeletionOpenerProvider;

} // namespace korvo
