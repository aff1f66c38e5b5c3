/*
 * Checks the values typed into the sign-in form and picks the message to show for a failing one.
 * The view model's validateForm() calls the validate functions and reads an empty optional as a
 * pass. Rules run in a fixed order and stop at the first failure, so a field shows one hint at a
 * time. Letter and digit checks are ASCII only.
 */
#include "loginvalidators.h"

#include "logintexts.h"

#include <QStringList>

#include <algorithm>

namespace korvo::auth {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

template<typename Predicate>
bool any(const QString &text, Predicate predicate)
{
    return std::any_of(text.cbegin(), text.cend(), predicate);
}

} // namespace

bool isPlausibleEmail(const QString &text)
{
    if (any(text, [](QChar c) { return c.isSpace(); }))
        return false;
    const QStringList parts = text.split(u'@');
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;
    const QStringList labels = parts[1].split(u'.');
    // split() keeps empty parts, so a domain such as "b..co" yields an empty label and fails here;
    // an empty label compares equal to QString().
    if (labels.size() < 2 || labels.contains(QString()))
        return false;
    const QString &last = labels.last();
    return last.size() >= 2 && std::all_of(last.cbegin(), last.cend(), isAsciiLetter);
}

FieldError validateEmail(const QString &text)
{
    const QString email = text.trimmed();
    if (email.isEmpty())
        return texts::enterEmail;
    if (!isPlausibleEmail(email))
        return texts::enterValidEmail;
    return std::nullopt;
}

FieldError validateSignInPassword(const QString &text)
{
    if (text.isEmpty())
        return texts::enterPassword;
    return std::nullopt;
}

// The text is not trimmed. "abcdefghijkl" has 12 units, so it passes the length rule and gets the
// uppercase hint; a space or an accented letter counts as a symbol.
FieldError validateNewPassword(const QString &text)
{
    if (text.isEmpty())
        return texts::enterNewPassword;
    if (text.size() < 12)
        return texts::useTwelveCharacters;
    if (!any(text, [](QChar c) { return c >= u'A' && c <= u'Z'; }))
        return texts::addUppercase;
    if (!any(text, [](QChar c) { return c >= u'a' && c <= u'z'; }))
        return texts::addLowercase;
    if (!any(text, isAsciiDigit))
        return texts::addNumber;
    if (!any(text, [](QChar c) { return !isAsciiLetter(c) && !isAsciiDigit(c); }))
        return texts::addSymbol;
    return std::nullopt;
}

FieldError validateConfirmPassword(const QString &text, const QString &newPassword)
{
    if (text.isEmpty())
        return texts::reenterNewPassword;
    if (text != newPassword)
        return texts::passwordsDontMatch;
    return std::nullopt;
}

bool isCompleteTotpCode(const QString &text)
{
    // Counts characters only, so "12ab56" passes here; TotpCodeValidator is what rejects
    // non-digits.
    return text.trimmed().size() == 6;
}

// Empty input is Acceptable, since all_of is true for no characters, which lets the field be
// cleared.
QValidator::State TotpCodeValidator::validate(QString &input, int &) const
{
    return input.size() <= 6 && std::all_of(input.cbegin(), input.cend(), isAsciiDigit) ? Acceptable : Invalid;
}

} // namespace korvo::auth

#include "moc_loginvalidators.cpp"
