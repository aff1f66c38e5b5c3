/*
 * Works out what a site's push and text switch rows show, and what flipping the text row has to
 * do. The functions hold no state and start nothing: the face builders return what to draw, while
 * siteTextTurnOn and siteTextTurnOffIds return a plan or a list of ids for a caller to carry out.
 * Both of these pick from siteSmsMethods, so they agree on which methods count as text messages.
 */
#include "features/notify/state/sitenotifyrows.h"

#include "features/notify/state/notifycopy.h"
#include "features/notify/state/sitenotifytexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString pushUnsupportedText(PushUnsupportedReason reason)
{
    switch (reason) {
    case PushUnsupportedReason::notConfigured:
        return u"Push alerts aren't available in this build."_s;
    case PushUnsupportedReason::windowsNoIdentity:
        return u"This installation has no package identity, so Windows cannot deliver push."_s;
    case PushUnsupportedReason::windowsElevated:
        return u"Push is unavailable while the app runs as administrator."_s;
    case PushUnsupportedReason::windowsRuntimeMissing:
        return u"The Windows App Runtime is missing."_s;
    }
    // Only a value outside the listed reasons gets here; the row's subtitle then starts with a
    // space.
    return {};
}

SiteSwitchRowFace sitePushRowFace(bool demo, const NotifySelf &self, const QString &siteName,
                                  std::optional<PushUnsupportedReason> unsupported,
                                  std::optional<int> receivingDevices)
{
    SiteSwitchRowFace face;
    face.title = notifytexts::pushTitle();
    if (demo) {
        face.subtitle = notifytexts::fixedOnDemo();
        return face;
    }
    // Tests whether the setting is known, not whether it is on. A known "off" passes, and the
    // dereference below relies on this return.
    if (!self.pushEnabled) {
        face.subtitle = notifytexts::pushUnreadable();
        face.value = notifytexts::unknown();
        face.attention = true;
        return face;
    }
    const bool enabled = *self.pushEnabled;
    if (!unsupported) {
        const SitePushCopy copy = sitePushCopy(siteName, self.pushEnabled, receivingDevices);
        face.isSwitch = true;
        face.on = enabled;
        face.subtitle = copy.line;
        face.warning = copy.warning;
        return face;
    }
    // Where this device cannot receive push, the row is no switch but still tells the site's
    // setting, as the reason followed by what push does there.
    face.value = enabled ? notifytexts::on() : notifytexts::off();
    face.subtitle = pushUnsupportedText(*unsupported) + u' '
        + (enabled ? notifytexts::pushReachesIt(siteName) : notifytexts::pushReachesNothing(siteName));
    return face;
}

SiteSwitchRowFace siteTextRowFace(bool demo, const NotifySelf &self)
{
    SiteSwitchRowFace face;
    face.title = notifytexts::textTitle();
    const SiteTextReading reading = siteTextReading(self);
    // Tested before demo, so a row that has nothing to show stays hidden in the demo session too.
    if (!reading.shown) {
        face.shown = false;
        return face;
    }
    if (demo) {
        face.subtitle = notifytexts::fixedOnDemo();
        return face;
    }
    face.isSwitch = true;
    face.on = reading.on;
    face.subtitle = reading.line;
    return face;
}

QList<NotifyMethod> siteSmsMethods(const NotifySelf &self)
{
    QList<NotifyMethod> sms;
    for (const NotifyMethod &method : self.personalMethods()) {
        if (method.channel == u"sms"_s)
            sms.append(method);
    }
    return sms;
}

// Tries the least effort first: route silent methods, then verify one, then add one. With one
// live, two silent and one stopped method the plan holds the two silent ids, in list order, and
// the stopped one is left alone.
SiteTextTurnOn siteTextTurnOn(const NotifySelf &self)
{
    const QList<NotifyMethod> sms = siteSmsMethods(self);
    SiteTextTurnOn plan;
    for (const NotifyMethod &method : sms) {
        if (method.state == NotifyMethodState::silent)
            plan.methodIds.append(method.id);
    }
    if (!plan.methodIds.isEmpty()) {
        plan.kind = SiteTextTurnOn::Kind::routeSilent;
        return plan;
    }
    for (const NotifyMethod &method : sms) {
        // Takes the first such method only, as a code is entered for one method at a time.
        if (method.state == NotifyMethodState::stopped || method.state == NotifyMethodState::unverified) {
            plan.kind = SiteTextTurnOn::Kind::verify;
            plan.method = method;
            return plan;
        }
    }
    // Reached when no text method is silent, stopped or unverified, which includes having none at
    // all.
    for (const NotifyChannel &channel : self.addableChannels()) {
        if (channel.channel == u"sms"_s) {
            plan.kind = SiteTextTurnOn::Kind::add;
            plan.channel = channel;
            return plan;
        }
    }
    plan.kind = SiteTextTurnOn::Kind::cannotAdd;
    return plan;
}

QStringList siteTextTurnOffIds(const NotifySelf &self)
{
    QStringList ids;
    for (const NotifyMethod &method : siteSmsMethods(self)) {
        // Only live methods are listed. The result is empty when there are none, so a caller must
        // expect an empty list.
        if (method.state == NotifyMethodState::live)
            ids.append(method.id);
    }
    return ids;
}

} // namespace korvo
