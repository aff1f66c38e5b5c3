/*
 * Joins the unseen notes and the app's version into the screen's state, and carries out
 * "Continue". Marking the release as seen changes the notes that the state provider watches, so
 * the state empties by itself.
 */
#include "features/settings/state/whatsnewscreen.h"

#include "core/device/appversion.h"
#include "features/settings/state/whatsnew.h"
#include "routing/approuter.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString whatsnewtexts::versionLine(const QString &version) { return u"Fernlo "_s + version; }

WhatsNewScreenState whatsNewScreenState(const QList<ReleaseNoteEntry> &unseen, const AsyncValue<QString> &version)
{
    WhatsNewScreenState state;
    state.notes = AsyncValue<QList<ReleaseNoteEntry>>::data(unseen);
    // A version that could not be read shows no line rather than a failure:
    // the notes are what the screen is for.
    const QString *known = version.valueOrNull();
    // A blank version counts as unknown; any other is shown as it came, untrimmed.
    if (known && !known->trimmed().isEmpty())
        state.versionLine = whatsnewtexts::versionLine(*known);
    return state;
}

const Provider<WhatsNewScreenState> whatsNewScreenStateProvider(u"whatsNewScreenStateProvider"_s, [](Ref &ref) {
    return whatsNewScreenState(ref.watch(unseenReleaseNotesProvider), ref.watch(appVersionProvider));
});

void continueFromWhatsNew(ProviderContainer &container, routing::AppRouter *router)
{
    const int current = container.read(releaseSeqProvider);
    // Comes before the router checks, so the notes count as seen even without a router or with
    // another page in front.
    container.read(lastSeenReleaseSeqProvider.notifier()).markSeen(current);
    if (!router)
        return;
    const routing::RoutePage *page = router->fullWindowPage();
    // Popping while another page is in front would close that page instead of this screen.
    if (!page || page->match.kind != routing::RouteKind::whatsNew)
        return;
    if (router->canPop())
        router->pop();
    else
        router->go(u"/"_s);
}

} // namespace korvo
