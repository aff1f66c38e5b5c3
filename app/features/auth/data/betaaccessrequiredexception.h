#pragma once
// The backend refused the signed-in profile because the account has no beta
// access; carries the denial for the beta-access screen.

#include "domain/session/betaaccessdenial.h"

#include <QByteArray>
#include <QString>

#include <exception>

namespace korvo {

class BetaAccessRequiredException : public std::exception {
public:
    explicit BetaAccessRequiredException(BetaAccessDenial denial)
        : m_denial(std::move(denial))
        , m_what(toString().toUtf8())
    {
    }
    [[nodiscard]] const BetaAccessDenial &denial() const { return m_denial; }
    // "BetaAccessRequiredException(<productionUrl>)"
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("BetaAccessRequiredException(") + m_denial.productionUrl + QLatin1Char(')');
    }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    BetaAccessDenial m_denial;
    QByteArray m_what;
};

} // namespace korvo
