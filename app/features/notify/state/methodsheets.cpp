/*
 * Supplies the wording, form values and input checks of the sheets for adding, renaming, timing
 * and managing a contact method. The functions keep no state: they take the user's setup, a method
 * or channel and the typed text, and return finished values to display. Only checkAddMethod yields
 * something to submit, a trimmed draft.
 */
#include "features/notify/state/methodsheets.h"

#include "data/notify/notifymodels.h"
#include "features/notify/state/notifycopy.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace notifysheettexts {
QString cancel() { return u"Cancel"_s; }
QString sendMeACode() { return u"Send me a code"_s; }
QString nameItLabel() { return u"Name it"_s; }
QString renameTitle() { return u"Rename"_s; }
QString nameLabel() { return u"Name"_s; }
QString save() { return u"Save"_s; }
QString firesCaption()
{
    return u"Each timing is one more message while the alarm is still open. They stop when somebody acknowledges it."_s;
}
QString settingsHeader() { return u"Settings"_s; }
QString whenItReachesYou() { return u"When it reaches you"_s; }
QString renameRow() { return u"Rename"_s; }
QString statusUpdatesTitle() { return u"Tell me when an alarm is handled"_s; }
QString statusUpdatesSubtitle()
{
    return u"A short message when somebody acknowledges or closes an alarm you were told about."_s;
}
QString removeHeader() { return u"Remove"_s; }
QString removeRow() { return u"Remove this contact method"_s; }
QString setUpNotProof() { return u"How alarms are set up to reach you \u2014 not proof a message arrived."_s; }
QString noSiteTitle() { return u"No site selected"_s; }
QString noSiteSubtitle() { return u"Choose a site to set up how its alarms reach you."_s; }
QString tryAgain() { return u"Try again"_s; }
QString tryAgainSemantic() { return u"Try reading your contact methods again"_s; }
} // namespace notifysheettexts

// The channel is matched exactly, so "sms" gives Cell while "SMS" or a channel not listed here
// gives Contact.
QString initialMethodName(const QString &channel)
{
    if (channel == u"sms"_s)
        return u"Cell"_s;
    if (channel == u"voice"_s)
        return u"Phone"_s;
    if (channel == u"email"_s)
        return u"Email"_s;
    return u"Contact"_s;
}

// A missing input type equals none of these strings, so it gets the plain text keyboard just as an
// unrecognised one does.
NotifyKeyboard keyboardFor(const std::optional<QString> &inputType)
{
    if (inputType == u"tel"_s)
        return NotifyKeyboard::phone;
    if (inputType == u"email"_s)
        return NotifyKeyboard::email;
    if (inputType == u"url"_s)
        return NotifyKeyboard::url;
    return NotifyKeyboard::text;
}

// The backend's optional channel texts become empty strings when absent, so the sheet needs no
// separate case for a missing one.
AddMethodForm addMethodForm(const NotifySelf &self, const NotifyChannel &channel, const QString &siteName)
{
    AddMethodForm form;
    form.title = u"Add "_s + channelNoun(self, channel.channel).singular;
    form.fieldLabel = destinationFieldLabel(self, channel.channel);
    form.help = channel.hint.value_or(QString());
    form.placeholder = channel.placeholder.value_or(QString());
    form.prefix = channel.prefix.value_or(QString());
    form.keyboard = keyboardFor(channel.inputType);
    form.initialName = initialMethodName(channel.channel);
    form.caption = u"We will send a 6-digit code to check it works. Until you enter that code, alarms at "_s + siteName
        + u" will not use it."_s;
    form.disclaimer = channel.disclaimer.value_or(QString());
    return form;
}

QString nameMessage(const QString &name) { return name.trimmed().isEmpty() ? u"Give it a name"_s : QString(); }

// Both fields are checked on each call, so two mistakes are reported together. With the label
// "Phone number", a destination of only spaces gives "Enter phone number". The draft is set only
// when both messages are empty, and its presence is what marks the input as acceptable; " Cell "
// is stored as "Cell".
AddMethodCheck checkAddMethod(const QString &fieldLabel, const QString &destination, const QString &name)
{
    AddMethodCheck check;
    if (destination.trimmed().isEmpty())
        check.destinationMessage = u"Enter "_s + fieldLabel.toLower();
    check.nameMessage = nameMessage(name);
    if (check.destinationMessage.isEmpty() && check.nameMessage.isEmpty())
        check.draft = NotifyMethodDraft{name.trimmed(), destination.trimmed()};
    return check;
}

QString renameCaption(const QString &display)
{
    return u"Only the name changes. "_s + display
        + u" stays as it is \u2014 a destination cannot be edited, only replaced."_s;
}

// Lists the presets, ticking the one that matches the current minutes. Should 7 minutes match no
// preset, a ticked row for it comes first and carries that same list, so choosing it again leaves
// the timing as it was. An empty list that matches no preset gets no extra row, and nothing is
// ticked.
QList<FiresRow> firesRows(const QList<int> &current)
{
    const std::optional<TimingPreset> chosen = presetFor(current);
    QList<FiresRow> rows;
    if (!chosen && !current.isEmpty())
        rows.append({firesPhrase(current), u"Set outside the app. Keeping it changes nothing."_s, true, current});
    // The optional is tested before it is dereferenced; without a match each preset stays
    // unticked.
    for (const TimingPreset &preset : timingPresets())
        rows.append({preset.label, preset.detail, chosen && *chosen == preset, preset.minutes});
    return rows;
}

QString firesTitle(const QString &label) { return u"When should "_s + label + u" reach you?"_s; }

// Gathers what the sheet of one method shows. The channel line, value and attention come from
// methodReading, the source the method blocks also use, so sheet and block agree.
MethodSheetContent methodSheetContent(const NotifySelf &self, const NotifyMethod &method, const QString &siteName)
{
    const NotifyReading reading = methodReading(self, method);
    MethodSheetContent c;
    c.title = method.label;
    c.channelTitle = channelLabel(self, method.channel);
    c.channelLine = reading.line;
    c.channelValue = reading.valueText;
    c.channelAttention = reading.attention;
    // Only unverified and stopped methods get a code row; in other states its texts keep their
    // defaults. A stopped method is offered a new code only, not the entry of one sent before.
    if (method.state == NotifyMethodState::unverified) {
        c.codeRowTitle = u"Enter the code"_s;
        c.codeRowSubtitle = u"Check the 6-digit code we sent, or send a new one."_s;
    } else if (method.state == NotifyMethodState::stopped) {
        c.codeRowTitle = u"Send a new code"_s;
        c.codeRowSubtitle = u"Send a new 6-digit code and enter it to start using "_s + method.display + u" again."_s;
    }
    c.timingValue = firesPhrase(method.firesAfterMinutes);
    // A method without timings is flagged for attention.
    c.timingAttention = method.firesAfterMinutes.isEmpty();
    c.renameValue = method.label;
    // A locked status-updates setting is left off the sheet, though its current value is still
    // filled in.
    c.showsStatusUpdates = !method.statusUpdatesLocked;
    c.statusUpdatesOn = method.statusUpdates;
    c.removeSubtitle = u"Alarms at "_s + siteName + u" will stop using "_s + method.display + u'.';
    return c;
}

} // namespace korvo
