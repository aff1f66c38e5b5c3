/*
 * Turns a user's alerting setup at a site into the words and attention flags the settings show.
 * The method and site readings take channel names from channelLabel and timing words from
 * firesPhrase, which in turn builds on minutesWord. Both site readings test first whether the
 * setup could be read, then whether the site reports the user reachable, and only then look at the
 * single methods. Apart from the constant preset table nothing is kept between calls, so they can
 * come in any order.
 */
#include "features/notify/state/notifycopy.h"

#include "data/notify/notifymodels.h"
#include "design_system/formats/korvoformats.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const QList<TimingPreset> &timingPresets()
{
    // Each entry gives detail, label and minutes in that order; the first two are both strings, so
    // swapping them would still compile. The empty list in the last entry means the method is not
    // used for alarms.
    static const QList<TimingPreset> presets{
        {u"One message, immediately."_s, u"As soon as an alarm starts"_s, {0}},
        {u"A second message if the alarm is still open."_s, u"Straight away, then again after 5 minutes"_s, {0, 5}},
        {u"Keeps nudging while the alarm is open."_s, u"Straight away, then 5 and 15 minutes"_s, {0, 5, 15}},
        {u"Nothing immediately \u2014 only if the alarm is still open."_s, u"After 5 minutes"_s, {5}},
        {u"It keeps its number and stops being used. You are not paged on it."_s, u"Never use this for alarms"_s, {}},
    };
    return presets;
}

// Order counts: {0, 5} finds the second preset, while {5, 0} or {0, 10} finds none. An empty list
// is a real match, the last preset, and not a missing one.
std::optional<TimingPreset> presetFor(const QList<int> &minutes)
{
    for (const TimingPreset &preset : timingPresets()) {
        if (preset.minutes == minutes)
            return preset;
    }
    return std::nullopt;
}

QString minutesWord(int minutes)
{
    // Zero and negative input end here, so the parts below come from a positive number and the
    // joined text cannot be empty.
    if (minutes < 1)
        return u"0 minutes"_s;
    // 150 splits into 2 and 30 and reads "2 hours 30 minutes"; 60 leaves no remainder and reads
    // just "1 hour".
    const int h = minutes / 60;
    const int r = minutes % 60;
    QStringList parts;
    if (h > 0)
        parts.append(h == 1 ? u"1 hour"_s : u"%1 hours"_s.arg(h));
    if (r > 0)
        parts.append(r == 1 ? u"1 minute"_s : u"%1 minutes"_s.arg(r));
    return parts.join(u' ');
}

QString firesPhrase(const QList<int> &minutes)
{
    // Without this case the sentence would stop after "Alerts you".
    if (minutes.isEmpty())
        return u"Nothing is routed to it"_s;
    QStringList pieces;
    // The minutes are spoken in the order given, without sorting: {0, 5, 15} becomes "Alerts you
    // straight away, then after 5 minutes, then after 15 minutes".
    for (const int m : minutes)
        pieces.append(m == 0 ? u"straight away"_s : u"after "_s + minutesWord(m));
    return u"Alerts you "_s + pieces.join(u", then "_s);
}


SitePushCopy sitePushCopy(const QString &site, std::optional<bool> pushEnabled, std::optional<int> receivingDevices)
{
    const QString pushed = u"Alarms at %1 are pushed to the Fernlo app."_s.arg(site);
    // An empty optional also differs from true, so a setting that is not known yet reads the same
    // as one that is off.
    if (pushEnabled != true)
        return {std::nullopt, u"Turn on to have alarms at %1 pushed to the Fernlo app."_s.arg(site)};
    // With no device count there is neither a warning nor a number, just the plain line.
    if (!receivingDevices)
        return {std::nullopt, pushed};
    if (*receivingDevices == 0)
        return {u"No device is receiving push yet. Turn on alert push notifications on the phone or tablet you "
                u"want alarms on."_s,
                pushed};
    if (*receivingDevices == 1)
        return {std::nullopt, u"Alarms at %1 go to the 1 device receiving push."_s.arg(site)};
    // Both values go in through one arg call, so a site name that itself contains "%2" is not
    // filled in by the count.
    return {std::nullopt, u"Alarms at %1 go to the %2 devices receiving push."_s.arg(site, QString::number(*receivingDevices))};
}

namespace {

// The managed flag decides what counts as push, not the channel's name.
bool isPush(const NotifyMethod &method) { return method.managed; }

} // namespace

