#include "features/notify/state/contactmethodsstate.h"

#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"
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

} // namespace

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
    case NotifyMethodState::live:
    case NotifyMethodState::unknown:
        break;
    }
    if (face.quick != MethodBlockFace::Quick::none)
        face.quickSemanticLabel = notifytexts::quickSemanticLabel(face.quickLabel, method.label);
    return face;
}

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

ContactMethodsFace contactMethodsFace(const std::optional<Site> &site, const AsyncValue<NotifySelf> &state, bool demo,
                                      const QSet<QString> &busy, const QHash<QString, QString> &errors)
{
    ContactMethodsFace face;
    face.site = site;
    if (!site)
        return face;
    if (state.hasError()) {
        std::optional<NotifyException> holder;
        const NotifyException *e = asNotifyException(state.error(), holder);
        const bool identity = e && e->isIdentityFailure();
        face.stage = ContactMethodsFace::Stage::failed;
        face.errorTitle = identity ? notifytexts::cannotSetUpTitle(site->name) : notifytexts::couldNotCheckTitle();
        if (auto refusal = contactMethodsRefusal(state.error()))
            face.errorMessage = *refusal;
        else
            face.errorMessage = identity ? notifytexts::identityMessage(site->name) : notifytexts::tryAgainMessage();
        face.canRetry = !identity;
        return face;
    }
    const NotifySelf *value = state.valueOrNull();
    if (!value) {
        face.stage = ContactMethodsFace::Stage::loading;
        return face;
    }
    if (value->unknown) {
        face.stage = ContactMethodsFace::Stage::failed;
        face.errorTitle = notifytexts::couldNotCheckTitle();
        face.errorMessage = notifytexts::unknownMessage(site->name);
        face.canRetry = true;
        return face;
    }
    face.stage = ContactMethodsFace::Stage::ready;
    face.demo = demo;
    face.self = *value;
    face.textRowShown = siteTextReading(*value).shown;
    for (const NotifyMethod &method : value->personalMethods()) {
        const auto error = errors.constFind(method.id);
        face.methods.append(methodBlockFace(*value, method, demo, busy.contains(method.id),
                                            error == errors.cend() ? std::nullopt : std::optional(*error)));
    }
    if (!demo) {
        face.addRows = addRowFaces(*value, busy.contains(notifykeys::add));
        face.addRows.append(unavailableRowFaces(*value));
        if (const auto error = errors.constFind(notifykeys::add); error != errors.cend())
            face.addError = *error;
    }
    return face;
}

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
    if (!state.hasError() && !state.hasValue()) {
        face.loading = true;
        face.semanticLabel = face.title;
        return face;
    }
    const NotifySelf self = state.hasError() || !state.valueOrNull() ? NotifySelf::unknownForm() : *state.valueOrNull();
    const NotifyReading reading = siteReading(self, site.name, receivingDevices);
    face.subtitle = reading.line;
    face.value = reading.valueText;
    face.attention = reading.attention;
    face.semanticLabel = face.title + u". "_s + face.value + u". "_s + face.subtitle;
    return face;
}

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
    if (demo)
        return contactMethodsSummary(site, demo, nullptr);
    const AsyncValue<NotifySelf> state = ref.watch(selfNotifyProvider(site->slug));
    return contactMethodsSummary(site, demo, &state);
});

} // namespace korvo
