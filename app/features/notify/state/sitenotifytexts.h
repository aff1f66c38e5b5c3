/*
 * Declares stateless functions that each return one finished piece of interface text, grouped by
 * the place that shows it. Callers choose the function that fits the situation and supply the
 * names; the functions themselves check no conditions. Returning the string is their sole effect,
 * hence [[nodiscard]] on each. Titles, messages and confirm labels that share a stem, such as
 * those for stopping or removing, are meant to be shown together.
 */
#pragma once
// The texts of the contact-methods view, the site push and text rows and
// their flows. {site} is a site's name, {label} a method's name.

#include <QString>

namespace korvo::notifytexts {

// Flows.
[[nodiscard]] QString routedNow(const QString &label);

// Push row.
[[nodiscard]] QString pushTitle();
[[nodiscard]] QString fixedOnDemo();
[[nodiscard]] QString pushUnreadable();
[[nodiscard]] QString pushOn(const QString &site);
[[nodiscard]] QString pushOff(const QString &site);
[[nodiscard]] QString pushReachesIt(const QString &site);
[[nodiscard]] QString pushReachesNothing(const QString &site);
// Names no site, unlike stopPushMessage(), so the title alone does not tell the user which site is
// meant.
[[nodiscard]] QString stopPushTitle();
[[nodiscard]] QString stopPushMessage(const QString &site);
[[nodiscard]] QString turnItOff();

// Text row.
[[nodiscard]] QString textTitle();
[[nodiscard]] QString stopTextTitle(const QString &site);
[[nodiscard]] QString stopTextMessage(const QString &site);
[[nodiscard]] QString textOn(const QString &site);
[[nodiscard]] QString textOff(const QString &site);
[[nodiscard]] QString textCannotAdd(const QString &site);

// Contact methods view.
[[nodiscard]] QString viewTitle();
[[nodiscard]] QString checking();
[[nodiscard]] QString cannotSetUpTitle(const QString &site);
[[nodiscard]] QString couldNotCheckTitle();
[[nodiscard]] QString identityMessage(const QString &site);
[[nodiscard]] QString tryAgainMessage();
[[nodiscard]] QString unknownMessage(const QString &site);
[[nodiscard]] QString siteCardCaption();
[[nodiscard]] QString addCardHeader();
[[nodiscard]] QString limitTitle();
[[nodiscard]] QString limitSubtitle(int max);
[[nodiscard]] QString nothingAddableTitle();
[[nodiscard]] QString nothingAddableSubtitle();
// Takes the singular and adds no article, while unavailableSubtitle() needs the plural because
// "are" follows it.
[[nodiscard]] QString addTitle(const QString &singular);
[[nodiscard]] QString unavailableSubtitle(const QString &plural);
[[nodiscard]] QString notAvailable();
[[nodiscard]] QString quickLabelSilent();
[[nodiscard]] QString quickLabelUnverified();
[[nodiscard]] QString quickLabelStopped();
[[nodiscard]] QString quickSemanticLabel(const QString &quick, const QString &label);
[[nodiscard]] QString methodSemanticLabel(const QString &label, const QString &value, const QString &line);
[[nodiscard]] QString stopUsingTitle(const QString &label);
// The display text comes first and the site second, the reverse of removeMessage(). Both are
// QString, so the compiler accepts swapped arguments and the sentence comes out wrong.
[[nodiscard]] QString stopUsingMessage(const QString &display, const QString &site);
[[nodiscard]] QString stopUsingConfirm();
[[nodiscard]] QString notUsedAnyMore(const QString &label);
[[nodiscard]] QString timingChanged(const QString &label, const QString &phrase);
[[nodiscard]] QString removeTitle(const QString &label);
[[nodiscard]] QString removeOnlyWayMessage(const QString &site);
// The site comes first here; see stopUsingMessage() for the opposite order.
[[nodiscard]] QString removeMessage(const QString &site, const QString &display);
[[nodiscard]] QString removeConfirm();
// For a removal that leaves no way to alert the user at the site; removed() is the plain case and
// names the method instead.
[[nodiscard]] QString removedUnreachable(const QString &site);
[[nodiscard]] QString removed(const QString &label);

// Verdict row and summary.
[[nodiscard]] QString verdictTitle(const QString &site);
[[nodiscard]] QString verdictDemo();
[[nodiscard]] QString on();
[[nodiscard]] QString off();
[[nodiscard]] QString notUsed();
[[nodiscard]] QString unknown();

// Hosting in the settings.
[[nodiscard]] QString sectionTitle();
[[nodiscard]] QString sectionDescription();
[[nodiscard]] QString childDescription();
[[nodiscard]] QString reachCardHeader();
[[nodiscard]] QString multiSiteCaption();
[[nodiscard]] QString siteCount(int n);
// Joins its parts in the same way as methodSemanticLabel(), so pass them without a final full
// stop.
[[nodiscard]] QString siteRowSemanticLabel(const QString &site, const QString &value, const QString &line);

} // namespace korvo::notifytexts