QString channelLabel(const NotifySelf &self, const QString &channel)
{
    // The site's own label wins over the built-in names below. An entry with an empty label is
    // passed over, and an unfamiliar channel falls back to its raw key, so the result is never
    // empty.
    for (const NotifyChannel &c : self.channels) {
        if (c.channel == channel && !c.label.isEmpty())
            return c.label;
    }
    if (channel == u"sms"_s)
        return u"Text message"_s;
    if (channel == u"voice"_s)
        return u"Phone call"_s;
    if (channel == u"email"_s)
        return u"Email"_s;
    if (channel == u"webhook"_s)
        return u"This app"_s;
    if (channel.isEmpty())
        return u"Contact method"_s;
    return channel;
}

// The three familiar channels have fixed nouns whatever label the site gives them. Others derive
// both forms from the label: "Pager" gives "Pager alerts" and "pager", the singular without an
// article.
ChannelNoun channelNoun(const NotifySelf &self, const QString &channel)
{
    if (channel == u"sms"_s)
        return {u"Text messages"_s, u"a text message"_s};
    if (channel == u"voice"_s)
        return {u"Phone calls"_s, u"a phone call"_s};
    if (channel == u"email"_s)
        return {u"Emails"_s, u"an email"_s};
    const QString label = channelLabel(self, channel);
    return {label + u" alerts"_s, label.toLower()};
}

QString destinationFieldLabel(const NotifySelf &self, const QString &channel)
{
    if (channel == u"sms"_s || channel == u"voice"_s)
        return u"Phone number"_s;
    if (channel == u"email"_s)
        return u"Email address"_s;
    return channelLabel(self, channel);
}

NotifyReading methodReading(const NotifySelf &self, const NotifyMethod &method)
{
    const QString label = channelLabel(self, method.channel);
    switch (method.state) {
    case NotifyMethodState::live:
        // A live method shows its destination as the value; the other states show a status word
        // there and ask for attention.
        return {false, label + u" \u00B7 "_s + firesPhrase(method.firesAfterMinutes), method.display};
    case NotifyMethodState::unverified:
        return {true, u"Enter the 6-digit code we sent to "_s + method.display + u", or send a new one."_s,
                u"Needs the code"_s};
    case NotifyMethodState::stopped:
        if (method.channel == u"sms"_s)
            return {true,
                    u"This was working and is now turned off. If you texted STOP, text START, then send a new code."_s,
                    u"Stopped"_s};
        return {true, u"This was working and is now switched off. Nothing will be sent to it."_s, u"Stopped"_s};
    case NotifyMethodState::silent:
        return {true, label + u" is set up but nothing is routed to it."_s, u"Not reachable"_s};
    // Leaves the switch for the closing return, which also catches a value outside the enum.
    case NotifyMethodState::unknown:
        break;
    }
    return {true, u"We couldn't read the state of this contact method."_s, u"Unknown"_s};
}

