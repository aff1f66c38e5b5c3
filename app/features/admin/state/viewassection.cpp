/*
 * Assembles the view-as settings section from providers and builders. The providers gather the
 * active session, the session the backend still holds and the picker's lists; the builders turn
 * those values and a passed-in time into finished texts and rows. The resume card hangs on a
 * chain: isActingProvider gates resumableActingProvider, whose answer viewAsResumeVisibleProvider
 * reduces to a bool. The picker takes one ViewAsPickerInput and derives from it which face each of
 * its two parts shows.
 */
#include "features/admin/state/viewassection.h"

#include "data/sites/activesiteprovider.h"
#include "design_system/formats/korvoformats.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/tolvanadminclient.h"
#include "ui/people/teamerrors.h"
#include "ui/viewas/viewasproviders.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t eye = 0xE0BA; // the view-as glyph

SettingsCustomBlock block(const QString &file, const Provider<bool> *visible)
{
    return SettingsCustomBlock{QUrl(u"qrc:/qt/qml/Korvo/Admin/"_s + file), SettingsColumn::start, visible};
}

} // namespace

SettingsSection viewAsSection()
{
    // Providers are stored by address, so the section can point at viewAsSummaryProvider and
    // viewAsResumeVisibleProvider although they are defined further down.
    return SettingsSection{
        .id = u"view-as"_s,
        .title = viewassectiontexts::title,
        .icon = eye,
        .description = viewassectiontexts::description,
        .group = SettingsGroup::adminTools,
        .position = -1,
        .blocks = {block(u"ViewAsViewingBlock.qml"_s, &isActingProvider),
                   block(u"ViewAsResumeBlock.qml"_s, &viewAsResumeVisibleProvider),
                   block(u"ViewAsPickerBlock.qml"_s, nullptr)},
        .visible = &realSuperAdminProvider,
        .summary = &viewAsSummaryProvider,
        .quick = false,
        .children = {},
    };
}

const Provider<SettingsSummary> viewAsSummaryProvider(
    u"viewAsSummaryProvider"_s,
    [](Ref &ref) {
        const std::optional<ActingAs> session = ref.watch(actingAsProvider);
        if (!session)
            return SettingsSummary{};
        return SettingsSummary{session->displayName(), false};
    },
    KeepAlive);

// The Ref is taken by value so that it lives in the coroutine's own frame across the co_await.
const FutureProvider<std::optional<ActingAs>> resumableActingProvider(
    u"resumableActingProvider"_s, [](Ref ref) -> QCoro::Task<std::optional<ActingAs>> {
        if (ref.watch(isActingProvider))
            co_return std::nullopt;
        // A session that ended in this run is not offered again.
        if (ref.read(actingAsProvider.notifier()).lastStopCause())
            co_return std::nullopt;
        // The local shared_ptr keeps this client alive while the request is suspended, even if the
        // provider moves on to another one.
        const std::shared_ptr<TolvanAdminClient> client = ref.watch(tolvanAdminClientProvider);
        std::optional<ActingAs> held;
        try {
            held = co_await client->current();
        } catch (...) {
            // The card never shows a failure: it stays hidden.
            co_return std::nullopt;
        }
        co_return held;
    });

const Provider<bool> viewAsResumeVisibleProvider(
    u"viewAsResumeVisibleProvider"_s,
    [](Ref &ref) {
        // Asked here as well as in resumableActingProvider, so that the card hides as soon as a
        // session starts and does not wait for that future to run again.
        if (ref.watch(isActingProvider))
            return false;
        const AsyncValue<std::optional<ActingAs>> held = ref.watch(resumableActingProvider);
        // Absence has two levels: a null pointer when the future has no value to give, and an
        // empty optional when it finished with nothing to resume. Both hide the card.
        const std::optional<ActingAs> *value = held.valueOrNull();
        return value && value->has_value();
    },
    KeepAlive);

