/*
 * Turns the alerting sites, the user's notify setup and the flows' busy and error maps into plain
 * values for the view, the verdict row and the settings summary. The providers gather the inputs
 * and leave the decisions to free functions. A setup that failed to load and one marked unknown
 * both become an error, and the failure card is built from that error. Method blocks and add rows
 * are computed apart from this state, from a setup the caller already has.
 */
#include "features/notify/state/contactmethodsstate.h"

#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/alertingsites.h"
#include "domain/session/demosession.h"
#include "features/notify/state/notifycopy.h"
#include "features/notify/state/sitenotifyflows.h"
#include "features/notify/state/sitenotifytexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

std::optional<Site> siteBySlug(const QList<Site> &sites, const QString &slug)
{
    for (const Site &site : sites) {
        if (site.slug == slug)
            return site;
    }
    return std::nullopt;
}

// An exception_ptr can only be inspected by rethrowing it. The match is copied into the caller's
// holder and the result points there, so the holder must outlive the pointer. A null error or
// another exception type gives nullptr.
const NotifyException *asNotifyException(const std::exception_ptr &error, std::optional<NotifyException> &holder)
{
    if (!error)
        return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const NotifyException &e) {
        holder.emplace(e);
        return &*holder;
    } catch (...) {
        return nullptr;
    }
}

// The backend did not answer for the site: its setup is unknown.
struct UnknownNotifySetup : std::exception {
    [[nodiscard]] const char *what() const noexcept override { return "notify setup unknown"; }
};

} // namespace

// With alerting sites north and south, a route naming east and south active, the route finds
// nothing and south is returned; were the active site east as well, the first entry, north, would
// be. The result is the list's own entry, not the activeSite passed in.
std::optional<Site> resolveContactMethodsSite(const std::optional<QList<Site>> &alertingSites,
                                              const std::optional<QString> &routeSite,
                                              const std::optional<Site> &activeSite)
{
    if (!alertingSites || alertingSites->isEmpty())
        return std::nullopt;
    if (routeSite) {
        if (auto site = siteBySlug(*alertingSites, *routeSite))
            return site;
    }
    if (activeSite) {
        if (auto site = siteBySlug(*alertingSites, activeSite->slug))
            return site;
    }
    return alertingSites->first();
}

std::optional<QString> contactMethodsRefusal(const std::exception_ptr &error)
{
    std::optional<NotifyException> holder;
    const NotifyException *e = asNotifyException(error, holder);
    // A message without a code is not taken as worded for the user, so callers fall back to their
    // own text.
    if (!e || !e->code() || !e->message())
        return std::nullopt;
    const QString message = e->message()->trimmed();
    if (message.isEmpty())
        return std::nullopt;
    return message;
}

MethodBlockFace methodBlockFace(const NotifySelf &self, const NotifyMethod &method, bool demo, bool busy,
                                std::optional<QString> error)
{
    const NotifyReading reading = methodReading(self, method);
    MethodBlockFace face;
    face.method = method;
    face.title = method.label;
    face.subtitle = reading.line;
    face.value = reading.valueText;
    face.attention = reading.attention;
    face.semanticLabel = notifytexts::methodSemanticLabel(method.label, reading.valueText, reading.line);
    face.openable = !demo;
    face.busy = busy;
    face.error = std::move(error);
    // Demo leaves before a quick action is chosen, so the block is neither openable nor
    // actionable, though busy and error are already set.
    if (demo)
        return face;
    switch (method.state) {
    case NotifyMethodState::silent:
        face.quick = MethodBlockFace::Quick::routeNow;
        face.quickLabel = notifytexts::quickLabelSilent();
        break;
    case NotifyMethodState::unverified:
        face.quick = MethodBlockFace::Quick::verify;
        face.quickLabel = notifytexts::quickLabelUnverified();
        break;
    case NotifyMethodState::stopped:
        face.quick = MethodBlockFace::Quick::verify;
        face.quickLabel = notifytexts::quickLabelStopped();
        break;
    // These states offer no quick action. They are listed rather than left to a default, so the
    // compiler can warn when a new state is not handled.
    case NotifyMethodState::live:
    case NotifyMethodState::unknown:
        break;
    }
    if (face.quick != MethodBlockFace::Quick::none)
        face.quickSemanticLabel = notifytexts::quickSemanticLabel(face.quickLabel, method.label);
    return face;
}

