// The notification copy: channel words, readings, timing phrases and presets,
// status lines and counts, as tables of cases.
#include "data/notify/notifymodels.h"
#include "features/notify/state/notifycopy.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

// Two wordings that have to agree: a bare length of time, and the sentence that strings such
// lengths together to say when a method alerts.
TEST(NotifyCopy, MinutesWordAndFiresPhrase)
{
    // Negative counts read as zero, and each unit takes its own singular or plural. Once there are
    // whole hours a zero remainder is dropped: 120 gives "2 hours", while 150 is 2 times 60 plus
    // 30 and gives both parts.
    const QList<std::pair<int, QString>> words{
        {-3, u"0 minutes"_s}, {0, u"0 minutes"_s},  {1, u"1 minute"_s},   {5, u"5 minutes"_s},
        {60, u"1 hour"_s},    {61, u"1 hour 1 minute"_s}, {150, u"2 hours 30 minutes"_s}, {120, u"2 hours"_s},
    };
    for (const auto &[m, text] : words)
        EXPECT_EQ(minutesWord(m), text) << m;

    // An empty list has its own sentence. Exactly 0 reads as "straight away", but -2 does not: it
    // reads "after 0 minutes", so the zero check sees the raw number and the words see it clamped.
    const QList<std::pair<QList<int>, QString>> phrases{
        {{}, u"Nothing is routed to it"_s},
        {{0, 5, 15}, u"Alerts you straight away, then after 5 minutes, then after 15 minutes"_s},
        {{10}, u"Alerts you after 10 minutes"_s},
        {{0, 60}, u"Alerts you straight away, then after 1 hour"_s},
        {{-2}, u"Alerts you after 0 minutes"_s},
    };
    for (const auto &[minutes, text] : phrases)
        EXPECT_EQ(firesPhrase(minutes), text);
}

namespace {

// The label stays empty unless given, which is how a case asks for the fallback to the fixed word
// or the raw id.
NotifyChannel channel(const QString &id, bool available, const QString &label = {})
{
    NotifyChannel c;
    c.channel = id;
    c.available = available;
    c.label = label;
    return c;
}

// By default a method alerts straight away and is not managed, so a case spells out just what it
// varies.
NotifyMethod method(const QString &id, const QString &channelId, NotifyMethodState state, QList<int> minutes = {0},
                    bool managed = false)
{
    NotifyMethod m;
    m.id = id;
    m.channel = channelId;
    m.label = id;
    // The display ends in the id so that expected texts tell methods apart: id "a" shows as "+1
    // 555 01a", for an email method too.
    m.display = u"+1 555 01"_s + id;
    m.state = state;
    m.managed = managed;
    m.firesAfterMinutes = std::move(minutes);
    return m;
}

// Push is a managed method on the webhook channel. The managed flag sets it apart from a plain
// webhook method, which the site cases below place beside it.
NotifyMethod push(NotifyMethodState state = NotifyMethodState::live)
{
    return method(u"push"_s, u"webhook"_s, state, {0}, true);
}

// An absent reachable is a case of its own: the site readings treat it as unknown even though the
// unknown flag is cleared here.
NotifySelf known(std::optional<bool> reachable, QList<NotifyMethod> methods, QList<NotifyChannel> channels = {})
{
    NotifySelf s;
    s.unknown = false;
    s.reachable = reachable;
    s.methods = std::move(methods);
    s.channels = std::move(channels);
    return s;
}

} // namespace