NotifyReading siteReading(const NotifySelf &self, const QString &site, std::optional<int> receivingDevices)
{
    // The reachable flag is optional. An empty one means the answer is not known, which must not
    // read as "not reachable", and this test also guarantees a value for the dereference below.
    if (self.unknown || !self.reachable)
        return {true, u"We couldn't check with "_s + site + u"'s alerting service. Nothing here has changed."_s,
                u"Unknown"_s};
    if (!*self.reachable) {
        const qsizetype n = self.notRoutedMethods().size();
        QString line;
        if (n == 0)
            line = u"Nothing at "_s + site + u" can alert you."_s;
        else if (n == 1)
            line = u"You have a contact method at "_s + site + u", but nothing is routed to it."_s;
        else
            line = u"You have "_s + QString::number(n) + u" contact methods at "_s + site
                + u", but nothing is routed to them."_s;
        return {true, line, u"Not reachable"_s};
    }
    // An unknown device count is taken as reaching, so the warning appears only once the count is
    // known to be zero.
    const bool pushReaches = !receivingDevices || *receivingDevices > 0;
    QStringList names;
    bool pushStuck = false;
    for (const NotifyMethod &method : self.methods) {
        if (method.state != NotifyMethodState::live)
            continue;
        QString name;
        if (!isPush(method))
            name = channelLabel(self, method.channel).toLower();
        else if (pushReaches)
            name = u"this app"_s;
        else
            pushStuck = true;
        // Two live phone numbers on the same channel are named once. The name is empty when push
        // has no device, so push is then left out of the sentence.
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    // One other live channel is enough for "On": with a live text number and push stuck at zero
    // devices, the line names the text message and does not mention push.
    if (!names.isEmpty())
        return {false, u"An alarm at "_s + site + u" reaches you on "_s + ds::KorvoFormats::joinAnd(names) + u'.', u"On"_s};
    // Reached when the site reports the user reachable but no listed method is live; the site's
    // verdict is kept without naming a way.
    if (!pushStuck)
        return {false, u"An alarm at "_s + site + u" has a way to reach you."_s, u"On"_s};
    return {true, u"Push is on at "_s + site + u", but no device is receiving it."_s, u"Not reachable"_s};
}

NotifyReading siteStatusLine(const NotifySelf &self, std::optional<int> receivingDevices)
{
    if (self.unknown || !self.reachable)
        return {true, u"Couldn't check how alarms reach you here."_s, u"Unknown"_s};
    if (!*self.reachable)
        return {true, u"Not reachable"_s, u"Off"_s};
    QStringList words;
    bool attention = false;
    // Push is looked up separately so that it leads the line wherever it stands in the list.
    const bool pushLive = std::any_of(self.methods.cbegin(), self.methods.cend(), [](const NotifyMethod &m) {
        return isPush(m) && m.state == NotifyMethodState::live;
    });
    if (pushLive) {
        // An empty optional does not equal 0, so an unknown count reads as plain "Push". Unlike in
        // siteReading, zero devices raise attention here even when another method is live.
        if (receivingDevices == 0) {
            words.append(u"Push (no device receiving)"_s);
            attention = true;
        } else {
            words.append(u"Push"_s);
        }
    }
    for (const NotifyMethod &method : self.methods) {
        if (isPush(method) || method.state != NotifyMethodState::live)
            continue;
        QString word;
        if (method.channel == u"sms"_s)
            word = u"Text"_s;
        else if (method.channel == u"voice"_s)
            word = u"Phone call"_s;
        else if (method.channel == u"email"_s)
            word = u"Email"_s;
        else if (method.channel == u"webhook"_s)
            word = u"Push"_s;
        else
            word = channelLabel(self, method.channel);
        if (!words.contains(word))
            words.append(word);
    }
    const QString line = words.isEmpty() ? u"A way to reach you is set up."_s : words.join(u" \u00B7 "_s);
    return {attention, line, u"On"_s};
}

SiteTextReading siteTextReading(const NotifySelf &self)
{
    QList<NotifyMethod> sms;
    for (const NotifyMethod &method : self.personalMethods()) {
        if (method.channel == u"sms"_s)
            sms.append(method);
    }
    const bool available = std::any_of(self.channels.cbegin(), self.channels.cend(), [](const NotifyChannel &c) {
        return c.channel == u"sms"_s && c.available;
    });
    // The row hides only when the site offers no text channel and the user has no number on it; an
    // existing number keeps it visible after the channel becomes unavailable.
    if (!available && sms.isEmpty())
        return {false, QString(), false};
    QList<NotifyMethod> live;
    for (const NotifyMethod &method : sms) {
        if (method.state == NotifyMethodState::live)
            live.append(method);
    }
    if (live.size() == 1) {
        // A timing of {0, 5} shows the preset's label after the number, while {0, 10} matches no
        // preset and shows "custom timing".
        const std::optional<TimingPreset> preset = presetFor(live.first().firesAfterMinutes);
        return {true, live.first().display + u" \u00B7 "_s + (preset ? preset->label : u"custom timing"_s), true};
    }
    if (live.size() >= 2)
        return {true, QString::number(live.size()) + u" numbers"_s, true};
    // No number is live here, so the first one stands for them all, whether it is unverified,
    // stopped or silent.
    if (!sms.isEmpty())
        return {false, sms.first().display + u" \u00B7 not used for alarms"_s, true};
    return {false, u"Add your phone number to get alarms by text."_s, true};
}

QString methodCountLabel(const NotifySelf &self)
{
    // Tested before the list, since an unread setup with no methods would otherwise claim "None
    // yet". The count below includes push and methods that are not live.
    if (self.unknown)
        return u"Unknown"_s;
    if (self.methods.isEmpty())
        return u"None yet"_s;
    return QString::number(self.methods.size()) + u" set up"_s;
}

} // namespace korvo