// Gives either a single read-only row saying why nothing can be added, or one row for each addable
// channel. The limit is tested first: with a limit of 3 and 3 methods, only the limit row appears,
// whatever channels remain. No limit from the backend means no limit row.
QList<AddRowFace> addRowFaces(const NotifySelf &self, bool addBusy)
{
    const std::optional<int> max = self.limits.methodsPerUser;
    if (max && self.methods.size() >= *max)
        return {AddRowFace{notifytexts::limitTitle(), notifytexts::limitSubtitle(*max), {}, std::nullopt, false}};
    const QList<NotifyChannel> addable = self.addableChannels();
    if (addable.isEmpty())
        return {AddRowFace{notifytexts::nothingAddableTitle(), notifytexts::nothingAddableSubtitle(), {},
                           std::nullopt, false}};
    QList<AddRowFace> rows;
    for (const NotifyChannel &channel : addable) {
        // A running add disables the rows but keeps their channel, so they still count as add rows
        // and not as read-only ones.
        rows.append(AddRowFace{notifytexts::addTitle(channelNoun(self, channel.channel).singular),
                               channel.hint.value_or(QString()), {}, channel, !addBusy});
    }
    return rows;
}

QList<AddRowFace> unavailableRowFaces(const NotifySelf &self)
{
    QList<AddRowFace> rows;
    for (const NotifyChannel &channel : self.unavailableChannels()) {
        rows.append(AddRowFace{channel.label,
                               notifytexts::unavailableSubtitle(channelNoun(self, channel.channel).plural),
                               notifytexts::notAvailable(), std::nullopt, false});
    }
    return rows;
}

// The error must not be null, because rethrowing a null exception_ptr is undefined behaviour.
ContactMethodsFailure contactMethodsFailure(const Site &site, const std::exception_ptr &error)
{
    ContactMethodsFailure failure;
    // The unknown-setup marker is private to these functions and carries no backend wording, so it
    // is handled before the NotifyException path. It can be retried.
    try {
        std::rethrow_exception(error);
    } catch (const UnknownNotifySetup &) {
        failure.title = notifytexts::couldNotCheckTitle();
        failure.message = notifytexts::unknownMessage(site.name);
        failure.canRetry = true;
        return failure;
    } catch (...) {
    }
    std::optional<NotifyException> holder;
    const NotifyException *e = asNotifyException(error, holder);
    const bool identity = e && e->isIdentityFailure();
    failure.title = identity ? notifytexts::cannotSetUpTitle(site.name) : notifytexts::couldNotCheckTitle();
    // The backend's own wording replaces only the message; the title and the retry flag still
    // depend on whether this is an identity failure, which offers no retry.
    if (auto refusal = contactMethodsRefusal(error))
        failure.message = *refusal;
    else
        failure.message = identity ? notifytexts::identityMessage(site.name) : notifytexts::tryAgainMessage();
    failure.canRetry = !identity;
    return failure;
}

// Without a site the setup stays at its default and no failure is built. With a site, a read that
// has neither an error nor a value also leaves the default setup.
ContactMethodsState contactMethodsState(const ContactMethodsInputs &in)
{
    ContactMethodsState state;
    state.site = in.site;
    state.demo = in.demo;
    if (!in.site)
        return state;
    using Setup = AsyncValue<ContactMethodsSetup>;
    // The error is tested before the value, so a failed refresh is not hidden behind an earlier
    // setup.
    if (in.self.hasError()) {
        state.setup = Setup::error(in.self.error(), in.self.stackTrace());
    } else if (const NotifySelf *value = in.self.valueOrNull()) {
        // The read itself succeeded here, but a setup marked unknown must not be drawn as a real
        // one, so it becomes an error.
        state.setup = value->unknown ? Setup::error(std::make_exception_ptr(UnknownNotifySetup()))
                                     : Setup::data(ContactMethodsSetup{*value, siteTextReading(*value).shown});
        // A refresh over an existing value keeps that outcome and marks it as loading, passing on
        // whether it is a reload.
        if (in.self.isLoading())
            state.setup = state.setup.asLoading(in.self.isReloading());
    }
    // This looks at the derived setup and not at the raw read, so an unknown setup gets its card
    // too.
    if (state.setup.hasError())
        state.failure = contactMethodsFailure(*in.site, state.setup.error());
    return state;
}