// Three wordings per channel id, each with its own fallback from the fixed words to the site's
// label to the id itself.
TEST(NotifyCopy, ChannelWords)
{
    // Voice and webhook are left out of this list on purpose, so their cases show that the fixed
    // words do not depend on the site offering the channel.
    const NotifySelf self = known(true, {}, {channel(u"sms"_s, true, u"SMS"_s), channel(u"email"_s, true),
                                             channel(u"pager"_s, true, u"Pager"_s), channel(u"teams"_s, true)});
    struct Case {
        QString id;
        QString label;
        // The first form starts a sentence or heading and is plural; the second goes inside a
        // sentence.
        ChannelNoun noun;
        QString field;
    };
    // A site label replaces the channel's label but not its noun or field: sms becomes "SMS" yet
    // keeps "Text messages" and "Phone number". For an id without fixed words both nouns are built
    // from the label, the second in lower case, so "MS-Teams" gives "MS-Teams alerts" and
    // "ms-teams". An empty id ends at "Contact method".
    const QList<Case> cases{
        {u"sms"_s, u"SMS"_s, {u"Text messages"_s, u"a text message"_s}, u"Phone number"_s},
        {u"voice"_s, u"Phone call"_s, {u"Phone calls"_s, u"a phone call"_s}, u"Phone number"_s},
        // An empty label in the site's list falls back to the fixed word.
        {u"email"_s, u"Email"_s, {u"Emails"_s, u"an email"_s}, u"Email address"_s},
        {u"webhook"_s, u"This app"_s, {u"This app alerts"_s, u"this app"_s}, u"This app"_s},
        {u"pager"_s, u"Pager"_s, {u"Pager alerts"_s, u"pager"_s}, u"Pager"_s},
        // No fixed word and no label: the raw id.
        {u"teams"_s, u"teams"_s, {u"teams alerts"_s, u"teams"_s}, u"teams"_s},
        {u"MS-Teams"_s, u"MS-Teams"_s, {u"MS-Teams alerts"_s, u"ms-teams"_s}, u"MS-Teams"_s},
        {QString(), u"Contact method"_s, {u"Contact method alerts"_s, u"contact method"_s}, u"Contact method"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(channelLabel(self, c.id), c.label) << c.id.toStdString();
        EXPECT_EQ(channelNoun(self, c.id), c.noun) << c.id.toStdString();
        EXPECT_EQ(destinationFieldLabel(self, c.id), c.field) << c.id.toStdString();
    }
}

// The order of the presets is part of what is checked, since the labels are looked up by index.
TEST(NotifyCopy, PresetsAndTheirMatching)
{
    const QList<TimingPreset> &presets = timingPresets();
    // An assertion that stops the test, because the lines below index up to presets[4].
    ASSERT_EQ(presets.size(), 5);
    EXPECT_EQ(presets[0].label, u"As soon as an alarm starts"_s);
    EXPECT_EQ(presets[3].detail, u"Nothing immediately \u2014 only if the alarm is still open."_s);
    // The last preset is the empty list. That makes "no alerts" a choice with a label of its own
    // rather than a timing without a match.
    EXPECT_EQ(presets[4].minutes, QList<int>{});
    EXPECT_EQ(presetFor({0, 5})->label, u"Straight away, then again after 5 minutes"_s);
    EXPECT_EQ(presetFor({0, 5, 15})->label, u"Straight away, then 5 and 15 minutes"_s);
    EXPECT_EQ(presetFor({})->label, u"Never use this for alarms"_s);
    // A timing has to equal a preset in full. Sharing the first value is not enough, nor is
    // starting with a whole preset, as {0, 5, 15, 30} does with {0, 5, 15}.
    EXPECT_FALSE(presetFor({0, 10}));
    EXPECT_FALSE(presetFor({5, 0})) << "matching is by position";
    EXPECT_FALSE(presetFor({0, 5, 15, 30}));
}

// A live method shows its address as the trailing text and needs no attention; in the other states
// the trailing text is a state word and the attention flag is set.
TEST(NotifyCopy, MethodReadingByState)
{
    // No channels are listed, so the names come from the fixed words: sms reads "Text message"
    // here, not a site label.
    const NotifySelf self = known(true, {});
    struct Case {
        NotifyMethod m;
        NotifyReading r;
    };
    // A live method with no minutes stays calm and says nothing is routed to it, while the silent
    // state raises attention for much the same fact. The stopped state has two wordings: the STOP
    // and START advice is for sms, and voice gets the general one.
    const QList<Case> cases{
        {method(u"a"_s, u"sms"_s, NotifyMethodState::live, {0, 5}),
         {false, u"Text message \u00B7 Alerts you straight away, then after 5 minutes"_s, u"+1 555 01a"_s}},
        {method(u"a"_s, u"sms"_s, NotifyMethodState::live, {}),
         {false, u"Text message \u00B7 Nothing is routed to it"_s, u"+1 555 01a"_s}},
        {method(u"a"_s, u"email"_s, NotifyMethodState::unverified),
         {true, u"Enter the 6-digit code we sent to +1 555 01a, or send a new one."_s, u"Needs the code"_s}},
        {method(u"a"_s, u"sms"_s, NotifyMethodState::stopped),
         {true, u"This was working and is now turned off. If you texted STOP, text START, then send a new code."_s,
          u"Stopped"_s}},
        {method(u"a"_s, u"voice"_s, NotifyMethodState::stopped),
         {true, u"This was working and is now switched off. Nothing will be sent to it."_s, u"Stopped"_s}},
        {method(u"a"_s, u"voice"_s, NotifyMethodState::silent),
         {true, u"Phone call is set up but nothing is routed to it."_s, u"Not reachable"_s}},
        {method(u"a"_s, u"sms"_s, NotifyMethodState::unknown),
         {true, u"We couldn't read the state of this contact method."_s, u"Unknown"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(methodReading(self, c.m), c.r) << c.r.line.toStdString();
}

// Runs the long verdict and the short status line on the same input, because they may differ in
// wording and in whether they ask for attention.
TEST(NotifyCopy, SiteReadingAndStatusLine)
{
    using S = NotifyMethodState;
    const QString site = u"North Basin"_s;
    struct Case {
        const char *name;
        NotifySelf self;
        // Absent means the count could not be told, and zero means it is known that no device
        // receives push. Only zero turns push into a problem.
        std::optional<int> devices;
        NotifyReading verdict;
        NotifyReading status;
    };
    NotifySelf unknownSelf = NotifySelf::unknownForm();
    // An unknown state is settled first, then an unreachable site, then the live methods. In the
    // count of unrouted methods, silent and stopped ones count but an unverified one and push do
    // not, so three methods give "2 contact methods". The status line puts push first wherever it
    // stands in the list. With no device receiving, the verdict drops push if another channel is
    // live, while the status line keeps it and asks for attention.
    const QList<Case> cases{
        {"unknown", unknownSelf, 1,
         {true, u"We couldn't check with North Basin's alerting service. Nothing here has changed."_s, u"Unknown"_s},
         {true, u"Couldn't check how alarms reach you here."_s, u"Unknown"_s}},
        {"reachable absent", known(std::nullopt, {push()}), 1,
         {true, u"We couldn't check with North Basin's alerting service. Nothing here has changed."_s, u"Unknown"_s},
         {true, u"Couldn't check how alarms reach you here."_s, u"Unknown"_s}},
        {"unreachable, nothing set up", known(false, {push(S::stopped)}), 1,
         {true, u"Nothing at North Basin can alert you."_s, u"Not reachable"_s},
         {true, u"Not reachable"_s, u"Off"_s}},
        {"unreachable, one silent", known(false, {method(u"a"_s, u"sms"_s, S::silent)}), 1,
         {true, u"You have a contact method at North Basin, but nothing is routed to it."_s, u"Not reachable"_s},
         {true, u"Not reachable"_s, u"Off"_s}},
        {"unreachable, two not routed",
         known(false, {method(u"a"_s, u"sms"_s, S::silent), method(u"b"_s, u"email"_s, S::stopped),
                       method(u"c"_s, u"email"_s, S::unverified)}),
         1,
         {true, u"You have 2 contact methods at North Basin, but nothing is routed to them."_s, u"Not reachable"_s},
         {true, u"Not reachable"_s, u"Off"_s}},
        {"two live texts name the channel once",
         known(true, {method(u"a"_s, u"sms"_s, S::live), method(u"b"_s, u"sms"_s, S::live)}), 1,
         {false, u"An alarm at North Basin reaches you on text message."_s, u"On"_s},
         {false, u"Text"_s, u"On"_s}},
        {"texts, email and the app",
         known(true, {method(u"a"_s, u"sms"_s, S::live), method(u"b"_s, u"email"_s, S::live), push()}), 2,
         {false, u"An alarm at North Basin reaches you on text message, email and this app."_s, u"On"_s},
         {false, u"Push \u00B7 Text \u00B7 Email"_s, u"On"_s}},
        {"push with an unknown device count", known(true, {push()}), std::nullopt,
         {false, u"An alarm at North Basin reaches you on this app."_s, u"On"_s},
         {false, u"Push"_s, u"On"_s}},
        {"push reaching no device", known(true, {push()}), 0,
         {true, u"Push is on at North Basin, but no device is receiving it."_s, u"Not reachable"_s},
         {true, u"Push (no device receiving)"_s, u"On"_s}},
        {"push stuck beside a live text", known(true, {push(), method(u"a"_s, u"voice"_s, S::live)}), 0,
         {false, u"An alarm at North Basin reaches you on phone call."_s, u"On"_s},
         {true, u"Push (no device receiving) \u00B7 Phone call"_s, u"On"_s}},
        {"a live webhook next to push adds nothing",
         known(true, {push(), method(u"w"_s, u"webhook"_s, S::live)}), std::nullopt,
         {false, u"An alarm at North Basin reaches you on this app."_s, u"On"_s},
         {false, u"Push"_s, u"On"_s}},
        {"reachable without live methods", known(true, {method(u"a"_s, u"sms"_s, S::silent)}), 1,
         {false, u"An alarm at North Basin has a way to reach you."_s, u"On"_s},
         {false, u"A way to reach you is set up."_s, u"On"_s}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(siteReading(c.self, site, c.devices), c.verdict) << c.name;
        EXPECT_EQ(siteStatusLine(c.self, c.devices), c.status) << c.name;
    }
}

// Covers the reading for text messages at one site: whether they are on, the line to show, and
// whether there is anything to show at all.
TEST(NotifyCopy, SiteTextReading)
{
    using S = NotifyMethodState;
    // Available but unlabelled; this is what makes the invitation to add a number appear.
    const NotifyChannel sms = channel(u"sms"_s, true);
    struct Case {
        const char *name;
        NotifySelf self;
        SiteTextReading r;
    };
    // Existing numbers keep the reading visible even when the site no longer offers the channel. A
    // live number shows its preset's label, so {0, 5} is named and {0, 10} becomes "custom
    // timing". Two live numbers collapse to a count, but with none live the first number is shown.
    const QList<Case> cases{
        {"no channel, no number", known(true, {push()}), {false, QString(), false}},
        {"unavailable channel, no number", known(true, {}, {channel(u"sms"_s, false)}), {false, QString(), false}},
        {"available channel, no number", known(true, {push()}, {sms}),
         {false, u"Add your phone number to get alarms by text."_s, true}},
        {"one live preset", known(true, {method(u"a"_s, u"sms"_s, S::live, {0, 5})}, {sms}),
         {true, u"+1 555 01a \u00B7 Straight away, then again after 5 minutes"_s, true}},
        {"one live custom", known(true, {method(u"a"_s, u"sms"_s, S::live, {0, 10})}, {sms}),
         {true, u"+1 555 01a \u00B7 custom timing"_s, true}},
        {"two live", known(true, {method(u"a"_s, u"sms"_s, S::live), method(u"b"_s, u"sms"_s, S::live)}),
         {true, u"2 numbers"_s, true}},
        {"none live, channel gone",
         known(true, {method(u"a"_s, u"sms"_s, S::silent), method(u"b"_s, u"sms"_s, S::stopped)}),
         {false, u"+1 555 01a \u00B7 not used for alarms"_s, true}},
        {"managed sms does not count", known(true, {method(u"m"_s, u"sms"_s, S::live, {0}, true)}),
         {false, QString(), false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(siteTextReading(c.self), c.r) << c.name;
}

// The copy has two parts: an optional notice and the line itself. The notice is filled in one
// case, push enabled with a device count of zero.
TEST(NotifyCopy, SitePushCopyAndMethodCount)
{
    const QString site = u"South Works"_s;
    const QString pushed = u"Alarms at South Works are pushed to the Fernlo app."_s;
    struct Case {
        std::optional<bool> enabled;
        std::optional<int> devices;
        SitePushCopy copy;
    };
    // An absent enabled flag reads like false, and the device count is then ignored, as the 3
    // shows. Once enabled, an absent count falls back to the general line, and 1 and 4 check
    // singular and plural.
    const QList<Case> cases{
        {std::nullopt, 3, {std::nullopt, u"Turn on to have alarms at South Works pushed to the Fernlo app."_s}},
        {false, 3, {std::nullopt, u"Turn on to have alarms at South Works pushed to the Fernlo app."_s}},
        {true, std::nullopt, {std::nullopt, pushed}},
        {true, 0,
         {u"No device is receiving push yet. Turn on alert push notifications on the phone or tablet you want alarms "
          u"on."_s,
          pushed}},
        {true, 1, {std::nullopt, u"Alarms at South Works go to the 1 device receiving push."_s}},
        {true, 4, {std::nullopt, u"Alarms at South Works go to the 4 devices receiving push."_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sitePushCopy(site, c.enabled, c.devices), c.copy) << c.copy.line.toStdString();
    // A site name holding a placeholder is inserted as it is.
    EXPECT_EQ(sitePushCopy(u"Plant %2"_s, true, 2).line, u"Alarms at Plant %2 go to the 2 devices receiving push."_s);

    // Unknown must not be shown as "None yet", which would claim that a check had succeeded.
    EXPECT_EQ(methodCountLabel(NotifySelf::unknownForm()), u"Unknown"_s);
    EXPECT_EQ(methodCountLabel(known(true, {})), u"None yet"_s);
    // Counts methods whatever their state or kind: managed push and a silent text give 2.
    EXPECT_EQ(methodCountLabel(known(true, {push(), method(u"a"_s, u"sms"_s, NotifyMethodState::silent)})),
              u"2 set up"_s);
}
