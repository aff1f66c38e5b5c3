#pragma once
// The sign-in form's field rules. Each gives the text to show under its
// field, or nothing when the value passes.

#include <QString>
#include <QValidator>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo::auth {

using FieldError = std::optional<QString>;

// No white space; one "@" with text on both sides; a domain of two or more
// non-empty dot-separated labels whose last is two or more ASCII letters.
[[nodiscard]] bool isPlausibleEmail(const QString &text);

// Trimmed first: empty, then implausible.
[[nodiscard]] FieldError validateEmail(const QString &text);
// The sign-in password: only that it is not empty.
[[nodiscard]] FieldError validateSignInPassword(const QString &text);
// Empty, shorter than 12 UTF-16 units, then no uppercase, lowercase, digit
// or symbol (anything but ASCII letters and digits), in that order.
[[nodiscard]] FieldError validateNewPassword(const QString &text);
[[nodiscard]] FieldError validateConfirmPassword(const QString &text, const QString &newPassword);

// An authenticator code is sent only when its trimmed text has 6 characters.
[[nodiscard]] bool isCompleteTotpCode(const QString &text);

// The authenticator-code field's input rule: digits only, at most 6.
class TotpCodeValidator : public QValidator {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TotpCodeValidator(QObject *parent = nullptr)
        : QValidator(parent)
    {
    }
    State validate(QString &input, int &position) const override;
};

} // namespace korvo::auth
