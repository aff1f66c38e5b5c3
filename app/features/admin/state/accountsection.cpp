/*
 * Describes the account settings section and builds the content of its identity header. Session
 * values flow through accountHeaderStateProvider into a plain AccountHeaderState, which
 * accountIdentityHeader turns into titles, pills and flags without reading a provider itself. The
 * two card actions look up their callables in the container when they run, so the section
 * description holds no session objects.
 */
#include "features/admin/state/accountsection.h"

#include "data/sites/activesiteprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/effectiveidentity.h"
#include "domain/session/sessionstate.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t accountSectionIcon = 0xE462; // Lucide, a user in a circle
constexpr char32_t accountSignOutIcon = 0xE10E; // Lucide, log out

AccountPill rolePill(FlRole role)
{
    switch (role) {
    case FlRole::clientAdmin: return {label(role), AccountPillEmphasis::primary};
    case FlRole::manager: return {label(role), AccountPillEmphasis::secondary};
    case FlRole::operatorRole: return {label(role), AccountPillEmphasis::neutral};
    }
    // Reached only by a value outside the enumerators above. The switch has no default, so
    // compilers that warn about unhandled enumerators can point out a newly added role.
    return {label(role), AccountPillEmphasis::neutral};
}

QCoro::Task<> signOutNow(QObject *, ProviderContainer &container)
{
    const SessionSignOut signOut = container.read(sessionSignOutProvider);
    co_await signOut();
}

QCoro::Task<> deleteAccountNow(QObject *context, ProviderContainer &container)
{
    // The local copy lives in the coroutine frame, which keeps the function object alive while the
    // deletion flow is suspended.
    const AccountDeletionOpener open = container.read(accountDeletionOpenerProvider);
    co_await open(context, container);
}

} // namespace

QString wrappableEmail(const QString &email)
{
    const qsizetype at = email.lastIndexOf(u'@');
    // lastIndexOf gives -1 without an "@" and 0 for a leading one, so one test covers both.
    if (at <= 0)
        return email;
    QString wrapped = email;
    // For "a@b" the index is 1, and the result is "a", the zero-width space, then "@b". The result
    // differs from the real address, so use it for display only.
    wrapped.insert(at, QChar(0x200B));
    return wrapped;
}

AccountIdentityHeaderContent accountIdentityHeader(const AccountHeaderState &state,
                                                   SettingsIdentityPlacement placement, bool hostSelected)
{
    namespace texts = accountsectiontexts;
    const QString &email = state.email;
    const bool inIndex = placement == SettingsIdentityPlacement::inIndex;
    AccountIdentityHeaderContent content;
    content.superAdminShown =
        !state.acting && placement == SettingsIdentityPlacement::onPage && state.realSuperAdmin;
    // The compact form puts the address in the subtitle, so it needs one. An index header without
    // an address takes the ordinary form below.
    content.compact = inIndex && !email.isEmpty();

    // Spoken text is assembled in a fixed order: who, role, site, super admin. It takes the plain
    // address, without the zero-width space the compact subtitle gets.
    QString spoken = state.acting         ? u"Viewing as "_s + email
                     : !email.isEmpty() ? u"Signed in as "_s + email
                                        : texts::signedIn;
    if (state.role)
        spoken += u", "_s + label(*state.role);
    if (state.site)
        spoken += u", at "_s + state.site->name;
    if (content.superAdminShown)
        spoken += u", super admin"_s;
    content.semanticLabel = spoken;

    content.avatarIdentity = email.isEmpty() ? u"user"_s : email;
    if (content.compact) {
        content.title = state.site ? state.site->name : texts::signedIn;
        content.subtitle = wrappableEmail(email);
    } else {
        content.title = email.isEmpty() ? texts::signedIn : email;
        // Without a site the subtitle stays unset, which is distinct from an empty string.
        if (state.site)
            content.subtitle = state.site->name;
    }

    // While viewing as someone, this pill takes the place of the role pill; the role is still part
    // of the spoken label.
    if (state.acting) {
        content.pills = {AccountPill{texts::viewingAsPill, AccountPillEmphasis::primary}};
    } else if (content.superAdminShown) {
        // The role can be missing here, for instance when no site is chosen, and then "Super
        // admin" stands alone.
        if (state.role)
            content.pills.append(rolePill(*state.role));
        content.pills.append(AccountPill{texts::superAdminPill, AccountPillEmphasis::neutral});
        content.pillsWrap = true;
    } else if (state.role) {
        content.pills = {rolePill(*state.role)};
    }

    content.tappable = placement != SettingsIdentityPlacement::onPage;
    content.inset = inIndex;
    // The host's mark counts only in the index; at the other placements it is ignored.
    content.selected = inIndex && hostSelected;
    return content;
}

// Keyed by `onPage`, so the page and the other placements each have their own state and their own
// set of watched providers.
const Family<Provider<AccountHeaderState>, bool> accountHeaderStateProvider = family<bool>(
    u"accountHeaderStateProvider"_s, [](Ref &ref, const bool &onPage) {
        AccountHeaderState state;
        state.acting = ref.watch(isActingProvider);
        const std::optional<EffectiveIdentity> identity = ref.watch(effectiveIdentityProvider);
        if (identity)
            state.email = identity->email;
        state.site = ref.watch(activeSiteProvider);
        const std::optional<FlClaims> claims = ref.watch(flClaimsProvider);
        // A role belongs to a site: with claims but no chosen site it stays unset, and choosing
        // another site looks it up again by slug.
        if (claims && state.site)
            state.role = claims->roleFor(state.site->slug);
        // Elsewhere "Super admin" never shows, so the flag is not followed.
        if (onPage && !state.acting)
            state.realSuperAdmin = ref.watch(realSuperAdminProvider);
        return state;
    });

const Provider<AccountDeletionOpener> accountDeletionOpenerProvider = unimplementedProvider<AccountDeletionOpener>(
    u"accountDeletionOpenerProvider"_s, u"accountDeletionOpenerProvider is provided by the account views at start-up"_s,
    KeepAlive);

SettingsSection accountSection()
{
    namespace texts = accountsectiontexts;
    SettingsAction signOut{
        .label = texts::signOut,
        .onTap = &signOutNow,
        .subtitle = texts::signOutSubtitle,
        .icon = accountSignOutIcon,
    };
    SettingsAction deleteAccount{
        .label = texts::deleteAccount,
        .onTap = &deleteAccountNow,
        .subtitle = texts::deleteAccountSubtitle,
        .destructive = true,
    };
    // Designated initialisers must follow the declaration order of the struct's members. The
    // identity block goes to the start column, and the card, sign-out before deletion, to the end
    // column.
    return SettingsSection{
        .id = u"account"_s,
        .title = texts::title,
        .icon = accountSectionIcon,
        .description = texts::description,
        .group = SettingsGroup::identity,
        .position = 0,
        .blocks =
            {
                SettingsCustomBlock{QUrl(u"qrc:/qt/qml/Korvo/Admin/AccountIdentityBlock.qml"_s),
                                    SettingsColumn::start, nullptr},
                SettingsCardBlock{texts::cardTitle, {signOut, deleteAccount}, SettingsColumn::end, nullptr},
            },
    };
}

} // namespace korvo
