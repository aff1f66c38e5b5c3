/*
 * Builds the English sentences for setting up alarm notifications at a site, joining fixed
 * fragments with the strings the caller passes in. The functions keep no state and do not call one
 * another, so they can be used in any order. Arguments go in exactly as given, with no trimming
 * and no check for empty text, so an empty site name leaves a gap in the sentence. The fragments
 * bring their own spaces and punctuation. Because the parts are joined with + and not with arg(),
 * a name that contains "%1" comes out unchanged.
 */
#include "features/notify/state/sitenotifytexts.h"

using namespace Qt::StringLiterals;

namespace korvo::notifytexts {

// The label opens the sentence, so it is shown with whatever capital it has: "Mobile" gives
// "Mobile will be used as soon as an alarm starts".
QString routedNow(const QString &label) { return label + u" will be used as soon as an alarm starts"_s; }

QString pushTitle() { return u"Push to the Fernlo app"_s; }
QString fixedOnDemo() { return u"Fixed on the shared demo account."_s; }
QString pushUnreadable() { return u"We couldn't read whether push is set up for you here."_s; }
QString pushOn(const QString &site) { return u"Alarms at "_s + site + u" will reach the Fernlo app"_s; }
QString pushOff(const QString &site) { return u"Alarms at "_s + site + u" will not reach the Fernlo app"_s; }
// "It" is not explained inside this sentence, so the text has to stand beside one that names the
// app, as pushTitle() does.
QString pushReachesIt(const QString &site) { return u"Alarms at "_s + site + u" are set up to reach it."_s; }
QString pushReachesNothing(const QString &site) { return u"Nothing at "_s + site + u" is set up to reach it."_s; }
QString stopPushTitle() { return u"Stop pushing alarms to the app?"_s; }
QString stopPushMessage(const QString &site)
{
    // The scope is every signed-in device, not just the one in hand, so this must stay in step
    // with what turning push off really changes.
    return u"Alarms at "_s + site + u" will stop reaching the Fernlo app on every device you are signed in on."_s;
}
QString turnItOff() { return u"Turn it off"_s; }

QString textTitle() { return u"Text message"_s; }
QString stopTextTitle(const QString &site) { return u"Stop texting you alarms at "_s + site + u'?'; }
QString stopTextMessage(const QString &site)
{
    // Says the number is kept, so it fits switching texts off and not removing the method.
    return u"Your number is kept, but an alarm at "_s + site + u" will not be texted to it."_s;
}
QString textOn(const QString &site) { return u"Alarms at "_s + site + u" will be texted to you"_s; }
QString textOff(const QString &site) { return u"Alarms at "_s + site + u" will not be texted to you"_s; }
QString textCannotAdd(const QString &site) { return u"Text messages can't be added at "_s + site + u" right now."_s; }

QString viewTitle() { return u"Ways to reach you"_s; }
QString checking() { return u"Checking how alarms reach you…"_s; }
QString cannotSetUpTitle(const QString &site) { return u"We cannot set this up at "_s + site; }
QString couldNotCheckTitle() { return u"Couldn't check how alarms reach you"_s; }
// The possessive is always "'s", whatever the name ends in: "Harris" gives "Harris's alerting
// service".
QString identityMessage(const QString &site) { return site + u"'s alerting service could not match your account."_s; }
// Promises that nothing changed, so it fits only a failure that left the setup as it was.
QString tryAgainMessage() { return u"Nothing here has changed. Try again in a moment."_s; }
QString unknownMessage(const QString &site)
{
    return site + u"'s alerting service did not answer. Nothing here has changed."_s;
}
QString siteCardCaption() { return u"How alarms are set up to reach you — not proof a message arrived."_s; }
QString addCardHeader() { return u"Add a way to reach you"_s; }
QString limitTitle() { return u"You have as many as this site allows"_s; }
QString limitSubtitle(int max)
{
    // QString::number() writes plain digits without grouping: a max of 5 ends in "(5 maximum)."
    return u"Remove one below before adding another ("_s + QString::number(max) + u" maximum)."_s;
}
QString nothingAddableTitle() { return u"Nothing can be added here"_s; }
QString nothingAddableSubtitle()
{
    // "Above" depends on the layout: the push row has to come before this text on the screen.
    return u"This site has no message channels switched on. Push to the Fernlo app is set up above."_s;
}
QString addTitle(const QString &singular) { return u"Add "_s + singular; }
QString unavailableSubtitle(const QString &plural) { return plural + u" are not switched on at this site."_s; }
QString notAvailable() { return u"Not available"_s; }
QString quickLabelSilent() { return u"Alert me on this"_s; }
QString quickLabelUnverified() { return u"Enter the code"_s; }
QString quickLabelStopped() { return u"Send a new code"_s; }
// Adds the method's name, because the quick label alone would sound the same on several rows:
// "Enter the code for Mobile".
QString quickSemanticLabel(const QString &quick, const QString &label) { return quick + u" for "_s + label; }
QString methodSemanticLabel(const QString &label, const QString &value, const QString &line)
{
    // The separators supply the full stops, so parts that end in one would get two. "Mobile", "On"
    // and "Used first" give "Mobile. On. Used first".
    return label + u". "_s + value + u". "_s + line;
}
QString stopUsingTitle(const QString &label) { return u"Stop using "_s + label + u" for alarms?"_s; }
QString stopUsingMessage(const QString &display, const QString &site)
{
    return u"It keeps "_s + display + u", but an alarm at "_s + site + u" will never be sent to it again."_s;
}
QString stopUsingConfirm() { return u"Stop using it"_s; }
QString notUsedAnyMore(const QString &label) { return label + u" will not be used for alarms"_s; }
QString timingChanged(const QString &label, const QString &phrase) { return label + u": "_s + phrase; }
QString removeTitle(const QString &label) { return u"Remove "_s + label + u'?'; }
QString removeOnlyWayMessage(const QString &site)
{
    // The stronger warning, true only while this is the last method that reaches the user at the
    // site; otherwise removeMessage() is the fitting one.
    return u"This is the only way we can reach you at "_s + site
        + u". Remove it and an alarm here will reach nobody on your account."_s;
}
QString removeMessage(const QString &site, const QString &display)
{
    return u"Alarms at "_s + site + u" will stop using "_s + display + u'.';
}
QString removeConfirm() { return u"Remove"_s; }
QString removedUnreachable(const QString &site) { return u"Removed. Nothing at "_s + site + u" can alert you now."_s; }
QString removed(const QString &label) { return u"Removed "_s + label; }

QString verdictTitle(const QString &site) { return u"Alerts at "_s + site; }
QString verdictDemo()
{
    // Adjacent literals are joined before the _s suffix applies, so one suffix covers both. The
    // space before the first closing quote is what separates the two sentences.
    return u"The shared demo account isn't sent alarms, so nothing here reaches anyone and it can't be changed. "
           u"On your own account, this is where you choose how alarms reach you."_s;
}
QString on() { return u"On"_s; }
QString off() { return u"Off"_s; }
QString notUsed() { return u"Not used"_s; }
QString unknown() { return u"Unknown"_s; }

QString sectionTitle() { return u"Notifications"_s; }
QString sectionDescription() { return u"Push alerts on this device, and how alarms reach you wherever you are."_s; }
QString childDescription() { return u"Where an alarm at this site goes, and in what order."_s; }
QString reachCardHeader() { return u"How we reach you"_s; }
QString multiSiteCaption() { return u"Alerts are set up for each site you are on."_s; }
// The noun is fixed in the plural, so this suits counts other than one: 3 gives "3 sites".
QString siteCount(int n) { return QString::number(n) + u" sites"_s; }
QString siteRowSemanticLabel(const QString &site, const QString &value, const QString &line)
{
    return site + u". "_s + value + u". "_s + line;
}

} // namespace korvo::notifytexts