const Provider<ViewAsViewingState> viewAsViewingStateProvider(u"viewAsViewingStateProvider"_s, [](Ref &ref) {
    return ViewAsViewingState{ref.watch(actingAsProvider), ref.watch(activeSiteProvider)};
});

ViewAsViewingContent viewAsViewingContent(const ActingAs &session, const std::optional<Site> &site,
                                          const QDateTime &now)
{
    ViewAsViewingContent out;
    out.avatarIdentity = session.email;
    out.inactive = !session.enabled;
    out.title = session.displayName();
    // The role is looked up by the site's slug, while the text shows the site's name: role
    // "Manager" at site "North" gives "Manager at North", and without a chosen site just the role
    // label.
    const QString role = session.roleLabelAt(site ? std::optional<QString>(site->slug) : std::nullopt);
    const QString roleSite = role + (site ? u" at "_s + site->name : QString());
    // Without a name the title already is the e-mail address.
    out.subtitle = session.name ? session.email + u" · "_s + roleSite : roleSite;
    out.disabledPill = !session.enabled;
    out.spoken = u"Viewing as "_s + out.title + u", "_s + roleSite;
    if (!session.enabled)
        out.spoken += u", disabled account"_s;
    out.timeLeftValue = QString::number(session.minutesLeft(now)) + u" min"_s;
    out.allowActions = session.allowActions;
    out.stopSpoken = u"Stop viewing as "_s + out.title;
    return out;
}

ViewAsResumeContent viewAsResumeContent(const ActingAs &session, const QDateTime &now)
{
    return ViewAsResumeContent{u"Resume viewing as "_s + session.displayName(),
                               QString::number(session.minutesLeft(now)) + u" min left"_s};
}

// Folds the query, the recent list and the directory into one value. A list that is present wins
// over an error, and an error counts only once loading has stopped, so a retry in progress shows
// placeholder rows again instead of the old failure.
const Provider<ViewAsPickerInput> viewAsPickerInputProvider(u"viewAsPickerInputProvider"_s, [](Ref &ref) {
    ViewAsPickerInput input;
    input.query = ref.watch(viewAsQueryProvider);
    const AsyncValue<QList<RecentTarget>> recent = ref.watch(viewAsRecentProvider);
    if (const QList<RecentTarget> *list = recent.valueOrNull())
        input.recent = *list;
    else if (recent.hasError() && !recent.isLoading())
        input.recentFailure = recent.error();
    input.matches = ref.watch(viewAsMatchesProvider);
    // The directory's own state matters only while there are no matches; once there are,
    // usersFailure stays null.
    if (!input.matches) {
        const AsyncValue<QList<ViewAsUser>> users = ref.watch(viewAsUsersProvider);
        if (users.hasError() && !users.isLoading())
            input.usersFailure = users.error();
    }
    return input;
});

ViewAsPickRow viewAsRecentRow(const RecentTarget &target, const QDateTime &now)
{
    ViewAsPickRow row;
    row.username = target.username;
    row.avatarIdentity = target.email.isEmpty() ? target.username : target.email;
    row.title = target.displayName();
    QStringList parts;
    // With a name, an e-mail and the site "North" the subtitle is "<e-mail> · North"; without a
    // name the e-mail is left out, and with no parts at all the subtitle is empty.
    if (target.name && !target.email.isEmpty())
        parts.append(target.email);
    if (target.site)
        parts.append(*target.site);
    row.subtitle = parts.join(u" · "_s);
    row.value = ds::KorvoFormats::relativeAgo(ds::KorvoFormats::between(target.startedAt, now));
    row.spoken = u"View as "_s + row.title;
    return row;
}

std::optional<TeamPill> viewAsChipPill(ViewAsChip chip)
{
    // There is no default case, so a compiler that checks enum switches can point out a chip added
    // later. The return after the switch covers a value outside the enum.
    switch (chip) {
    case ViewAsChip::disabled:
        return TeamPill{TeamPill::Kind::role, viewassectiontexts::disabled, RoleEmphasis::neutral, false};
    case ViewAsChip::noSites:
        return TeamPill{TeamPill::Kind::role, u"No sites"_s, RoleEmphasis::neutral, false};
    case ViewAsChip::superAdmin:
        return TeamPill{TeamPill::Kind::role, u"Super admin"_s, RoleEmphasis::primary, false};
    }
    return std::nullopt;
}

