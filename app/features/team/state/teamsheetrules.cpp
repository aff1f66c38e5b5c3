/*
 * Checks what is typed into the team sheets and builds their texts, each function working from its
 * arguments alone. The phone check cleans its own input, so it can be given the text as typed.
 */
#include "features/team/state/teamsheetrules.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace korvo {

QString withArticle(const QString &word)
{
    // front() must not be called on an empty string, so this test comes first.
    if (word.isEmpty())
        return word;
    return (u"aeiouAEIOU"_s.contains(word.front()) ? u"an "_s : u"a "_s) + word;
}

QString normaliseE164(const QString &text)
{
    // The Unicode option makes \s match characters such as the no-break space in pasted numbers.
    // "+1 (555) 123-4567" becomes "+15551234567".
    static const QRegularExpression separators(uR"([\s\-().])"_s, QRegularExpression::UseUnicodePropertiesOption);
    QString out = text;
    return out.remove(separators);
}

bool isE164(const QString &text)
{
    // One leading digit plus 6 to 14 more gives 7 to 15. Only the verdict is returned; a caller
    // that wants the cleaned number has to call normaliseE164() itself.
    static const QRegularExpression pattern(uR"(^\+[1-9][0-9]{6,14}$)"_s);
    return pattern.match(normaliseE164(text)).hasMatch();
}

bool isInviteEmailValid(const QString &text)
{
    const QString trimmed = text.trimmed();
    // "a@b" passes with 3 characters, "a@" fails with 2.
    return trimmed.contains(u'@') && trimmed.size() > 2;
}

QString inviteEmailError() { return u"Enter a valid email"_s; }

QString inviteCaption(const QString &accessScope, FlRole role)
{
    return u"We will email an invitation to this address. They will have access to "_s + accessScope + u" as "_s +
           withArticle(label(role)) + u" until you remove them."_s;
}

QString phoneExplanation(const TeamMember &member)
{
    if (!member.phone)
        return u"Texted verification codes for "_s + member.email +
               u" will go to this number. They have to verify it in the app before it is used."_s;
    return u"Replaces "_s + member.phone->masked +
           u". They have to verify the new number in the app before it is used"_s +
           (member.phone->verified ? u", and the old one is told."_s : u"."_s);
}

QString phoneError() { return u"Enter the full number with its country code, like +1 555 123 4567."_s; }

QList<FlRole> rolePickerOptions(FlRole current, const QList<FlRole> &offered)
{
    QList<FlRole> options;
    // Walking the fixed list sets the order and prevents repeats. With manager as current role and
    // only operator offered, the result is operator, manager.
    for (FlRole role : {FlRole::operatorRole, FlRole::manager, FlRole::clientAdmin}) {
        if (role == current || offered.contains(role))
            options.append(role);
    }
    return options;
}

} // namespace korvo
