#pragma once
// What the invite, phone and role sheets check and say: pure functions the
// sheets bind to.

#include "domain/entities/flrole.h"
#include "features/team/data/teammember.h"

#include <QList>
#include <QString>

namespace korvo {

// "a " or "an " before a word ("an Operator", "a Manager"); empty stays empty.
[[nodiscard]] QString withArticle(const QString &word);
// Every whitespace character, hyphen, parenthesis and full stop removed.
[[nodiscard]] QString normaliseE164(const QString &text);
// "+" and 7 to 15 digits, the first not 0, once normalised.
[[nodiscard]] bool isE164(const QString &text);

// Invite sheet.
// Valid when, trimmed, it holds "@" and is longer than 2 characters.
[[nodiscard]] bool isInviteEmailValid(const QString &text);
[[nodiscard]] QString inviteEmailError(); // "Enter a valid email"
// "We will email an invitation to this address. They will have access to
// <scope> as <role with its article> until you remove them."
[[nodiscard]] QString inviteCaption(const QString &accessScope, FlRole role);

// Phone sheet.
// "Texted verification codes for <e-mail> will go to this number. …" or
// "Replaces <masked>. …", by the number on record.
[[nodiscard]] QString phoneExplanation(const TeamMember &member);
[[nodiscard]] QString phoneError();

// Role picker: the member's current role and the offered roles, in role order.
[[nodiscard]] QList<FlRole> rolePickerOptions(FlRole current, const QList<FlRole> &offered);

} // namespace korvo