// Both the busy set and the errors are keyed by method id, with notifykeys::add standing for the
// add card. A flow must use the same keys, or its progress and error show nowhere.
ContactMethodsBlocks contactMethodsBlocks(const NotifySelf &self, bool demo, const QSet<QString> &busy,
                                          const QHash<QString, QString> &errors)
{
    ContactMethodsBlocks blocks;
    for (const NotifyMethod &method : self.personalMethods()) {
        const auto error = errors.constFind(method.id);
        blocks.methods.append(methodBlockFace(self, method, demo, busy.contains(method.id),
                                              error == errors.cend() ? std::nullopt : std::optional(*error)));
    }
    if (!demo) {
        blocks.addRows = addRowFaces(self, busy.contains(notifykeys::add));
        blocks.addRows.append(unavailableRowFaces(self));
        if (const auto error = errors.constFind(notifykeys::add); error != errors.cend())
            blocks.addError = *error;
    }
    return blocks;
}

// Demo is decided before the read is looked at, so the row says off even while the read is loading
// or has failed.
VerdictRowFace verdictRowFace(const Site &site, bool demo, const AsyncValue<NotifySelf> &state,
                              std::optional<int> receivingDevices)
{
    VerdictRowFace face;
    face.title = notifytexts::verdictTitle(site.name);
    if (demo) {
        face.subtitle = notifytexts::verdictDemo();
        face.value = notifytexts::off();
        face.semanticLabel = face.title + u". "_s + face.value + u". "_s + face.subtitle;
        return face;
    }
    // Only a read with neither a value nor an error counts as loading; during a refresh the
    // earlier value stays on the row.
    if (!state.hasError() && !state.hasValue()) {
        face.loading = true;
        face.semanticLabel = face.title;
        return face;
    }
    // An error wins over any value still held, and the row then reads as unknown instead of
    // showing a setup that may be out of date.
    const NotifySelf self = state.hasError() || !state.valueOrNull() ? NotifySelf::unknownForm() : *state.valueOrNull();
    const NotifyReading reading = siteReading(self, site.name, receivingDevices);
    face.subtitle = reading.line;
    face.value = reading.valueText;
    face.attention = reading.attention;
    face.semanticLabel = face.title + u". "_s + face.value + u". "_s + face.subtitle;
    return face;
}

// An empty summary means there is nothing to say yet: no single site, no read, or a read without a
// value. Demo comes before the null test because the provider passes no read in demo.
SettingsSummary contactMethodsSummary(const std::optional<Site> &singleSite, bool demo,
                                      const AsyncValue<NotifySelf> *state)
{
    if (!singleSite)
        return {};
    if (demo)
        return {notifytexts::notUsed(), false};
    if (!state)
        return {};
    if (state->hasError())
        return {notifytexts::unknown(), true};
    const NotifySelf *value = state->valueOrNull();
    if (!value)
        return {};
    if (value->unknown)
        return {notifytexts::unknown(), true};
    return {methodCountLabel(*value), false};
}

const Provider<SettingsSummary> contactMethodsSummaryProvider(u"contactMethodsSummaryProvider"_s, [](Ref &ref) {
    const std::optional<Site> site = ref.watch(singleAlertingSiteProvider);
    if (!site)
        return SettingsSummary{};
    const bool demo = ref.watch(demoSessionProvider);
    // Returning here keeps the summary from watching the user's setup in demo.
    if (demo)
        return contactMethodsSummary(site, demo, nullptr);
    const AsyncValue<NotifySelf> state = ref.watch(selfNotifyProvider(site->slug));
    return contactMethodsSummary(site, demo, &state);
});

// The key cannot be an optional, so an empty string is turned back into no route site. The setup
// is watched under the resolved slug, so when the active or alerting sites change the resolved
// site, the read follows it.
const Family<Provider<ContactMethodsState>, QString> contactMethodsStateProvider =
    family<QString>(u"contactMethodsStateProvider"_s, [](Ref &ref, const QString &routeSite) {
        ContactMethodsInputs in;
        in.site = resolveContactMethodsSite(ref.watch(alertingSitesProvider),
                                            routeSite.isEmpty() ? std::nullopt : std::optional(routeSite),
                                            ref.watch(activeSiteProvider));
        in.demo = ref.watch(demoSessionProvider);
        if (in.site)
            in.self = ref.watch(selfNotifyProvider(in.site->slug));
        return contactMethodsState(in);
    });

} // namespace korvo