ViewAsPickRow viewAsPersonRow(const ViewAsUser &user, const QDateTime &now)
{
    ViewAsPickRow row;
    row.username = user.username;
    row.avatarIdentity = user.email.isEmpty() ? user.username : user.email;
    row.presence = avatarPresenceFor(user.enabled, user.lastSeen, now, user.state);
    row.title = user.displayName();
    row.subtitle = viewas::subtitleAt(user, now);
    // Both pills are optional: a user without a badge or chip leaves the matching field empty.
    if (const std::optional<AccountState> badge = viewas::stateBadge(user))
        row.statePill = accountStatePill(*badge);
    if (const std::optional<ViewAsChip> chip = viewas::chip(user))
        row.chipPill = viewAsChipPill(*chip);
    row.spoken = u"View as "_s + row.title + viewas::spokenPresence(user, now);
    return row;
}

// Fills the recent part first and the everyone part second, because the second header depends on
// the first face. In each part data comes before failure, and failure before loading.
ViewAsPicker viewAsPicker(const ViewAsPickerInput &input, const QDateTime &now, const std::optional<QString> &starting)
{
    ViewAsPicker picker;
    // Matched by user name, so a person listed under both Recent and Everyone turns busy in both
    // rows.
    const auto markBusy = [&starting](ViewAsPickRow &row) { row.busy = starting && *starting == row.username; };
    // Trimmed, so a query of blanks counts as nothing typed and still shows the recent people.
    const QString query = input.query.trimmed();

    // Recent people only while nothing is typed.
    if (query.isEmpty()) {
        if (input.recent) {
            // When no target is left to show, the face stays none and the recent part takes no
            // room, not even an empty line.
            const QList<RecentTarget> shown = recentTargetsToShow(*input.recent);
            if (!shown.isEmpty()) {
                picker.recentFace = ViewAsPartFace::rows;
                for (const RecentTarget &target : shown) {
                    ViewAsPickRow row = viewAsRecentRow(target, now);
                    markBusy(row);
                    picker.recentRows.append(std::move(row));
                }
            }
        } else if (input.recentFailure) {
            picker.recentFace = ViewAsPartFace::retry;
            picker.recentErrorText = teamErrorText(input.recentFailure);
        } else {
            picker.recentFace = ViewAsPartFace::loading;
        }
    }
    // Also set while the recent part is loading or offers a retry. During a search the recent face
    // stays none, so the header goes away with it.
    picker.everyoneHeader = picker.recentFace != ViewAsPartFace::none;

    if (!input.matches) {
        if (input.usersFailure) {
            picker.everyoneFace = ViewAsPartFace::retry;
            picker.everyoneErrorText = teamErrorText(input.usersFailure);
        } else {
            picker.everyoneFace = ViewAsPartFace::loading;
        }
        return picker;
    }
    const ViewAsMatches &matches = *input.matches;
    // Decided by the total, not by the rows. The text then depends on the query: nobody there at
    // all, or nobody matching what was typed.
    if (matches.total <= 0) {
        picker.everyoneFace = ViewAsPartFace::empty;
        picker.emptyText = query.isEmpty() ? viewAsNoOneText() : viewAsNoMatch(query);
        return picker;
    }
    picker.everyoneFace = ViewAsPartFace::rows;
    for (const ViewAsUser &user : matches.rows) {
        ViewAsPickRow row = viewAsPersonRow(user, now);
        markBusy(row);
        picker.everyoneRows.append(std::move(row));
    }
    // The rows can be fewer than the matches: 50 rows of a total of 120 set the cap text, 50 of 50
    // leave it empty.
    if (matches.rows.size() < matches.total)
        picker.capText = viewAsCapText(matches);
    return picker;
}

} // namespace korvo
